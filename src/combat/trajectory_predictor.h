#pragma once

#include "engine/core/vec2.h"

namespace fw {

/// The ballistic path of an arrow, for the dotted guide line.
struct TrajectoryPredictor {
    /// World gravity, in units per second squared (y up).
    static constexpr engine::Vec2 WorldGravity{0.0f, -9.81f};
    /// Arrows fall this many times faster than the world's gravity.
    static constexpr float ArrowGravityScale = 2.5f;
    /// The acceleration of a flying arrow: 2.5 × world gravity.
    static constexpr engine::Vec2 ArrowGravity{0.0f, -9.81f * 2.5f};

    /// Where an arrow launched from `initalPosition` with `launchVelocity` (units per second)
    /// is after `elapsedTime` seconds: p0 + v t + ½ g t² with g = ArrowGravity.
    static engine::Vec2 CalculatePosition(float elapsedTime, engine::Vec2 launchVelocity, engine::Vec2 initalPosition);
};

}  // namespace fw
