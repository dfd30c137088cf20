/*
 * Evaluates an arrow's arc in closed form, so times can be asked in any order without stepping a
 * simulation.
 */
#include "combat/trajectory_predictor.h"

namespace fw {

engine::Vec2 TrajectoryPredictor::CalculatePosition(float elapsedTime, engine::Vec2 launchVelocity,
                                                    engine::Vec2 initalPosition) {
    const float t = elapsedTime;
    return initalPosition + launchVelocity * t + ArrowGravity * (0.5f * t * t);
}

}  // namespace fw
