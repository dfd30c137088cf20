/*
 * Draws extra signs for a fighter: a row of status icons above this component's own position and a
 * marker over the fighter's head. On each Render the state is read afresh through
 * FighterStatus::Of and the word through MarkerText, so neither can go stale. The icon functions
 * share one signature, which lets Render collect them first and centre the row once the count is
 * known. Their shapes are fractions of the side s, so they scale with the size passed in.
 */
#include "combat/status_cues.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "combat/damage_over_time.h"
#include "combat/player_controller.h"
#include "combat/stickman.h"
#include "combat/stickman_part.h"
#include "combat/world_draw.h"
#include "data/game_settings.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/text.h"

namespace fw {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

// Searches the subtree depth first. An inactive child ends its branch, so a tagged object below a
// switched-off parent does not count; the tag and state of obj itself are not tested.
bool HasActiveShield(const GameObject& obj) {
    for (const auto& child : obj.Children()) {
        if (!child->ActiveSelf()) continue;
        if (child->CompareTag("Shield") || HasActiveShield(*child)) return true;
    }
    return false;
}

const Color kRim{0.05f, 0.05f, 0.08f, 0.9f};

// Each icon is drawn in a box of side `s` centred on `c` (world units, y up).
void Flame(WorldDraw& d, Vec2 c, float s) {
    const Vec2 outer[] = {{c.x, c.y + 0.5f * s},         {c.x + 0.32f * s, c.y + 0.05f * s},
                          {c.x + 0.3f * s, c.y - 0.25f * s}, {c.x, c.y - 0.45f * s},
                          {c.x - 0.3f * s, c.y - 0.25f * s}, {c.x - 0.32f * s, c.y + 0.05f * s}};
    // Drawn first so the flame covers its middle. The radius of 0.56 s reaches a little past the
    // icon's half side of 0.5 s.
    d.Disc(c, 0.56f * s, kRim);
    d.Polygon(outer, Color::FromBytes(255, 130, 30));
    d.Polygon({{c.x, c.y + 0.1f * s}, {c.x + 0.14f * s, c.y - 0.2f * s}, {c.x - 0.14f * s, c.y - 0.2f * s}},
              Color::FromBytes(255, 235, 120));
}

void Drop(WorldDraw& d, Vec2 c, float s) {
    d.Disc(c, 0.56f * s, kRim);
    const Color green = Color::FromBytes(110, 220, 70);
    d.Disc({c.x, c.y - 0.14f * s}, 0.28f * s, green);
    // The base lies 0.08 s above the disc's centre, where the disc reaches about 0.268 s to each
    // side, so the corners at 0.26 s do not stick out.
    d.Polygon({{c.x, c.y + 0.46f * s}, {c.x + 0.26f * s, c.y - 0.06f * s}, {c.x - 0.26f * s, c.y - 0.06f * s}}, green);
    d.Disc({c.x - 0.09f * s, c.y - 0.18f * s}, 0.07f * s, Color::FromBytes(220, 255, 200));
}

void Snowflake(WorldDraw& d, Vec2 c, float s) {
    d.Disc(c, 0.56f * s, kRim);
    const Color ice = Color::FromBytes(170, 230, 255);
    for (int i = 0; i < 3; ++i) {
        // Three full strokes at 90, 150 and 210 degrees make six arms, the first one upright.
        const float a = 3.1415927f / 3.0f * static_cast<float>(i) + 3.1415927f / 2.0f;
        const Vec2 arm{std::cos(a) * 0.42f * s, std::sin(a) * 0.42f * s};
        d.Line(c - arm, c + arm, 0.1f * s, ice);
    }
    d.Disc(c, 0.09f * s, Color::White);
}

void ShieldIcon(WorldDraw& d, Vec2 c, float s) {
    d.Disc(c, 0.56f * s, kRim);
    const Vec2 shape[] = {{c.x - 0.34f * s, c.y + 0.34f * s}, {c.x + 0.34f * s, c.y + 0.34f * s},
                          {c.x + 0.3f * s, c.y - 0.08f * s},  {c.x, c.y - 0.42f * s},
                          {c.x - 0.3f * s, c.y - 0.08f * s}};
    d.Polygon(shape, Color::FromBytes(250, 215, 80));
    d.Line({c.x, c.y + 0.26f * s}, {c.x, c.y - 0.28f * s}, 0.08f * s, Color::FromBytes(150, 110, 20));
}

}  // namespace

FighterStatus FighterStatus::Of(const Stickman& fighter) {
    FighterStatus s;
    s.frozen = fighter.isFreeze;
    if (const GameObject* ground = fighter.GroundTF()) {
        std::vector<DamageOverTime*> ticking;
        ground->GetComponentsInChildren(ticking);
        for (const DamageOverTime* dot : ticking) {
            // An effect counts only for its own victim and only while time is left: aliveTime 3
            // with duration 3 is already over.
            if (dot->victim.Get() != &fighter || dot->aliveTime >= dot->duration) continue;
            if (dot->type == DamageOverTime::Fire) s.burning = true;
            if (dot->type == DamageOverTime::Toxic) s.poisoned = true;
        }
    }
    if (fighter.gameObject) s.shielded = HasActiveShield(*fighter.gameObject);
    return s;
}

std::string StatusCueView::MarkerText(const Stickman& fighter) {
    int humans = 0;
    bool aimed = false;
    for (GameObject* obj : engine::World::Objects()) {
        if (obj->Destroying()) continue;
        if (const PlayerController* pc = obj->GetComponent<PlayerController>()) {
            // A controller without an archer is not counted as a human, so it cannot turn "YOU"
            // into "P1".
            if (!pc->archer) continue;
            ++humans;
            aimed = aimed || pc->archer.Get() == &fighter;
        }
    }
    // A fighter that no controller aims gets no marker, however many humans play.
    if (!aimed) return "";
    if (humans < 2) return "YOU";
    return fighter.teamID == 0 ? "P1" : "P2";
}

void StatusCueView::Render(engine::Renderer& renderer) {
    const Stickman* f = fighter.Get();
    // Tested before the scans below, which walk the scene's objects, so a dead fighter or a
    // switched-off setting costs next to nothing.
    if (!f || !f->IsAlive() || !GameSettings::ColourBlindCues()) return;
    WorldDraw draw(renderer);
    const FighterStatus status = FighterStatus::Of(*f);
    using Icon = void (*)(WorldDraw&, Vec2, float);
    // Holds one slot for each of the four tests below, which write without a bounds check; another
    // status needs a larger array.
    std::array<Icon, 4> icons{};
    int count = 0;
    if (status.burning) icons[static_cast<std::size_t>(count++)] = Flame;
    if (status.poisoned) icons[static_cast<std::size_t>(count++)] = Drop;
    if (status.frozen) icons[static_cast<std::size_t>(count++)] = Snowflake;
    if (status.shielded) icons[static_cast<std::size_t>(count++)] = ShieldIcon;
    // A row centred over the bar, just above it.
    const Vec2 bar = transform->Position();
    const float step = IconSize * 1.2f;
    for (int i = 0; i < count; ++i) {
        // Offsets are symmetric about the bar: three icons sit at -1, 0 and 1 steps, two at -0.5
        // and 0.5.
        const Vec2 c{bar.x + (static_cast<float>(i) - static_cast<float>(count - 1) * 0.5f) * step,
                     bar.y + IconSize * 0.95f};
        if (draw.Visible(c, IconSize)) icons[static_cast<std::size_t>(i)](draw, c, IconSize);
    }

    const std::string marker = MarkerText(*f);
    if (marker.empty()) return;
    // Above the head: a plate with the word and a point down at the fighter.
    Vec2 top = f->transform->Position();
    // Only the height follows the highest part; x stays at the fighter's own position, so a
    // swinging limb does not pull the marker sideways.
    for (const auto& part : f->parts)
        if (const StickmanPart* p = part.Get(); p && p->gameObject) top.y = std::max(top.y, p->transform->Position().y);
    const Vec2 tip{top.x, top.y + 2.2f};
    // The margin of 4 units leaves room for the pointer and the plate, which sit above the tip.
    if (!draw.Visible(tip, 4.0f)) return;
    const Color gold = Color::FromBytes(255, 214, 60);
    draw.Polygon({{tip.x, tip.y}, {tip.x + 0.9f, tip.y + 1.1f}, {tip.x - 0.9f, tip.y + 1.1f}}, kRim);
    // Smaller and drawn over the dark triangle, which leaves a rim around the gold.
    draw.Polygon({{tip.x, tip.y + 0.3f}, {tip.x + 0.6f, tip.y + 1.05f}, {tip.x - 0.6f, tip.y + 1.05f}}, gold);
    const Vec2 label = draw.ToScreen({tip.x, tip.y + 2.1f});
    // The text scales with the view but stays at 10 pixels or more, so it remains readable when
    // zoomed out. The padding and corner radius below derive from px and grow with it.
    const int px = std::max(10, static_cast<int>(std::lround(draw.Pixels(1.6f))));
    const Vec2 size = engine::Text::MeasureText(marker, px, true);
    const float padX = px * 0.35f, padY = px * 0.12f;
    renderer.FillRoundedRect(label.x - size.x * 0.5f - padX, label.y - size.y * 0.5f - padY, size.x + 2 * padX,
                             size.y + 2 * padY, px * 0.3f, kRim);
    engine::Text::DrawText(renderer, marker, label.x, label.y, px, gold, engine::TextAlignH::Center,
                           engine::TextAlignV::Middle, true);
}

// Points a cloned view at the cloned fighter, so that it does not go on showing the original's
// state.
void StatusCueView::RemapReferences(const engine::CloneMap& map) { fighter = map.Map(fighter); }

}  // namespace fw
