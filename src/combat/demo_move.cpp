/*
 * Moves an object around a list of points, Start choosing the first target and FixedUpdate
 * stepping toward it.
 */
#include "combat/demo_move.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace fw {

using engine::Vec2;

void DemoMove::Start() {
    currentPosID = 0;
    if (!positions.empty()) {
        targetPos = positions[0];
        moving = true;
    }
}

void DemoMove::FixedUpdate() {
    if (!moving || positions.empty()) return;
    Vec2 here = transform->Position();
    Vec2 to = targetPos - here;
    float step = speed * engine::Time::fixedDeltaTime;
    float dist = to.Length();
    // Landing on the target prevents overshoot and keeps a distance of 0 out of the division.
    transform->SetPosition(dist <= step ? targetPos : here + to * (step / dist));
    if (Vec2::Distance(transform->Position(), targetPos) < 0.1f) {
        // With four points, index 3 is followed by 0.
        currentPosID = (currentPosID + 1) % static_cast<int>(positions.size());
        targetPos = positions[static_cast<std::size_t>(currentPosID)];
    }
}

}  // namespace fw
