/*
 * Fences the visible screen with four box colliders built once, when the component wakes. Awake
 * samples the screen size and camera position, and WallFor turns them into a centre and a full
 * size for each side. The inner face of each wall lies exactly on the screen edge.
 */
#include "combat/game_bounder.h"

#include "data/game_utils.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/render/camera.h"

namespace fw {

using engine::Vec2;

GameBounder::Wall GameBounder::WallFor(int index, Vec2 c, Vec2 half, float d) {
    const float w = half.x, h = half.y;
    switch (index) {
        // Half the depth moves the centre outward: with half height 5, depth 4 and the camera at
        // 0, the top wall is centred at 7 and spans 5 to 9.
        case 0:
            return {{c.x, c.y + h + d / 2.0f}, {2.0f * w, d}};
        case 1:
            return {{c.x, c.y - h - d / 2.0f}, {2.0f * w, d}};
        case 2:
            return {{c.x + w + d / 2.0f, c.y}, {d, 2.0f * h}};
        default:
            return {{c.x - w - d / 2.0f, c.y}, {d, 2.0f * h}};
    }
}

void GameBounder::Awake() {
    screenSize = GameUtils::GetScreenWorldSize();
    cameraPos = engine::Camera::main ? engine::Camera::main->transform->Position() : Vec2{};
    static constexpr const char* kNames[4] = {"Top wall", "Bottom wall", "Right wall", "Left wall"};
    engine::Transform** slots[4] = {&topCollider, &bottomCollider, &rightCollider, &leftCollider};
    for (int i = 0; i < 4; ++i) {
        Wall wall = WallFor(i, cameraPos, screenSize, colDepth);
        engine::GameObject* obj = gameObject->CreateChild(kNames[i]);
        // The wall is a unit box scaled to its size, as the walls' scale is what sizes them.
        obj->transform.SetLocalScale(wall.size);
        obj->transform.SetPosition(wall.center);
        obj->AddComponent<engine::BoxCollider2D>();
        *slots[i] = &obj->transform;
    }
}

}  // namespace fw
