/*
 * Draws the match screens' pictures from plain shapes and registers each drawing function under a
 * sprite name. RegisterGameSprites is the way in: the fixed HUD pieces are handled once, then one
 * landscape per world and one portrait per outfit as soon as the game data exists. The world and
 * outfit functions carry their own copy of the colours, so drawing does not go back to the game
 * data. Shapes are sized as fractions of the target rectangle and multiplied by the caller's tint,
 * and later shapes cover earlier ones, so the order of the calls matters.
 */
#include "modes/game_sprites.h"

#include <array>
#include <cmath>
#include <span>

#include "data/game_data.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_library.h"
#include "modes/world_backgrounds.h"
#include "modes/world_look.h"

namespace fw {

using engine::Color;
using engine::MultiplyTint;
using engine::Renderer;
using engine::SpriteLibrary;
using engine::Vec2;

namespace {

// The first registration of a name wins; a later one is dropped, even if its colours differ.
void RegisterOnce(const std::string& name, engine::SpriteDrawFunction draw) {
    if (!SpriteLibrary::Has(name)) SpriteLibrary::Register(name, std::move(draw));
}

// Text and bars sit on these, so nothing of the sky shows through and reads as fill.
void DrawPlate(Renderer& g, const SDL_FRect& r, Color t) {
    // The short side counts up to 120, so corners stop growing at 28.8. A 400 by 100 plate gets a
    // radius of 24.
    const float radius = std::min({r.w, r.h, 120.0f}) * 0.24f;
    g.FillRoundedRect(r.x, r.y, r.w, r.h, radius, MultiplyTint(Color::FromBytes(200, 210, 230), t));
    // The rim is what the smaller dark plate leaves uncovered. On the 400 by 100 plate it is 5
    // wide and the inner radius is 24 - 5 = 19, which keeps both corners concentric; small plates
    // keep a rim of at least 2.
    const float rim = std::max(2.0f, std::min(r.w, r.h) * 0.05f);
    g.FillRoundedRect(r.x + rim, r.y + rim, r.w - 2 * rim, r.h - 2 * rim, std::max(0.0f, radius - rim),
                      MultiplyTint(Color::FromBytes(22, 28, 46), t));
}

// At height 40 the outer radius is 12, the rim 4 and the inner radius 8, so the curves run
// parallel. Below height 20 the rim stays at 2.
void DrawBarBack(Renderer& g, const SDL_FRect& r, Color t) {
    g.FillRoundedRect(r.x, r.y, r.w, r.h, r.h * 0.3f, MultiplyTint(Color::FromBytes(12, 14, 24), t));
    const float rim = std::max(2.0f, r.h * 0.1f);
    g.FillRoundedRect(r.x + rim, r.y + rim, r.w - 2 * rim, r.h - 2 * rim, r.h * 0.2f,
                      MultiplyTint(Color::FromBytes(44, 48, 62), t));
}

// A bar's fill in the tint's colour, with a soft highlight along its top.
void DrawBarFill(Renderer& g, const SDL_FRect& r, Color t) {
    // An empty bar draws nothing.
    if (r.w <= 0.0f || r.h <= 0.0f) return;
    // Half the width limits the radius, so a nearly empty bar stays a valid shape: at height 40
    // the radius is 12, but a fill 10 wide gets 5.
    const float radius = std::min(r.h * 0.3f, r.w * 0.5f);
    g.FillRoundedRect(r.x, r.y, r.w, r.h, radius, t);
    // The highlight is 0.4 of the height narrower than the fill, so a short fill goes without it.
    // At height 40 it appears above width 24; a fill 30 wide gets one 14 wide.
    if (r.w > r.h * 0.6f)
        g.FillRoundedRect(r.x + r.h * 0.2f, r.y + r.h * 0.14f, r.w - r.h * 0.4f, r.h * 0.28f, r.h * 0.14f,
                          MultiplyTint(Color{1, 1, 1, 0.3f}, t));
}

void DrawPauseButton(Renderer& g, const SDL_FRect& r, Color t) {
    const float s = std::min(r.w, r.h);
    const float cx = r.x + r.w * 0.5f, cy = r.y + r.h * 0.5f;
    // The dark disc is larger and sits lower than the light one drawn over it. At size 100 it
    // shows 6 below the light disc and nothing at the top, like a thick lower edge.
    g.FillCircle({cx, cy + s * 0.04f}, s * 0.48f, MultiplyTint(Color::FromBytes(120, 84, 10), t));
    g.FillCircle({cx, cy}, s * 0.46f, MultiplyTint(Color::FromBytes(250, 188, 40), t));
    const Color bar = MultiplyTint(Color::FromBytes(60, 40, 6), t);
    // The two bars span -0.17 to -0.05 and 0.05 to 0.17 of the size, so they are symmetric about
    // the centre.
    g.FillRoundedRect(cx - s * 0.17f, cy - s * 0.2f, s * 0.12f, s * 0.4f, s * 0.04f, bar);
    g.FillRoundedRect(cx + s * 0.05f, cy - s * 0.2f, s * 0.12f, s * 0.4f, s * 0.04f, bar);
}

// A world's picture in the colours of its background: its sky, its sun or moon, its farthest
// and nearest hills.
struct WorldPalette {
    Color skyTop, skyBottom, far, near, detail;
};

// Worlds beyond the list of looks wrap around: with 5 looks, world 7 takes look 2. The empty check
// must come first, since the remainder divides by the list's size. The caller replaces negative
// ids with 0.
WorldPalette PaletteOf(int world) {
    const std::span<const WorldLook> looks = WorldLooks();
    if (looks.empty())
        return {Color::FromBytes(92, 162, 226), Color::FromBytes(204, 230, 246), Color::FromBytes(120, 186, 120),
                Color::FromBytes(66, 138, 72), Color::White};
    const WorldLook& look = looks[static_cast<std::size_t>(world) % looks.size()];
    // The hills start out in sky colours, which remain when the look has no ridges. With a single
    // ridge both hills share its colour.
    WorldPalette p{look.skyTop, look.skyHorizon, look.skyMid, look.skyHorizon, look.body.color};
    if (!look.ridges.empty()) {
        p.far = look.ridges.front().color;
        p.near = look.ridges.back().color;
    }
    // The disc is still drawn for a world without a sun or moon, only in the clear colour.
    if (look.body.kind == BodyKind::None) p.detail = Color::Clear;
    return p;
}

void DrawWorldPicture(Renderer& g, const SDL_FRect& r, Color t, const WorldPalette& p) {
    g.FillVerticalGradient(r.x, r.y, r.w, r.h, MultiplyTint(p.skyTop, t), MultiplyTint(p.skyBottom, t));
    // A sun or moon in the upper right.
    g.FillCircle({r.x + r.w * 0.78f, r.y + r.h * 0.26f}, r.h * 0.11f, MultiplyTint(p.detail, t));
    // Fills one hill line down to the bottom edge as 16 strips. Neighbouring strips compute their
    // shared edge from the same x, so their tops meet. The base is a fraction of the height
    // measured downwards, so subtracting the sine raises the ridge: 0.62 with 0.08 stays between
    // 0.54 and 0.70.
    auto hills = [&](float base, float amp, float wave, float phase, Color c) {
        constexpr int kColumns = 16;
        for (int i = 0; i < kColumns; ++i) {
            const float x0 = r.x + r.w * static_cast<float>(i) / kColumns;
            const float x1 = r.x + r.w * static_cast<float>(i + 1) / kColumns;
            auto ridge = [&](float x) { return r.y + r.h * (base - amp * std::sin((x - r.x) / r.w * wave + phase)); };
            const std::array<Vec2, 4> quad{Vec2{x0, ridge(x0)}, Vec2{x1, ridge(x1)}, Vec2{x1, r.y + r.h},
                                           Vec2{x0, r.y + r.h}};
            g.FillPolygon(quad, MultiplyTint(c, t));
        }
    };
    // The far hills go first so that the near ones cover their lower part.
    hills(0.62f, 0.08f, 7.0f, 0.6f, p.far);
    hills(0.78f, 0.06f, 5.0f, 2.2f, p.near);
}

// A head-and-shoulders portrait of an outfit in its left-side look.
void DrawPortrait(Renderer& g, const SDL_FRect& r, Color t, const OutfitLook& look) {
    // The figure is laid out in a square of the shorter side, centred vertically, while the
    // backing fills the whole rectangle. In a 100 by 140 frame the square starts 20 down.
    const float s = std::min(r.w, r.h);
    const float cx = r.x + r.w * 0.5f;
    const float top = r.y + (r.h - s) * 0.5f;
    g.FillRoundedRect(r.x, r.y, r.w, r.h, s * 0.16f, MultiplyTint(Color::FromBytes(210, 222, 240), t));
    const Color body = MultiplyTint(look.bodyColor, t);
    const Color accent = MultiplyTint(look.accentColor, t);
    const Color gear = MultiplyTint(look.headgearColor, t);
    // The cape comes before the shoulders, which cover its middle; 0.08 of the size stays visible
    // on each side.
    if (look.cape) {
        g.FillRoundedRect(cx - s * 0.36f, top + s * 0.58f, s * 0.72f, s * 0.42f, s * 0.12f,
                          MultiplyTint(look.capeColor, t));
    }
    // Shoulders and neck.
    g.FillRoundedRect(cx - s * 0.28f, top + s * 0.66f, s * 0.56f, s * 0.34f, s * 0.14f, body);
    g.FillRect(cx - s * 0.28f, top + s * 0.84f, s * 0.56f, s * 0.05f, accent);
    const Vec2 head{cx, top + s * 0.42f};
    const float hr = s * 0.22f;
    g.FillCircle(head, hr, body);
    // Headgear is drawn over the head and measured in head radii from its centre. The horn tips,
    // 1.6 radii up, still lie inside the square: 0.42 - 1.6 * 0.22 = 0.068 of the size from its
    // top.
    switch (look.headgear) {
        case Headgear::Hat:
            g.FillRect(cx - hr * 1.5f, head.y - hr * 0.8f, hr * 3.0f, hr * 0.28f, gear);
            g.FillRoundedRect(cx - hr * 0.85f, head.y - hr * 1.55f, hr * 1.7f, hr * 0.85f, hr * 0.2f, gear);
            break;
        case Headgear::Helmet:
            g.FillRoundedRect(cx - hr * 1.1f, head.y - hr * 1.2f, hr * 2.2f, hr * 1.1f, hr * 0.5f, gear);
            break;
        case Headgear::Hood:
            g.OutlineCircle(head, hr * 1.12f, gear, hr * 0.32f);
            break;
        case Headgear::Crown: {
            const float y = head.y - hr * 0.9f;
            // Spikes 0.6 radii wide stand 0.6 apart, so their bases touch and span the same 1.8 as
            // the band, which overlaps them slightly to hide the seam.
            for (int i = 0; i < 3; ++i) {
                const float x = cx + (static_cast<float>(i) - 1.0f) * hr * 0.6f;
                g.FillTriangle({x - hr * 0.3f, y}, {x + hr * 0.3f, y}, {x, y - hr * 0.65f}, gear, gear, gear);
            }
            g.FillRect(cx - hr * 0.9f, y - hr * 0.05f, hr * 1.8f, hr * 0.3f, gear);
            break;
        }
        case Headgear::Horns:
            // Both base corners of each horn lie inside the head circle, so no gap shows between
            // horn and head.
            g.FillTriangle({cx - hr * 0.8f, head.y - hr * 0.5f}, {cx - hr * 0.35f, head.y - hr * 0.8f},
                           {cx - hr * 1.2f, head.y - hr * 1.6f}, gear, gear, gear);
            g.FillTriangle({cx + hr * 0.8f, head.y - hr * 0.5f}, {cx + hr * 0.35f, head.y - hr * 0.8f},
                           {cx + hr * 1.2f, head.y - hr * 1.6f}, gear, gear, gear);
            break;
        case Headgear::Mask:
            g.FillRoundedRect(cx - hr * 0.9f, head.y - hr * 0.25f, hr * 1.8f, hr * 0.45f, hr * 0.2f, gear);
            break;
        case Headgear::Bandana:
            g.FillRect(cx - hr, head.y - hr * 0.6f, hr * 2.0f, hr * 0.35f, gear);
            break;
        case Headgear::Halo:
            g.OutlineCircle({cx, head.y - hr * 1.25f}, hr * 0.6f, gear, hr * 0.16f);
            break;
        case Headgear::None:
            break;
    }
}

}  // namespace

std::string WorldSpriteName(int id) { return "world" + std::to_string(id); }
std::string PortraitSpriteName(int id) { return "char" + std::to_string(id); }

// The flag covers only the fixed pieces. Worlds and outfits are gone through on every call, so a
// call made before the game data exists can be completed by a later one, and RegisterOnce skips
// the names already there.
void RegisterGameSprites() {
    static bool basics = false;
    if (!basics) {
        basics = true;
        RegisterOnce("ui_hud_plate", DrawPlate);
        RegisterOnce("ui_hud_bar_back", DrawBarBack);
        RegisterOnce("ui_hud_bar_fill", DrawBarFill);
        RegisterOnce("ui_btn_pause", DrawPauseButton);
        // The currency icons forward to other sprites by name at drawing time, so those may be
        // registered later than this.
        RegisterOnce("ui_mainmenu_header_icon_gold",
                     [](Renderer& g, const SDL_FRect& r, Color t) { SpriteLibrary::Draw(g, "ui_coin", r, t); });
        RegisterOnce("ui_mainmenu_header_icon_diamond",
                     [](Renderer& g, const SDL_FRect& r, Color t) { SpriteLibrary::Draw(g, "ui_diamond", r, t); });
    }
    const GameData* data = GameData::instance;
    if (!data) return;
    for (const World& w : data->worldList) {
        // Only the palette treats a negative id as world 0; the sprite name keeps the id as it is.
        const WorldPalette palette = PaletteOf(w.id < 0 ? 0 : w.id);
        RegisterOnce(WorldSpriteName(w.id),
                     [palette](Renderer& g, const SDL_FRect& r, Color t) { DrawWorldPicture(g, r, t, palette); });
    }
    for (const OutfitItem& o : data->stickStorageBlue) {
        // The copy is captured by value, since the drawing function outlives this loop.
        const OutfitLook look = o.look;
        RegisterOnce(PortraitSpriteName(o.ID),
                     [look](Renderer& g, const SDL_FRect& r, Color t) { DrawPortrait(g, r, t, look); });
    }
}

}  // namespace fw
