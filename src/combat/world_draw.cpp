/*
 * Turns world or frame-local shapes into screen-space calls on the renderer. Positions pass
 * through ToScreen, which applies the frame and then the camera view, while widths and radii pass
 * through Pixels, which applies the zoom and one scale factor. The view and the scale factor are
 * taken at construction, so an instance suits a single drawing pass, not keeping while the camera
 * or the frame's scale changes.
 */
#include "combat/world_draw.h"

#include <array>
#include <cmath>
#include <vector>

#include "engine/core/transform.h"
#include "engine/render/renderer.h"

namespace fw {

using engine::Vec2;

WorldDraw::WorldDraw(engine::Renderer& renderer, const engine::Transform* frame)
    : renderer_(renderer), frame_(frame), view_(engine::Camera::CurrentView(renderer.OutputSize())) {
    // Points reach the renderer already in pixels, so a transform left set on it would be applied
    // on top.
    renderer_.ResetTransform();
    if (frame_) {
        Vec2 s = frame_->LossyScale();
        // Widths and radii need one number even under uneven scale, so this is the geometric mean:
        // scale (4, 1) gives 2. The absolute value keeps a mirrored frame, such as (−1, 1), at 1.
        scaleFactor_ = std::sqrt(std::fabs(s.x * s.y));
    }
}

WorldDraw::WorldDraw(engine::Renderer& renderer, const engine::CameraView& view, const engine::Transform* frame)
    : WorldDraw(renderer, frame) {
    // The delegated constructor has already taken the main camera's view; replacing it here is
    // enough, since the scale factor depends on the frame alone.
    view_ = view;
}

Vec2 WorldDraw::ToScreen(Vec2 p) const { return view_.WorldToScreen(frame_ ? frame_->TransformPoint(p) : p); }

void WorldDraw::Box(Vec2 center, Vec2 size, engine::Color color) {
    // Corners are converted one by one, so the box follows the frame's rotation and mirroring.
    Vec2 h = size * 0.5f;
    std::array<Vec2, 4> pts{ToScreen(center + Vec2{-h.x, -h.y}), ToScreen(center + Vec2{h.x, -h.y}),
                            ToScreen(center + Vec2{h.x, h.y}), ToScreen(center + Vec2{-h.x, h.y})};
    renderer_.FillPolygon(pts, color);
}

void WorldDraw::Line(Vec2 a, Vec2 b, float width, engine::Color color, bool round) {
    renderer_.Line(ToScreen(a), ToScreen(b), Pixels(width), color,
                   round ? engine::LineCap::Round : engine::LineCap::Butt);
}

void WorldDraw::Disc(Vec2 center, float radius, engine::Color color) {
    renderer_.FillCircle(ToScreen(center), Pixels(radius), color);
}

void WorldDraw::Ring(Vec2 center, float radius, float thickness, engine::Color color) {
    renderer_.OutlineCircle(ToScreen(center), Pixels(radius), color, Pixels(thickness));
}

void WorldDraw::Polygon(std::span<const Vec2> points, engine::Color color) {
    // Small fixed buffer: the combat shapes have a handful of corners.
    std::array<Vec2, 32> buf;
    // Corners past the 32nd are left out.
    std::size_t n = points.size() < buf.size() ? points.size() : buf.size();
    for (std::size_t i = 0; i < n; ++i) buf[i] = ToScreen(points[i]);
    renderer_.FillPolygon(std::span<const Vec2>(buf.data(), n), color);
}

bool WorldDraw::Visible(Vec2 worldPoint, float radius) const {
    // The point is tested as a world point: unlike in the drawing calls, the frame is not applied.
    return view_.VisibleRect().Overlaps(worldPoint, radius);
}

}  // namespace fw
