#include "combat/wing_animation.h"

#include "combat/ping_pong_tween.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"

namespace fw {

using engine::Random;
using engine::Vec2;

namespace {
float RandomSign() { return Random::Range(-1.0f, 1.0f) >= 0.0f ? 1.0f : -1.0f; }

template <typename T>
T* Ensure(T*& slot, engine::GameObject& obj) {
    if (!slot) slot = obj.GetComponent<T>();
    if (!slot) slot = obj.AddComponent<T>();
    return slot;
}
}  // namespace

void WingAnimation::Start() {
    ScalePingPong* s = Ensure(scaleTween, *gameObject);
    s->tween.duration = Random::Range(1.2f, 2.5f);
    s->tween.easeInOut = true;
    s->from = transform->LocalScale();
    s->to = {Random::Range(0.95f, 0.98f), Random::Range(0.95f, 0.98f)};
    s->Play();

    PositionPingPong* p = Ensure(positionTween, *gameObject);
    p->tween.duration = Random::Range(1.2f, 2.5f);
    p->tween.easeInOut = true;
    p->from = transform->LocalPosition();
    p->to = p->from + Vec2{RandomSign() * Random::Range(0.1f, 0.25f), RandomSign() * Random::Range(0.1f, 0.25f)};
    p->Play();
}

void WingAnimation::RemapReferences(const engine::CloneMap& map) {
    scaleTween = map.Map(scaleTween);
    positionTween = map.Map(positionTween);
}

void WingAnimation2::Start() {
    RotationPingPong* r = Ensure(rotationTween, *gameObject);
    const float z = transform->LocalRotation();
    r->tween.duration = Random::Range(1.2f, 2.5f);
    r->tween.easeInOut = true;
    r->from = z + static_cast<float>(Random::Range(-4, -1));
    r->to = z + static_cast<float>(Random::Range(1, 4));
    r->Play();
}

void WingAnimation2::RemapReferences(const engine::CloneMap& map) { rotationTween = map.Map(rotationTween); }

}  // namespace fw
