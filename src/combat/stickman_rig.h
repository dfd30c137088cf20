#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "combat/stickman.h"
#include "combat/stickman_part.h"
#include "engine/core/vec2.h"

namespace fw::engine {
class GameObject;
class Transform;
}  // namespace fw::engine

namespace fw {

/// One bone of the figure: an object under its parent bone (or under the fighter), posed with
/// local rotation 0 facing right, carrying a rigid body and a box collider around its segment.
struct RigBone {
    std::string name;
    /// The parent bone's name; "" for a bone directly under the fighter.
    std::string parent;
    /// Local position under the parent, world units.
    engine::Vec2 position{};
    BoneShape shape = BoneShape::Limb;
    /// The drawn segment in the bone's frame (for a Head: the neck point and the centre).
    engine::Vec2 from{};
    engine::Vec2 to{};
    /// Limb thickness; for a Head the diameter. Above 0.
    float width = 0.45f;
    /// kg; above 0.
    float mass = 1.0f;
    float damageMultiplier = 1.0f;
    float forceMultiplier = 1.0f;
    bool head = false;
};

/// A hinge between a bone and the bone it hangs from, at the bone's origin.
struct RigJoint {
    /// One of the eight named joints of the fighter ("RightKnee", ...), or another name for a
    /// joint the fighter does not name (the neck and the spine).
    std::string name;
    /// The bone that carries the joint; it connects to that bone's parent.
    std::string bone;
    /// Limits in degrees facing right (left side) and facing left (right side).
    JointLimits left{};
    JointLimits right{};
};

/// A named point on a bone (weaponHold, RightHolder).
struct RigPoint {
    std::string bone;
    engine::Vec2 position{};
};

/// The fighter's body as data (assets/rig.json): bones, joints, the reference points and the
/// platform. The figure stands about 8 units tall; its origin is the hips.
struct StickmanRig {
    std::vector<RigBone> bones;
    std::vector<RigJoint> joints;
    /// Bone names of the fighter's chest and spine references.
    std::string chest = "Chest";
    std::string spine = "Spine";
    /// Where the bow is held and where its string is pulled to (the child "RightHolder" of the
    /// RightHand joint's bone).
    RigPoint weaponHold;
    RigPoint rightHolder;
    /// The platform's centre relative to the fighter's origin.
    engine::Vec2 groundPosition{0.0f, -4.6f};
    engine::Vec2 groundSize = Stickman::GroundColliderSize;
    engine::Vec2 groundOffset = Stickman::GroundColliderOffset;
    float pullForce = 200.0f;

    const RigBone* FindBone(std::string_view name) const;
    const RigJoint* FindJoint(std::string_view name) const;

    /// Reads and checks a rig from JSON text. On failure returns nullopt and, when given, puts
    /// the JSON path of the bad entry and the problem in `error` (nothing is logged here).
    static std::optional<StickmanRig> Parse(std::string_view json, std::string* error = nullptr);
    /// Reads `path`; errors name the file.
    static std::optional<StickmanRig> Load(const std::string& path, std::string* error = nullptr);
    /// assets/rig.json, read once. A rig that does not read is logged with the file and the
    /// JSON path, and every later call returns null.
    static const StickmanRig* Default();
};

/// Builds fighter objects from an outfit and a rig.
///
/// The fighter's object carries Stickman (wearing a copy of the outfit), StickmanView (the
/// drawing) and the bones below it; the platform is a child named "Ground" until the fighter's
/// Awake moves it out. Facing right; SetSide turns it. Health, bow and jewel come with
/// EquipPlayer.
class StickmanFactory {
public:
    /// A template (outside the world) for Instantiate. Null (and a logged error) when the rig
    /// lacks a bone or joint the fighter needs.
    static std::unique_ptr<engine::GameObject> BuildTemplate(const OutfitItem& outfit, const StickmanRig& rig);
    /// A fighter in the world at `position` (under `parent` when given).
    static Stickman* BuildStickman(const OutfitItem& outfit, engine::Vec2 position, const StickmanRig& rig,
                                   engine::Transform* parent = nullptr);
    /// The same with the default rig; null when it does not load.
    static Stickman* BuildStickman(const OutfitItem& outfit, engine::Vec2 position,
                                   engine::Transform* parent = nullptr);
};

}  // namespace fw
