/*
 * Poses a fighter by writing local rotations to its bones from three sources: pose clips, an idle
 * sway, and direct turns of the Spine and Chest. Awake fills in missing defaults, binds the clips
 * to bones and starts the idle poses. PlayAim stops the sway, sets the draw pose and shares the
 * angle between body and arms; PlayIdleAnim undoes this in steps and restarts the sway. Arm turns
 * are kept as offsets inside ArcherAnim, because LateUpdate rewrites the clip bones. The isDie
 * flag makes the later pose calls return early.
 */
#include "combat/stickman_anim.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/tween_kinds.h"

namespace fw {

using engine::Transform;
using engine::Vec2;

// --- pose data ------------------------------------------------------------------------------

float BoneTrack::Sample(float t) const {
    if (keys.empty()) return 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    if (t <= keys.front().time) return keys.front().degrees;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const BoneKey& a = keys[i - 1];
        const BoneKey& b = keys[i];
        if (t <= b.time) {
            const float span = b.time - a.time;
            // With the default string-hand keys, a draw of 0.25 lies halfway between 0 and 75
            // degrees, giving 37.5; 0.75 gives 107.5.
            const float u = span > 0.0f ? (t - a.time) / span : 1.0f;
            return a.degrees + (b.degrees - a.degrees) * u;
        }
    }
    return keys.back().degrees;
}

const PoseClip* PoseAnimator::Find(std::string_view name) const {
    for (const PoseClip& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

void PoseAnimator::Bind(Transform& root) {
    // targets_ runs parallel to clips and their tracks, so a missing bone is stored as null to
    // keep the indices aligned. Changing clips afterwards calls for another Bind.
    targets_.assign(clips.size(), {});
    for (std::size_t c = 0; c < clips.size(); ++c) {
        for (const BoneTrack& track : clips[c].tracks) targets_[c].push_back(root.Find(track.bone.c_str()));
    }
}

bool PoseAnimator::Play(std::string_view state, int /*layer*/, float normalizedTime) {
    if (!Find(state)) return false;
    state_ = std::string(state);
    normalizedTime_ = std::clamp(normalizedTime, 0.0f, 1.0f);
    Apply();
    return true;
}

// Writes absolute rotations, clip value plus offset, so applying it repeatedly does not
// accumulate. For the same reason a turn written straight to a bone of the current clip is lost at
// the next call; use SetOffset for that.
void PoseAnimator::Apply() {
    if (!enabled || state_.empty()) return;
    for (std::size_t c = 0; c < clips.size() && c < targets_.size(); ++c) {
        if (clips[c].name != state_) continue;
        const auto& tracks = clips[c].tracks;
        for (std::size_t k = 0; k < tracks.size() && k < targets_[c].size(); ++k) {
            Transform* t = targets_[c][k];
            if (!t) continue;
            float degrees = tracks[k].Sample(normalizedTime_);
            if (const float turn = Offset(tracks[k].bone); turn != 0.0f) degrees += turn;
            t->SetLocalRotation(degrees);
        }
        return;
    }
}

void PoseAnimator::SetOffset(std::string_view bone, float degrees) {
    for (BoneOffset& o : offsets_)
        if (o.bone == bone) {
            o.degrees = degrees;
            return;
        }
    // A zero for a bone without an entry is not stored, since Offset already answers 0 for it.
    if (degrees != 0.0f) offsets_.push_back({std::string(bone), degrees});
}

float PoseAnimator::Offset(std::string_view bone) const {
    for (const BoneOffset& o : offsets_)
        if (o.bone == bone) return o.degrees;
    return 0.0f;
}

// The rig's rest pose (every bone at rotation 0) is the aim: both arms reach forward, the bow
// in the front hand and the string hand at the string. These are the bends from that pose.
// Idle lets the arms hang; the draw folds the string forearm back toward the shoulder.
PoseAnimator StickmanAnim::DefaultArcher() {
    PoseAnimator a;
    a.clips.push_back({"ArcherIdle",
                       {{"LeftArm", {{0.0f, -65.0f}}},
                        {"LeftHand", {{0.0f, -15.0f}}},
                        {"RightArm", {{0.0f, -45.0f}}},
                        {"RightHand", {{0.0f, -40.0f}}}}});
    // The tracks that stay at 0 are needed: Apply touches only bones the current clip names, so
    // without them the bow arm would keep its hanging idle bend.
    a.clips.push_back({"ArcherAim",
                       {{"LeftArm", {{0.0f, 0.0f}}},
                        {"LeftHand", {{0.0f, 0.0f}}},
                        {"RightArm", {{0.0f, 0.0f}, {1.0f, 4.0f}}},
                        {"RightHand", {{0.0f, 0.0f}, {0.5f, 75.0f}, {1.0f, 140.0f}}}}});
    return a;
}

PoseAnimator StickmanAnim::DefaultLegs() {
    PoseAnimator a;
    a.clips.push_back({"Stand",
                       {{"RightLeg", {{0.0f, 0.0f}}},
                        {"RightKnee", {{0.0f, 0.0f}}},
                        {"LeftLeg", {{0.0f, 0.0f}}},
                        {"LeftKnee", {{0.0f, 0.0f}}}}});
    return a;
}

std::vector<SwayTween> StickmanAnim::DefaultSway() {
    return {{.bone = "Chest", .from = 0.0f, .to = 2.0f, .duration = 1.6f},
            {.bone = "Head", .from = 0.0f, .to = -3.0f, .duration = 1.15f}};
}

// --- component ------------------------------------------------------------------------------

void StickmanAnim::Awake() {
    if (ArcherAnim.clips.empty()) ArcherAnim = DefaultArcher();
    if (LegAnim.clips.empty()) LegAnim = DefaultLegs();
    if (rotAnims.empty()) rotAnims = DefaultSway();
    // Bind has to follow the defaults, which supply the tracks, and precede Play, which would
    // otherwise find no bones to write.
    ArcherAnim.Bind(*transform);
    LegAnim.Bind(*transform);
    if (!Spine) Spine = transform->Find("Spine");
    if (!Chest) Chest = transform->Find("Chest");
    for (SwayTween& s : rotAnims) {
        // A tween that is already set is kept, so the bone does not get a second one.
        if (s.tween) continue;
        Transform* bone = transform->Find(s.bone.c_str());
        if (!bone) continue;
        s.tween = bone->gameObject->AddComponent<engine::TweenRotation>();
        s.tween->style = engine::TweenStyle::PingPong;
        s.tween->ease = engine::Ease::SmoothStep;
        s.tween->ignoreTimeScale = false;
        s.tween->manual = true;
        s.tween->from = s.from;
        s.tween->to = s.to;
        s.tween->duration = s.duration;
    }
    ArcherAnim.Play("ArcherIdle");
    LegAnim.Play("Stand");
}

// A scale of exactly 0 counts as facing right.
float StickmanAnim::Side() const { return transform->LocalScale().x < 0.0f ? -1.0f : 1.0f; }

StickmanAnim::AimShare StickmanAnim::ShareAim(float euler) {
    // Past the lean the body would fold: the head sinks toward the hips and the chest bends
    // beyond its joints. The arms swing the bow the rest of the way instead.
    const float body = std::clamp(euler, -MaxBodyLean, MaxBodyLean);
    // An aim of 50 gives body 30 and arms 20; -45 gives -30 and -15; within 30 either way the arms
    // get 0.
    return {body, euler - body};
}

void StickmanAnim::SetArmAim(float degrees) {
    ArcherAnim.SetOffset(BowArm, degrees);
    ArcherAnim.SetOffset(StringArm, degrees);
    ArcherAnim.Apply();
}

void StickmanAnim::PlayAim(Vec2 direction, float force) {
    if (isDie) return;
    const float len = direction.Length();
    const Vec2 d = len > 1e-5f ? direction / len : Vec2{};
    const float side = Side();
    // Unsigned angle between the aim and the facing axis (0 for a zero direction).
    float a = 0.0f;
    if (len > 1e-5f) a = std::acos(std::clamp(d.x * side, -1.0f, 1.0f)) * 57.29578f;
    // Facing left with direction (-1, 1), the angle is 45 and d.y * side is negative, so s is +1
    // and the aim is +45, upward as for a right-facing figure.
    const float s = d.y * side >= 0.0f ? side : -side;
    PlayAim(a * s, false, force);
}

void StickmanAnim::PlayAim(float euler, bool AI, float aimStrength) {
    if (isDie) return;
    // The default sway turns the Chest too and would overwrite the lean set below.
    SetSway(false);
    aimingAngle = euler;
    if (toIdleCoro) {
        // A return still running would keep subtracting its steps from the new aim.
        StopRoutine(toIdleCoro);
        toIdleCoro = {};
    }
    callingAim = true;
    PlayDrawAnimation(aimStrength);
    if (!AI) {
        const AimShare share = ShareAim(euler);
        if (Spine) Spine->SetLocalRotation(share.body / 2.0f);
        if (Chest) Chest->SetLocalRotation(share.body / 2.0f);
        SetArmAim(share.arms);
    } else {
        StartRoutine(SmoothAim(euler));
    }
}

void StickmanAnim::PlayDrawAnimation(float value) {
    if (isDie) return;
    ArcherAnim.Play("ArcherAim", 0, value);
}

// Each bone's full lean is body / 2, so the first step adds body / 4. From rest, an aim of 40
// takes Spine and Chest to 7.5 and then 15, and the arms to 5 and then 10. The second step sets
// absolute values, so the end angle is exact wherever the turn began.
engine::Routine StickmanAnim::SmoothAim(float euler) {
    if (isDie) co_return;
    // Half way in the first step, there in the next.
    const AimShare share = ShareAim(euler);
    if (Spine) Spine->SetLocalRotation(Spine->LocalRotation() + share.body / 4.0f);
    if (Chest) Chest->SetLocalRotation(Chest->LocalRotation() + share.body / 4.0f);
    if (share.arms != 0.0f) SetArmAim(ArmAim() + share.arms / 2.0f);
    co_await engine::WaitPhysicsSteps(1);
    if (Spine) Spine->SetLocalRotation(share.body / 2.0f);
    if (Chest) Chest->SetLocalRotation(share.body / 2.0f);
    SetArmAim(share.arms);
}

void StickmanAnim::PlayIdleAnim(std::function<void()> callback) {
    if (isDie) return;
    if (toIdleCoro) StopRoutine(toIdleCoro);
    toIdleCoro = StartRoutine(ToIdle(std::move(callback)));
}

// Works from aimingAngle, the last angle given to PlayAim. After an aim of 40, Spine and Chest go
// 15, 12, 9, 6, 3 and the arms 10, 8, 6, 4, 2, one physics step apart; the absolute zeros after
// the loop finish the return and remove any rounding error.
engine::Routine StickmanAnim::ToIdle(std::function<void()> callback) {
    callingAim = false;
    ArcherAnim.Play("ArcherIdle");
    // A fifth of the aim back each step, body and arms alike, then the rest at once.
    const AimShare share = ShareAim(aimingAngle);
    for (int i = 0; i < 4; ++i) {
        const float step = share.body / 10.0f;
        if (Spine) Spine->SetLocalRotation(Spine->LocalRotation() - step);
        if (Chest) Chest->SetLocalRotation(Chest->LocalRotation() - step);
        if (share.arms != 0.0f) SetArmAim(ArmAim() - share.arms / 5.0f);
        co_await engine::WaitPhysicsSteps(1);
    }
    if (Spine) Spine->SetLocalRotation(0.0f);
    if (Chest) Chest->SetLocalRotation(0.0f);
    SetArmAim(0.0f);
    // Cleared before the callback, so that a callback that aims or idles again does not try to
    // stop the routine it is running in.
    toIdleCoro = {};
    if (callback) callback();
    RestartSway();
}

void StickmanAnim::HitAnim() {
    if (isDie) return;
    SetSway(false);
    // Two shakes at once would both add to the same bones, so a new hit replaces the running one.
    if (hitCoro_) StopRoutine(hitCoro_);
    hitCoro_ = StartRoutine(HitRoutine());
}

engine::Routine StickmanAnim::HitRoutine() {
    // Seven steps of +1 and seven of -1 bend each bone by up to 7 degrees and back. The zeros
    // after the loop also clear a bend left by a shake that was cut short.
    for (int i = 0; i < 14; ++i) {
        const float delta = i < 7 ? 1.0f : -1.0f;
        if (Spine) Spine->SetLocalRotation(Spine->LocalRotation() + delta);
        if (Chest) Chest->SetLocalRotation(Chest->LocalRotation() + delta);
        co_await engine::WaitPhysicsSteps(1);
    }
    if (Spine) Spine->SetLocalRotation(0.0f);
    if (Chest) Chest->SetLocalRotation(0.0f);
    SetArmAim(0.0f);
    hitCoro_ = {};
    RestartSway();
}

void StickmanAnim::StopAllAnimators() {
    // Makes later aim, idle and hit calls return before they can start a routine again.
    isDie = true;
    StopAllRoutines();
    toIdleCoro = {};
    hitCoro_ = {};
    if (auto* bob = gameObject->GetComponent<engine::TweenPosition>()) bob->SetEnabled(false);
    SetSway(false);
    // LateUpdate still calls Apply after death, but a disabled animator returns at once and leaves
    // the bones alone.
    ArcherAnim.enabled = false;
    LegAnim.enabled = false;
}

void StickmanAnim::SetSway(bool on) {
    for (SwayTween& s : rotAnims)
        if (s.tween) s.tween->SetEnabled(on);
}

void StickmanAnim::RestartSway() {
    for (SwayTween& s : rotAnims)
        if (s.tween) s.tween->Restart();
}

void StickmanAnim::Update() {
    if (isDie) return;
    // Sway that an aim or a hit has switched off is not stepped, so it cannot overwrite their
    // rotations.
    for (SwayTween& s : rotAnims)
        if (s.tween && s.tween->Enabled()) s.tween->Step(engine::Time::deltaTime);
}

// Redirects the bone and tween pointers through the clone map. The clip targets are not handled
// here; Awake binds them under the component's own transform.
void StickmanAnim::RemapReferences(const engine::CloneMap& map) {
    Spine = map.MapTransform(Spine);
    Chest = map.MapTransform(Chest);
    for (SwayTween& s : rotAnims) s.tween = map.Map(s.tween);
}

void StickmanAnim::LateUpdate() {
    ArcherAnim.Apply();
    LegAnim.Apply();
}

}  // namespace fw
