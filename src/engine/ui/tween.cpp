/*
 * Keeps a global list of live tweens, which join in their constructors and leave in the
 * destructor, and steps the ones that may run once per frame. A step first uses up the delay, then
 * turns time into a factor by style and direction, has the subclass apply it through Sample, and
 * last handles the end of a Once run. The factor and the ping-pong clock describe the same
 * progress, so SyncCycle realigns the clock when the factor or direction is set outside the
 * ping-pong branch.
 */
#include "engine/ui/tween.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace fw::engine {

namespace {
struct Registry {
    std::vector<Tween*> all;
    std::vector<Ref<Tween>> snapshot;  // reused each frame
};
Registry& R() {
    static Registry registry;
    return registry;
}
}  // namespace

Tween::Tween() { R().all.push_back(this); }

// A copy takes over progress and direction but not started_, begun_ or delayLeft_, so it waits for
// its own Start and then goes through its delay again.
Tween::Tween(const Tween& o)
    : Component(o),
      duration(o.duration),
      delay(o.delay),
      ease(o.ease),
      style(o.style),
      ignoreTimeScale(o.ignoreTimeScale),
      manual(o.manual),
      onFinished(o.onFinished),
      factor_(o.factor_),
      cycle_(o.cycle_),
      forward_(o.forward_) {
    R().all.push_back(this);
}

Tween::~Tween() { std::erase(R().all, this); }

void Tween::AnimateAll(float dt, float unscaledDt) {
    // A snapshot of handles: listeners may create or destroy tweens while others run.
    auto& snap = R().snapshot;
    snap.clear();
    for (Tween* t : R().all) snap.emplace_back(t);
    for (const Ref<Tween>& ref : snap) {
        Tween* t = ref.Get();
        if (!t || t->manual || !t->begun_ || !t->gameObject || !t->gameObject->InWorld() || t->Destroying() ||
            !t->IsActiveAndEnabled())
            continue;
        t->Step(t->ignoreTimeScale ? unscaledDt : dt);
    }
    snap.clear();
}

void Tween::Step(float dt) {
    if (!started_) {
        started_ = true;
        delayLeft_ = delay;
    }
    if (delayLeft_ > 0.0f) {
        delayLeft_ -= dt;
        if (delayLeft_ > 0.0f) return;
        // With 0.010 s of delay left and a dt of 0.016, delayLeft_ becomes -0.006 and the tween
        // moves by 0.006 s.
        dt = -delayLeft_;  // the rest of this frame counts
        delayLeft_ = 0.0f;
    }
    bool finished = false;
    if (!(duration > 0.0f)) {
        factor_ = forward_ ? 1.0f : 0.0f;
        finished = style == TweenStyle::Once;
    } else {
        if (style != TweenStyle::PingPong) factor_ += (forward_ ? dt : -dt) / duration;
        switch (style) {
            case TweenStyle::Once:
                factor_ = std::clamp(factor_, 0.0f, 1.0f);
                finished = forward_ ? factor_ >= 1.0f : factor_ <= 0.0f;
                break;
            case TweenStyle::Loop:
                // Subtracting the floor wraps both ways: 1.25 becomes 0.25, and -0.25 in reverse
                // becomes 0.75.
                if (factor_ > 1.0f || factor_ < 0.0f) factor_ -= std::floor(factor_);
                break;
            case TweenStyle::PingPong: {
                // Time runs on round the trip whichever way the tween is heading.
                const float period = 2.0f * duration;
                cycle_ += dt;
                if (cycle_ >= period) cycle_ = std::fmod(cycle_, period);
                const float phase = cycle_ / duration;  // 0..2
                forward_ = phase <= 1.0f;
                // With a duration of 0.5 and cycle_ at 0.75 the phase is 1.5, so the tween is on
                // its way back at factor 0.5.
                factor_ = std::clamp(forward_ ? phase : 2.0f - phase, 0.0f, 1.0f);
                break;
            }
        }
        if (style != TweenStyle::PingPong) SyncCycle();
    }
    Sample(factor_);
    if (finished) {
        SetEnabled(false);
        onFinished.Invoke();
    }
}

void Tween::ResetToBeginning() {
    factor_ = forward_ ? 0.0f : 1.0f;
    SyncCycle();
    started_ = false;
    Sample(factor_);
}

void Tween::Play(bool forward) {
    if (forward != forward_) {
        forward_ = forward;
        SyncCycle();
    }
    SetEnabled(true);
}

void Tween::SyncCycle() {
    const float d = duration > 0.0f ? duration : 0.0f;
    // The way back lies past duration: over 1 s, factor 0.25 is 0.25 s on the clock going forward
    // and 1.75 s in reverse.
    cycle_ = forward_ ? factor_ * d : (2.0f - factor_) * d;
}

void Tween::ReportMissingTarget(const char* what) {
    if (reported_) return;
    reported_ = true;
    Log::Error(std::string("Tween on ") + (gameObject ? gameObject->name : std::string("?")) + ": the object has no " +
               what + " to animate");
}

}  // namespace fw::engine
