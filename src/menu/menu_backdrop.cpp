/*
 * Paints a sky gradient, five drifting clouds and three wavy hill bands, back to front, in the
 * palette of a world index shared by every instance. ShowWorld only stores that index, so a change
 * appears at the next Render. Update advances a clock kept per instance, and cloud positions are
 * computed from it rather than stored.
 */
#include "menu/menu_backdrop.h"

#include <cmath>
#include <vector>

#include "engine/core/time.h"
#include "engine/render/renderer.h"
#include "engine/render/sorting_layers.h"

namespace fw {

using engine::Color;
using engine::Vec2;

namespace {

struct Palette {
    // The hill colours run from the farthest band to the nearest, matching the drawing order in
    // Render.
    Color skyTop, skyHorizon, hills[3];
    // A mixing weight, not a transparency: 0 would give clouds the horizon colour, 1 pure white.
    float cloudAlpha;
};

// One look per world, in map order: meadow, dunes, snow, embers, moonlit keep, sky citadel.
constexpr Palette kPalettes[] = {
    {Color::FromBytes(86, 156, 226), Color::FromBytes(206, 232, 248),
     {Color::FromBytes(150, 198, 168), Color::FromBytes(104, 172, 110), Color::FromBytes(72, 140, 78)}, 0.85f},
    {Color::FromBytes(230, 150, 90), Color::FromBytes(252, 220, 160),
     {Color::FromBytes(222, 178, 120), Color::FromBytes(204, 150, 88), Color::FromBytes(176, 120, 64)}, 0.5f},
    {Color::FromBytes(120, 160, 210), Color::FromBytes(226, 236, 246),
     {Color::FromBytes(200, 212, 230), Color::FromBytes(232, 240, 250), Color::FromBytes(170, 188, 210)}, 0.8f},
    {Color::FromBytes(60, 24, 30), Color::FromBytes(200, 80, 40),
     {Color::FromBytes(96, 40, 36), Color::FromBytes(66, 28, 28), Color::FromBytes(40, 18, 20)}, 0.25f},
    {Color::FromBytes(14, 20, 56), Color::FromBytes(60, 74, 130),
     {Color::FromBytes(40, 50, 96), Color::FromBytes(28, 36, 72), Color::FromBytes(18, 24, 50)}, 0.3f},
    {Color::FromBytes(120, 110, 220), Color::FromBytes(250, 214, 236),
     {Color::FromBytes(246, 238, 250), Color::FromBytes(226, 216, 246), Color::FromBytes(200, 190, 236)}, 0.95f},
};
constexpr int kPaletteCount = static_cast<int>(sizeof kPalettes / sizeof kPalettes[0]);

int& Shown() {
    static int world = 0;
    return world;
}

}  // namespace

// Negative worlds become 0, because a negative remainder in Render would index before the palette
// table. Large values are kept as given: after ShowWorld(7), ShownWorld returns 7 and Render uses
// palette 7 % 6 = 1.
void MenuBackdrop::ShowWorld(int world) { Shown() = world < 0 ? 0 : world; }
int MenuBackdrop::ShownWorld() { return Shown(); }

MenuBackdrop::MenuBackdrop() { sortingLayer = engine::SortingLayers::kBackground; }

void MenuBackdrop::Update() { clock_ += engine::Time::unscaledDeltaTime; }

void MenuBackdrop::Render(engine::Renderer& r) {
    r.SetTransform(engine::ScreenTransform::Fit({1920.0f, 1080.0f}, r.OutputSize()));
    const Palette& look = kPalettes[Shown() % kPaletteCount];
    r.FillVerticalGradient(0, 0, 1920, 760, look.skyTop, look.skyHorizon);
    r.FillRect(0, 760, 1920, 320, look.skyHorizon);
    // Clouds drift slowly and wrap round.
    for (int i = 0; i < 5; ++i) {
        const float speed = 14.0f + 6.0f * static_cast<float>(i % 3);
        // The position wraps at 2300 and is shifted left by 190, so x runs from -190 up to 2110. A
        // cloud covers x - 40 to x + 148, so it is wholly outside the 1920 wide layout at both
        // ends and the jump back is never seen.
        const float x = std::fmod(static_cast<float>(i) * 470.0f + clock_ * speed, 2300.0f) - 190.0f;
        // Spreads the clouds over four heights without randomness: i = 0 to 4 gives y = 150, 360,
        // 290, 220, 150.
        const float y = 150.0f + 70.0f * static_cast<float>((i * 7) % 4);
        // Drawn opaque and then faded as a whole would need a texture; puffs of one colour that
        // overlap read as one cloud when the colour is solid, so the sky colour is mixed in.
        const Color cloud = Color::Lerp(look.skyHorizon, Color::White, look.cloudAlpha);
        r.FillCircle({x, y + 6.0f}, 40.0f, cloud);
        r.FillCircle({x + 48.0f, y - 16.0f}, 54.0f, cloud);
        r.FillCircle({x + 104.0f, y + 2.0f}, 44.0f, cloud);
        r.FillRoundedRect(x - 30.0f, y + 4.0f, 176.0f, 42.0f, 21.0f, cloud);
    }
    for (int layer = 0; layer < 3; ++layer) {
        std::vector<Vec2> hill;
        const float base = 760.0f + 90.0f * static_cast<float>(layer);
        const float amp = 110.0f - 30.0f * static_cast<float>(layer);
        for (int i = 0; i <= 40; ++i) {
            const float x = 1920.0f * static_cast<float>(i) / 40.0f;
            // The sine term keeps the factor between 0.2 and 1, so the back band's edge stays
            // between y = 650 and 738, above the flat fill that starts at 760. The layer also
            // changes the wavelength and phase, so the bands do not run parallel.
            hill.push_back({x, base - amp * (0.6f + 0.4f * std::sin(x * (0.003f + 0.001f * layer) + layer * 2.1f))});
        }
        // Two bottom corners close the outline, listed right then left to continue the
        // left-to-right edge without crossing it.
        hill.push_back({1920, 1080});
        hill.push_back({0, 1080});
        r.FillPolygon(hill, look.hills[layer]);
    }
}

}  // namespace fw
