#pragma once

#include "engine/core/component.h"
#include "engine/core/vec2.h"

namespace fw {

/// Time of a back-and-forth tween: t runs 0 → 1 → 0 … over `duration` seconds each way.
/// A plain value; advance it with Step(game seconds). With `easeInOut` t follows the smooth
/// curve 3t² − 2t³ (through (0, 0) and (1, 1), flat at both ends).
struct PingPong {
    /// Seconds of one way; values of 0 or below stop the tween at t = 0.
    float duration = 1.0f;
    float elapsed = 0.0f;
    bool easeInOut = false;

    void Restart() { elapsed = 0.0f; }
    /// Advances by `dt` seconds and returns the new t.
    float Step(float dt);
    /// t in [0, 1] for the current elapsed time.
    float Value() const;
};

/// Moves its object's local position back and forth between `from` and `to`, forever, while
/// enabled. Switching it off leaves the object where it is.
class PositionPingPong : public engine::Component {
public:
    engine::Vec2 from{};
    engine::Vec2 to{};
    PingPong tween;

    /// Restarts from `from` and switches the tween on.
    void Play();
    void Update() override;
};

/// Turns its object's local z rotation back and forth between `from` and `to` degrees.
class RotationPingPong : public engine::Component {
public:
    float from = 0.0f;
    float to = 0.0f;
    PingPong tween;

    void Play();
    void Update() override;
};

/// Scales its object back and forth between `from` and `to`.
class ScalePingPong : public engine::Component {
public:
    engine::Vec2 from{1.0f, 1.0f};
    engine::Vec2 to{1.0f, 1.0f};
    PingPong tween;

    void Play();
    void Update() override;
};

}  // namespace fw
