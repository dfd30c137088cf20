#pragma once

#include "engine/core/component.h"
#include "engine/core/vec2.h"

namespace fw::engine {
class Transform;
}

namespace fw {

/// Invisible walls just outside the four screen edges, so loose bodies (ragdolls, dropped bows,
/// holiday boxes) stay in view. The walls are made when the component wakes, as children of its
/// object, around the camera's position and the screen's half size in world units.
class GameBounder : public engine::Component {
public:
    /// Wall thickness in world units.
    float colDepth = 4.0f;
    float zPosition = 0.0f;
    /// Half width and height of the screen in world units, taken when the walls are made.
    engine::Vec2 screenSize{};
    engine::Transform* topCollider = nullptr;
    engine::Transform* bottomCollider = nullptr;
    engine::Transform* leftCollider = nullptr;
    engine::Transform* rightCollider = nullptr;
    /// The camera position the walls were placed around.
    engine::Vec2 cameraPos{};

    void Awake() override;

    /// Centre and full size of each wall for a camera at `camera` and a screen of half sizes
    /// `half`, with walls `depth` thick. Index 0 top, 1 bottom, 2 right, 3 left.
    struct Wall {
        engine::Vec2 center;
        engine::Vec2 size;
    };
    static Wall WallFor(int index, engine::Vec2 camera, engine::Vec2 half, float depth);
};

}  // namespace fw
