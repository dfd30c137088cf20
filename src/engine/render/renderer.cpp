/*
 * Draws filled and outlined shapes as triangles and copies textures through SDL. A shape method
 * appends vertices, mapped from layout units to output pixels by transform_, then indices into
 * them, and ends with Submit, which sends the batch and empties both buffers. Shapes therefore
 * begin with empty buffers and may number their vertices from 0; any path that adds vertices must
 * submit or clear them. Textures go straight to SDL, so shapes and textures appear in the order of
 * the calls.
 */
#include "engine/render/renderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/render/sprite_texture_cache.h"
#include "engine/render/text_cache.h"

namespace fw::engine {

namespace {

constexpr float kPi = 3.14159265f;

bool PositiveSize(float w, float h) { return w > 0.0f && h > 0.0f; }  // false for NaN too

// Inclusive test on an oriented triangle: points on an edge count as inside, which keeps the
// ear clipper from cutting an ear that touches another vertex.
bool InTriangle(Vec2 q, Vec2 a, Vec2 b, Vec2 c, float winding) {
    return (b - a).Cross(q - a) * winding >= 0.0f && (c - b).Cross(q - b) * winding >= 0.0f &&
           (a - c).Cross(q - c) * winding >= 0.0f;
}

}  // namespace

// Scales the layout evenly to fit and centres it: 1920 x 1080 in an output of 1280 x 1024 gives a
// scale of 2/3 and an offset of (0, 152). The negated test also sends NaN sizes to the default
// transform.
ScreenTransform ScreenTransform::Fit(Vec2 layout, Vec2 output) {
    if (!(layout.x > 0.0f && layout.y > 0.0f && output.x > 0.0f && output.y > 0.0f)) return {};
    float s = std::min(output.x / layout.x, output.y / layout.y);
    return {s, (output - layout * s) * 0.5f};
}

Renderer::Renderer(SDL_Renderer* sdl)
    : sdl_(sdl), texts_(std::make_unique<TextCache>(sdl)), sprites_(std::make_unique<SpriteTextureCache>(sdl)) {
    if (!sdl_) {
        Log::Error("Renderer: created without an SDL renderer; nothing will be drawn");
        return;
    }
    // SDL blends untextured geometry with the renderer's draw blend mode, so translucent shape
    // colours depend on this call.
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    vertices_.reserve(256);
    indices_.reserve(768);
}

// Defined here because unique_ptr needs the complete cache types to delete them.
Renderer::~Renderer() = default;

Vec2 Renderer::OutputSize() const {
    int w = 0, h = 0;
    if (sdl_) SDL_GetRendererOutputSize(sdl_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

// Picks the fewest segments whose chords stay within the tolerance of the arc, since a chord
// spanning an angle s strays by radius * (1 - cos(s / 2)). A radius of 10 gives a step of about
// 0.53 radians and 12 segments; 100 gives 38. Tiny and NaN radii return 8 before they reach acos.
int Renderer::CircleSegments(float screenRadius) {
    constexpr float kTolerance = 0.35f;  // pixels between chord and arc
    if (!(screenRadius > kTolerance)) return 8;
    float step = 2.0f * std::acos(1.0f - kTolerance / screenRadius);
    int n = static_cast<int>(std::ceil(2.0f * kPi / step));
    return std::clamp(n, 8, 256);
}

void Renderer::Vertex(Vec2 layout, SDL_Color color) { VertexScreen(transform_.Apply(layout), color); }

void Renderer::VertexScreen(Vec2 screen, SDL_Color color) {
    vertices_.push_back(SDL_Vertex{SDL_FPoint{screen.x, screen.y}, color, SDL_FPoint{0.0f, 0.0f}});
}

void Renderer::Triangle(int a, int b, int c) {
    indices_.push_back(a);
    indices_.push_back(b);
    indices_.push_back(c);
}

// The buffers are emptied even when SDL fails or there is no renderer; otherwise the next shape's
// indices would point at this shape's vertices.
void Renderer::Submit() {
    if (sdl_ && !indices_.empty()) {
        if (SDL_RenderGeometry(sdl_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                               static_cast<int>(indices_.size())) != 0) {
            // Once is enough: a renderer that refuses geometry refuses it every frame.
            static bool reported = false;
            if (!reported) {
                reported = true;
                Log::Error(std::string("Renderer: SDL_RenderGeometry failed: ") + SDL_GetError());
            }
        }
    }
    vertices_.clear();
    indices_.clear();
}

void Renderer::Clear(Color color) {
    if (!sdl_) return;
    SDL_Color c = color.ToSDL();
    SDL_SetRenderDrawColor(sdl_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(sdl_);
}

void Renderer::FillRect(float x, float y, float w, float h, Color color) {
    FillVerticalGradient(x, y, w, h, color, color);
}

void Renderer::FillVerticalGradient(float x, float y, float w, float h, Color top, Color bottom) {
    if (!PositiveSize(w, h)) return;
    SDL_Color t = top.ToSDL(), b = bottom.ToSDL();
    Vertex({x, y}, t);
    Vertex({x + w, y}, t);
    Vertex({x + w, y + h}, b);
    Vertex({x, y + h}, b);
    Triangle(0, 1, 2);
    Triangle(0, 2, 3);
    Submit();
}

void Renderer::FillTriangle(Vec2 a, Vec2 b, Vec2 c, Color ca, Color cb, Color cc) {
    Vertex(a, ca.ToSDL());
    Vertex(b, cb.ToSDL());
    Vertex(c, cc.ToSDL());
    Triangle(0, 1, 2);
    Submit();
}

void Renderer::OutlineRect(float x, float y, float w, float h, Color color, float thickness) {
    if (!PositiveSize(w, h) || !(thickness > 0.0f)) return;
    // The inner corners would meet or cross here, so the outline is a filled rectangle: 10 x 4
    // with thickness 2 is already full.
    if (thickness * 2.0f >= std::min(w, h)) {
        FillRect(x, y, w, h, color);
        return;
    }
    SDL_Color c = color.ToSDL();
    float t = thickness;
    // Outer corners 0..3 then inner corners 4..7, both clockwise on screen from top-left.
    Vertex({x, y}, c);
    Vertex({x + w, y}, c);
    Vertex({x + w, y + h}, c);
    Vertex({x, y + h}, c);
    Vertex({x + t, y + t}, c);
    Vertex({x + w - t, y + t}, c);
    Vertex({x + w - t, y + h - t}, c);
    Vertex({x + t, y + h - t}, c);
    // Each side is a trapezoid of two triangles between outer corners k, k1 and inner corners 4 +
    // k, 4 + k1. Neighbours share only the diagonal at the corner, so translucent outlines have no
    // darker overlaps. For k = 3, k1 wraps to 0.
    for (int k = 0; k < 4; ++k) {
        int k1 = (k + 1) % 4;
        Triangle(k, k1, 4 + k1);
        Triangle(k, 4 + k1, 4 + k);
    }
    Submit();
}

void Renderer::FillRotatedRect(Vec2 center, float w, float h, float angleDegrees, Color color) {
    if (!PositiveSize(w, h)) return;
    SDL_Color c = color.ToSDL();
    float hw = w * 0.5f, hh = h * 0.5f;
    Vertex(center + Vec2{-hw, -hh}.Rotated(angleDegrees), c);
    Vertex(center + Vec2{hw, -hh}.Rotated(angleDegrees), c);
    Vertex(center + Vec2{hw, hh}.Rotated(angleDegrees), c);
    Vertex(center + Vec2{-hw, hh}.Rotated(angleDegrees), c);
    Triangle(0, 1, 2);
    Triangle(0, 2, 3);
    Submit();
}

// Appends a fan without submitting, numbering from the current buffer size so that Line can add
// caps after its shaft. Needs segments >= 1, and adds segments + 1 rim vertices; on a full circle
// the last one repeats the first. Without a centre, c is the first rim vertex, so the fan spreads
// from there and its first triangle has no area.
void Renderer::FanArc(Vec2 center, float radius, float startDegrees, float sweepDegrees, int segments, SDL_Color color,
                      bool withCenter) {
    int c = static_cast<int>(vertices_.size());
    if (withCenter) Vertex(center, color);
    int first = static_cast<int>(vertices_.size());
    for (int k = 0; k <= segments; ++k) {
        float angle = startDegrees + sweepDegrees * static_cast<float>(k) / static_cast<float>(segments);
        Vertex(center + Vec2{radius, 0.0f}.Rotated(angle), color);
    }
    for (int k = 0; k < segments; ++k) Triangle(c, first + k, first + k + 1);
}

void Renderer::Line(Vec2 a, Vec2 b, float width, Color color, LineCap cap) {
    if (!(width > 0.0f)) return;
    float hw = width * 0.5f;
    Vec2 d = b - a;
    float len = d.Length();
    // Without a length there is no direction to build the normal from, so only a round cap leaves
    // a mark, a dot of the line's width.
    if (!(len > 1e-6f)) {
        if (cap == LineCap::Round) FillCircle(a, hw, color);
        return;
    }
    SDL_Color c = color.ToSDL();
    Vec2 n = (d / len).Perpendicular() * hw;
    Vertex(a + n, c);
    Vertex(b + n, c);
    Vertex(b - n, c);
    Vertex(a - n, c);
    Triangle(0, 1, 2);
    Triangle(0, 2, 3);
    // A cap spans half a circle and so takes half its segments, but at least 4: a half width of 10
    // output pixels gives 12 / 2 = 6.
    if (cap == LineCap::Round) {
        // Half discs on the diameters a±n and b±n, bulging away from the shaft, so nothing
        // overlaps and translucent lines stay even.
        int segments = std::max(4, CircleSegments(hw * transform_.scale) / 2);
        FanArc(a, hw, n.AngleDegrees(), 180.0f, segments, c, true);
        FanArc(b, hw, (-n).AngleDegrees(), 180.0f, segments, c, true);
    }
    Submit();
}

void Renderer::FillCircle(Vec2 center, float radius, Color color) {
    if (!(radius > 0.0f)) return;
    // The segment count follows the radius in output pixels, not layout units, so a circle of
    // radius 5 at scale 2 gets the 12 segments of a radius of 10.
    FanArc(center, radius, 0.0f, 360.0f, CircleSegments(radius * transform_.scale), color.ToSDL(), true);
    Submit();
}

void Renderer::OutlineCircle(Vec2 center, float radius, Color color, float thickness) {
    if (!(radius > 0.0f) || !(thickness > 0.0f)) return;
    float inner = radius - thickness;
    // The ring has no hole left once the thickness reaches the radius.
    if (inner <= 0.0f) {
        FillCircle(center, radius, color);
        return;
    }
    SDL_Color c = color.ToSDL();
    int n = CircleSegments(radius * transform_.scale);
    for (int k = 0; k < n; ++k) {
        Vec2 dir = Vec2{1.0f, 0.0f}.Rotated(360.0f * static_cast<float>(k) / static_cast<float>(n));
        Vertex(center + dir * radius, c);  // 2k: outer
        Vertex(center + dir * inner, c);   // 2k + 1: inner
    }
    // Indices wrap at m so that the last segment joins the first: with n = 8, k = 7 uses 14 and 15
    // together with 0 and 1.
    int m = 2 * n;
    for (int k = 0; k < n; ++k) {
        int o = 2 * k, i = 2 * k + 1, o1 = (2 * k + 2) % m, i1 = (2 * k + 3) % m;
        Triangle(o, o1, i);
        Triangle(i, o1, i1);
    }
    Submit();
}

void Renderer::FillRoundedRect(float x, float y, float w, float h, float radius, Color color) {
    if (!PositiveSize(w, h)) return;
    // Two arcs must fit along the shorter side, so a 100 x 40 rectangle with radius 30 is drawn
    // with 20.
    float r = std::clamp(radius, 0.0f, std::min(w, h) * 0.5f);
    // A corner under half an output pixel would not show, so the plain rectangle does.
    if (!(r * transform_.scale >= 0.5f)) {
        FillRect(x, y, w, h, color);
        return;
    }
    SDL_Color c = color.ToSDL();
    int segments = std::max(2, CircleSegments(r * transform_.scale) / 4);
    Vertex({x + w * 0.5f, y + h * 0.5f}, c);
    // Corner centres clockwise on screen from top-right, each arc sweeping a quarter turn.
    const Vec2 corners[4] = {{x + w - r, y + r}, {x + w - r, y + h - r}, {x + r, y + h - r}, {x + r, y + r}};
    // With y pointing down, -90 degrees is the top of the first corner's arc. The straight sides
    // need no vertices of their own: they run from the end of one arc to the start of the next.
    for (int q = 0; q < 4; ++q) {
        float start = -90.0f + 90.0f * static_cast<float>(q);
        for (int k = 0; k <= segments; ++k) {
            float angle = start + 90.0f * static_cast<float>(k) / static_cast<float>(segments);
            Vertex(corners[q] + Vec2{r, 0.0f}.Rotated(angle), c);
        }
    }
    int rim = static_cast<int>(vertices_.size()) - 1;
    // Vertex 0 is the centre, and the last rim vertex closes the fan back to vertex 1. With 3
    // segments per corner there are 4 * 4 = 16 rim vertices and 16 triangles.
    for (int k = 1; k <= rim; ++k) Triangle(0, k, k == rim ? 1 : k + 1);
    Submit();
}

// Fills a simple outline given in either direction. The tests below read the vertices after the
// transform, so their tolerances are in output pixels.
void Renderer::FillPolygon(std::span<const Vec2> points, Color color) {
    int n = static_cast<int>(points.size());
    if (n < 3) return;
    SDL_Color c = color.ToSDL();
    for (Vec2 p : points) Vertex(p, c);
    auto at = [this](int i) { return Vec2{vertices_[i].position.x, vertices_[i].position.y}; };

    // The cross products sum to twice the signed area, 200 in magnitude for a 10 x 10 square. The
    // sign gives the direction of the outline, and winding carries it so that later tests can
    // treat both directions alike.
    float area2 = 0.0f;
    for (int i = 0; i < n; ++i) area2 += at(i).Cross(at((i + 1) % n));
    if (!(std::fabs(area2) > 1e-6f)) {  // degenerate (or NaN): nothing to fill
        // No Submit follows on this path, so the vertices are dropped here to leave the buffer
        // empty for the next shape.
        vertices_.clear();
        return;
    }
    float winding = area2 > 0.0f ? 1.0f : -1.0f;

    bool convex = true;
    for (int i = 0; i < n && convex; ++i) {
        Vec2 prev = at((i + n - 1) % n), cur = at(i), next = at((i + 1) % n);
        // A turn against the outline's direction marks a reflex corner, where a fan from vertex 0
        // could spill outside the shape. Straight corners give 0 and still count as convex.
        if ((cur - prev).Cross(next - cur) * winding < 0.0f) convex = false;
    }
    if (convex) {
        for (int i = 1; i + 1 < n; ++i) Triangle(0, i, i + 1);
    } else {
        EarClip(n, winding);
    }
    Submit();
}

// Triangulates the first count vertices by cutting off one corner at a time. ring_ holds the
// indices of the corners that remain, so the vertices themselves never move. Each pass of the
// outer loop removes exactly one entry, by a collinear drop, a proper ear or the forced cut, which
// is why it ends for crossing outlines too. An outline of 6 points yields at most 4 triangles.
void Renderer::EarClip(int count, float winding) {
    auto at = [this](int i) { return Vec2{vertices_[i].position.x, vertices_[i].position.y}; };
    ring_.clear();
    for (int i = 0; i < count; ++i) ring_.push_back(i);

    std::size_t i = 0;
    while (ring_.size() > 3) {
        std::size_t m = ring_.size();
        bool clipped = false;
        for (std::size_t tries = 0; tries < m && !clipped; ++tries) {
            std::size_t ip = (i + m - 1) % m, in = (i + 1) % m;
            Vec2 a = at(ring_[ip]), b = at(ring_[i]), c = at(ring_[in]);
            float turn = (b - a).Cross(c - b) * winding;
            // Both the cross product and this sum grow with the square of the size, so the
            // collinear test does not depend on scale: two edges of 10 pixels give 200 and a
            // threshold of 0.00002.
            float scale = (b - a).SqrLength() + (c - b).SqrLength();
            if (std::fabs(turn) <= 1e-7f * scale) {
                // Collinear (or a zero-area spike): drop the middle point, no triangle needed.
                ring_.erase(ring_.begin() + static_cast<std::ptrdiff_t>(i));
                clipped = true;
                break;
            }
            // Only a corner turning with the outline can be an ear, and only if no other remaining
            // point lies in its triangle, or the cut would cover area outside the shape.
            if (turn > 0.0f) {
                bool empty = true;
                for (std::size_t j = 0; j < m && empty; ++j) {
                    if (j == ip || j == i || j == in) continue;
                    Vec2 q = at(ring_[j]);
                    if (q == a || q == b || q == c) continue;  // a repeated point, not an obstacle
                    if (InTriangle(q, a, b, c, winding)) empty = false;
                }
                if (empty) {
                    Triangle(ring_[ip], ring_[i], ring_[in]);
                    ring_.erase(ring_.begin() + static_cast<std::ptrdiff_t>(i));
                    clipped = true;
                    break;
                }
            }
            i = (i + 1) % m;
        }
        if (!clipped) {
            // No ear anywhere: the outline crosses itself. Cut one anyway so the loop ends and
            // something close to the shape is still drawn.
            std::size_t ip = (i + m - 1) % m, in = (i + 1) % m;
            Triangle(ring_[ip], ring_[i], ring_[in]);
            ring_.erase(ring_.begin() + static_cast<std::ptrdiff_t>(i));
        }
        // After an erase, i already names the following corner, so it only needs wrapping when the
        // last entry was removed.
        if (i >= ring_.size()) i = 0;
    }
    if (ring_.size() == 3) Triangle(ring_[0], ring_[1], ring_[2]);
}

void Renderer::DrawTexture(SDL_Texture* texture, const SDL_Rect* source, float x, float y, float w, float h,
                           Color tint) {
    if (!PositiveSize(w, h)) return;
    Vec2 p = transform_.Apply({x, y});
    // Only position and size are mapped; source stays in texture pixels, and a null source means
    // the whole texture.
    SDL_FRect dest{p.x, p.y, w * transform_.scale, h * transform_.scale};
    DrawTextureScreen(texture, source, dest, tint);
}

void Renderer::DrawTextureScreen(SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect& dest, Color tint) {
    if (!sdl_ || !texture) return;
    SDL_Color c = tint.ToSDL();
    // SDL keeps these modulations on the texture, so both are set on each draw; otherwise a
    // texture used twice would carry over its previous tint.
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    SDL_RenderCopyF(sdl_, texture, source, &dest);
}

}  // namespace fw::engine
