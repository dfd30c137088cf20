/*
 * Draws the shop's artwork from plain shapes at whatever size is asked for, and registers each
 * drawing under a sprite name. RegisterShopSprites is the only entry point: it binds colours and
 * variants into small callbacks, which the sprite library later calls with a renderer, a rectangle
 * and a tint. The drawing functions first fit a box of fixed proportions where the shape needs
 * one, then place parts as fractions of it, painting from back to front. Colours pass through the
 * tint, so a caller can recolour or fade a whole picture.
 */
#include "menu/shop_sprites.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/core/vec2.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_library.h"

namespace fw {

using engine::Color;
using engine::MultiplyTint;
using engine::Renderer;
using engine::SpriteLibrary;
using engine::Vec2;

namespace {

Color C(int r, int g, int b, int a = 255) { return Color::FromBytes(r, g, b, a); }

// A rect of the unit square (0..1 on both axes) placed in `r`.
SDL_FRect Part(const SDL_FRect& r, float x, float y, float w, float h) {
    return {r.x + r.w * x, r.y + r.h * y, r.w * w, r.h * h};
}
Vec2 At(const SDL_FRect& r, float x, float y) { return {r.x + r.w * x, r.y + r.h * y}; }

// The largest rect of aspect w:h centred in `r`.
SDL_FRect Fit(const SDL_FRect& r, float aspect) {
    // Tries the full width first and falls back to the full height if that is too tall. For a 200
    // by 100 rect and aspect 1, the height would be 200, so the result is 100 by 100, moved 50 to
    // the right.
    float w = r.w, h = r.w / aspect;
    if (h > r.h) {
        h = r.h;
        w = r.h * aspect;
    }
    return {r.x + (r.w - w) * 0.5f, r.y + (r.h - h) * 0.5f, w, h};
}

// Three layers make the tab: the rim fills the whole rect, the bottom colour is inset so the rim
// stays visible around it, and the top colour covers the upper half of that inset.
void Tab(Renderer& g, const SDL_FRect& r, Color tint, Color top, Color bottom, Color rim) {
    const float radius = std::min(r.w, r.h) * 0.22f;
    g.FillRoundedRect(r.x, r.y, r.w, r.h, radius, MultiplyTint(rim, tint));
    // The rim is 6% of the height but at least 3 units, so it doesn't vanish on small tabs: a
    // height of 100 gives 6, a height of 40 gives 3.
    const float inset = std::max(3.0f, r.h * 0.06f);
    g.FillRoundedRect(r.x + inset, r.y + inset, r.w - 2 * inset, r.h - 2 * inset, radius * 0.8f,
                      MultiplyTint(bottom, tint));
    g.FillRoundedRect(r.x + inset, r.y + inset, r.w - 2 * inset, (r.h - 2 * inset) * 0.5f, radius * 0.8f,
                      MultiplyTint(top, tint));
}

// Heaps of coins or gems: icons piled in rows, the widest row at the bottom, on a sack or in a
// crate for the biggest offers.
void Heap(Renderer& g, const SDL_FRect& r, Color tint, const char* icon, int pack) {
    // `pack` must be 0 to 4, since it indexes both tables without a check. Each kRows entry lists
    // icons per row from the bottom up, and a zero ends the heap. Icons shrink as their number
    // grows so that the heap stays inside the square box.
    const SDL_FRect box = Fit(r, 1.0f);
    static constexpr int kRows[5][4] = {{2, 1, 0, 0}, {3, 2, 0, 0}, {4, 3, 2, 0}, {4, 3, 2, 1}, {5, 4, 3, 2}};
    static constexpr float kSize[5] = {0.36f, 0.31f, 0.26f, 0.24f, 0.21f};
    const bool sack = pack == 3, crate = pack == 4;
    if (sack) {
        // The points run round the outline from the left of the mouth, pinching in at 0.24 to form
        // the neck. The cord drawn next lies across that pinch, slightly wider than the neck.
        const std::array<Vec2, 8> bag = {At(box, 0.30f, 0.10f), At(box, 0.70f, 0.10f), At(box, 0.62f, 0.24f),
                                         At(box, 0.90f, 0.52f), At(box, 0.88f, 0.94f), At(box, 0.12f, 0.94f),
                                         At(box, 0.10f, 0.52f), At(box, 0.38f, 0.24f)};
        g.FillPolygon(bag, MultiplyTint(C(150, 104, 56), tint));
        g.Line(At(box, 0.36f, 0.23f), At(box, 0.64f, 0.23f), box.w * 0.05f, MultiplyTint(C(226, 176, 62), tint));
    }
    const float size = box.w * kSize[pack];
    // This is the centre of the bottom row. In a box 100 wide, pack 2 has icons of 26, so its rows
    // are centred at y = 81, 65.4 and 49.8. The crate's heap starts higher, at 49.5 with icons of
    // 21, because the crate takes up the lower half.
    const float baseY = box.y + box.h * (crate ? 0.60f : 0.94f) - size * 0.5f;
    for (int row = 0; row < 4 && kRows[pack][row] > 0; ++row) {
        const int n = kRows[pack][row];
        // Each row rises by only 0.6 of an icon, and neighbours sit 0.82 of an icon apart, so the
        // icons overlap into a pile. Upper rows are painted later and cover the ones below.
        const float y = baseY - static_cast<float>(row) * size * 0.6f;
        for (int i = 0; i < n; ++i) {
            // Centres the row on the box whatever its count: with n = 4 the icons sit at -1.5,
            // -0.5, 0.5 and 1.5 steps from the middle.
            const float x =
                box.x + box.w * 0.5f + (static_cast<float>(i) - static_cast<float>(n - 1) * 0.5f) * size * 0.82f;
            SpriteLibrary::Draw(g, icon, SDL_FRect{x - size * 0.5f, y - size * 0.5f, size, size}, tint);
        }
    }
    if (crate) {
        // The crate's front covers the bottom of the heap: it overflows from inside.
        const SDL_FRect body = Part(box, 0.04f, 0.50f, 0.92f, 0.46f);
        g.FillRoundedRect(body.x, body.y, body.w, body.h, body.w * 0.06f, MultiplyTint(C(122, 74, 36), tint));
        g.FillRoundedRect(body.x + body.w * 0.03f, body.y + body.h * 0.05f, body.w * 0.94f, body.h * 0.82f,
                          body.w * 0.05f, MultiplyTint(C(160, 100, 52), tint));
        g.FillRect(body.x, body.y + body.h * 0.42f, body.w, body.h * 0.12f, MultiplyTint(C(232, 184, 64), tint));
        g.FillRect(body.x + body.w * 0.45f, body.y, body.w * 0.1f, body.h, MultiplyTint(C(232, 184, 64), tint));
    }
}

// The palette of one chest kind. RegisterShopSprites fills it by position, so reordering these
// fields would swap colours without a compile error.
struct ChestLook {
    Color wood, woodDark, metal, metalDark, glow;
};

// The front shared by the closed and open chests. `b` is the already fitted chest box, not the
// sprite's rect. Both callers paint it after the lid, because its top edge at 0.46 has to cover
// what lies behind.
void ChestBody(Renderer& g, const SDL_FRect& b, Color tint, const ChestLook& k) {
    const SDL_FRect body = Part(b, 0.06f, 0.46f, 0.88f, 0.50f);
    g.FillRoundedRect(body.x, body.y, body.w, body.h, body.w * 0.05f, MultiplyTint(k.woodDark, tint));
    g.FillRoundedRect(body.x + body.w * 0.03f, body.y, body.w * 0.94f, body.h * 0.88f, body.w * 0.04f,
                      MultiplyTint(k.wood, tint));
    // Planks.
    for (float y : {0.36f, 0.64f})
        g.FillRect(body.x + body.w * 0.03f, body.y + body.h * y, body.w * 0.94f, body.h * 0.035f,
                   MultiplyTint(k.woodDark, tint));
    // Straps and corners.
    for (float x : {0.16f, 0.76f}) {
        // The straps span 0.16 to 0.24 and 0.76 to 0.84 of the body, so they mirror each other.
        // The closed lid has the same left edge and width and uses the same fractions, which makes
        // its straps line up with these.
        const SDL_FRect s = Part(body, x, 0.0f, 0.08f, 1.0f);
        g.FillRect(s.x, s.y, s.w, s.h, MultiplyTint(k.metalDark, tint));
        g.FillRect(s.x + s.w * 0.2f, s.y, s.w * 0.6f, s.h, MultiplyTint(k.metal, tint));
    }
}

// Painted last, since the plate spans 0.38 to 0.60 of the box height and has to lie over the seam
// between lid and body. The keyhole is a circle with a slot below it.
void ChestLock(Renderer& g, const SDL_FRect& b, Color tint, const ChestLook& k) {
    const SDL_FRect lock = Part(b, 0.42f, 0.38f, 0.16f, 0.22f);
    g.FillRoundedRect(lock.x, lock.y, lock.w, lock.h, lock.w * 0.2f, MultiplyTint(k.metalDark, tint));
    g.FillRoundedRect(lock.x + lock.w * 0.12f, lock.y + lock.h * 0.1f, lock.w * 0.76f, lock.h * 0.8f, lock.w * 0.15f,
                      MultiplyTint(k.metal, tint));
    g.FillCircle(At(lock, 0.5f, 0.42f), lock.w * 0.14f, MultiplyTint(C(30, 20, 16), tint));
    g.FillRect(lock.x + lock.w * 0.45f, lock.y + lock.h * 0.42f, lock.w * 0.1f, lock.h * 0.3f,
               MultiplyTint(C(30, 20, 16), tint));
}

void ClosedChest(Renderer& g, const SDL_FRect& r, Color tint, const ChestLook& k) {
    const SDL_FRect b = Fit(r, 1.2f);
    // The lid: a rounded dome over the body.
    const SDL_FRect lid = Part(b, 0.06f, 0.12f, 0.88f, 0.40f);
    g.FillRoundedRect(lid.x, lid.y, lid.w, lid.h, lid.h * 0.55f, MultiplyTint(k.woodDark, tint));
    g.FillRoundedRect(lid.x + lid.w * 0.03f, lid.y + lid.h * 0.06f, lid.w * 0.94f, lid.h * 0.86f, lid.h * 0.5f,
                      MultiplyTint(k.wood, tint));
    g.FillRoundedRect(lid.x + lid.w * 0.1f, lid.y + lid.h * 0.14f, lid.w * 0.8f, lid.h * 0.2f, lid.h * 0.1f,
                      MultiplyTint(Color{1, 1, 1, 0.16f}, tint));
    for (float x : {0.16f, 0.76f}) {
        const SDL_FRect s = Part(lid, x, 0.02f, 0.08f, 0.98f);
        g.FillRoundedRect(s.x, s.y, s.w, s.h, s.w * 0.3f, MultiplyTint(k.metalDark, tint));
        g.FillRect(s.x + s.w * 0.2f, s.y + s.h * 0.1f, s.w * 0.6f, s.h * 0.9f, MultiplyTint(k.metal, tint));
    }
    // The lid reaches down to 0.52 and the body starts at 0.46, so the body hides the lid's
    // rounded lower edge. The metal band then covers the join, and the lock goes over the band.
    ChestBody(g, b, tint, k);
    g.FillRect(b.x + b.w * 0.06f, b.y + b.h * 0.455f, b.w * 0.88f, b.h * 0.035f, MultiplyTint(k.metalDark, tint));
    ChestLock(g, b, tint, k);
}

void OpenChest(Renderer& g, const SDL_FRect& r, Color tint, const ChestLook& k) {
    const SDL_FRect b = Fit(r, 1.2f);
    // The lid thrown back: its inside faces us above the body.
    const std::array<Vec2, 4> lid = {At(b, 0.10f, 0.02f), At(b, 0.90f, 0.02f), At(b, 0.95f, 0.46f),
                                     At(b, 0.05f, 0.46f)};
    g.FillPolygon(lid, MultiplyTint(k.woodDark, tint));
    const std::array<Vec2, 4> inner = {At(b, 0.14f, 0.06f), At(b, 0.86f, 0.06f), At(b, 0.90f, 0.44f),
                                       At(b, 0.10f, 0.44f)};
    g.FillPolygon(inner, MultiplyTint(k.wood.Scaled(0.7f), tint));
    for (float x : {0.2f, 0.74f}) {
        const std::array<Vec2, 4> strap = {At(b, x, 0.04f), At(b, x + 0.07f, 0.04f), At(b, x + 0.075f, 0.45f),
                                           At(b, x - 0.005f, 0.45f)};
        g.FillPolygon(strap, MultiplyTint(k.metalDark, tint));
    }
    // What is inside shines out.
    g.FillRoundedRect(b.x + b.w * 0.1f, b.y + b.h * 0.36f, b.w * 0.8f, b.h * 0.16f, b.h * 0.07f,
                      MultiplyTint(k.glow, tint));
    // The glow spans 0.36 to 0.52 and this brighter core 0.39 to 0.47. The body, painted next from
    // 0.46 down, cuts off their lower part, so the light seems to rise from inside.
    g.FillRoundedRect(b.x + b.w * 0.2f, b.y + b.h * 0.39f, b.w * 0.6f, b.h * 0.08f, b.h * 0.04f,
                      MultiplyTint(C(255, 255, 235), tint));
    ChestBody(g, b, tint, k);
    ChestLock(g, b, tint, k);
}

void LightBurst(Renderer& g, const SDL_FRect& r, Color tint) {
    const Vec2 c{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    const float radius = std::min(r.w, r.h) * 0.5f;
    constexpr int kRays = 14;
    const Color inner = MultiplyTint(C(255, 244, 190, 200), tint);
    const Color outer = MultiplyTint(C(255, 210, 110, 0), tint);
    for (int i = 0; i < kRays; ++i) {
        // The 14 rays are about 25.7 degrees apart, and each covers 0.44 of that step, roughly
        // 11.3 degrees, leaving dark gaps between them. Ray 0 is centred on straight up.
        const float a0 = (static_cast<float>(i) - 0.22f) * 360.0f / kRays;
        const float a1 = (static_cast<float>(i) + 0.22f) * 360.0f / kRays;
        const Vec2 p0 = c + Vec2{0.0f, -radius}.Rotated(a0);
        const Vec2 p1 = c + Vec2{0.0f, -radius}.Rotated(a1);
        // The tips have zero alpha, so blending across the triangle fades each ray out towards the
        // edge.
        g.FillTriangle(c, p0, p1, inner, outer, outer);
    }
    g.FillCircle(c, radius * 0.34f, MultiplyTint(C(255, 240, 200, 90), tint));
    g.FillCircle(c, radius * 0.2f, MultiplyTint(C(255, 250, 230, 150), tint));
}

// Builds a soft glow without a gradient by stacking five white circles of 9% opacity. The rim is
// covered once and the centre five times, which adds up to about 38% there with an opaque tint.
// Being white, the glow takes its colour from the tint.
void RewardGlow(Renderer& g, const SDL_FRect& r, Color tint) {
    const Vec2 c{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    const float radius = std::min(r.w, r.h) * 0.5f;
    for (int i = 5; i >= 1; --i)
        g.FillCircle(c, radius * static_cast<float>(i) / 5.0f, MultiplyTint(Color{1, 1, 1, 0.09f}, tint));
}

// A gift box with a ribbon and a bow on top, and a badge on its front.
void PackBox(Renderer& g, const SDL_FRect& r, Color tint, Color box, Color ribbon, const char* badge) {
    const SDL_FRect b = Fit(r, 1.0f);
    g.FillCircle(At(b, 0.5f, 0.52f), b.w * 0.5f, MultiplyTint(ribbon.WithAlpha(0.22f), tint));
    const SDL_FRect body = Part(b, 0.16f, 0.42f, 0.68f, 0.48f);
    g.FillRoundedRect(body.x, body.y, body.w, body.h, body.w * 0.06f, MultiplyTint(box.Scaled(0.7f), tint));
    g.FillRoundedRect(body.x + body.w * 0.03f, body.y, body.w * 0.94f, body.h * 0.9f, body.w * 0.05f,
                      MultiplyTint(box, tint));
    const SDL_FRect lid = Part(b, 0.11f, 0.30f, 0.78f, 0.15f);
    g.FillRoundedRect(lid.x, lid.y, lid.w, lid.h, lid.h * 0.3f, MultiplyTint(box.Scaled(1.15f), tint));
    // One strip serves as the ribbon for both lid and body, from the lid's top at 0.30 to the
    // body's bottom at 0.90. It has to follow both boxes, and the bow and its knot then cover its
    // upper end.
    g.FillRect(b.x + b.w * 0.45f, lid.y, b.w * 0.1f, body.y + body.h - lid.y, MultiplyTint(ribbon, tint));
    const std::array<Vec2, 3> left = {At(b, 0.5f, 0.30f), At(b, 0.26f, 0.12f), At(b, 0.30f, 0.32f)};
    const std::array<Vec2, 3> right = {At(b, 0.5f, 0.30f), At(b, 0.74f, 0.12f), At(b, 0.70f, 0.32f)};
    g.FillPolygon(left, MultiplyTint(ribbon, tint));
    g.FillPolygon(right, MultiplyTint(ribbon, tint));
    g.FillCircle(At(b, 0.5f, 0.30f), b.w * 0.05f, MultiplyTint(ribbon.Scaled(0.8f), tint));
    // The badge is another registered sprite, looked up when the box is drawn; null leaves the
    // front plain.
    if (badge) SpriteLibrary::Draw(g, badge, Part(b, 0.33f, 0.52f, 0.34f, 0.34f), tint);
}

void Video(Renderer& g, const SDL_FRect& r, Color tint) {
    const SDL_FRect b = Fit(r, 1.3f);
    g.FillRoundedRect(b.x, b.y, b.w, b.h, b.h * 0.22f, MultiplyTint(C(214, 46, 46), tint));
    g.FillRoundedRect(b.x, b.y, b.w, b.h * 0.5f, b.h * 0.22f, MultiplyTint(C(236, 76, 70), tint));
    // The triangle's corners average to the middle of the box, (0.40 + 0.70 + 0.40) / 3 = 0.50
    // across, so the play mark looks centred although its bounding box sits to the right.
    const std::array<Vec2, 3> play = {At(b, 0.40f, 0.28f), At(b, 0.70f, 0.50f), At(b, 0.40f, 0.72f)};
    g.FillPolygon(play, MultiplyTint(Color::White, tint));
}

}  // namespace

// Later calls return at once, so any scene can call this before drawing without registering the
// names again.
void RegisterShopSprites() {
    static bool done = false;
    if (done) return;
    done = true;
    SpriteLibrary::Register("ui_shop_tab_select", [](Renderer& g, const SDL_FRect& r, Color t) {
        Tab(g, r, t, C(255, 214, 84), C(244, 158, 30), C(150, 86, 10));
    });
    SpriteLibrary::Register("ui_shop_tab_unselect", [](Renderer& g, const SDL_FRect& r, Color t) {
        Tab(g, r, t, C(84, 98, 132), C(58, 70, 100), C(28, 34, 52));
    });
    // Names count from 1 while Heap counts from 0: "ui_shop_icon_gold_pack_4" draws pack 3, the
    // sack. `i` is captured by value because the callbacks run after the loop has ended.
    for (int i = 0; i < 5; ++i) {
        SpriteLibrary::Register("ui_shop_icon_gold_pack_" + std::to_string(i + 1),
                                [i](Renderer& g, const SDL_FRect& r, Color t) { Heap(g, r, t, "ui_coin", i); });
        SpriteLibrary::Register("ui_shop_icon_diamon_pack_" + std::to_string(i + 1),
                                [i](Renderer& g, const SDL_FRect& r, Color t) { Heap(g, r, t, "ui_diamond", i); });
    }
    const std::pair<const char*, ChestLook> chests[] = {
        {"common", {C(164, 104, 54), C(104, 60, 28), C(176, 182, 192), C(96, 100, 110), C(255, 226, 130)}},
        {"rare", {C(52, 118, 214), C(26, 62, 136), C(226, 232, 242), C(120, 130, 150), C(170, 230, 255)}},
        {"epic", {C(132, 58, 190), C(72, 26, 112), C(252, 206, 72), C(170, 112, 20), C(255, 196, 255)}},
    };
    for (const auto& [kind, look] : chests) {
        // The callbacks outlive this function, so each keeps its own copy of the palette; a
        // reference into `chests` would dangle after the return.
        const ChestLook k = look;
        SpriteLibrary::Register(std::string("ui_chest_") + kind + "_closed",
                                [k](Renderer& g, const SDL_FRect& r, Color t) { ClosedChest(g, r, t, k); });
        SpriteLibrary::Register(std::string("ui_chest_") + kind + "_open",
                                [k](Renderer& g, const SDL_FRect& r, Color t) { OpenChest(g, r, t, k); });
    }
    SpriteLibrary::Register("ui_light_burst", LightBurst);
    SpriteLibrary::Register("ui_reward_glow", RewardGlow);
    SpriteLibrary::Register("ui_video", Video);
    struct Pack {
        const char* name;
        Color box, ribbon;
        const char* badge;
    };
    const Pack packs[] = {{"ui_pack_starter", C(64, 170, 72), C(255, 214, 70), "ui_star_on"},
                          {"ui_pack_first_time", C(244, 164, 36), C(214, 46, 46), "ui_diamond"},
                          {"ui_pack_christmas", C(206, 40, 48), C(60, 170, 80), "ui_star_on"},
                          {"ui_pack_eternal_war", C(70, 36, 110), C(250, 206, 72), "ui_star_on"}};
    for (const Pack& p : packs) {
        // Copied for the same reason as the chest palettes. The name and badge pointers stay valid
        // because they refer to string literals.
        const Pack pack = p;
        SpriteLibrary::Register(pack.name, [pack](Renderer& g, const SDL_FRect& r, Color t) {
            PackBox(g, r, t, pack.box, pack.ribbon, pack.badge);
        });
    }
}

}  // namespace fw
