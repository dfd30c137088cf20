/*
 * Paints the title picture from plain shapes and text, anew on every Render, in a fixed 1920 by
 * 1080 space. The order of the calls is the depth: sky and sun, ridges, mounds, the arrow's path,
 * the archers, then the text. Update only advances a clock, which drives the pulse of the continue
 * prompt, and that prompt appears once GameLoaderStart reports its data ready.
 */
#include "menu/splash_screen.h"

#include <cmath>
#include <vector>

#include "engine/app/app.h"
#include "engine/core/time.h"
#include "engine/render/renderer.h"
#include "engine/render/text.h"
#include "menu/game_loader_start.h"

namespace fw {

using engine::Color;
using engine::Renderer;
using engine::TextAlignH;
using engine::TextAlignV;
using engine::Vec2;

namespace {

constexpr Color kBlue = Color::FromBytes(19, 46, 163);
constexpr Color kBlueDark = Color::FromBytes(8, 20, 80);
constexpr Color kRed = Color::FromBytes(163, 34, 19);
constexpr Color kRedDark = Color::FromBytes(80, 14, 6);

// A ridge line across the screen: a sum of two waves, closed to the bottom edge.
void Ridge(Renderer& r, float base, float amp, float freq, float phase, Color color) {
    std::vector<Vec2> points;
    for (int i = 0; i <= 48; ++i) {
        const float x = 1920.0f * static_cast<float>(i) / 48.0f;
        // The bracket stays between 0.1 and 1, so the line never falls below `base`: with base 760
        // and amp 170 it runs between y = 590 and 743.
        points.push_back({x, base - amp * (0.55f + 0.3f * std::sin(x * freq + phase) +
                                           0.15f * std::sin(x * freq * 2.7f + phase * 1.9f))});
    }
    // The two bottom corners turn the open line into a filled area.
    points.push_back({1920.0f, 1080.0f});
    points.push_back({0.0f, 1080.0f});
    r.FillPolygon(points, color);
}

// A hilltop mound the archers stand on.
void Mound(Renderer& r, float cx, float top, float halfWidth, Color color) {
    std::vector<Vec2> points;
    for (int i = 0; i <= 24; ++i) {
        const float t = static_cast<float>(i) / 24.0f;
        const float x = cx - halfWidth + 2.0f * halfWidth * t;
        const float s = std::sin(t * 3.14159265f);
        points.push_back({x, 1080.0f - (1080.0f - top) * std::pow(s, 0.6f)});
    }
    r.FillPolygon(points, color);
}

}  // namespace

// Unscaled time keeps the prompt pulsing even when game time is slowed or stopped.
void SplashScreen::Update() { clock_ += engine::Time::unscaledDeltaTime; }

void SplashScreen::DrawArcher(Renderer& r, Vec2 feet, float facing, Color body, Color outline) {
    const float limb = 18.0f;
    const Vec2 hip{feet.x, feet.y - 120.0f};
    const Vec2 shoulder{feet.x + facing * 6.0f, feet.y - 230.0f};
    const Vec2 head{shoulder.x - facing * 4.0f, shoulder.y - 62.0f};
    // y grows downwards, so -0.32 aims upwards. Normalizing makes the factors below plain
    // distances, and `facing` (1 or -1) mirrors the pose.
    const Vec2 aim = Vec2{facing, -0.32f}.Normalized();
    const Vec2 normal{-aim.y, aim.x};

    // All limbs are drawn in the wide outline colour first and then in the body colour, which
    // leaves a rim of 4 and no outline across the joints. The width is chosen by comparing
    // colours, so `outline` and `body` must differ.
    for (const Color c : {outline, body}) {
        const float w = c == outline ? limb + 8.0f : limb;
        r.Line(hip, {feet.x - 44.0f, feet.y}, w, c, engine::LineCap::Round);
        r.Line(hip, {feet.x + 40.0f, feet.y}, w, c, engine::LineCap::Round);
        r.Line(hip, shoulder, w + 2.0f, c, engine::LineCap::Round);
    }
    r.FillCircle(head, 42.0f, outline);
    r.FillCircle(head, 36.0f, body);

    // The bow at full draw: an arc around the grip, the string pulled back to the cheek.
    const Vec2 grip = shoulder + aim * 120.0f;
    const Vec2 nock = shoulder + aim * 8.0f;
    Vec2 prev{};
    for (int i = 0; i <= 20; ++i) {
        const float t = -1.0f + 2.0f * static_cast<float>(i) / 20.0f;
        // t runs from -1 to 1 along the bow. The square bends both ends back towards the archer: 0
        // at the grip, 48 at the tips.
        const Vec2 p = grip + normal * (t * 115.0f) - aim * (48.0f * t * t);
        if (i > 0) r.Line(prev, p, 11.0f, Color::FromBytes(104, 62, 26), engine::LineCap::Round);
        prev = p;
    }
    // The tips repeat the curve's end values, 115 and 48; change them together or the string comes
    // off the bow.
    const Vec2 tipA = grip + normal * 115.0f - aim * 48.0f;
    const Vec2 tipB = grip - normal * 115.0f - aim * 48.0f;
    r.Line(tipA, nock, 3.0f, Color{0.96f, 0.94f, 0.86f, 1.0f});
    r.Line(tipB, nock, 3.0f, Color{0.96f, 0.94f, 0.86f, 1.0f});
    r.Line(nock, grip + aim * 40.0f, 6.0f, Color::FromBytes(60, 40, 22), engine::LineCap::Round);
    // The arms come after the bow and string so that the hands lie over them.
    for (const Color c : {outline, body}) {
        const float w = c == outline ? limb + 6.0f : limb - 2.0f;
        r.Line(shoulder, grip, w, c, engine::LineCap::Round);
        r.Line(shoulder, nock + normal * 4.0f, w, c, engine::LineCap::Round);
    }
}

void SplashScreen::Render(Renderer& r) {
    // Must come first, since all coordinates below are in the 1920 by 1080 space.
    r.SetTransform(engine::ScreenTransform::Fit({1920.0f, 1080.0f}, r.OutputSize()));
    // Dusk: deep blue overhead to a warm band at the horizon, the sun half set behind the ridges.
    r.FillVerticalGradient(0, 0, 1920, 620, Color::FromBytes(22, 30, 78), Color::FromBytes(238, 128, 74));
    // Starts at the height and in the colour where the upper gradient ends, so no seam shows at y
    // = 620.
    r.FillVerticalGradient(0, 620, 1920, 460, Color::FromBytes(238, 128, 74), Color::FromBytes(255, 196, 120));
    for (int ring = 4; ring >= 1; --ring)
        r.FillCircle({960, 700}, 150.0f + 60.0f * static_cast<float>(ring), Color{1.0f, 0.86f, 0.55f, 0.06f});
    r.FillCircle({960, 700}, 150.0f, Color::FromBytes(255, 232, 170));
    // From far to near, each ridge is lower and darker and covers part of the one behind; the
    // first already hides the lower part of the sun.
    Ridge(r, 760, 170, 0.0031f, 0.7f, Color::FromBytes(122, 62, 96));
    Ridge(r, 860, 120, 0.0046f, 2.3f, Color::FromBytes(78, 38, 74));
    Ridge(r, 960, 70, 0.0062f, 4.1f, Color::FromBytes(44, 24, 52));
    Mound(r, 250, 800, 420, Color::FromBytes(26, 16, 34));
    Mound(r, 1670, 800, 420, Color::FromBytes(26, 16, 34));

    // The arrow's path between the two, as a dotted arc with the arrow at its top.
    const Vec2 from{450, 620}, to{1470, 620};
    for (int i = 1; i < 24; ++i) {
        const float t = static_cast<float>(i) / 24.0f;
        // 4t(1 - t) is 1 at the middle, so the arc peaks at 620 - 220 = 400, which is where `apex`
        // puts the arrow. Both end points are left out.
        const Vec2 p{from.x + (to.x - from.x) * t, from.y - 220.0f * 4.0f * t * (1.0f - t)};
        r.FillCircle(p, 6.0f, Color{1.0f, 0.97f, 0.9f, 0.75f});
    }
    const Vec2 apex{960, 400};
    r.Line({apex.x - 90, apex.y}, {apex.x + 60, apex.y}, 8.0f, Color::FromBytes(70, 44, 24), engine::LineCap::Round);
    const Vec2 head[3] = {{apex.x + 96, apex.y}, {apex.x + 56, apex.y - 18}, {apex.x + 56, apex.y + 18}};
    r.FillPolygon(head, Color::FromBytes(64, 66, 76));
    r.Line({apex.x - 90, apex.y}, {apex.x - 56, apex.y - 22}, 6.0f, kBlue, engine::LineCap::Round);
    r.Line({apex.x - 90, apex.y}, {apex.x - 56, apex.y + 22}, 6.0f, kRed, engine::LineCap::Round);

    // The feet, at 812, stand slightly below the mounds' crest at 800, so the archers do not seem
    // to float.
    DrawArcher(r, {260, 812}, 1.0f, kBlue, kBlueDark);
    DrawArcher(r, {1660, 812}, -1.0f, kRed, kRedDark);

    // The name.
    engine::Text::DrawText(r, "FLETCH WAR", 968, 88, 168, Color{0, 0, 0, 0.35f}, TextAlignH::Center, TextAlignV::Top,
                           true);
    // Drawn 8 units up and left of the dark copy, which then shows as its shadow.
    engine::Text::DrawText(r, "FLETCH WAR", 960, 80, 168, Color::FromBytes(255, 214, 92), TextAlignH::Center,
                           TextAlignV::Top, true);
    engine::Text::DrawText(r, "ONE BOW  ·  ONE ARROW  ·  ONE WINNER", 960, 300, 40, Color::FromBytes(255, 244, 220),
                           TextAlignH::Center, TextAlignV::Top, true);

    if (GameLoaderStart::DataReady()) {
        // The opacity swings between 0.1 and 1, so the prompt never vanishes fully.
        const float pulse = 0.55f + 0.45f * std::sin(clock_ * 4.0f);
        engine::Text::DrawText(r, "Click to continue", 960, 1010, 40, Color{1, 1, 1, pulse}, TextAlignH::Center,
                               TextAlignV::Middle, true);
    }
    // FW_VERSION has to be a string literal, because it is joined to "v" at compile time.
    engine::Text::DrawText(r, "v" FW_VERSION, 1900, 1060, 28, Color{1, 1, 1, 0.7f}, TextAlignH::Right,
                           TextAlignV::Bottom);
}

}  // namespace fw
