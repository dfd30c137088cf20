#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/vec2.h"

namespace fw {

/// A capture tool: walks its object around a loop of points at a steady speed (for filming
/// the game). Every physics step it moves `speed` × step time toward the target; within 0.1
/// of it, the next point becomes the target, wrapping to the first after the last.
class DemoMove : public engine::Component {
public:
    std::vector<engine::Vec2> positions{{-10, 0}, {10, 0}, {10, 10}, {-10, 10}};
    int currentPosID = 0;
    engine::Vec2 targetPos{};
    bool moving = false;
    /// World units per second.
    float speed = 1.0f;

    void Start() override;
    void FixedUpdate() override;
};

}  // namespace fw
