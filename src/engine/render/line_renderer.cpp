/*
 * Turns a polyline into triangles and draws them with one SDL_RenderGeometry call. Render projects
 * the points to pixels, spreads width and colour along the line by length, and passes the strip to
 * DrawStrip, which filters the points, computes mitred edges and adds round caps. The geometry is
 * built in one static Batch, whose buffers keep their capacity between lines, so a strip must be
 * submitted before the next one starts.
 */
#include "engine/render/line_renderer.h"

#include <algorithm>
#include <cmath>

#include <SDL_render.h>

#include "engine/core/game_object.h"
#include "engine/render/renderer.h"

namespace fw::engine {

namespace {

constexpr float kMinStep = 0.01f;    // pixels; closer points would make a degenerate normal
constexpr float kMiterLimit = 2.0f;  // miter length cap, in half widths

struct Batch {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    std::vector<StripPoint> points;
    std::vector<Vec2> offsets;

    // `points` and `offsets` are left alone here; DrawStrip resets them itself.
    void Clear() {
        vertices.clear();
        indices.clear();
    }
    int Add(Vec2 p, const SDL_Color& c) {
        vertices.push_back(SDL_Vertex{SDL_FPoint{p.x, p.y}, c, SDL_FPoint{0.0f, 0.0f}});
        return static_cast<int>(vertices.size()) - 1;
    }
    void Tri(int a, int b, int c) {
        indices.push_back(a);
        indices.push_back(b);
        indices.push_back(c);
    }
    void Submit(SDL_Renderer* sdl) {
        if (!indices.empty())
            SDL_RenderGeometry(sdl, nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                               static_cast<int>(indices.size()));
        Clear();
    }
};

Batch& B() {
    static Batch batch;
    return batch;
}

// Half disc behind `p`, facing away along -`dir`. Fanned from one end of its diameter rather
// than from `p`: SDL's software rasteriser drops pixels where many thin triangles meet.
void Cap(Batch& b, Vec2 p, Vec2 dir, float radius, const SDL_Color& c) {
    if (radius <= 0.0f) return;
    int segments = std::clamp(Renderer::CircleSegments(radius) / 2, 4, 64);
    Vec2 n = dir.Perpendicular();
    int first = b.Add(p + n * radius, c);
    int prev = -1;
    for (int i = 1; i <= segments; ++i) {
        // The angle runs from one end of the diameter (`first`) over the point farthest behind
        // `p`, at half a turn's half, to the other end. With 4 segments this gives 5 vertices and
        // 3 triangles.
        float a = 3.14159265f * static_cast<float>(i) / static_cast<float>(segments);
        Vec2 off = n * (std::cos(a) * radius) - dir * (std::sin(a) * radius);
        int cur = b.Add(p + off, c);
        if (prev >= 0) b.Tri(first, prev, cur);
        prev = cur;
    }
}

void Dot(Batch& b, Vec2 p, float radius, const SDL_Color& c) {
    Cap(b, p, {1.0f, 0.0f}, radius, c);
    Cap(b, p, {-1.0f, 0.0f}, radius, c);
}

}  // namespace

void DrawStrip(Renderer& renderer, std::span<const StripPoint> input, bool roundCaps, bool loop) {
    Batch& b = B();
    b.Clear();
    auto& pts = b.points;
    pts.clear();
    for (const StripPoint& p : input) {
        if (!std::isfinite(p.position.x) || !std::isfinite(p.position.y)) continue;
        // Compared with the last point kept, not the last one read, so a run of tiny steps still
        // yields a point once it has moved 0.01 pixels.
        if (!pts.empty() && (p.position - pts.back().position).SqrLength() < kMinStep * kMinStep) continue;
        pts.push_back(p);
    }
    // A loop whose last point repeats the first would otherwise get a closing segment without a
    // direction.
    if (loop && pts.size() > 2 && (pts.front().position - pts.back().position).SqrLength() < kMinStep * kMinStep)
        pts.pop_back();
    const std::size_t n = pts.size();
    if (n == 1) {
        if (roundCaps) Dot(b, pts[0].position, pts[0].width * 0.5f, pts[0].color.ToSDL());
        b.Submit(renderer.Sdl());
        return;
    }
    if (n < 2) return;
    // Closing a two-point line would only draw the same segment again, backwards.
    if (n == 2) loop = false;

    // Offset of each point's left edge from the centre line (right edge is the negative).
    auto dirAt = [&](std::size_t from, std::size_t to) { return (pts[to].position - pts[from].position).Normalized(); };
    auto& offsets = b.offsets;
    offsets.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        bool hasPrev = loop || i > 0;
        bool hasNext = loop || i + 1 < n;
        // Adding n before subtracting 1 keeps the unsigned index from wrapping below zero: with n
        // = 4, point 0 takes point 3 as its predecessor.
        Vec2 nPrev = hasPrev ? dirAt((i + n - 1) % n, i).Perpendicular() : Vec2{};
        Vec2 nNext = hasNext ? dirAt(i, (i + 1) % n).Perpendicular() : Vec2{};
        Vec2 m;
        float scale = 1.0f;
        if (!hasPrev) {
            m = nNext;
        } else if (!hasNext) {
            m = nPrev;
        } else {
            m = (nPrev + nNext).Normalized();
            if (m.SqrLength() == 0.0f) m = nPrev;  // the line doubles back on itself
            float cosHalf = m.Dot(nPrev);
            // Along the bisector the edge lies 1 / cosHalf half widths away. A 90 degree turn
            // gives 1 / 0.707 = 1.41; from 120 degrees on the factor stays at 2, so sharp corners
            // do not grow long spikes.
            scale = cosHalf > 1.0f / kMiterLimit ? 1.0f / cosHalf : kMiterLimit;
        }
        offsets[i] = m * (pts[i].width * 0.5f * scale);
    }

    b.vertices.reserve(n * 2);
    // Point i owns vertices 2i (left) and 2i + 1 (right). The indices below rely on this, so the
    // caps may only be added afterwards.
    for (std::size_t i = 0; i < n; ++i) {
        SDL_Color c = pts[i].color.ToSDL();
        b.Add(pts[i].position + offsets[i], c);
        b.Add(pts[i].position - offsets[i], c);
    }
    std::size_t segments = loop ? n : n - 1;
    for (std::size_t i = 0; i < segments; ++i) {
        int l0 = static_cast<int>(2 * i), r0 = l0 + 1;
        // The modulo joins a loop's last segment to the start: with 4 points, segment 3 runs from
        // vertices 6 and 7 to 0 and 1.
        int l1 = static_cast<int>(2 * ((i + 1) % n)), r1 = l1 + 1;
        b.Tri(l0, r0, l1);
        b.Tri(r0, r1, l1);
    }
    if (roundCaps && !loop) {
        Cap(b, pts[0].position, dirAt(0, 1), pts[0].width * 0.5f, pts[0].color.ToSDL());
        // Cap bulges away from the direction it is given, so each end passes the direction
        // pointing into the line.
        Cap(b, pts[n - 1].position, dirAt(n - 1, n - 2), pts[n - 1].width * 0.5f, pts[n - 1].color.ToSDL());
    }
    b.Submit(renderer.Sdl());
}

Vec2 LineRenderer::WorldPoint(int index) const {
    Vec2 p = points[static_cast<std::size_t>(index)];
    return useWorldSpace || !transform ? p : transform->TransformPoint(p);
}

void LineRenderer::ProjectPoints(const CameraView& view, std::vector<Vec2>& out) const {
    out.clear();
    if (useWorldSpace || !transform) {
        for (Vec2 p : points) out.push_back(view.WorldToScreen(p));
        return;
    }
    // Fetched once for the whole list rather than once per point.
    Affine2 toWorld = transform->LocalToWorld();
    for (Vec2 p : points) out.push_back(view.WorldToScreen(toWorld.Apply(p)));
}

void LineRenderer::Render(Renderer& renderer) {
    if (points.empty()) return;
    CameraView view = Camera::CurrentView(renderer.OutputSize());
    float ppu = view.PixelsPerUnit();
    Affine2 toWorld = useWorldSpace || !transform ? Affine2{} : transform->LocalToWorld();

    strip_.clear();
    float total = 0.0f;
    for (std::size_t i = 0; i < points.size(); ++i) {
        Vec2 s = view.WorldToScreen(toWorld.Apply(points[i]));
        if (i > 0) total += (s - strip_.back().position).Length();
        strip_.push_back(StripPoint{s, total, {}});  // width holds the running length for now
    }
    // The closing segment counts too. A square with 10 pixel sides has running lengths 0, 10, 20
    // and 30 out of 40, so its last point gets t = 0.75 and the closing side blends back to the
    // start values.
    if (loop && points.size() > 2) total += (strip_.front().position - strip_.back().position).Length();
    for (StripPoint& p : strip_) {
        // When all points coincide the length is 0, and the start width and colour are used
        // instead of dividing by it.
        float t = total > 0.0f ? p.width / total : 0.0f;
        // Widths are world units scaled by the view alone; the object's transform was applied only
        // to the positions.
        p.width = (startWidth + (endWidth - startWidth) * t) * ppu;
        p.color = Color::Lerp(startColor, endColor, t);
    }
    DrawStrip(renderer, strip_, roundCaps, loop);
}

}  // namespace fw::engine
