#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/vec2.h"
#include "engine/render/color.h"
#include "engine/render/line_renderer.h"
#include "engine/render/render_component.h"

namespace fw::engine {

/// A fading ribbon behind a moving object (an arrow's trail).
///
/// Each frame, in LateUpdate, the object's world position is recorded (while `emitting`, and
/// only once it has moved `minVertexDistance` from the last recorded point), and points older
/// than `time` game seconds are dropped. Render only reads the points, so drawing a frame or
/// not never changes the trail. The ribbon runs from the object's current position (start:
/// `startWidth`, `startColor`) back to the oldest point (end: `endWidth`, `endColor`), the
/// width and colour following each point's age over `time`.
/// At most `maxPoints` are kept (the oldest go first); the buffer is made once, at Awake.
class TrailRenderer : public RenderComponent {
public:
    /// Lifetime of a point in game seconds, > 0.
    float time = 0.25f;
    float startWidth = 0.25f;
    float endWidth = 0.0f;
    Color startColor = Color::White;
    Color endColor = Color::White.WithAlpha(0.0f);
    /// World units the object must move before another point is recorded.
    float minVertexDistance = 0.1f;
    bool emitting = true;
    /// Capacity of the point buffer (applied at Awake).
    int maxPoints = 128;

    void Awake() override;
    void LateUpdate() override;
    void Render(Renderer& renderer) override;

    /// Drops every recorded point (after a teleport, or when an arrow is reused).
    void Clear();

    /// Points recorded and not yet expired, oldest first.
    int PositionCount() const { return static_cast<int>(count_); }
    /// Recorded point `index` (0 is the oldest) in world units.
    Vec2 GetPosition(int index) const;
    /// Game time at which point `index` was recorded.
    double PointTime(int index) const;

private:
    struct Point {
        Vec2 position;
        double time;
    };
    const Point& At(std::size_t index) const { return ring_[(head_ + index) % ring_.size()]; }

    std::vector<Point> ring_;
    std::size_t head_ = 0;  // oldest point
    std::size_t count_ = 0;
    // The last recorded position outlives its point: an object at rest records nothing new.
    Vec2 lastRecorded_{};
    bool hasLastRecorded_ = false;
    std::vector<StripPoint> strip_;
};

}  // namespace fw::engine
