/*
 * Draws the daily screens' icons, tiles and boxes from plain shapes and registers them by name, so
 * no image files are needed for them. Most drawers fit a square Box into the target rect and place
 * shapes by fractions of its side, so they scale to any size; Tile, Strip and the highlight fill
 * the whole rect instead. Each colour goes through MultiplyTint, which lets a sprite's own colour
 * dim or fade the drawing. RewardIconName picks among these names and the item icons.
 */
#include "menu/daily_sprites.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/render/renderer.h"
#include "engine/render/sprite_library.h"
#include "menu/item_icons.h"

namespace fw {

using engine::Color;
using engine::LineCap;
using engine::MultiplyTint;
using engine::Renderer;
using engine::SpriteLibrary;
using engine::Vec2;

namespace {

// At maps fractions to points: (0, 0) is the top left corner of the square, (0.5, 0.5) its centre,
// and v grows downwards. With centre (50, 30) and side 60, At(0.5, 0) is (50, 0).
struct Box {
    float cx, cy, s;  // centre and side of the square inside the rect
    Vec2 At(float u, float v) const { return {cx + (u - 0.5f) * s, cy + (v - 0.5f) * s}; }
};

// The shorter side sets the square, so icons are centred and never stretched: a rect of 100 by 60
// gives a side of 60 with 20 left free at left and right.
Box Fit(const SDL_FRect& r) { return {r.x + r.w * 0.5f, r.y + r.h * 0.5f, std::min(r.w, r.h)}; }

void Once(const std::string& name, engine::SpriteDrawFunction draw) {
    // The first registration of a name wins. A sprite registered earlier under the same name is
    // kept, and calling RegisterDailySprites again changes nothing.
    if (!SpriteLibrary::Has(name)) SpriteLibrary::Register(name, std::move(draw));
}

// A round disc behind each mission icon, in the kind's colour.
void Disc(Renderer& g, const Box& b, Color c, Color tint) {
    // The darker circle goes first and reaches 0.06 of the side beyond the bright one, which
    // leaves a rim.
    g.FillCircle({b.cx, b.cy}, b.s * 0.48f, MultiplyTint(c.Scaled(0.55f), tint));
    g.FillCircle({b.cx, b.cy}, b.s * 0.42f, MultiplyTint(c, tint));
}

// A crosshair: each of the four ticks runs from 0.36 to 0.14 of the side away from the centre, so
// it crosses the ring of radius 0.24 and leaves the middle open.
void DrawKill(Renderer& g, const SDL_FRect& r, Color t) {
    const Box b = Fit(r);
    Disc(g, b, Color::FromBytes(200, 56, 48), t);
    const Color w = MultiplyTint(Color::White, t);
    g.OutlineCircle({b.cx, b.cy}, b.s * 0.24f, w, b.s * 0.06f);
    g.Line(b.At(0.5f, 0.14f), b.At(0.5f, 0.36f), b.s * 0.06f, w);
    g.Line(b.At(0.5f, 0.64f), b.At(0.5f, 0.86f), b.s * 0.06f, w);
    g.Line(b.At(0.14f, 0.5f), b.At(0.36f, 0.5f), b.s * 0.06f, w);
    g.Line(b.At(0.64f, 0.5f), b.At(0.86f, 0.5f), b.s * 0.06f, w);
}

// The shaft rises from lower left to upper right. The head is drawn after it and covers its upper
// end, and both feathers start at the shaft's tail.
void DrawArrow(Renderer& g, const SDL_FRect& r, Color t) {
    const Box b = Fit(r);
    Disc(g, b, Color::FromBytes(70, 130, 210), t);
    const Color shaft = MultiplyTint(Color::FromBytes(240, 220, 170), t);
    g.Line(b.At(0.22f, 0.78f), b.At(0.74f, 0.26f), b.s * 0.06f, shaft, LineCap::Round);
    const std::array<Vec2, 3> head{b.At(0.82f, 0.18f), b.At(0.62f, 0.24f), b.At(0.76f, 0.38f)};
    g.FillPolygon(head, MultiplyTint(Color::FromBytes(220, 224, 232), t));
    const Color feather = MultiplyTint(Color::FromBytes(250, 90, 80), t);
    g.Line(b.At(0.22f, 0.78f), b.At(0.16f, 0.66f), b.s * 0.05f, feather, LineCap::Round);
    g.Line(b.At(0.22f, 0.78f), b.At(0.34f, 0.84f), b.s * 0.05f, feather, LineCap::Round);
}

void DrawTrophy(Renderer& g, const SDL_FRect& r, Color t) {
    const Box b = Fit(r);
    Disc(g, b, Color::FromBytes(60, 150, 90), t);
    const Color gold = MultiplyTint(Color::FromBytes(255, 204, 50), t);
    const std::array<Vec2, 4> cup{b.At(0.28f, 0.24f), b.At(0.72f, 0.24f), b.At(0.62f, 0.56f), b.At(0.38f, 0.56f)};
    g.FillPolygon(cup, gold);
    g.OutlineCircle(b.At(0.28f, 0.36f), b.s * 0.09f, gold, b.s * 0.04f);
    g.OutlineCircle(b.At(0.72f, 0.36f), b.s * 0.09f, gold, b.s * 0.04f);
    // The stem begins at the cup's lower edge (0.5 + 0.06 = 0.56) and runs to 0.70, while the base
    // starts at 0.69; the small overlap hides any seam.
    g.FillRect(b.cx - b.s * 0.04f, b.cy + b.s * 0.06f, b.s * 0.08f, b.s * 0.14f, gold);
    g.FillRoundedRect(b.cx - b.s * 0.16f, b.cy + b.s * 0.19f, b.s * 0.32f, b.s * 0.09f, b.s * 0.02f, gold);
}

void DrawDamage(Renderer& g, const SDL_FRect& r, Color t) {
    const Box b = Fit(r);
    Disc(g, b, Color::FromBytes(120, 60, 170), t);
    std::array<Vec2, 16> star{};
    // Sixteen points in steps of 22.5 degrees, with the radius switching between 0.36 and 0.17 of
    // the side, make a star of eight spikes. Point 0 is a tip facing right, point 1 the notch
    // after it. The points must stay in angle order, or the outline would cross itself.
    for (int i = 0; i < 16; ++i) {
        const float a = static_cast<float>(i) * 3.14159265f / 8.0f;
        const float rad = b.s * (i % 2 == 0 ? 0.36f : 0.17f);
        star[static_cast<std::size_t>(i)] = {b.cx + std::cos(a) * rad, b.cy + std::sin(a) * rad};
    }
    g.FillPolygon(star, MultiplyTint(Color::FromBytes(255, 150, 40), t));
    g.FillCircle({b.cx, b.cy}, b.s * 0.1f, MultiplyTint(Color::FromBytes(255, 236, 120), t));
}

void DrawShield(Renderer& g, const SDL_FRect& r, Color t) {
    const Box b = Fit(r);
    Disc(g, b, Color::FromBytes(40, 150, 160), t);
    const std::array<Vec2, 5> shield{b.At(0.5f, 0.16f), b.At(0.78f, 0.28f), b.At(0.72f, 0.62f), b.At(0.5f, 0.84f),
                                     b.At(0.28f, 0.62f)};
    g.FillPolygon(shield, MultiplyTint(Color::FromBytes(230, 236, 245), t));
    // The smaller blue shape lies over the pale one and leaves its edge showing as a border.
    const std::array<Vec2, 5> inner{b.At(0.5f, 0.24f), b.At(0.7f, 0.33f), b.At(0.65f, 0.6f), b.At(0.5f, 0.75f),
                                    b.At(0.35f, 0.6f)};
    g.FillPolygon(inner, MultiplyTint(Color::FromBytes(40, 110, 200), t));
}

void DrawFlag(Renderer& g, const SDL_FRect& r, Color t) {
    const Box b = Fit(r);
    Disc(g, b, Color::FromBytes(210, 120, 40), t);
    g.Line(b.At(0.32f, 0.16f), b.At(0.32f, 0.84f), b.s * 0.06f, MultiplyTint(Color::FromBytes(90, 60, 30), t));
    // The cloth starts at 0.34, inside the pole, which covers 0.29 to 0.35, so no gap shows
    // between them.
    const std::array<Vec2, 4> flag{b.At(0.34f, 0.18f), b.At(0.78f, 0.26f), b.At(0.7f, 0.4f), b.At(0.34f, 0.48f)};
    g.FillPolygon(flag, MultiplyTint(Color::White, t));
}

void DrawHeadshot(Renderer& g, const SDL_FRect& r, Color t) {
    const Box b = Fit(r);
    Disc(g, b, Color::FromBytes(230, 170, 30), t);
    const Color ink = MultiplyTint(Color::FromBytes(40, 30, 20), t);
    g.OutlineCircle(b.At(0.48f, 0.42f), b.s * 0.17f, ink, b.s * 0.06f);
    // The body starts at 0.59, the head's centre 0.42 plus its radius 0.17, so it hangs from the
    // ring. The red line comes last and passes over the head close to its centre.
    g.Line(b.At(0.48f, 0.59f), b.At(0.48f, 0.84f), b.s * 0.06f, ink);
    g.Line(b.At(0.12f, 0.3f), b.At(0.86f, 0.52f), b.s * 0.05f, MultiplyTint(Color::FromBytes(200, 30, 30), t),
           LineCap::Round);
}

// The daily reward's tiles: warm and lit for today, dim for the rest; day 7 in purple and gold.
void Tile(Renderer& g, const SDL_FRect& r, Color rim, Color face, Color tint) {
    // Radius and inset follow the shorter side, so the rim is equally wide all round. A tile of
    // 214 by 300 gets a corner radius of about 25.7 and a rim of 10.7.
    const float radius = std::min(r.w, r.h) * 0.12f;
    g.FillRoundedRect(r.x, r.y, r.w, r.h, radius, MultiplyTint(rim, tint));
    const float in = std::min(r.w, r.h) * 0.05f;
    g.FillRoundedRect(r.x + in, r.y + in, r.w - 2 * in, r.h - 2 * in, radius * 0.8f, MultiplyTint(face, tint));
    // A faint white sheen over the upper part of the face: it starts two insets down and takes 40
    // percent of the height left between such margins.
    g.FillRoundedRect(r.x + in * 2, r.y + in * 2, r.w - 4 * in, (r.h - 4 * in) * 0.4f, radius * 0.6f,
                      MultiplyTint(Color{1, 1, 1, 0.08f}, tint));
}

void Strip(Renderer& g, const SDL_FRect& r, Color c, Color tint) {
    // The border is a fixed 3 units, unlike the tile's rim, so the rect must be more than 6 units
    // wide and high. At a height of 52 the inner strip is 46 high.
    g.FillRoundedRect(r.x, r.y, r.w, r.h, r.h * 0.3f, MultiplyTint(c.Scaled(0.6f), tint));
    g.FillRoundedRect(r.x + 3, r.y + 3, r.w - 6, r.h - 6, r.h * 0.25f, MultiplyTint(c, tint));
}

void DrawHighlight(Renderer& g, const SDL_FRect& r, Color t) {
    // A glowing frame: the tile under it stays visible.
    g.OutlineRect(r.x, r.y, r.w, r.h, MultiplyTint(Color::FromBytes(255, 150, 20, 200), t), 14.0f);
    // The thinner, brighter frame goes over the wide translucent one, so the order of the two
    // calls makes the glow.
    g.OutlineRect(r.x + 4, r.y + 4, r.w - 8, r.h - 8, MultiplyTint(Color::FromBytes(255, 240, 110), t), 7.0f);
}

void DrawHolidayBox(Renderer& g, const SDL_FRect& r, Color t) {
    const Box b = Fit(r);
    const Color paper = MultiplyTint(Color::FromBytes(220, 40, 52), t);
    const Color ribbon = MultiplyTint(Color::FromBytes(255, 214, 60), t);
    g.FillRoundedRect(b.cx - b.s * 0.36f, b.cy - b.s * 0.18f, b.s * 0.72f, b.s * 0.56f, b.s * 0.05f, paper);
    g.FillRoundedRect(b.cx - b.s * 0.42f, b.cy - b.s * 0.3f, b.s * 0.84f, b.s * 0.16f, b.s * 0.04f,
                      MultiplyTint(Color::FromBytes(240, 70, 80), t));
    // The ribbon runs from the lid's top at -0.3 to the bottom of the box at 0.38 (0.68 in all),
    // so it must be drawn after both. The two bow circles reach down to -0.26 and so touch the
    // lid.
    g.FillRect(b.cx - b.s * 0.07f, b.cy - b.s * 0.3f, b.s * 0.14f, b.s * 0.68f, ribbon);
    g.FillCircle(b.At(0.38f, 0.14f), b.s * 0.1f, ribbon);
    g.FillCircle(b.At(0.62f, 0.14f), b.s * 0.1f, ribbon);
}

void DrawChest(Renderer& g, const SDL_FRect& r, Color t) {
    const Box b = Fit(r);
    const Color wood = MultiplyTint(Color::FromBytes(150, 90, 40), t);
    const Color band = MultiplyTint(Color::FromBytes(250, 200, 60), t);
    g.FillRoundedRect(b.cx - b.s * 0.42f, b.cy - b.s * 0.3f, b.s * 0.84f, b.s * 0.28f, b.s * 0.12f,
                      MultiplyTint(Color::FromBytes(176, 110, 54), t));
    // The body starts at -0.06, above the lid's lower edge at -0.02, and the band then goes over
    // the join. The two upright straps run from -0.3 to 0.34 and so cross lid and body alike.
    g.FillRect(b.cx - b.s * 0.42f, b.cy - b.s * 0.06f, b.s * 0.84f, b.s * 0.4f, wood);
    g.FillRect(b.cx - b.s * 0.42f, b.cy - b.s * 0.08f, b.s * 0.84f, b.s * 0.06f, band);
    g.FillRect(b.cx - b.s * 0.3f, b.cy - b.s * 0.3f, b.s * 0.06f, b.s * 0.64f, band);
    g.FillRect(b.cx + b.s * 0.24f, b.cy - b.s * 0.3f, b.s * 0.06f, b.s * 0.64f, band);
    g.FillRoundedRect(b.cx - b.s * 0.07f, b.cy - b.s * 0.1f, b.s * 0.14f, b.s * 0.16f, b.s * 0.03f, band);
}

void DrawBadge(Renderer& g, const SDL_FRect& r, Color t) {
    const Box b = Fit(r);
    g.FillCircle({b.cx, b.cy}, b.s * 0.5f, MultiplyTint(Color::White, t));
    g.FillCircle({b.cx, b.cy}, b.s * 0.42f, MultiplyTint(Color::FromBytes(230, 40, 40), t));
    // An exclamation mark: the bar ends 0.06 below the centre and the dot begins at 0.13, which
    // keeps a visible gap between them.
    g.FillRoundedRect(b.cx - b.s * 0.06f, b.cy - b.s * 0.28f, b.s * 0.12f, b.s * 0.34f, b.s * 0.05f,
                      MultiplyTint(Color::White, t));
    g.FillCircle({b.cx, b.cy + b.s * 0.2f}, b.s * 0.07f, MultiplyTint(Color::White, t));
}

void DrawPlainBow(Renderer& g, const SDL_FRect& r, Color t) {
    const Box b = Fit(r);
    const Color wood = MultiplyTint(Color::FromBytes(170, 110, 50), t);
    // Two thick strokes through mid form the bent limb; the thin straight line between the same
    // ends is the string.
    const Vec2 top = b.At(0.4f, 0.12f), mid = b.At(0.7f, 0.5f), bottom = b.At(0.4f, 0.88f);
    g.Line(top, mid, b.s * 0.07f, wood, LineCap::Round);
    g.Line(mid, bottom, b.s * 0.07f, wood, LineCap::Round);
    g.Line(top, bottom, b.s * 0.02f, MultiplyTint(Color::FromBytes(240, 240, 230), t));
}

void DrawPlainOutfit(Renderer& g, const SDL_FRect& r, Color t) {
    const Box b = Fit(r);
    const Color ink = MultiplyTint(Color::FromBytes(40, 70, 170), t);
    // The torso starts at 0.34, the lower edge of the head (0.22 + 0.12). Arms leave it at 0.42
    // and legs at its lower end, all with round caps so that the joints look closed.
    g.FillCircle(b.At(0.5f, 0.22f), b.s * 0.12f, ink);
    g.Line(b.At(0.5f, 0.34f), b.At(0.5f, 0.64f), b.s * 0.07f, ink, LineCap::Round);
    g.Line(b.At(0.5f, 0.42f), b.At(0.28f, 0.56f), b.s * 0.06f, ink, LineCap::Round);
    g.Line(b.At(0.5f, 0.42f), b.At(0.72f, 0.56f), b.s * 0.06f, ink, LineCap::Round);
    g.Line(b.At(0.5f, 0.64f), b.At(0.34f, 0.88f), b.s * 0.06f, ink, LineCap::Round);
    g.Line(b.At(0.5f, 0.64f), b.At(0.66f, 0.88f), b.s * 0.06f, ink, LineCap::Round);
}

void DrawPlainJewel(Renderer& g, const SDL_FRect& r, Color t) {
    const Box b = Fit(r);
    const std::array<Vec2, 5> gem{b.At(0.3f, 0.3f), b.At(0.7f, 0.3f), b.At(0.84f, 0.44f), b.At(0.5f, 0.84f),
                                  b.At(0.16f, 0.44f)};
    g.FillPolygon(gem, MultiplyTint(Color::FromBytes(60, 200, 170), t));
    // A half transparent white facet that shares the gem's upper left corner, so it must follow
    // the gem.
    const std::array<Vec2, 3> shine{b.At(0.3f, 0.3f), b.At(0.5f, 0.3f), b.At(0.36f, 0.44f)};
    g.FillPolygon(shine, MultiplyTint(Color{1, 1, 1, 0.5f}, t));
}

}  // namespace

// The names are lookup keys and must match the users' strings letter for letter: DailyRewardUI
// sets the slot and title names as they are spelt here, and RewardIconName returns the three plain
// icon names. Register before anything draws by these names.
void RegisterDailySprites() {
    Once("killlll", DrawKill);
    Once("arrwww", DrawArrow);
    Once("winnnn", DrawTrophy);
    Once("damageee", DrawDamage);
    Once("surr", DrawShield);
    Once("campp", DrawFlag);
    Once("headshotttt", DrawHeadshot);
    // Today's tiles share the gold rim and differ in the face, blue on ordinary days and purple on
    // the last; the two locked looks follow the same split in darker colours.
    Once("ui_daily_reward_slot_active", [](Renderer& g, const SDL_FRect& r, Color t) {
        Tile(g, r, Color::FromBytes(255, 210, 70), Color::FromBytes(60, 120, 210), t);
    });
    Once("ui_daily_reward_slot_day7_active", [](Renderer& g, const SDL_FRect& r, Color t) {
        Tile(g, r, Color::FromBytes(255, 210, 70), Color::FromBytes(150, 70, 200), t);
    });
    Once("ui_daily_reward_slot_lock", [](Renderer& g, const SDL_FRect& r, Color t) {
        Tile(g, r, Color::FromBytes(30, 40, 66), Color::FromBytes(58, 76, 118), t);
    });
    Once("ui_daily_reward_slot_lock_day7", [](Renderer& g, const SDL_FRect& r, Color t) {
        Tile(g, r, Color::FromBytes(44, 30, 66), Color::FromBytes(96, 64, 130), t);
    });
    Once("ui_daily_reward_contain_titile_active",
         [](Renderer& g, const SDL_FRect& r, Color t) { Strip(g, r, Color::FromBytes(80, 190, 60), t); });
    Once("ui_daily_reward_contain_titile_lock",
         [](Renderer& g, const SDL_FRect& r, Color t) { Strip(g, r, Color::FromBytes(100, 110, 130), t); });
    Once("daily_spin_highlight", DrawHighlight);
    Once("daily_holiday_box", DrawHolidayBox);
    Once("daily_chest", DrawChest);
    Once("daily_badge", DrawBadge);
    Once("daily_icon_bow", DrawPlainBow);
    Once("daily_icon_outfit", DrawPlainOutfit);
    Once("daily_icon_jewel", DrawPlainJewel);
}

// Currencies and the potion have fixed icons. Outfits, bows and jewels leave the switch and are
// looked up by type and id.
std::string RewardIconName(const ChestReward& reward) {
    switch (reward.Type()) {
        case ItemType::Gold:
            return "ui_coin";
        case ItemType::Diamond:
            return "ui_diamond";
        case ItemType::ManaPotion:
            return "ui_mana_potion";
        case ItemType::Outfit:
        case ItemType::Bow:
        case ItemType::Jewel:
            break;
    }
    const std::string own = ItemIcons::IconName(reward.Type(), reward.id);
    // The item's own icon is used only if it is registered; otherwise the plain drawing for its
    // kind stands in, so the returned name does not point at a missing item icon.
    if (SpriteLibrary::Has(own)) return own;
    if (reward.Type() == ItemType::Outfit) return "daily_icon_outfit";
    // Outfits have returned above, so whatever is not a bow here gets the jewel icon.
    return reward.Type() == ItemType::Bow ? "daily_icon_bow" : "daily_icon_jewel";
}

}  // namespace fw
