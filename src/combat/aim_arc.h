#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/vec2.h"

namespace fw::engine {
class GameObject;
}

namespace fw {

/// The whole flight of an arrow up to the first thing it would hit: the guide of aim assist.
///
/// The flight is stepped exactly as a flying Arrow steps itself (the physics step, velocity
/// then position, the arrow's gravity) and each step's segment is swept the same way, with the
/// same rule for what stops an arrow: a fighter of another team, the ground, or a shield of
/// another team (a lone shield when it stands on the half the shooter faces). A teammate and
/// anything else are flown through. The flight also ends where the arrow would leave the field
/// (Arrow::OutOfBox, after Arrow::MinAliveTime) or after `maxSeconds`.
struct AimArc {
    /// From the shoot point, one point per physics step, the last one where the flight ends.
    std::vector<engine::Vec2> points;
    /// The flight ends on something the arrow would hit (false: it leaves the field or runs out
    /// of time).
    bool hits = false;
    /// What it hits (null when it hits nothing).
    engine::Ref<engine::GameObject> target;

    /// Predicts the flight of an arrow shot from `start` at `velocity` (units per second) by a
    /// fighter of `shooterTeam` facing `shooterSide` (+1 right, −1 left). Reads the physics
    /// world; changes nothing. `out`'s storage is reused.
    static void Predict(engine::Vec2 start, engine::Vec2 velocity, std::int32_t shooterTeam, float shooterSide,
                        AimArc& out, float maxSeconds = 4.0f);
};

}  // namespace fw
