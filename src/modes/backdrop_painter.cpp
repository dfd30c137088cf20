/*
 * Paints the layers of a world backdrop for one moment in time. Shapes are given in the layer's
 * own units with a parallax factor; World and Screen turn them into world units and pixels, while
 * Left, Right, Bottom and Top give the visible edges in layer units. Nothing is stored between
 * frames: stars, clouds, flyers and weather are computed again from their index through Scatter
 * and from the time, so the same inputs give the same picture. Later shapes cover earlier ones, so
 * the order of the calls, here and in the caller, is the depth order.
 */
#include "modes/backdrop_painter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "engine/render/renderer.h"

namespace fw {

using engine::Color;
using engine::Vec2;

namespace {

constexpr float kTwoPi = 6.2831853f;

// Uses floor, so negative values wrap upward too: −0.25 gives 0.75.
float Fract(float v) { return v - std::floor(v); }
// Brings v into the range from 0 up to span, also for negative v: −3 with a span of 10 gives 7.
// The span must not be zero.
float Wrap(float v, float span) { return v - span * std::floor(v / span); }
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// −1..1 with sharp corners at the crests.
float Triangle(float u) { return 1.0f - 4.0f * std::fabs(Fract(u / kTwoPi + 0.25f) - 0.5f); }

}  // namespace

// Gives a repeatable pseudo-random number from 0 up to but not including 1. The salt separates the
// properties of one item: the same index with another salt gives an unrelated value, so reusing a
// salt would tie two properties together.
float Scatter(int index, int salt) {
    // lowbias32: a well-mixed integer hash, the same on every platform.
    auto x = static_cast<std::uint32_t>(index) * 0x9E3779B9u + static_cast<std::uint32_t>(salt) * 0x85EBCA6Bu;
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    // The top 24 bits fit a float exactly, and dividing them by 2 to the power 24 keeps the result
    // below 1.
    return static_cast<float>(x >> 8) / 16777216.0f;
}

// A scale of zero or less becomes 1, because the edge functions divide by it.
BackdropPainter::BackdropPainter(engine::Renderer& renderer, Vec2 origin, float scale, float time)
    : draw_(renderer), renderer_(renderer), origin_(origin), scale_(scale > 0.0f ? scale : 1.0f), time_(time) {}

// With the camera at x = 10 and a parallax of 0.2, a point is carried along by 8 units and so
// slips only 2 across the screen.
Vec2 BackdropPainter::World(Vec2 local, float parallax) const {
    // A layer of parallax p follows the camera by 1 − p: at 0 it is pinned to the screen.
    return origin_ + local * scale_ + draw_.View().center * (1.0f - parallax);
}

Vec2 BackdropPainter::Screen(Vec2 local, float parallax) const { return draw_.ToScreen(World(local, parallax)); }

// The inverse of World at the view's left edge. With the camera at 10, a half width of 16,
// parallax 0.5, origin 0 and scale 1 it gives 5 − 16 = −11, and World takes −11 back to −6, which
// is 10 − 16.
float BackdropPainter::Left(float p) const {
    const engine::CameraView& v = draw_.View();
    return (v.center.x * p - v.HalfWidth() - origin_.x) / scale_;
}
float BackdropPainter::Right(float p) const {
    const engine::CameraView& v = draw_.View();
    return (v.center.x * p + v.HalfWidth() - origin_.x) / scale_;
}
// orthographicSize is half the height of the view, so it plays the part HalfWidth has in Left and
// Right.
float BackdropPainter::Bottom(float p) const {
    const engine::CameraView& v = draw_.View();
    return (v.center.y * p - v.orthographicSize - origin_.y) / scale_;
}
float BackdropPainter::Top(float p) const {
    const engine::CameraView& v = draw_.View();
    return (v.center.y * p + v.orthographicSize - origin_.y) / scale_;
}

// Here and in the next two methods, positions go through World with the parallax, while lengths
// are only scaled.
void BackdropPainter::Disc(Vec2 center, float radius, Color color, float p) {
    draw_.Disc(World(center, p), radius * scale_, color);
}

void BackdropPainter::Line(Vec2 a, Vec2 b, float width, Color color, float p) {
    draw_.Line(World(a, p), World(b, p), width * scale_, color);
}

void BackdropPainter::Box(Vec2 center, Vec2 size, Color color, float p) {
    draw_.Box(World(center, p), size * scale_, color);
}

void BackdropPainter::Polygon(std::span<const Vec2> points, Color color, float p) {
    std::array<Vec2, 32> world;
    // Points beyond the 32nd are dropped; the fixed array spares an allocation on each call.
    const std::size_t n = std::min(points.size(), world.size());
    for (std::size_t i = 0; i < n; ++i) world[i] = World(points[i], p);
    draw_.Polygon(std::span<const Vec2>(world.data(), n), color);
}

void BackdropPainter::Glow(Vec2 center, float inner, float outer, Color color, float p) {
    if (!(outer > inner) || color.a <= 0.0f) return;
    const Vec2 c = Screen(center, p);
    // The triangles below are given in pixels, so the radii need both the view's pixels per unit
    // and the painter's scale.
    const float ppu = draw_.View().PixelsPerUnit() * scale_;
    // Larger glows get more segments, within limits that keep small ones round and huge ones
    // affordable.
    const int segments = std::clamp(engine::Renderer::CircleSegments(outer * ppu), 16, 96);
    // Rings of falling alpha, so the edge fades out softly instead of ending in a line.
    constexpr float kRadius[] = {0.0f, 0.25f, 0.55f, 1.0f};
    constexpr float kAlpha[] = {1.0f, 0.55f, 0.2f, 0.0f};
    // Three rings join the four stops: with inner 1 and outer 5 their edges lie at 1, 2, 3.2 and
    // 5.
    for (int ring = 0; ring < 3; ++ring) {
        const float r0 = (inner + (outer - inner) * kRadius[ring]) * ppu;
        const float r1 = (inner + (outer - inner) * kRadius[ring + 1]) * ppu;
        const Color c0 = color.WithAlpha(color.a * kAlpha[ring]), c1 = color.WithAlpha(color.a * kAlpha[ring + 1]);
        for (int i = 0; i < segments; ++i) {
            const float a0 = kTwoPi * static_cast<float>(i) / static_cast<float>(segments);
            const float a1 = kTwoPi * static_cast<float>(i + 1) / static_cast<float>(segments);
            const Vec2 d0{std::cos(a0), std::sin(a0)}, d1{std::cos(a1), std::sin(a1)};
            const Vec2 i0 = c + d0 * r0, i1 = c + d1 * r0, o0 = c + d0 * r1, o1 = c + d1 * r1;
            // Two triangles make one piece of the ring. Vertices on the inner edge take c0 and
            // those on the outer edge c1, so neighbouring rings share a colour where they meet.
            renderer_.FillTriangle(i0, o0, o1, c0, c1, c1);
            renderer_.FillTriangle(i0, o1, i1, c0, c1, c0);
        }
    }
}

// ---- sky ----------------------------------------------------------------------------------------

Color BackdropPainter::SkyColor(const WorldLook& look, float y, float top) {
    // Two blends meet at skyMid halfway up, so there is no step between them. With the horizon at
    // 0 and the top at 20, y = 15 lies halfway from skyMid to skyTop. The floor of 0.01 avoids a
    // division by zero when the top sits on the horizon.
    const float mid = (top + look.horizonY) * 0.5f;
    if (y >= mid) return Color::Lerp(look.skyMid, look.skyTop, Clamp01((y - mid) / std::max(top - mid, 0.01f)));
    return Color::Lerp(look.skyHorizon, look.skyMid,
                       Clamp01((y - look.horizonY) / std::max(mid - look.horizonY, 0.01f)));
}

void BackdropPainter::Sky(const WorldLook& look) {
    // Bands of flat colour a few pixels tall: as smooth as a shaded fill to the eye, and a
    // software renderer fills flat colour about four times faster.
    const Vec2 out = draw_.View().outputSize;
    const float top = Top(0.0f);
    // Clamped to the output, so a horizon above or below the screen does not lead to a negative
    // height.
    const float yHorizon = std::clamp(Screen({0.0f, look.horizonY}, 0.0f).y, 0.0f, out.y);
    // Bands are about 6 pixels tall: a horizon at pixel 720 gives 120 of them, and there are at
    // least 16.
    const int bands = std::max(16, static_cast<int>(yHorizon / 6.0f));
    const float step = yHorizon / static_cast<float>(bands);
    for (int k = 0; k < bands; ++k) {
        const float y0 = step * static_cast<float>(k);
        // Samples the colour at the middle of the band. Screen y grows downward while layer y
        // grows upward, hence the subtraction from the top.
        const float y = top - (top - look.horizonY) * (static_cast<float>(k) + 0.5f) / static_cast<float>(bands);
        // The extra pixel closes gaps from rounding; the next band paints over it.
        renderer_.FillRect(0.0f, y0, out.x, step + 1.0f, SkyColor(look, y, top));
    }
    renderer_.FillRect(0.0f, yHorizon, out.x, out.y - yHorizon, look.skyHorizon);
}

void BackdropPainter::Stars(int count, Color color) {
    // Stars are spread between the edges of the view at parallax 0, so they fill any screen width
    // and do not move with the camera.
    const float left = Left(0.0f), right = Right(0.0f), top = Top(0.0f);
    for (int i = 0; i < count; ++i) {
        const float x = left + (right - left) * Scatter(i, 11);
        // Thicker toward the top of the sky.
        const float y = top - (top + 4.0f) * Scatter(i, 12) * Scatter(i, 13);
        // Runs from 0 to 1, with a rate of 0.8 to 3 radians a second and a phase of its own for
        // each star, so they do not pulse together. The alpha below never drops under 35% of the
        // colour's.
        const float twinkle = 0.5f + 0.5f * std::sin(time_ * (0.8f + 2.2f * Scatter(i, 14)) + kTwoPi * Scatter(i, 15));
        const float size = 0.1f + 0.18f * Scatter(i, 16);
        const Color c = color.WithAlpha(color.a * (0.35f + 0.65f * twinkle));
        Disc({x, y}, size, c, 0.0f);
        if (i % 9 == 0) {  // a few bright ones glint
            const float arm = size * (2.5f + 2.0f * twinkle);
            Line({x - arm, y}, {x + arm, y}, size * 0.35f, c.WithAlpha(c.a * 0.7f), 0.0f);
            Line({x, y - arm}, {x, y + arm}, size * 0.35f, c.WithAlpha(c.a * 0.7f), 0.0f);
        }
    }
}

void BackdropPainter::Body(const SkyBody& body, const WorldLook& look) {
    if (body.kind == BodyKind::None) return;
    const float p = 0.02f;
    const Vec2 c = body.position;
    // The glow comes first and begins just inside the rim, at 95% of the radius, so the disc
    // covers its inner edge and no gap shows between them.
    Glow(c, body.radius * 0.95f, body.radius * body.glowSize, body.glow, p);
    Disc(c, body.radius, body.color, p);
    if (body.kind == BodyKind::Moon) {
        // Soft grey seas on the face.
        const Color sea = body.color.Scaled(0.86f).WithAlpha(0.6f);
        Disc({c.x - body.radius * 0.3f, c.y + body.radius * 0.25f}, body.radius * 0.28f, sea, p);
        Disc({c.x + body.radius * 0.25f, c.y - body.radius * 0.2f}, body.radius * 0.2f, sea, p);
        Disc({c.x + body.radius * 0.05f, c.y + body.radius * 0.5f}, body.radius * 0.13f, sea, p);
    }
    if (body.bands) {
        // Stripes of sky cut across the lower half, thicker toward the bottom.
        const float top = Top(0.0f);
        for (int k = 0; k < 5; ++k) {
            const float f = static_cast<float>(k) / 5.0f;
            // Stripes run from 10% to 78% of the radius below the centre, and their thickness
            // grows from 4% to 9.6% of it.
            const float y = c.y - body.radius * (0.1f + 0.85f * f);
            const float thick = body.radius * (0.04f + 0.07f * f);
            // Wider than the disc's diameter and painted in the sky colour of that height, so the
            // stripe looks like a gap in the disc. Parts of the glow behind it are covered too.
            Box({c.x, y}, {body.radius * 2.2f, thick}, SkyColor(look, y, top), p);
        }
    }
}

void BackdropPainter::Clouds(const CloudLook& clouds) {
    const float p = 0.08f;
    // The 12 extra units on each side put the point where a drifting cloud's centre wraps outside
    // the view.
    const float left = Left(p) - 12.0f, right = Right(p) + 12.0f;
    const float span = right - left;
    for (int i = 0; i < clouds.count; ++i) {
        const float speed = clouds.speed * (0.6f + 0.8f * Scatter(i, 21));
        // The scattered start and the distance drifted are wrapped together, so a cloud leaving on
        // the right comes back on the left without any stored position.
        const float x = left + Wrap(span * Scatter(i, 22) + time_ * speed, span);
        const float y = clouds.lowY + (clouds.highY - clouds.lowY) * Scatter(i, 23);
        const float s = clouds.size * (0.75f + 0.6f * Scatter(i, 24));
        // Wispy clouds are two flat streaks, the upper one shorter and fainter, and skip the puffs
        // below.
        if (clouds.wispy) {
            const float len = s * (3.5f + 2.0f * Scatter(i, 25));
            Line({x - len, y}, {x + len, y}, s * 0.55f, clouds.color, p);
            Line({x - len * 0.4f, y + s * 0.45f}, {x + len * 0.7f, y + s * 0.45f}, s * 0.4f,
                 clouds.color.WithAlpha(clouds.color.a * 0.8f), p);
            continue;
        }
        // The slightly darker puffs and the flat base go down first; the lighter puffs then leave
        // them showing only along the underside.
        const Color under = clouds.color.Scaled(0.9f);
        Disc({x - s * 1.1f, y - s * 0.3f}, s * 0.75f, under, p);
        Disc({x + s * 1.15f, y - s * 0.25f}, s * 0.8f, under, p);
        Box({x, y - s * 0.55f}, {s * 3.4f, s * 0.8f}, under, p);
        Disc({x, y + s * 0.1f}, s, clouds.color, p);
        Disc({x - s * 1.1f, y - s * 0.15f}, s * 0.7f, clouds.color, p);
        Disc({x + s * 1.15f, y - s * 0.1f}, s * 0.75f, clouds.color, p);
        Disc({x + s * 0.35f, y + s * 0.55f}, s * 0.6f, clouds.color, p);
    }
}

// ---- ridges ---------------------------------------------------------------------------------------

float BackdropPainter::Profile(RidgeShape shape, float u) {
    // Each shape stays within −1 to 1, which RidgeY and the rim in Ridge rely on. u is in radians.
    switch (shape) {
        case RidgeShape::Rolling:
            // The weights add up to 1, and the second wave is about 2.2 times as fast, which keeps
            // the hills from repeating evenly.
            return 0.6f * std::sin(u) + 0.4f * std::sin(u / 0.45f + 1.3f);
        case RidgeShape::Dunes: {
            // A long climb to the crest at 70% of the period, then a short steep fall.
            const float v = Fract(u / kTwoPi);
            // Halfway up the climb, at v = 0.35, the squared sine gives a height of 0.5. Both
            // branches reach 1 at v = 0.7 and the ends lie at 0, so the curve has no jump.
            const float up = std::sin(1.5707964f * v / 0.7f);
            const float down = std::cos(1.5707964f * (v - 0.7f) / 0.3f);
            const float h = v < 0.7f ? up * up : down * down;
            return (2.0f * h - 1.0f) * (0.8f + 0.2f * std::sin(u * 0.37f));
        }
        case RidgeShape::Peaks:
            return 0.62f * Triangle(u) * (0.75f + 0.25f * std::sin(u * 0.41f + 0.5f)) +
                   0.26f * Triangle(u * 2.3f + 1.0f) + 0.08f * Triangle(u * 5.1f);
        case RidgeShape::Crags:
            return 0.5f * Triangle(u) + 0.3f * Triangle(u * 1.9f + 2.0f) + 0.2f * Triangle(u * 4.3f + 0.7f);
        case RidgeShape::Mesas:
            // The sine is driven past the limits and cut off, which makes flat tops and flat
            // floors with steep sides. The shift of −0.6 leaves more low ground than top.
            return std::clamp(2.4f * std::sin(u) + 0.5f * std::sin(u * 2.7f + 0.4f) - 0.6f, -1.0f, 1.0f);
        case RidgeShape::Billows: {
            // Round tops side by side, each its own height and breadth.
            const float cell = (u + 0.7f * std::sin(u * 0.29f)) / 3.1415927f;
            // v runs from −1 to 1 across one cell and traces a half circle. Its height comes from
            // the cell's number, so it stays the same along the cell, and each end falls to −1,
            // where neighbours meet.
            const float v = Fract(cell) * 2.0f - 1.0f;
            const float h = 0.45f + 0.55f * Scatter(static_cast<int>(std::floor(cell)), 31);
            return 2.0f * h * std::sqrt(std::max(0.0f, 1.0f - v * v)) - 1.0f;
        }
    }
    return 0.0f;
}

float BackdropPainter::RidgeY(const RidgeLayer& ridge, float x, float time) {
    // The wavelength divides x before the 2π period applies, so a wavelength of 5 repeats about
    // every 31.4 units. A positive drift moves the shape to the left.
    const float u = (x + ridge.drift * time) / std::max(ridge.wavelength, 0.1f) + ridge.phase;
    return ridge.baseY + ridge.height * Profile(ridge.shape, u);
}

// Converts a height in the layer of parallax from into the height in layer to that lands on the
// same screen row. With the camera at y = 10 and scale 1, going from 0.2 to 0.5 adds 3.
float BackdropPainter::LayerY(float y, float from, float to) const {
    return y + draw_.View().center.y * (to - from) / scale_;
}

void BackdropPainter::Ridge(const RidgeLayer& ridge, float fillTo) {
    const float p = ridge.parallax;
    // Sharp and small shapes need finer columns to keep their corners and curves.
    const bool fine =
        ridge.shape == RidgeShape::Peaks || ridge.shape == RidgeShape::Crags || ridge.shape == RidgeShape::Billows;
    const int columns = fine ? 128 : 56;
    const float left = Left(p) - 1.0f, right = Right(p) + 1.0f;
    const float screenBottom = Bottom(p) - 1.0f;
    // Takes the higher of the two, so nothing is filled below fillTo or far under the screen.
    const float bottom = std::max(fillTo, screenBottom);
    const bool rim = ridge.rim.a > 0.0f && ridge.rimDepth > 0.0f;
    const auto capAt = [&](float x) {
        // Brings the profile from −1..1 to 0..1, where 1 is the highest crest.
        const float norm = (RidgeY(ridge, x, time_) - ridge.baseY) / std::max(ridge.height, 0.01f) * 0.5f + 0.5f;
        // The rim grows from nothing at rimFrom to full depth at the crest: with rimFrom 0.6, a
        // height of 0.8 gives half.
        const float cap = Clamp01((norm - ridge.rimFrom) / std::max(1.0f - ridge.rimFrom, 0.01f));
        // A ragged lower edge reads as snow or light catching rock, not as a painted stripe.
        return ridge.rimDepth * cap * (0.7f + 0.3f * std::sin(x * 2.3f + ridge.phase));
    };
    // The right edge of one column is carried over as the left edge of the next, so each sample is
    // computed once and neighbours share the same height.
    float x0 = left;
    float y0 = RidgeY(ridge, x0, time_);
    float c0 = rim ? capAt(x0) : 0.0f;
    for (int i = 1; i <= columns; ++i) {
        const float x1 = left + (right - left) * static_cast<float>(i) / static_cast<float>(columns);
        const float y1 = RidgeY(ridge, x1, time_);
        const Vec2 a = Screen({x0, y0}, p), b = Screen({x1, y1}, p);
        // Each column reaches a pixel into the next: neighbouring shapes rasterized apart can leave
        // a hairline of sky between them.
        const Vec2 seam{1.0f, 0.0f};
        const std::array<Vec2, 4> column{a, b + seam, Screen({x1, bottom}, p) + seam, Screen({x0, bottom}, p)};
        renderer_.FillPolygon(column, ridge.color);
        if (rim) {
            const float c1 = capAt(x1);
            // Columns without a visible rim at either end are skipped, which leaves the valleys
            // bare.
            if (c0 > 0.02f || c1 > 0.02f) {
                const std::array<Vec2, 4> band{a, b, Screen({x1, y1 - c1}, p), Screen({x0, y0 - c0}, p)};
                renderer_.FillPolygon(band, ridge.rim);
            }
            // Carried over even when no band was drawn, as the next column needs its left depth.
            c0 = c1;
        }
        x0 = x1;
        y0 = y1;
    }
}

// ---- what moves ---------------------------------------------------------------------------------

void BackdropPainter::Flyers(FlyerKind kind, Color color) {
    if (kind == FlyerKind::None) return;
    const float p = 0.2f;
    const float left = Left(p) - 8.0f, right = Right(p) + 8.0f, span = right - left;
    if (kind == FlyerKind::ShootingStars) {
        for (int j = 0; j < 3; ++j) {
            // The three periods are 4.5, 7 and 9.5 seconds. A star is seen for the first 16% of
            // its own, about 0.7, 1.1 and 1.5 seconds.
            const float period = 4.5f + 2.5f * static_cast<float>(j);
            const float cycle = (time_ + 1.7f * static_cast<float>(j)) / period;
            // The number of the pass feeds Scatter, so the start point holds still during one
            // flight and changes with the next.
            const int n = static_cast<int>(std::floor(cycle));
            const float c = Fract(cycle);
            if (c > 0.16f) continue;
            const float k = c / 0.16f;
            const Vec2 start{Left(p) + (Right(p) - Left(p)) * (0.25f + 0.7f * Scatter(n, 41 + j)),
                             Top(p) - 2.0f - 8.0f * Scatter(n, 44 + j)};
            const Vec2 dir = Vec2{-1.0f, -0.42f}.Normalized();
            const Vec2 head = start + dir * (34.0f * k);
            // Full strength for the first 80% of the flight, then an even fade to nothing.
            const float fade = k < 0.8f ? 1.0f : (1.0f - k) / 0.2f;
            // The 7 unit tail is cut into five pieces, each thinner and fainter than the one
            // ahead, because one line has a single width and colour.
            for (int s = 0; s < 5; ++s) {
                const float f0 = static_cast<float>(s) / 5.0f, f1 = static_cast<float>(s + 1) / 5.0f;
                Line(head - dir * (7.0f * f0), head - dir * (7.0f * f1), 0.28f * (1.0f - f0),
                     color.WithAlpha(color.a * fade * (1.0f - f0)), p);
            }
            Disc(head, 0.3f, color.WithAlpha(color.a * fade), p);
        }
        return;
    }
    const bool bats = kind == FlyerKind::Bats;
    const int count = bats ? 4 : 5;
    for (int j = 0; j < count; ++j) {
        const float fj = static_cast<float>(j);
        const float speed = bats ? 5.0f + 1.5f * Scatter(j, 51) : 3.2f + 0.4f * fj;
        // Birds keep together as a loose flock; bats flit on their own.
        const float x = left + Wrap((bats ? span * Scatter(j, 52) : -3.5f * fj) + time_ * speed, span);
        const float y = (bats ? 14.0f + 10.0f * Scatter(j, 53) : 21.0f + 1.6f * fj - (j % 2 ? 1.0f : 0.0f)) +
                        std::sin(time_ * (bats ? 2.3f : 0.7f) + fj) * (bats ? 1.8f : 0.5f);
        const float s = bats ? 1.5f : 0.8f + 0.15f * Scatter(j, 54);
        // One value from −1 to 1 drives both wings, which keeps them symmetrical; the offset per
        // flyer keeps them from beating in unison.
        const float flap = std::sin(time_ * (bats ? 14.0f : 6.5f) + fj * 1.9f);
        const Vec2 body{x, y};
        const Vec2 tipL{x - s, y + s * 0.55f * flap}, tipR{x + s, y + s * 0.55f * flap};
        if (bats) {
            // Elbows move by 0.25 of the size and the tips by 0.55, so the wing bends as it beats.
            const Vec2 elbowL{x - s * 0.5f, y + s * 0.3f + s * 0.25f * flap},
                elbowR{x + s * 0.5f, y + s * 0.3f + s * 0.25f * flap};
            Polygon({body, elbowL, tipL, {x - s * 0.55f, y - s * 0.05f}}, color, p);
            Polygon({body, {x + s * 0.55f, y - s * 0.05f}, tipR, elbowR}, color, p);
            Disc(body, s * 0.2f, color, p);
        } else {
            // A bird is four strokes, two for each wing, with the bend at 45% of the span.
            const float w = 0.16f * s;
            Line(tipL, {x - s * 0.45f, y + s * 0.15f + s * 0.2f * flap}, w, color, p);
            Line({x - s * 0.45f, y + s * 0.15f + s * 0.2f * flap}, body, w, color, p);
            Line(body, {x + s * 0.45f, y + s * 0.15f + s * 0.2f * flap}, w, color, p);
            Line({x + s * 0.45f, y + s * 0.15f + s * 0.2f * flap}, tipR, w, color, p);
        }
    }
}

void BackdropPainter::Weather(const WeatherLook& weather) {
    if (weather.kind == WeatherKind::None) return;
    const float p = 0.5f;
    // Two units beyond the view on each side, so particles wrap from edge to edge out of sight.
    const float left = Left(p) - 2.0f, right = Right(p) + 2.0f, bottom = Bottom(p) - 2.0f, top = Top(p) + 2.0f;
    const float w = right - left, h = top - bottom;
    for (int i = 0; i < weather.count; ++i) {
        const float fi = static_cast<float>(i);
        // u and v place the particle's home as fractions of the area, and k varies its pace from
        // 0.6 to 1.4.
        const float u = Scatter(i, 61), v = Scatter(i, 62), k = 0.6f + 0.8f * Scatter(i, 63);
        const float size = weather.size * (0.6f + 0.8f * Scatter(i, 64));
        const float t = time_;
        Color c = weather.color;
        switch (weather.kind) {
            case WeatherKind::Snow: {
                // Bigger flakes are nearer: they fall faster and sway wider.
                const float near = size / weather.size;
                const float x = left + Wrap(u * w + std::sin(t * 0.7f * k + fi) * 1.6f * near + t * 0.6f, w);
                // Wrap grows with time and is taken from the top, so a flake falls and starts
                // again above the view.
                const float y = top - Wrap(v * h + t * weather.speed * near, h);
                Disc({x, y}, size, c.WithAlpha(c.a * (0.55f + 0.45f * Clamp01(near - 0.4f))), p);
                break;
            }
            case WeatherKind::Embers: {
                // The climb sets the height, the sideways drift and the age alike, so an ember
                // that wraps to the bottom is fresh and bright again.
                const float rise = Wrap(v * h + t * weather.speed * k, h);
                const float x = left + Wrap(u * w + std::sin(t * 1.3f * k + fi) * 1.2f + rise * 0.15f, w);
                const float life = rise / h;  // cooler and dimmer as they climb
                const float flicker = 0.65f + 0.35f * std::sin(t * 9.0f * k + fi * 2.1f);
                const Color glow = Color::Lerp(c, Color{1.0f, 0.35f, 0.1f, c.a}, life);
                // The halo's alpha is set outright, at most 0.18, while the core below keeps the
                // alpha of the weather colour.
                Disc({x, bottom + rise}, size * 2.2f, glow.WithAlpha(0.18f * (1.0f - life) * flicker), p);
                Disc({x, bottom + rise}, size, glow.WithAlpha(glow.a * (1.0f - life * 0.85f) * flicker), p);
                break;
            }
            case WeatherKind::Pollen: {
                const float x = left + Wrap(u * w + t * weather.speed * k, w);
                // Homes lie between 15% and 70% of the height, with a slow bob of 1.5 units around
                // them.
                const float y = bottom + h * (0.15f + 0.55f * v) + std::sin(t * 0.9f * k + fi) * 1.5f;
                Disc({x, y}, size, c.WithAlpha(c.a * (0.5f + 0.5f * std::sin(t * 1.7f + fi))), p);
                break;
            }
            case WeatherKind::Sand: {
                const float x = left + Wrap(u * w + t * weather.speed * k, w);
                // Sand keeps to the lower 42% of the area, give or take the small waver.
                const float y = bottom + h * 0.42f * v + std::sin(t * 1.1f + fi) * 0.6f;
                const float len = size * (6.0f + 6.0f * k);
                Line({x, y}, {x + len, y + len * 0.05f}, size * 0.5f, c.WithAlpha(c.a * (0.4f + 0.6f * Scatter(i, 65))),
                     p);
                break;
            }
            case WeatherKind::Fireflies: {
                // Fireflies do not travel: they circle their home within 4 units sideways and 2 up
                // or down, so no wrap is needed.
                const float x = left + u * w + std::sin(t * 0.35f * k + fi) * 4.0f;
                const float y = bottom + 2.0f + h * 0.3f * v + std::cos(t * 0.45f * k + fi * 1.3f) * 2.0f;
                // The sum swings from −0.2 to 1.2 before it is clamped, so each light rests for a
                // moment fully dark and fully lit.
                const float pulse = Clamp01(0.5f + 0.7f * std::sin(t * 1.8f * k + fi * 2.7f));
                Disc({x, y}, size * 3.0f, c.WithAlpha(0.16f * pulse), p);
                Disc({x, y}, size, c.WithAlpha(c.a * pulse), p);
                break;
            }
            case WeatherKind::Sparkles: {
                const float x = left + u * w + std::sin(t * 0.25f + fi) * 1.5f;
                const float y = bottom + Wrap(v * h + t * weather.speed * k, h);
                // The negative half of the sine is clamped to 0, so a sparkle is dark for at least
                // half of its cycle.
                const float pulse = Clamp01(std::sin(t * 1.4f * k + fi * 1.9f));
                // Leaves the switch, not the loop: the remaining sparkles are still drawn.
                if (pulse <= 0.05f) break;
                const float arm = size * (1.5f + 2.5f * pulse);
                const Color s = c.WithAlpha(c.a * pulse);
                Line({x - arm, y}, {x + arm, y}, size * 0.35f, s, p);
                Line({x, y - arm}, {x, y + arm}, size * 0.35f, s, p);
                Disc({x, y}, size * 0.6f, s, p);
                break;
            }
            case WeatherKind::None:
                break;
        }
    }
}

void BackdropPainter::GroundGlow(Color color) {
    if (color.a <= 0.0f) return;
    const Vec2 out = draw_.View().outputSize;
    // The glow begins 14 layer units above the bottom edge and, at parallax 0, stays there as the
    // camera moves.
    const float y = Screen({0.0f, Bottom(0.0f) + 14.0f}, 0.0f).y;
    // Translucent bands, each adding a little light, thickest at the bottom edge.
    constexpr int kBands = 24;
    const float step = (out.y - y) / static_cast<float>(kBands);
    for (int k = 0; k < kBands; ++k) {
        const float f = (static_cast<float>(k) + 0.5f) / static_cast<float>(kBands);
        // Whole pixel rows, meeting edge to edge: a row painted by two bands would show as a line.
        const float y0 = std::round(y + step * static_cast<float>(k));
        const float y1 = std::round(y + step * static_cast<float>(k + 1));
        // The height is the difference of the two rounded rows, so bands may differ by a pixel but
        // do not overlap. Squaring f holds the light near the bottom: band 12 has about 27% of the
        // colour's alpha and the last one about 96%.
        renderer_.FillRect(0.0f, y0, out.x, y1 - y0, color.WithAlpha(color.a * f * f));
    }
}

}  // namespace fw
