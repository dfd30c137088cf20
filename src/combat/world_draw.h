#pragma once

#include <initializer_list>
#include <span>

#include "engine/core/vec2.h"
#include "engine/render/camera.h"
#include "engine/render/color.h"

namespace fw::engine {
class Renderer;
class Transform;
}  // namespace fw::engine

namespace fw {

/// Drawing in world units through the main camera, for the combat pictures made in code.
/// Points are world points (y up) unless a transform is given, in which case they are in that
/// transform's local frame (its rotation, scale and mirroring apply).
class WorldDraw {
public:
    WorldDraw(engine::Renderer& renderer, const engine::Transform* frame = nullptr);
    /// Draws through `view` instead of the main camera (world pictures drawn into part of the
    /// output, such as item icons).
    WorldDraw(engine::Renderer& renderer, const engine::CameraView& view, const engine::Transform* frame = nullptr);

    const engine::CameraView& View() const { return view_; }
    engine::Vec2 ToScreen(engine::Vec2 p) const;
    float Pixels(float units) const { return view_.WorldToPixels(units) * scaleFactor_; }

    /// A rectangle `size` centred on `center`, turned with the frame.
    void Box(engine::Vec2 center, engine::Vec2 size, engine::Color color);
    void Line(engine::Vec2 a, engine::Vec2 b, float width, engine::Color color, bool round = true);
    void Disc(engine::Vec2 center, float radius, engine::Color color);
    void Ring(engine::Vec2 center, float radius, float thickness, engine::Color color);
    void Polygon(std::span<const engine::Vec2> points, engine::Color color);
    void Polygon(std::initializer_list<engine::Vec2> points, engine::Color color) {
        Polygon(std::span<const engine::Vec2>(points.begin(), points.size()), color);
    }
    /// True when a disc of `radius` world units around the world point is on screen.
    bool Visible(engine::Vec2 worldPoint, float radius) const;

private:
    engine::Renderer& renderer_;
    const engine::Transform* frame_;
    engine::CameraView view_;
    float scaleFactor_ = 1.0f;
};

}  // namespace fw
