#pragma once

#include <span>
#include <vector>

#include "engine/core/vec2.h"
#include "engine/render/camera.h"
#include "engine/render/color.h"
#include "engine/render/render_component.h"

namespace fw::engine {

class Renderer;

/// One point of a strip in output pixels, with the full width and the colour there.
struct StripPoint {
    Vec2 position{};
    float width = 1.0f;  ///< output pixels, full width across the strip
    Color color = Color::White;
};

/// Draws a thick polyline as one batch of triangles: mitred joins (a miter longer than twice
/// the width is cut to that), width and colour interpolated between points, optional round
/// caps at both ends, optional closing segment back to the first point. Points closer than a
/// hundredth of a pixel to the previous one are skipped. Fewer than two distinct points draw
/// nothing, except a single round-capped point, which is a dot.
/// Coordinates are output pixels: the renderer's transform is ignored.
void DrawStrip(Renderer& renderer, std::span<const StripPoint> points, bool roundCaps = false, bool loop = false);

/// A polyline drawn through the main camera (see Camera::CurrentView).
///
/// With `useWorldSpace` the points are world positions; otherwise they are local to the object
/// and follow its transform (position, rotation, scale, mirroring). Widths are world units and
/// are not scaled by the transform. Width and colour run from the first point (`startWidth`,
/// `startColor`) to the last (`endWidth`, `endColor`) by distance along the line.
class LineRenderer : public RenderComponent {
public:
    std::vector<Vec2> points;
    bool useWorldSpace = true;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::White;
    Color endColor = Color::White;
    /// Half discs at both ends (not drawn on a loop).
    bool roundCaps = false;
    /// Joins the last point back to the first.
    bool loop = false;

    void SetPositions(std::span<const Vec2> positions) { points.assign(positions.begin(), positions.end()); }
    int PositionCount() const { return static_cast<int>(points.size()); }
    /// Point `index` in world units (0 <= index < PositionCount()).
    Vec2 WorldPoint(int index) const;
    /// Every point projected to output pixels through `view`, appended to `out` (cleared first).
    void ProjectPoints(const CameraView& view, std::vector<Vec2>& out) const;

    void Render(Renderer& renderer) override;

private:
    std::vector<StripPoint> strip_;  // kept between frames: no allocation once grown
};

}  // namespace fw::engine
