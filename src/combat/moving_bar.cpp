#include "combat/moving_bar.h"

#include "combat/world_draw.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sorting_layers.h"
#include "engine/ui/tween_kinds.h"

namespace fw {

MovingBar* MovingBar::Create() {
    engine::GameObject* obj = engine::GameObject::Create("MovingBar");
    obj->tag = "Ground";
    auto* bar = obj->AddComponent<MovingBar>();
    bar->sortingLayer = engine::SortingLayers::kDefault;
    bar->sortingOrder = -10;
    // Kinematic: it follows its tweens and pushes loose bodies; arrows stick in it.
    obj->AddComponent<engine::Rigidbody2D>(engine::Rigidbody2DDef{.bodyType = engine::RigidbodyType2D::Kinematic});
    obj->AddComponent<engine::BoxCollider2D>(engine::BoxCollider2DDef{.size = {bar->width, bar->height}});
    // Both swing on game time, so a paused match holds the bar where it is.
    bar->positionTween = obj->AddComponent<engine::TweenPosition>();
    bar->positionTween->style = engine::TweenStyle::PingPong;
    bar->positionTween->ignoreTimeScale = false;
    bar->rotationTween = obj->AddComponent<engine::TweenRotation>();
    bar->rotationTween->style = engine::TweenStyle::PingPong;
    bar->rotationTween->ignoreTimeScale = false;
    bar->rotationTween->ease = engine::Ease::SmoothStep;
    bar->rotationTween->from = -12.0f;
    bar->rotationTween->to = 12.0f;
    bar->rotationTween->SetEnabled(false);
    obj->SetActive(false);
    return bar;
}

void MovingBar::RemapReferences(const engine::CloneMap& map) {
    positionTween = map.Map(positionTween);
    rotationTween = map.Map(rotationTween);
}

void MovingBar::Render(engine::Renderer& renderer) {
    WorldDraw draw(renderer, transform);
    const float hw = width * 0.5f, hh = height * 0.5f;
    draw.Box({0.0f, 0.0f}, {width + 0.24f, height + 0.24f}, woodColor.Scaled(0.55f));
    draw.Box({0.0f, 0.0f}, {width, height}, woodColor);
    // Grain and the iron caps make it read as a solid plank at a glance.
    draw.Line({-hw * 0.35f, -hh * 0.8f}, {-hw * 0.35f, hh * 0.8f}, 0.12f, woodColor.Scaled(0.8f));
    draw.Line({hw * 0.3f, -hh * 0.6f}, {hw * 0.3f, hh * 0.7f}, 0.1f, woodColor.Scaled(0.82f));
    engine::Color iron{0.32f, 0.34f, 0.38f, 1.0f};
    draw.Box({0.0f, hh - 0.35f}, {width + 0.3f, 0.7f}, iron);
    draw.Box({0.0f, -hh + 0.35f}, {width + 0.3f, 0.7f}, iron);
}

}  // namespace fw
