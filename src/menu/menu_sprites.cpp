/*
 * Paints the menu's pictures from plain shapes and offers them to the rest of the game by name.
 * RegisterMenuSprites hands SpriteLibrary one callback per name; each callback receives the
 * renderer, the target rect and a tint. Sizes are fractions of the rect, so a picture scales with
 * its widget, and the colours mixed here go through MultiplyTint so that fades and greying reach
 * every layer. Some names only pass on to other library pictures, such as "ui_lock" and
 * "ui_star_on", which must be registered by the time they are drawn.
 */
#include "menu/menu_sprites.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/render/renderer.h"
#include "engine/render/sprite_library.h"
#include "menu/splash_screen.h"

namespace fw {

using engine::Color;
using engine::MultiplyTint;
using engine::Renderer;
using engine::SpriteLibrary;
using engine::Vec2;

namespace {

// A level tile: a rounded slab with a darker base and a light top edge.
void DrawTile(Renderer& g, const SDL_FRect& r, Color tint, Color base) {
    const float radius = std::min(r.w, r.h) * 0.18f;
    // The lip is a tenth of the height but at least 4: a tile 100 high shows 10 of the darker
    // base, one 30 high shows 4 rather than 3.
    const float edge = std::max(r.h * 0.1f, 4.0f);
    // Order matters: the dark slab goes down at full height, then the face, shorter by the lip,
    // covers all but its bottom strip.
    g.FillRoundedRect(r.x, r.y, r.w, r.h, radius, MultiplyTint(base.Scaled(0.55f), tint));
    g.FillRoundedRect(r.x, r.y, r.w, r.h - edge, radius, MultiplyTint(base, tint));
    g.FillRoundedRect(r.x + r.w * 0.06f, r.y + r.h * 0.08f, r.w * 0.88f, (r.h - edge) * 0.3f, radius * 0.6f,
                      MultiplyTint(Color{1, 1, 1, 0.18f}, tint));
}

// A round button with a chevron pointing right.
void DrawArrowButton(Renderer& g, const SDL_FRect& r, Color tint, Color base, Color mark) {
    // The shorter side sets every size, so the button stays round and centred in a rect that is
    // not square.
    const float s = std::min(r.w, r.h);
    const Vec2 c{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    // For s = 100 the dark disc reaches 44 above the centre and 52 below, while the face reaches
    // 46 both ways, so the rim shows only towards the bottom.
    g.FillCircle(c + Vec2{0.0f, s * 0.04f}, s * 0.48f, MultiplyTint(base.Scaled(0.55f), tint));
    g.FillCircle(c, s * 0.46f, MultiplyTint(base, tint));
    g.FillCircle(c + Vec2{0.0f, -s * 0.18f}, s * 0.2f, MultiplyTint(Color{1, 1, 1, 0.12f}, tint));
    const float a = s * 0.16f;
    // Both strokes end at the same tip, and the round caps close the joint. For s = 100, a is 16
    // and the tip lies 14.4 right of the centre.
    g.Line(c + Vec2{-a * 0.6f, -a * 1.3f}, c + Vec2{a * 0.9f, 0.0f}, s * 0.11f, MultiplyTint(mark, tint),
           engine::LineCap::Round);
    g.Line(c + Vec2{-a * 0.6f, a * 1.3f}, c + Vec2{a * 0.9f, 0.0f}, s * 0.11f, MultiplyTint(mark, tint),
           engine::LineCap::Round);
}

// Eight teeth stand 45 degrees apart. The offset and the tooth turn by the same angle, so each
// tooth points outwards, and the teeth reach in under the hub disc so that no gap shows.
void DrawGear(Renderer& g, const SDL_FRect& r, Color tint) {
    const float s = std::min(r.w, r.h);
    const Vec2 c{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    const Color metal = MultiplyTint(Color::FromBytes(226, 232, 242), tint);
    for (int i = 0; i < 8; ++i) {
        const float angle = 45.0f * static_cast<float>(i);
        g.FillRotatedRect(c + Vec2{0.0f, -s * 0.36f}.Rotated(angle), s * 0.18f, s * 0.2f, angle, metal);
    }
    g.FillCircle(c, s * 0.34f, metal);
    // The hole is a dark disc painted on top, not a gap cut through the metal.
    g.FillCircle(c, s * 0.14f, MultiplyTint(Color::FromBytes(48, 64, 104), tint));
}

void DrawBadge(Renderer& g, const SDL_FRect& r, Color tint) {
    const float s = std::min(r.w, r.h);
    const Vec2 c{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    g.FillCircle(c, s * 0.5f, MultiplyTint(Color::White, tint));
    // The red disc is smaller than the white one by 0.08 of the side, which leaves the white ring.
    g.FillCircle(c, s * 0.42f, MultiplyTint(Color::FromBytes(226, 40, 40), tint));
    const Color white = MultiplyTint(Color::White, tint);
    g.Line(c + Vec2{0.0f, -s * 0.22f}, c + Vec2{0.0f, s * 0.04f}, s * 0.12f, white, engine::LineCap::Round);
    g.FillCircle(c + Vec2{0.0f, s * 0.2f}, s * 0.07f, white);
}

}  // namespace

void RegisterMenuSprites() {
    static bool done = false;
    if (done) return;
    done = true;
    SpriteLibrary::Register("ui_campain_box_map_active", [](Renderer& g, const SDL_FRect& r, Color t) {
        DrawTile(g, r, t, Color::FromBytes(46, 150, 190));
    });
    SpriteLibrary::Register("ui_campain_box_map_locked", [](Renderer& g, const SDL_FRect& r, Color t) {
        DrawTile(g, r, t, Color::FromBytes(92, 98, 112));
        const float s = std::min(r.w, r.h) * 0.5f;
        // The padlock takes half the shorter side and sits a little above the middle, clear of the
        // lip: on a 200 × 100 tile it is 50 wide, 75 from the left and 21 from the top.
        SpriteLibrary::Draw(g, "ui_lock", {r.x + (r.w - s) * 0.5f, r.y + (r.h - s) * 0.42f, s, s}, t);
    });
    // The campaign stars are the shared star pictures under another name, so a change to those
    // shows here too.
    SpriteLibrary::Register("ui_campain_box_star_yellow", [](Renderer& g, const SDL_FRect& r, Color t) {
        SpriteLibrary::Draw(g, "ui_star_on", r, t);
    });
    SpriteLibrary::Register("ui_campain_box_star_gray", [](Renderer& g, const SDL_FRect& r, Color t) {
        SpriteLibrary::Draw(g, "ui_star_off", r, t);
    });
    SpriteLibrary::Register("ui_campain_btn_next", [](Renderer& g, const SDL_FRect& r, Color t) {
        DrawArrowButton(g, r, t, Color::FromBytes(88, 190, 52), Color::White);
    });
    SpriteLibrary::Register("ui_campain_btn_back", [](Renderer& g, const SDL_FRect& r, Color t) {
        DrawArrowButton(g, r, t, Color::FromBytes(96, 100, 110), Color::FromBytes(150, 154, 164));
    });
    SpriteLibrary::Register("ui_menu_back", [](Renderer& g, const SDL_FRect& r, Color t) {
        // A round yellow button with a chevron pointing left.
        const float s = std::min(r.w, r.h);
        const Vec2 c{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
        g.FillCircle(c + Vec2{0.0f, s * 0.04f}, s * 0.48f, MultiplyTint(Color::FromBytes(160, 100, 14), t));
        g.FillCircle(c, s * 0.46f, MultiplyTint(Color::FromBytes(255, 190, 34), t));
        const float a = s * 0.16f;
        const Color white = MultiplyTint(Color::White, t);
        // The same chevron as DrawArrowButton with the x offsets negated, which puts the tip on
        // the left.
        g.Line(c + Vec2{a * 0.6f, -a * 1.3f}, c + Vec2{-a * 0.9f, 0.0f}, s * 0.11f, white, engine::LineCap::Round);
        g.Line(c + Vec2{a * 0.6f, a * 1.3f}, c + Vec2{-a * 0.9f, 0.0f}, s * 0.11f, white, engine::LineCap::Round);
    });
    SpriteLibrary::Register("ui_menu_gear", DrawGear);
    SpriteLibrary::Register("ui_menu_badge", DrawBadge);
    SpriteLibrary::Register("ui_menu_archer", [](Renderer& g, const SDL_FRect& r, Color t) {
        // The splash's archer, scaled into the rect (it stands about 380 × 420 layout pixels).
        const engine::ScreenTransform saved = g.Transform2D();
        // The smaller ratio wins so that the whole figure fits: a 190 × 420 rect gives min(0.5, 1)
        // = 0.5.
        const float k = std::min(r.w / 380.0f, r.h / 420.0f);
        engine::ScreenTransform inner;
        inner.scale = saved.scale * k;
        // The archer's origin goes on the rect's bottom edge, 150 figure units left of the middle.
        // Passing the point through the saved transform keeps the picture in place when the caller
        // has already scaled or moved the drawing.
        inner.offset = saved.Apply({r.x + r.w * 0.5f - 150.0f * k, r.y + r.h});
        g.SetTransform(inner);
        SplashScreen::DrawArcher(g, {0.0f, 0.0f}, 1.0f, MultiplyTint(Color::FromBytes(19, 46, 163), t),
                                 MultiplyTint(Color::FromBytes(8, 20, 80), t));
        // The transform belongs to the renderer, so anything drawn afterwards would be shrunk and
        // shifted without this.
        g.SetTransform(saved);
    });
}

}  // namespace fw
