#pragma once

#include <vector>

#include "engine/core/vec2.h"
#include "engine/render/color.h"
#include "engine/render/render_component.h"

namespace fw::engine {

/// An axis-aligned rectangle in world units (y up).
struct WorldRect {
    Vec2 min{};
    Vec2 max{};

    constexpr float Width() const { return max.x - min.x; }
    constexpr float Height() const { return max.y - min.y; }
    constexpr Vec2 Center() const { return (min + max) * 0.5f; }
    constexpr bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    /// True when a disc of `radius` around `p` touches the rectangle (for culling).
    constexpr bool Overlaps(Vec2 p, float radius) const {
        return p.x + radius >= min.x && p.x - radius <= max.x && p.y + radius >= min.y && p.y - radius <= max.y;
    }
};

/// One orthographic projection from world units (y up) to output pixels (y down, origin at the
/// top-left corner). A value: cheap to copy, testable without any object.
struct CameraView {
    Vec2 center{};                     ///< world point shown at the middle of the output
    float orthographicSize = 32.0f;    ///< half the visible height in world units, > 0
    Vec2 outputSize{1280.0f, 720.0f};  ///< output pixels, both > 0

    /// Output pixels per world unit (the same across and down).
    float PixelsPerUnit() const { return outputSize.y / (2.0f * orthographicSize); }
    /// Half the visible width in world units: the half height times the aspect (56.9 at 16:9).
    float HalfWidth() const { return orthographicSize * outputSize.x / outputSize.y; }
    WorldRect VisibleRect() const {
        Vec2 half{HalfWidth(), orthographicSize};
        return {center - half, center + half};
    }
    Vec2 WorldToScreen(Vec2 world) const {
        float ppu = PixelsPerUnit();
        return {outputSize.x * 0.5f + (world.x - center.x) * ppu, outputSize.y * 0.5f - (world.y - center.y) * ppu};
    }
    Vec2 ScreenToWorld(Vec2 screen) const {
        float ppu = PixelsPerUnit();
        return {center.x + (screen.x - outputSize.x * 0.5f) / ppu, center.y - (screen.y - outputSize.y * 0.5f) / ppu};
    }
    /// A length in world units as output pixels.
    float WorldToPixels(float units) const { return units * PixelsPerUnit(); }
};

/// The world's camera: orthographic, looking at its object's world position, unrotated.
///
/// Move the camera by moving its transform (a shake is a tween or routine on the position);
/// zoom with `orthographicSize`. The camera draws first each frame (layer
/// SortingLayers::kCameraClear) and clears the output to `backgroundColor`.
/// The most recently enabled camera is `Camera::main`; when it is disabled or destroyed, the
/// camera enabled before it takes over, and with none left `main` is null.
class Camera : public RenderComponent {
public:
    static constexpr float kDefaultOrthographicSize = 32.0f;

    Camera();
    Camera(const Camera& o);
    ~Camera() override;

    /// The camera world-space renderers draw through; null when no camera is enabled.
    static Camera* main;

    /// Half the visible height in world units; values <= 0 are treated as the default.
    float orthographicSize = kDefaultOrthographicSize;
    Color backgroundColor = Color::FromBytes(135, 190, 235);
    /// Clear the output before anything else is drawn.
    bool clearBackground = true;

    void OnEnable() override;
    void OnDisable() override;
    void Render(Renderer& renderer) override;

    /// The projection for an output of `outputSize` pixels: the renderer's output when
    /// drawing, the window's when mapping pointer positions (sizes <= 0 give 1280 × 720).
    CameraView View(Vec2 outputSize) const;

    /// The main camera's view of `outputSize`, or a camera at the origin with the default size
    /// when there is no main camera, so world-space drawing never needs a null check.
    static CameraView CurrentView(Vec2 outputSize);

private:
    static std::vector<Camera*>& Enabled();
};

}  // namespace fw::engine
