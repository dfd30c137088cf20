/*
 * Runs the title screen: dragging a pointer anywhere draws an archer's bow, and letting go looses
 * an arrow that falls under gravity and sticks in the ground. Update turns pointer events into a
 * press point and a drag point, calls Loose on release, then moves and expires the arrows. Render
 * paints the scene from that same state. Both work in layout pixels, so pointer positions must
 * pass through the inverse of the transform Render sets.
 */
#include "menu/title_screen.h"

#include <algorithm>
#include <cmath>

#include "engine/app/app.h"
#include "engine/audio/mixer.h"
#include "engine/audio/tone.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/renderer.h"
#include "engine/render/text.h"

namespace fw {

using namespace engine;

namespace {

constexpr float kGravity = 1400.0f;    // layout pixels / s²
// A full pull of 260 pixels launches at 260 × 7.5 = 1950 pixels per second. Loose and the guide in
// Render share this value and kGravity, so the dots follow the arrow's path.
constexpr float kSpeedPerPull = 7.5f;  // launch speed per pixel of pull
constexpr Color kBlue = Color::FromBytes(19, 46, 163);
constexpr Color kBlueDark = Color::FromBytes(10, 24, 90);

ScreenTransform LayoutTransform(const Renderer& r) {
    return ScreenTransform::Fit({App::kLayoutWidth, App::kLayoutHeight}, r.OutputSize());
}

// Prefers the renderer's output size, the one Render fits to, so a press lands where the picture
// shows it. Without a renderer the app's own width and height stand in.
ScreenTransform CurrentLayout() {
    if (App::instance && App::instance->GetRenderer()) return LayoutTransform(*App::instance->GetRenderer());
    if (App::instance)
        return ScreenTransform::Fit(
            {App::kLayoutWidth, App::kLayoutHeight},
            {static_cast<float>(App::instance->Width()), static_cast<float>(App::instance->Height())});
    return {};
}

const AudioClip& LooseClip() {
    static AudioClip clip = MakeTone(392.0f, 0.12f, 0.35f);
    return clip;
}

}  // namespace

// Press minus drag, so pulling left and down shoots right and up. Longer pulls keep their
// direction and shrink to kMaxPull: one of 520 pixels is multiplied by 260 / 520 = 0.5.
Vec2 TitleScreen::AimVector() const {
    Vec2 pull = pressAt_ - dragAt_;
    float len = pull.Length();
    if (len > kMaxPull) pull = pull * (kMaxPull / len);
    return pull;
}

void TitleScreen::Update() {
    idleClock_ += Time::deltaTime;
    const ScreenTransform layout = CurrentLayout();
    for (const PointerEvent& e : Input::PointerEvents()) {
        Vec2 p = layout.Inverse(e.position);
        // The first pointer down owns the aim until its release; a second finger fails this test
        // and the id checks below, so it cannot move the shot.
        if (e.phase == PointerPhase::Down && aimPointer_ < 0) {
            aimPointer_ = e.id;
            pressAt_ = dragAt_ = p;
        } else if (e.id == aimPointer_ && e.phase == PointerPhase::Move) {
            dragAt_ = p;
        } else if (e.id == aimPointer_ && e.phase == PointerPhase::Up) {
            dragAt_ = p;
            Loose();
            aimPointer_ = -1;
        }
    }

    const float dt = Time::deltaTime;
    for (Arrow& a : arrows_) {
        // Age runs on for stuck arrows too, since it drives their fade and removal.
        a.age += dt;
        if (a.stuck) continue;
        a.velocity.y += kGravity * dt;
        a.position += a.velocity * dt;
        // Landing snaps to the ground line but leaves the velocity alone, because Render takes the
        // arrow's angle from it.
        if (a.position.y >= kGroundY) {
            a.position.y = kGroundY;
            a.stuck = true;
        }
    }
    std::erase_if(arrows_, [](const Arrow& a) { return a.age > 4.0f || a.position.x > 2200.0f; });
}

void TitleScreen::Loose() {
    Vec2 pull = AimVector();
    if (pull.Length() < 20.0f) return;  // a tap is not a shot
    arrows_.push_back({kShoulder + pull.Normalized() * 60.0f, pull * kSpeedPerPull, 0.0f, false});
    // Volume runs from about 0.35 at a 20 pixel pull (0.3 + 0.7 × 20 / 260) to 1.0 at a full one.
    Mixer::PlayClip(LooseClip(), 0.3f + 0.7f * pull.Length() / kMaxPull);
}

void TitleScreen::DrawArcher(Renderer& r) const {
    const Vec2 hip{kShoulder.x, kShoulder.y + 90.0f};
    const Vec2 head{kShoulder.x, kShoulder.y - 55.0f};
    const float limb = 16.0f;
    float sway = std::sin(idleClock_ * 2.0f) * 4.0f;
    Vec2 aim = Aiming() ? AimVector() : Vec2{1.0f, -0.25f + sway * 0.01f};
    Vec2 dir = aim.Normalized();
    float draw = Aiming() ? AimVector().Length() / kMaxPull : 0.0f;

    // Platform, legs, body, head.
    r.FillRoundedRect(hip.x - 90, kGroundY - 6, 180, 28, 10, Color::FromBytes(90, 70, 50));
    for (float side : {-1.0f, 1.0f}) r.Line(hip, {hip.x + side * 38.0f, kGroundY - 6}, limb, kBlue, LineCap::Round);
    r.Line(hip, kShoulder, limb + 2, kBlue, LineCap::Round);
    r.FillCircle(head, 40.0f, kBlueDark);
    r.FillCircle(head, 34.0f, kBlue);

    // Bow: an arc facing the aim, string pulled back with the draw.
    const Vec2 grip = kShoulder + dir * 95.0f;
    const Vec2 normal{-dir.y, dir.x};
    Vec2 prev{};
    for (int i = 0; i <= 16; ++i) {
        float t = -1.0f + 2.0f * static_cast<float>(i) / 16.0f;
        // A parabola through the grip: t = 0 gives the grip itself, t = ±1 the tips, 95 pixels to
        // either side and 35 back. The string's ends below repeat both numbers and must change
        // with them.
        Vec2 p = grip + normal * (t * 95.0f) - dir * (35.0f * t * t);
        if (i > 0) r.Line(prev, p, 9.0f, Color::FromBytes(120, 72, 30), LineCap::Round);
        prev = p;
    }
    Vec2 tipA = grip + normal * 95.0f - dir * 35.0f, tipB = grip - normal * 95.0f - dir * 35.0f;
    // With no draw the nock is level with the tips and the string is straight; at full draw it
    // sits 35 + 80 = 115 pixels behind the grip, 20 behind the shoulder.
    Vec2 nock = grip - dir * (35.0f + draw * 80.0f);
    r.Line(tipA, nock, 3.0f, Color{0.95f, 0.95f, 0.9f, 1.0f});
    r.Line(tipB, nock, 3.0f, Color{0.95f, 0.95f, 0.9f, 1.0f});
    // Arms: one to the grip, one to the string.
    r.Line(kShoulder, grip, limb, kBlue, LineCap::Round);
    r.Line(kShoulder, nock, limb, kBlue, LineCap::Round);
    if (Aiming()) r.Line(nock, nock + dir * 150.0f, 5.0f, Color::FromBytes(60, 40, 20), LineCap::Round);
}

void TitleScreen::Render(Renderer& r) {
    r.SetTransform(LayoutTransform(r));
    // Sky, far hills, near hills, meadow.
    r.FillVerticalGradient(0, 0, 1920, 1080, Color::FromBytes(120, 190, 245), Color::FromBytes(225, 242, 250));
    for (int layer = 0; layer < 2; ++layer) {
        std::vector<Vec2> hill;
        float base = layer == 0 ? 760.0f : 840.0f;
        float amp = layer == 0 ? 90.0f : 50.0f;
        for (int i = 0; i <= 32; ++i) {
            float x = 1920.0f * static_cast<float>(i) / 32.0f;
            // The sine term keeps the crest between 0.2 and 1.0 of amp above base: y 670 to 742
            // for the far layer, 790 to 830 for the near one.
            hill.push_back({x, base - amp * (0.6f + 0.4f * std::sin(x * 0.004f + layer * 2.1f))});
        }
        hill.push_back({1920, 1080});
        hill.push_back({0, 1080});
        r.FillPolygon(hill, layer == 0 ? Color::FromBytes(140, 200, 140) : Color::FromBytes(96, 170, 90));
    }
    r.FillRect(0, kGroundY + 20, 1920, 1080 - kGroundY - 20, Color::FromBytes(78, 140, 70));

    // The game's name.
    Text::DrawText(r, "FLETCH WAR", 966, 126, 150, Color{0, 0, 0, 0.25f}, TextAlignH::Center, TextAlignV::Top, true);
    Text::DrawText(r, "FLETCH WAR", 960, 120, 150, Color::FromBytes(250, 250, 250), TextAlignH::Center, TextAlignV::Top,
                   true);
    Text::DrawText(r, "Drag anywhere to draw the bow. Release to loose.", 960, 300, 40, Color::FromBytes(30, 50, 80),
                   TextAlignH::Center);

    // The guide while aiming: dots along the path the arrow will take.
    if (Aiming()) {
        Vec2 v = AimVector() * kSpeedPerPull;
        Vec2 p = kShoulder + AimVector().Normalized() * 60.0f;
        // Fourteen dots 0.06 s apart cover the first 0.84 s of flight, shrinking from radius 8.6
        // to 3.4.
        for (int i = 1; i <= 14; ++i) {
            float t = static_cast<float>(i) * 0.06f;
            Vec2 q{p.x + v.x * t, p.y + v.y * t + 0.5f * kGravity * t * t};
            if (q.y > kGroundY) break;
            r.FillCircle(q, 9.0f - static_cast<float>(i) * 0.4f, Color{1, 1, 1, 0.85f});
        }
        r.Line(pressAt_, dragAt_, 4.0f, Color{1, 1, 1, 0.5f});
        r.FillCircle(pressAt_, 14.0f, Color{1, 1, 1, 0.6f});
        r.FillCircle(dragAt_, 20.0f, Color{1, 1, 1, 0.8f});
    }
    DrawArcher(r);

    for (const Arrow& a : arrows_) {
        Vec2 dir = a.velocity.Normalized();  // a stuck arrow keeps the angle it landed at
        // Full strength for 3 seconds, then a fade: age 3.5 gives 0.5. Update drops arrows older
        // than 4, so this does not go below zero.
        float fade = a.age > 3.0f ? 4.0f - a.age : 1.0f;
        Vec2 tail = a.position - dir * 120.0f;
        r.Line(tail, a.position, 6.0f, Color::FromBytes(70, 45, 25).WithAlpha(fade));
        Vec2 n{-dir.y, dir.x};
        Vec2 tri[3] = {a.position + dir * 22.0f, a.position + n * 10.0f, a.position - n * 10.0f};
        r.FillPolygon(tri, Color::FromBytes(60, 60, 70).WithAlpha(fade));
        r.Line(tail, tail + dir * 30.0f + n * 14.0f, 5.0f, kBlue.WithAlpha(fade));
        r.Line(tail, tail + dir * 30.0f - n * 14.0f, 5.0f, kBlue.WithAlpha(fade));
    }
    Text::DrawText(r, "v" FW_VERSION, 1900, 1060, 28, Color{1, 1, 1, 0.8f}, TextAlignH::Right, TextAlignV::Bottom);
}

void BuildTitleScene() { GameObject::Create("Title")->AddComponent<TitleScreen>(); }

}  // namespace fw
