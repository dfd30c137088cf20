#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/core/vec2.h"

namespace fw::engine {
class Transform;
class TweenRotation;
}  // namespace fw::engine

namespace fw {

/// One key of a bone's rotation: at normalised clip time `time` (0..1) the bone's local z
/// rotation is `degrees`. Keys of a track are in increasing time.
struct BoneKey {
    float time = 0.0f;
    float degrees = 0.0f;
};

/// The keys of one bone of the rig, found by the bone object's name under the fighter.
struct BoneTrack {
    std::string bone;
    std::vector<BoneKey> keys;
    /// Rotation at normalised time `t` (clamped to 0..1), linear between keys; 0 without keys.
    float Sample(float t) const;
};

/// A pose clip: tracks of the bones it moves. A clip is sampled at one normalised time (the
/// draw strength for "ArcherAim"); it does not play on its own.
struct PoseClip {
    std::string name;
    std::vector<BoneTrack> tracks;
};

/// A skeletal animator reduced to what the fighter needs: named clips over the rig's bones,
/// one current state and its normalised time, applied to the bones every frame while enabled.
class PoseAnimator {
public:
    std::vector<PoseClip> clips;
    bool enabled = true;

    /// Finds each track's bone under `root` by name (missing bones are skipped).
    void Bind(engine::Transform& root);
    /// Makes `state` current at `normalizedTime` (clamped to 0..1) and applies it at once.
    /// Unknown states are ignored (false). `layer` is accepted for the clips' one layer, 0.
    bool Play(std::string_view state, int layer = 0, float normalizedTime = 0.0f);
    /// Writes the current state's rotations into the bound bones (nothing when disabled).
    void Apply();
    /// Turns the bone named `bone` by `degrees` on top of whatever the clips set on it, from
    /// this call on (0 takes the turn away). The aim turns the arms this way over the draw.
    void SetOffset(std::string_view bone, float degrees);
    /// The turn SetOffset put on `bone`; 0 when none.
    float Offset(std::string_view bone) const;

    const std::string& State() const { return state_; }
    float NormalizedTime() const { return normalizedTime_; }

private:
    const PoseClip* Find(std::string_view name) const;
    struct BoneOffset {
        std::string bone;
        float degrees = 0.0f;
    };
    std::string state_;
    float normalizedTime_ = 0.0f;
    std::vector<BoneOffset> offsets_;
    // targets_[c][k]: transform of track k of clip c (null when the bone is missing)
    std::vector<std::vector<engine::Transform*>> targets_;
};

/// The idle sway of one bone: its rotation swings between `from` and `to` degrees, `duration`
/// seconds each way, on a smoothstep ping-pong on game time.
struct SwayTween {
    std::string bone;
    float from = 0.0f;
    float to = 0.0f;
    float duration = 1.0f;
    /// The rotation tween on the bone's object, made in Awake; null when the bone is missing.
    /// The animator steps it in its own Update, so the sway moves before the frame's aims.
    engine::TweenRotation* tween = nullptr;
};

/// The fighter's pose: the archer's upper body and legs from pose clips, the idle sway, and the
/// Spine and Chest bones turned directly to point the bow. Sits on the fighter's own object,
/// whose x scale is the facing (Side: +1 right, −1 left).
///
/// An aim of `euler` degrees turns the bow by exactly that much, shared so the figure stays
/// readable at every angle: the Spine and Chest lean together by at most MaxBodyLean (half
/// each, within their joints), so the head stays above the chest, and both arms (the bow arm
/// and the string arm, turned alike) take the rest.
///
/// Rotations are local z rotations in degrees. Once dead (`isDie`) nothing changes the pose.
class StickmanAnim : public engine::Component {
public:
    /// The most the Spine and Chest lean together for an aim, degrees (half each).
    static constexpr float MaxBodyLean = 30.0f;
    /// The arm bones that take the part of an aim the body does not.
    static constexpr const char* BowArm = "LeftArm";
    static constexpr const char* StringArm = "RightArm";

    /// How an aim of `euler` degrees is shared: `body` by the Spine and Chest together (half
    /// each), `arms` by each arm; body + arms = euler.
    struct AimShare {
        float body = 0.0f;
        float arms = 0.0f;
    };
    static AimShare ShareAim(float euler);

    PoseAnimator ArcherAnim;
    PoseAnimator LegAnim;
    engine::Transform* Spine = nullptr;
    engine::Transform* Chest = nullptr;
    float aimingAngle = 0.0f;
    engine::RoutineHandle toIdleCoro{};
    bool callingAim = false;
    std::vector<SwayTween> rotAnims;
    bool isDie = false;

    /// The default clips ("ArcherAim", "ArcherIdle", the legs' "Stand") and sway over the
    /// rig's bone names; bound to the bones found under the fighter in Awake.
    static PoseAnimator DefaultArcher();
    static PoseAnimator DefaultLegs();
    static std::vector<SwayTween> DefaultSway();

    /// +1 facing right, −1 facing left: the sign of the object's local x scale.
    float Side() const;

    /// Aim by a direction (human player): the signed elevation of `direction` above the facing
    /// axis, with draw strength `force` (0..1).
    void PlayAim(engine::Vec2 direction, float force);
    /// Aim by an angle in degrees (shared as ShareAim says); `AI` turns smoothly over one
    /// physics step.
    void PlayAim(float euler, bool AI, float aimStrength);
    /// The turn the aim puts on each arm, degrees.
    float ArmAim() const { return ArcherAnim.Offset(BowArm); }
    /// The draw pose at `value` (0 rest .. 1 full draw).
    void PlayDrawAnimation(float value);
    /// Returns to idle over four physics steps, then calls `callback` (when set) and restarts
    /// the sway. An aim before the end cancels the return and its callback.
    void PlayIdleAnim(std::function<void()> callback);
    /// A small shake of the upper body (seven steps up, seven back).
    void HitAnim();
    /// Death: marks dead, stops routines, the spawn bobbing, the sway and both animators.
    void StopAllAnimators();

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void SetArmAim(float degrees);
    void SetSway(bool on);
    void RestartSway();
    engine::Routine SmoothAim(float euler);
    engine::Routine ToIdle(std::function<void()> callback);
    engine::Routine HitRoutine();
    engine::RoutineHandle hitCoro_{};
};

}  // namespace fw
