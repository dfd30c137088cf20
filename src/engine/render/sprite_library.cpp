/*
 * Keeps a process-wide table of named drawing functions and draws them by name into a layout
 * rectangle with a tint, a partial fill and a rotation. The table starts with a set of pictures
 * made of plain shapes, and registering a name again replaces its entry. Drawing takes one of
 * three routes: a plain call, a call under a clip rectangle for straight partial fills, or a
 * detour through a temporary texture for turned or radially cut pictures. Cached registrations
 * wrap the drawing so that it tries the renderer's sprite texture cache first and falls back to
 * direct drawing.
 */
#include "engine/render/sprite_library.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include <SDL_render.h>

#include "engine/core/log.h"
#include "engine/core/vec2.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_texture_cache.h"

namespace fw::engine {

namespace {

// ---- The built-in pictures -------------------------------------------------------------------

struct Square {
    float cx, cy, s;  // centre and side of the largest square inside the rect
};
// The square is centred along the longer side: a 200 by 100 rect at the origin gives centre (100,
// 50) and side 100, so round and pointed pictures keep their proportions in a stretched rect.
Square FitSquare(const SDL_FRect& r) { return {r.x + r.w * 0.5f, r.y + r.h * 0.5f, std::min(r.w, r.h)}; }

// Rounded button with a darker bottom edge and a soft highlight on top.
void DrawButton(Renderer& g, const SDL_FRect& r, Color tint, Color base) {
    const float radius = std::min(r.w, r.h) * 0.24f;
    // The bottom edge is 12% of the height but at least 3 layout pixels; the floor takes over
    // below a height of 25.
    const float edge = std::max(r.h * 0.12f, 3.0f);
    g.FillRoundedRect(r.x, r.y, r.w, r.h, radius, MultiplyTint(base.Scaled(0.62f), tint));
    // The face shares the top of the darker shape and is shorter by the edge, so the dark colour
    // stays visible as a strip along the bottom.
    g.FillRoundedRect(r.x, r.y, r.w, r.h - edge, radius, MultiplyTint(base, tint));
    g.FillRoundedRect(r.x + r.w * 0.05f, r.y + r.h * 0.07f, r.w * 0.9f, (r.h - edge) * 0.34f, radius * 0.6f,
                      MultiplyTint(Color{1, 1, 1, 0.2f}, tint));
}

// Item slot in a rank colour: a dark rim, the colour, a lighter upper half.
void DrawSlot(Renderer& g, const SDL_FRect& r, Color tint, Color base) {
    const float m = std::min(r.w, r.h);
    const float radius = m * 0.14f;
    // For a 100 by 100 slot the rim is 6 wide on all four sides, with corner radii of 14 outside
    // and 9.8 inside.
    const float inset = m * 0.06f;
    g.FillRoundedRect(r.x, r.y, r.w, r.h, radius, MultiplyTint(base.Scaled(0.5f), tint));
    g.FillRoundedRect(r.x + inset, r.y + inset, r.w - 2 * inset, r.h - 2 * inset, radius * 0.7f,
                      MultiplyTint(base, tint));
    g.FillRoundedRect(r.x + inset, r.y + inset, r.w - 2 * inset, (r.h - 2 * inset) * 0.45f, radius * 0.7f,
                      MultiplyTint(Color{1, 1, 1, 0.16f}, tint));
}

// Even indices are tips and odd ones are notches, 36 degrees apart and clockwise from the top.
// With an inner radius this small the outline is concave, so FillPolygon has to triangulate it by
// ear clipping.
std::array<Vec2, 10> StarPoints(float cx, float cy, float outer, float inner) {
    std::array<Vec2, 10> p{};
    for (int i = 0; i < 10; ++i) {
        float radius = i % 2 == 0 ? outer : inner;
        p[i] = Vec2{cx, cy} + Vec2{0.0f, -radius}.Rotated(36.0f * static_cast<float>(i));
    }
    return p;
}

void DrawStar(Renderer& g, const SDL_FRect& r, Color tint, Color rim, Color face) {
    Square q = FitSquare(r);
    const float outer = q.s * 0.5f;
    const float cy = q.cy + outer * 0.06f;  // the star's mass sits a little low; lift the box centre
    auto back = StarPoints(q.cx, cy, outer, outer * 0.48f);
    g.FillPolygon(back, MultiplyTint(rim, tint));
    // The face is the same star at 78% on the same centre, which leaves the rim colour showing all
    // round it.
    auto front = StarPoints(q.cx, cy, outer * 0.78f, outer * 0.78f * 0.48f);
    g.FillPolygon(front, MultiplyTint(face, tint));
}

// A polygon given in the unit square, placed in the rect's centred square.
template <std::size_t N>
std::array<Vec2, N> InSquare(const Square& q, const std::array<Vec2, N>& unit, float grow = 1.0f) {
    // Scaling is about the square's centre, so a grow below 1 shrinks the shape in place. In a
    // square of side 100 centred at (50, 50), the unit point (1, 0) lands on (100, 0), and with
    // grow 0.82 on (91, 9).
    std::array<Vec2, N> p{};
    for (std::size_t i = 0; i < N; ++i) p[i] = Vec2{q.cx, q.cy} + (unit[i] - Vec2{0.5f, 0.5f}) * (q.s * grow);
    return p;
}

void DrawCoin(Renderer& g, const SDL_FRect& r, Color tint) {
    Square q = FitSquare(r);
    const Vec2 c{q.cx, q.cy};
    const float radius = q.s * 0.5f;
    g.FillCircle(c, radius, MultiplyTint(Color::FromBytes(196, 128, 18), tint));
    g.FillCircle(c, radius * 0.8f, MultiplyTint(Color::FromBytes(255, 204, 51), tint));
    // The ring is measured inward from its outer edge, so it covers 0.52 to 0.6 of the coin's
    // radius and stays within the lighter face.
    g.OutlineCircle(c, radius * 0.6f, MultiplyTint(Color::FromBytes(222, 160, 30), tint), radius * 0.08f);
    g.FillCircle(c + Vec2{-radius * 0.32f, -radius * 0.32f}, radius * 0.14f, MultiplyTint(Color{1, 1, 1, 0.55f}, tint));
}

void DrawDiamond(Renderer& g, const SDL_FRect& r, Color tint) {
    Square q = FitSquare(r);
    static constexpr std::array<Vec2, 5> kGem = {Vec2{0.22f, 0.12f}, Vec2{0.78f, 0.12f}, Vec2{0.98f, 0.38f},
                                                 Vec2{0.5f, 0.92f}, Vec2{0.02f, 0.38f}};
    // The crown and the shade reuse corners of the gem, so their outer edges coincide with the
    // outline painted first and no base colour shows along them.
    static constexpr std::array<Vec2, 4> kCrown = {Vec2{0.22f, 0.12f}, Vec2{0.78f, 0.12f}, Vec2{0.98f, 0.38f},
                                                   Vec2{0.02f, 0.38f}};
    static constexpr std::array<Vec2, 3> kShade = {Vec2{0.5f, 0.92f}, Vec2{0.98f, 0.38f}, Vec2{0.66f, 0.38f}};
    g.FillPolygon(InSquare(q, kGem), MultiplyTint(Color::FromBytes(60, 200, 235), tint));
    g.FillPolygon(InSquare(q, kCrown), MultiplyTint(Color::FromBytes(160, 240, 255), tint));
    g.FillPolygon(InSquare(q, kShade), MultiplyTint(Color::FromBytes(30, 150, 195), tint));
    auto facet = InSquare(q, std::array<Vec2, 3>{Vec2{0.34f, 0.38f}, Vec2{0.5f, 0.92f}, Vec2{0.5f, 0.12f}});
    const Color line = MultiplyTint(Color{1, 1, 1, 0.45f}, tint);
    // The two lines meet at (0.34, 0.38), making one bent facet edge from the middle of the top
    // down to the bottom tip.
    g.Line(facet[0], facet[1], q.s * 0.025f, line);
    g.Line(facet[2], InSquare(q, std::array<Vec2, 1>{Vec2{0.34f, 0.38f}})[0], q.s * 0.025f, line);
}

void DrawEnergy(Renderer& g, const SDL_FRect& r, Color tint) {
    Square q = FitSquare(r);
    static constexpr std::array<Vec2, 7> kBolt = {Vec2{0.60f, 0.00f}, Vec2{0.15f, 0.56f}, Vec2{0.45f, 0.56f},
                                                  Vec2{0.35f, 1.00f}, Vec2{0.85f, 0.40f}, Vec2{0.55f, 0.40f},
                                                  Vec2{0.75f, 0.00f}};
    g.FillPolygon(InSquare(q, kBolt), MultiplyTint(Color::FromBytes(214, 120, 10), tint));
    // The bright bolt is the same outline at 82%, painted second so that the darker one remains as
    // its rim.
    g.FillPolygon(InSquare(q, kBolt, 0.82f), MultiplyTint(Color::FromBytes(255, 220, 40), tint));
}

void DrawManaPotion(Renderer& g, const SDL_FRect& r, Color tint) {
    Square q = FitSquare(r);
    const float s = q.s;
    // Vertical positions in this picture are fractions of the side measured down from this top
    // edge, while horizontal ones are offsets from the centre.
    const float top = q.cy - s * 0.5f;
    const Vec2 body{q.cx, top + s * 0.64f};
    const Color glass = MultiplyTint(Color{0.85f, 0.92f, 1.0f, 0.95f}, tint);
    g.FillRect(q.cx - s * 0.11f, top + s * 0.12f, s * 0.22f, s * 0.26f, glass);
    g.FillCircle(body, s * 0.34f, glass);
    g.FillCircle(body, s * 0.29f, MultiplyTint(Color::FromBytes(40, 100, 240), tint));
    // This must follow the glass disc, which would cover it. The liquid disc starts at 0.64 - 0.29
    // = 0.35 of the side and this neck part reaches 0.38, so the two overlap and no glass shows
    // between them.
    g.FillRect(q.cx - s * 0.07f, top + s * 0.26f, s * 0.14f, s * 0.12f,
               MultiplyTint(Color::FromBytes(40, 100, 240), tint));
    g.FillRoundedRect(q.cx - s * 0.14f, top + s * 0.02f, s * 0.28f, s * 0.12f, s * 0.03f,
                      MultiplyTint(Color::FromBytes(140, 90, 50), tint));
    g.FillCircle(body + Vec2{-s * 0.12f, -s * 0.1f}, s * 0.06f, MultiplyTint(Color{1, 1, 1, 0.6f}, tint));
}

void DrawClose(Renderer& g, const SDL_FRect& r, Color tint) {
    Square q = FitSquare(r);
    const Vec2 c{q.cx, q.cy};
    const float radius = q.s * 0.5f;
    g.FillCircle(c, radius, MultiplyTint(Color::FromBytes(140, 24, 24), tint));
    g.FillCircle(c, radius * 0.84f, MultiplyTint(Color::FromBytes(220, 52, 52), tint));
    // The strokes reach 0.38 * 1.414 = 0.54 of the radius along the diagonal, plus 0.1 for the
    // round cap, so the cross stays inside the 0.84 face.
    const float arm = radius * 0.38f;
    const Color white = MultiplyTint(Color::White, tint);
    g.Line(c + Vec2{-arm, -arm}, c + Vec2{arm, arm}, radius * 0.2f, white, LineCap::Round);
    g.Line(c + Vec2{-arm, arm}, c + Vec2{arm, -arm}, radius * 0.2f, white, LineCap::Round);
}

void DrawProgressBack(Renderer& g, const SDL_FRect& r, Color tint) {
    // A radius of half the height gives semicircular ends; on a bar narrower than it is tall,
    // FillRoundedRect clamps it to half the width.
    g.FillRoundedRect(r.x, r.y, r.w, r.h, r.h * 0.5f, MultiplyTint(Color{0.08f, 0.09f, 0.13f, 0.85f}, tint));
}

void DrawProgressFill(Renderer& g, const SDL_FRect& r, Color tint) {
    g.FillRoundedRect(r.x, r.y, r.w, r.h, r.h * 0.5f, MultiplyTint(Color::FromBytes(80, 200, 60), tint));
    g.FillRoundedRect(r.x + r.h * 0.2f, r.y + r.h * 0.14f, r.w - r.h * 0.4f, r.h * 0.3f, r.h * 0.15f,
                      MultiplyTint(Color{1, 1, 1, 0.25f}, tint));
}

void DrawLock(Renderer& g, const SDL_FRect& r, Color tint) {
    Square q = FitSquare(r);
    const float s = q.s;
    const float top = q.cy - s * 0.5f;
    // The shackle is a full ring reaching down to 0.61 of the side. The body, painted next from
    // 0.4 downward, hides its lower part and leaves an arch.
    g.OutlineCircle({q.cx, top + s * 0.36f}, s * 0.25f, MultiplyTint(Color::FromBytes(190, 195, 205), tint), s * 0.08f);
    g.FillRoundedRect(q.cx - s * 0.34f, top + s * 0.4f, s * 0.68f, s * 0.56f, s * 0.08f,
                      MultiplyTint(Color::FromBytes(222, 166, 40), tint));
    const Color hole = MultiplyTint(Color::FromBytes(70, 45, 10), tint);
    g.FillCircle({q.cx, top + s * 0.62f}, s * 0.07f, hole);
    g.FillRect(q.cx - s * 0.03f, top + s * 0.62f, s * 0.06f, s * 0.16f, hole);
}

void DrawCheck(Renderer& g, const SDL_FRect& r, Color tint) {
    Square q = FitSquare(r);
    auto p = InSquare(q, std::array<Vec2, 3>{Vec2{0.16f, 0.52f}, Vec2{0.4f, 0.78f}, Vec2{0.86f, 0.24f}});
    const Color rim = MultiplyTint(Color::FromBytes(20, 90, 20), tint);
    const Color face = MultiplyTint(Color::FromBytes(80, 215, 80), tint);
    // Both rim strokes come before both face strokes. Finishing one arm at a time would paint the
    // second arm's rim across the first arm's face where they meet.
    g.Line(p[0], p[1], q.s * 0.2f, rim, LineCap::Round);
    g.Line(p[1], p[2], q.s * 0.2f, rim, LineCap::Round);
    g.Line(p[0], p[1], q.s * 0.13f, face, LineCap::Round);
    g.Line(p[1], p[2], q.s * 0.13f, face, LineCap::Round);
}

void DrawPanel(Renderer& g, const SDL_FRect& r, Color tint) {
    // The cap at 120 stops corners and border from growing with large panels: the radius is at
    // most 24 and the border at most 7.2 layout pixels.
    const float radius = std::min({r.w, r.h, 120.0f}) * 0.2f;
    g.FillRoundedRect(r.x, r.y, r.w, r.h, radius, MultiplyTint(Color::FromBytes(26, 34, 60), tint));
    const float inset = std::min({r.w, r.h, 120.0f}) * 0.06f;
    g.FillRoundedRect(r.x + inset, r.y + inset, r.w - 2 * inset, r.h - 2 * inset, radius * 0.8f,
                      MultiplyTint(Color::FromBytes(48, 64, 104), tint));
}

// Writes straight into the map it is given. It runs inside the Library constructor, so going
// through SpriteLibrary::Register would call L() again while its static object is still being
// built.
void RegisterBuiltIns(std::map<std::string, SpriteDrawFunction, std::less<>>& m) {
    // The factories return closures that hold the base colour by value, because their parameter is
    // gone by the time the picture is drawn.
    auto button = [](Color base) {
        return [base](Renderer& g, const SDL_FRect& r, Color t) { DrawButton(g, r, t, base); };
    };
    auto slot = [](Color base) {
        return [base](Renderer& g, const SDL_FRect& r, Color t) { DrawSlot(g, r, t, base); };
    };
    m["ui_btn_green"] = button(Color::FromBytes(88, 190, 52));
    m["ui_btn_yellow"] = button(Color::FromBytes(255, 190, 34));
    m["ui_btn_normal"] = button(Color::FromBytes(140, 145, 153));
    m["ui_armory_slot_gray"] = slot(Color::FromBytes(140, 146, 156));
    m["ui_armory_slot_green"] = slot(Color::FromBytes(74, 178, 74));
    m["ui_armory_slot_blue"] = slot(Color::FromBytes(56, 126, 228));
    m["ui_slot_purple"] = slot(Color::FromBytes(158, 82, 220));
    m["ui_armory_slot_yellow"] = slot(Color::FromBytes(250, 188, 40));
    m["ui_panel"] = DrawPanel;
    m["ui_panel_dark"] = [](Renderer& g, const SDL_FRect& r, Color t) {
        g.FillRoundedRect(r.x, r.y, r.w, r.h, std::min({r.w, r.h, 120.0f}) * 0.2f,
                          MultiplyTint(Color{0.0f, 0.0f, 0.0f, 0.72f}, t));
    };
    m["ui_frame"] = [](Renderer& g, const SDL_FRect& r, Color t) {
        g.OutlineRect(r.x, r.y, r.w, r.h, MultiplyTint(Color::FromBytes(242, 216, 140), t),
                      std::max(3.0f, std::min(r.w, r.h) * 0.04f));
    };
    m["ui_white"] = [](Renderer& g, const SDL_FRect& r, Color t) { g.FillRect(r.x, r.y, r.w, r.h, t); };
    m["ui_star_on"] = [](Renderer& g, const SDL_FRect& r, Color t) {
        DrawStar(g, r, t, Color::FromBytes(214, 128, 10), Color::FromBytes(255, 212, 40));
    };
    m["ui_star_off"] = [](Renderer& g, const SDL_FRect& r, Color t) {
        DrawStar(g, r, t, Color::FromBytes(72, 76, 84), Color::FromBytes(118, 122, 130));
    };
    m["ui_coin"] = DrawCoin;
    m["ui_diamond"] = DrawDiamond;
    m["ui_energy"] = DrawEnergy;
    m["ui_mana_potion"] = DrawManaPotion;
    m["ui_btn_close"] = DrawClose;
    m["ui_progress_back"] = DrawProgressBack;
    m["ui_progress_fill"] = DrawProgressFill;
    m["ui_lock"] = DrawLock;
    m["ui_check"] = DrawCheck;
}

// Pairs the cache key of a registration with its bare drawing. The entry in the sprite table is a
// wrapper that consults the cache, so Prepare needs the unwrapped function from here.
struct CachedPicture {
    std::uint64_t picture;
    SpriteDrawFunction draw;
};

// A name in `cached` also has an entry in `sprites`, and registration updates the two together.
// `reportedMissing` remembers which unknown names have been logged, so a sprite requested each
// frame warns once.
struct Library {
    std::map<std::string, SpriteDrawFunction, std::less<>> sprites;
    std::map<std::string, CachedPicture, std::less<>> cached;
    std::set<std::string, std::less<>> reportedMissing;
    Library() { RegisterBuiltIns(sprites); }
};

// Built on first use, so code that registers sprites during static initialisation already finds
// the built-in pictures and can replace them. The maps have no lock of their own, so callers must
// not use them from several threads at once.
Library& L() {
    static Library library;
    return library;
}

// ---- Fills and rotation ------------------------------------------------------------------------

// The layout rectangle a horizontal or vertical fill keeps.
SDL_FRect KeptPart(const SDL_FRect& r, const SpriteFill& fill, float amount) {
    // A horizontal fill keeps the left end, or the right when inverted. A vertical one keeps the
    // bottom, or the top when inverted: a 100 high rect at y = 0 with amount 0.3 keeps y from 70
    // to 100.
    SDL_FRect k = r;
    if (fill.direction == FillDirection::Horizontal) {
        k.w = r.w * amount;
        if (fill.invert) k.x = r.x + r.w - k.w;
    } else {
        k.h = r.h * amount;
        if (!fill.invert) k.y = r.y + r.h - k.h;
    }
    return k;
}

SDL_Rect ToPixels(const ScreenTransform& st, const SDL_FRect& r) {
    Vec2 a = st.Apply({r.x, r.y});
    Vec2 b = st.Apply({r.x + r.w, r.y + r.h});
    // Rounds outward so that partly covered pixels stay inside the clip: an extent from 10.4 to
    // 20.2 becomes x = 10 with width 11.
    int x0 = static_cast<int>(std::floor(a.x)), y0 = static_cast<int>(std::floor(a.y));
    int x1 = static_cast<int>(std::ceil(b.x)), y1 = static_cast<int>(std::ceil(b.y));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Sets the clip to `want` within whatever clip is already set; restores it on destruction.
class ScopedClip {
public:
    ScopedClip(SDL_Renderer* sdl, SDL_Rect want) : sdl_(sdl), hadClip_(SDL_RenderIsClipEnabled(sdl)) {
        if (hadClip_) {
            SDL_RenderGetClipRect(sdl, &previous_);
            SDL_Rect both{};
            // Disjoint rectangles must end up explicitly empty, since Empty() is judged from the
            // resulting size and tells the caller to skip the drawing.
            if (!SDL_IntersectRect(&previous_, &want, &both)) both = {0, 0, 0, 0};
            want = both;
        }
        empty_ = want.w <= 0 || want.h <= 0;
        SDL_RenderSetClipRect(sdl, &want);
    }
    // Null turns clipping off again, which is the state to return to when no clip was set before.
    // Nested clips must end in reverse order, which scoping ensures.
    ~ScopedClip() { SDL_RenderSetClipRect(sdl_, hadClip_ ? &previous_ : nullptr); }
    ScopedClip(const ScopedClip&) = delete;
    ScopedClip& operator=(const ScopedClip&) = delete;
    bool Empty() const { return empty_; }

private:
    SDL_Renderer* sdl_;
    bool hadClip_;
    bool empty_ = false;
    SDL_Rect previous_{};
};

// Where the ray from the rect's centre at `degrees` (0 = 12 o'clock, clockwise on screen)
// leaves the rect.
Vec2 RayToEdge(const SDL_FRect& r, float degrees) {
    const Vec2 dir = Vec2{0.0f, -1.0f}.Rotated(degrees);
    const float hw = r.w * 0.5f, hh = r.h * 0.5f;
    // The ray leaves at the nearer of the side it faces horizontally and the one it faces
    // vertically. A component near zero never reaches its side and is skipped, which also avoids
    // dividing by zero. In a 200 by 100 rect, 0 degrees gives t = 50 and 90 degrees gives t = 100.
    float t = 1e30f;
    if (std::fabs(dir.x) > 1e-6f) t = std::min(t, hw / std::fabs(dir.x));
    if (std::fabs(dir.y) > 1e-6f) t = std::min(t, hh / std::fabs(dir.y));
    return Vec2{r.x + hw, r.y + hh} + dir * t;
}

// Draws the picture into a texture, then copies the texture as a quad (rotation) or as the
// filled sector of the rect (radial fill). Translucent parts of the picture come out a little
// darker this way: SDL_Renderer offers no premultiplied blending on every back end.
bool DrawThroughTexture(Renderer& g, const SpriteDrawFunction& draw, const SDL_FRect& rect, Color tint,
                        const SpriteFill& fill, float amount, float rotation) {
    SDL_Renderer* sdl = g.Sdl();
    if (!sdl) return false;
    // A copy is needed: Transform2D returns a reference to the renderer's own transform, which is
    // replaced below and must be put back afterwards.
    const ScreenTransform st = g.Transform2D();
    // Spare transparent pixels around the picture. The full quad copies them too, so the edge of a
    // turned picture lies inside the quad instead of on its boundary.
    constexpr int kMargin = 2;
    const int tw = std::min(4096, static_cast<int>(std::ceil(rect.w * st.scale)) + 2 * kMargin);
    const int th = std::min(4096, static_cast<int>(std::ceil(rect.h * st.scale)) + 2 * kMargin);
    SDL_Texture* tex = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, tw, th);
    if (!tex) {
        static bool reported = false;
        if (!reported) {
            reported = true;
            Log::Error(std::string("SpriteLibrary: cannot make a texture for a turned or radially filled "
                                   "sprite: ") +
                       SDL_GetError());
        }
        return false;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    // The caller may itself be drawing into a texture, so the current target is remembered rather
    // than assumed to be the window.
    SDL_Texture* previous = SDL_GetRenderTarget(sdl);
    SDL_SetRenderTarget(sdl, tex);
    // A new target texture has undefined contents. Clearing to zero alpha makes the areas the
    // picture leaves uncovered copy as nothing.
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 0);
    SDL_RenderClear(sdl);
    // Same scale as on screen, shifted so the rect's top-left corner lands on the margin. With
    // rect.x = 30 and scale 2 the offset is 2 - 60 = -58, and 30 * 2 - 58 = 2.
    const ScreenTransform inTexture{st.scale, {kMargin - rect.x * st.scale, kMargin - rect.y * st.scale}};
    g.SetTransform(inTexture);
    const bool radial = fill.direction == FillDirection::Radial360;
    // A straight fill is cut here, before turning, so that the cut turns with the picture; a clip
    // on the output is axis-aligned and could not follow it. Radial fills are cut later by the
    // shape of the copied outline.
    if (!radial && amount < 1.0f) {
        SDL_Rect keep = ToPixels(inTexture, KeptPart(rect, fill, amount));
        SDL_RenderSetClipRect(sdl, &keep);
    }
    draw(g, rect, tint.WithAlpha(1.0f));
    // This has to happen while the texture is still the target; after switching back to the window
    // it would remove a clip the caller had set there.
    SDL_RenderSetClipRect(sdl, nullptr);
    SDL_SetRenderTarget(sdl, previous);
    g.SetTransform(st);
    SDL_SetTextureAlphaMod(tex, Color::ToByte(tint.a));

    // The outline to copy, in layout pixels of the unturned rect.
    std::vector<Vec2> outline;
    std::vector<int> indices;
    const Vec2 centre{rect.x + rect.w * 0.5f, rect.y + rect.h * 0.5f};
    if (radial && amount < 1.0f) {
        // Measured from 12 o'clock, positive clockwise and negative when inverted: an amount of
        // 0.25 gives 90 or -90 degrees.
        const float sweep = 360.0f * amount * (fill.invert ? -1.0f : 1.0f);
        // The centre comes first because it is vertex 0, shared by all triangles of the sector's
        // fan.
        outline.push_back(centre);
        // Corners sit at fixed angles; between two of them the edge is straight, so the
        // sector is exact with the corners it passes plus its two ends.
        const float cornerAngle = std::atan2(rect.w, rect.h) * 57.29578f;
        const std::array<float, 4> corners = {cornerAngle, 180.0f - cornerAngle, 180.0f + cornerAngle,
                                              360.0f - cornerAngle};
        outline.push_back(RayToEdge(rect, 0.0f));
        std::vector<float> angles;
        for (float c : corners) {
            float a = fill.invert ? c - 360.0f : c;
            // The comparison is strict because a corner exactly at the end of the sweep is already
            // supplied by the end point added below.
            if ((sweep > 0 && a < sweep) || (sweep < 0 && a > sweep)) angles.push_back(a);
        }
        // Outline points must follow the direction of the sweep. For an inverted half fill of a
        // square the kept corners are found as -135, -45, but the sweep meets -45 first.
        if (fill.invert) std::reverse(angles.begin(), angles.end());
        for (float a : angles) outline.push_back(RayToEdge(rect, a));
        outline.push_back(RayToEdge(rect, sweep));
        // A quarter fill of a square has four points (centre, top middle, corner, right middle)
        // and so gives two triangles.
        for (int i = 1; i + 1 < static_cast<int>(outline.size()); ++i) {
            indices.insert(indices.end(), {0, i, i + 1});
        }
    } else {
        // Converts the margin back to layout units, so the outline's top-left corner maps to
        // texture pixel (0, 0).
        const float mx = kMargin / st.scale, my = kMargin / st.scale;
        outline = {{rect.x - mx, rect.y - my},
                   {rect.x + rect.w + mx, rect.y - my},
                   {rect.x + rect.w + mx, rect.y + rect.h + my},
                   {rect.x - mx, rect.y + rect.h + my}};
        indices = {0, 1, 2, 0, 2, 3};
    }
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(outline.size());
    const SDL_Color white{255, 255, 255, 255};
    for (Vec2 p : outline) {
        // The texture coordinate comes from the unturned point and the screen position from the
        // turned one; that difference is what rotates the picture about the rect's centre.
        Vec2 uv = inTexture.Apply(p);
        Vec2 screen = st.Apply(centre + (p - centre).Rotated(rotation));
        vertices.push_back(SDL_Vertex{SDL_FPoint{screen.x, screen.y}, white,
                                      SDL_FPoint{uv.x / static_cast<float>(tw), uv.y / static_cast<float>(th)}});
    }
    const bool ok = SDL_RenderGeometry(sdl, tex, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                                       static_cast<int>(indices.size())) == 0;
    // The texture lasts for this one call, so turned and radially cut sprites create one on each
    // draw. SDL flushes queued drawing that uses a texture before destroying it, so the copy is
    // not lost.
    SDL_DestroyTexture(tex);
    return ok;
}

}  // namespace

void SpriteLibrary::Register(std::string name, SpriteDrawFunction draw) {
    if (name.empty() || !draw) {
        Log::Error("SpriteLibrary: refused to register a sprite " +
                   (name.empty() ? std::string("without a name") : "\"" + name + "\" without a drawing"));
        return;
    }
    L().reportedMissing.erase(name);
    // Replacing a cached sprite with a plain one must also drop its cache entry, or Prepare would
    // go on rendering the old drawing.
    L().cached.erase(name);
    L().sprites[std::move(name)] = std::move(draw);
}

void SpriteLibrary::RegisterCached(std::string name, SpriteDrawFunction draw) {
    if (name.empty() || !draw) {
        Register(std::move(name), std::move(draw));  // refused and logged there
        return;
    }
    // Each registration is its own picture, so textures of an older drawing are never reused.
    static std::uint64_t nextPicture = 0;
    const std::uint64_t picture = ++nextPicture;
    // The name is moved into Register, so a copy is kept as the key for the cache entry.
    std::string key = name;
    // The wrapper owns copies of the key and the drawing, so it works without looking at `cached`.
    // If there is no SDL renderer or the cache reports failure, it draws directly and the sprite
    // still appears.
    Register(std::move(name), [picture, draw](Renderer& g, const SDL_FRect& r, Color tint) {
        if (!g.Sdl() || !g.SpriteTextures().Draw(g, picture, draw, r, tint)) draw(g, r, tint);
    });
    // Must come after Register, which erases the cache entry under this name.
    L().cached[std::move(key)] = CachedPicture{picture, std::move(draw)};
}

bool SpriteLibrary::Prepare(Renderer& renderer, std::string_view name, const SDL_FRect& rect) {
    auto it = L().cached.find(name);
    // A sprite registered without caching also gives false here, although Draw can show it.
    if (it == L().cached.end() || !renderer.Sdl()) return false;
    return renderer.SpriteTextures().Prepare(renderer, it->second.picture, it->second.draw, rect);
}

// Unlike Draw, this logs nothing for an unknown name, so it suits optional sprites.
bool SpriteLibrary::Has(std::string_view name) { return L().sprites.find(name) != L().sprites.end(); }

bool SpriteLibrary::Draw(Renderer& renderer, std::string_view name, const SDL_FRect& rect, Color tint,
                         const SpriteFill& fill, float rotationDegrees) {
    if (name.empty()) return false;
    Library& lib = L();
    auto it = lib.sprites.find(name);
    if (it == lib.sprites.end()) {
        if (lib.reportedMissing.insert(std::string(name)).second)
            Log::Warning("SpriteLibrary: no sprite named \"" + std::string(name) + "\"; drawing nothing");
        return false;
    }
    const float amount = std::clamp(fill.amount, 0.0f, 1.0f);
    // Written as negated comparisons so that NaN is rejected as well as zero and negative values.
    // False tells the caller that nothing was drawn.
    if (!(amount > 0.0f) || !(rect.w > 0.0f) || !(rect.h > 0.0f) || !(tint.a > 0.0f)) return false;
    // The function is copied: a draw function may register sprites itself.
    const SpriteDrawFunction draw = it->second;
    // The remainder lies between -180 and 180, so whole turns count as unturned: 720 gives 0 and
    // 359.995 gives -0.005, and both avoid the texture route.
    const bool turned = std::fabs(std::remainder(rotationDegrees, 360.0f)) > 0.01f;
    // Turned straight fills take this route too. An unturned radial fill at its full amount has
    // nothing to cut and falls through to the plain call.
    if (turned || (fill.direction == FillDirection::Radial360 && amount < 1.0f))
        return DrawThroughTexture(renderer, draw, rect, tint, fill, amount, rotationDegrees);
    if (amount < 1.0f && renderer.Sdl()) {
        // The picture is drawn at full size and merely clipped, so it is revealed rather than
        // squeezed: a 200 wide bar at 0.3 shows its first 60 layout pixels. The clip is undone
        // when this block is left, on the early return as well.
        ScopedClip clip(renderer.Sdl(), ToPixels(renderer.Transform2D(), KeptPart(rect, fill, amount)));
        if (clip.Empty()) return false;
        draw(renderer, rect, tint);
        return true;
    }
    draw(renderer, rect, tint);
    return true;
}

}  // namespace fw::engine
