/*
 * Moves a component's position, rotation or scale back and forth. On each Update the frame time
 * goes into the component's own PingPong clock, and the returned t blends from and to into the
 * transform. Play rewinds that clock and writes the start pose at once, without waiting for the
 * next Update.
 */
#include "combat/ping_pong_tween.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace fw {

float PingPong::Step(float dt) {
    elapsed += dt;
    // Keep the clock within one full cycle so long runs lose no precision.
    if (duration > 0.0f && elapsed >= 2.0f * duration) elapsed = std::fmod(elapsed, 2.0f * duration);
    return Value();
}

float PingPong::Value() const {
    if (duration <= 0.0f) return 0.0f;
    float phase = elapsed / duration;  // 0..2
    // The second half mirrors the first: with duration 2 and elapsed 3 the phase is 1.5, so t is
    // 0.5 on the way back.
    float t = phase <= 1.0f ? phase : 2.0f - phase;
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return easeInOut ? t * t * (3.0f - 2.0f * t) : t;
}

void PositionPingPong::Play() {
    tween.Restart();
    SetEnabled(true);
    transform->SetLocalPosition(from);
}

void PositionPingPong::Update() {
    float t = tween.Step(engine::Time::deltaTime);
    transform->SetLocalPosition(engine::Vec2::Lerp(from, to, t));
}

void RotationPingPong::Play() {
    tween.Restart();
    SetEnabled(true);
    transform->SetLocalRotation(from);
}

void RotationPingPong::Update() {
    float t = tween.Step(engine::Time::deltaTime);
    transform->SetLocalRotation(from + (to - from) * t);
}

void ScalePingPong::Play() {
    tween.Restart();
    SetEnabled(true);
    transform->SetLocalScale(from);
}

void ScalePingPong::Update() {
    float t = tween.Step(engine::Time::deltaTime);
    transform->SetLocalScale(engine::Vec2::Lerp(from, to, t));
}

}  // namespace fw
