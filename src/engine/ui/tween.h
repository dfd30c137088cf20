#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/ui/tween_ease.h"

namespace fw::engine {

/// What a tween does when it reaches its end.
enum class TweenStyle {
    Once,      ///< stops at the end, disables itself and raises onFinished
    Loop,      ///< starts again from the other end
    PingPong,  ///< turns round and plays back, forever
};

/// Base of the tweens: animates one value of its object from `from` to `to`.
///
/// Progress is a factor in [0, 1]: Step(dt) turns time into factor, Sample(t) turns factor into
/// the value (through the ease curve) and applies it, so every value is a pure function of t.
/// Tweens advance once per frame after Update (FrameHooks::animate), while active and enabled
/// and from the frame their Start ran, like any component's Update (one made during Update or
/// later in a frame starts moving the next frame); the enabled flag is the component's own (a
/// finished Once tween disables itself).
/// Playing forward moves the factor toward 1, playing in reverse toward 0.
class Tween : public Component {
public:
    Tween();
    Tween(const Tween& o);
    ~Tween() override;

    /// Seconds from one end to the other; 0 or less jumps to the end.
    float duration = 0.25f;
    /// Seconds waited before moving, again after each ResetToBeginning.
    float delay = 0.0f;
    Ease ease = Ease::Linear;
    TweenStyle style = TweenStyle::Once;
    /// Runs on real time, so UI animates while the game is paused.
    bool ignoreTimeScale = true;
    /// Advanced only by explicit Step calls, never by the frame loop: for an owner that steps
    /// its tweens at its own point of the frame (an animator in its Update).
    bool manual = false;
    /// Raised when a Once tween reaches its end (after it disabled itself: a listener may play it
    /// again).
    Event<> onFinished;

    /// Advances by `dt` seconds and applies the value.
    void Step(float dt);
    /// Applies the value at factor `t` (clamped to [0, 1]) without changing the progress.
    virtual void Sample(float t) = 0;

    /// Back to the start of the current direction (factor 0 forward, 1 in reverse), the delay
    /// re-armed, the start value applied. Does not enable the tween.
    void ResetToBeginning();
    /// Enables the tween and plays toward `to` (forward) or toward `from` (reverse) from where it is.
    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    void Play(bool forward);
    /// Plays forward from the very beginning: enabled, `from` applied now, the delay re-armed.
    void Restart() {
        PlayForward();
        ResetToBeginning();
    }

    float Factor() const { return factor_; }
    bool PlayingForward() const { return forward_; }

    /// Steps every active, enabled, started tween in the world that is not `manual` (the
    /// animate hook of InstallUI).
    static void AnimateAll(float dt, float unscaledDt);

    void Start() override { begun_ = true; }

protected:
    /// Progress at `t` after the ease curve.
    float Eased(float t) const { return EaseValue(ease, t); }
    /// Logs once per tween that the object lacks what it animates.
    void ReportMissingTarget(const char* what);

private:
    /// Keeps the ping-pong clock where factor_ and forward_ say.
    void SyncCycle();

    float factor_ = 0.0f;
    // PingPong: seconds into the round trip, [0, duration] on the way to `to`, past it on the
    // way back; the factor is derived from it each step.
    float cycle_ = 0.0f;
    float delayLeft_ = 0.0f;
    bool forward_ = true;
    bool started_ = false;  // the delay of this run is armed
    bool begun_ = false;    // Start has run: the frame loop may step it
    bool reported_ = false;
};

}  // namespace fw::engine
