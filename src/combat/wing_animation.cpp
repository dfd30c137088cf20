/*
 * Sets up the idle motion of wings when their component starts: one class sways scale and
 * position, the other rotation. Both go through Ensure, which finds or adds the tween and gives it
 * the shared looping settings. Start then draws the length and end points once, around the pose
 * the object has at that moment, and restarts the tween, which does the moving from there.
 */
#include "combat/wing_animation.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/ui/tween_kinds.h"

namespace fw {

using engine::Random;
using engine::Vec2;

namespace {
float RandomSign() { return Random::Range(-1.0f, 1.0f) >= 0.0f ? 1.0f : -1.0f; }

// The tween of this kind on the object (made when missing), set to swing smoothly back and
// forth on game time, so the wings rest while the match is paused.
template <typename T>
T* Ensure(T*& slot, engine::GameObject& obj) {
    // A tween already assigned wins over one found on the object, and a new one is added last.
    if (!slot) slot = obj.GetComponent<T>();
    if (!slot) slot = obj.AddComponent<T>();
    slot->style = engine::TweenStyle::PingPong;
    slot->ease = engine::Ease::SmoothStep;
    slot->ignoreTimeScale = false;
    return slot;
}
}  // namespace

void WingAnimation::Start() {
    engine::TweenScale* s = Ensure(scaleTween, *gameObject);
    s->duration = Random::Range(1.2f, 2.5f);
    s->from = transform->LocalScale();
    s->to = {Random::Range(0.95f, 0.98f), Random::Range(0.95f, 0.98f)};
    s->Restart();

    engine::TweenPosition* p = Ensure(positionTween, *gameObject);
    p->duration = Random::Range(1.2f, 2.5f);
    p->from = transform->LocalPosition();
    // Sign and distance are drawn apart so each axis moves at least 0.1 units; a single range
    // across zero could leave the wing nearly still.
    p->to = p->from + Vec2{RandomSign() * Random::Range(0.1f, 0.25f), RandomSign() * Random::Range(0.1f, 0.25f)};
    p->Restart();
}

// Ensure keeps a slot that is already set, so without this a clone's Start would drive the
// original's tweens.
void WingAnimation::RemapReferences(const engine::CloneMap& map) {
    scaleTween = map.Map(scaleTween);
    positionTween = map.Map(positionTween);
}

void WingAnimation2::Start() {
    engine::TweenRotation* r = Ensure(rotationTween, *gameObject);
    const float z = transform->LocalRotation();
    r->duration = Random::Range(1.2f, 2.5f);
    r->from = z + static_cast<float>(Random::Range(-4, -1));
    r->to = z + static_cast<float>(Random::Range(1, 4));
    r->Restart();
}

void WingAnimation2::RemapReferences(const engine::CloneMap& map) { rotationTween = map.Map(rotationTween); }

}  // namespace fw
