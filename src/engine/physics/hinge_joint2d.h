#pragma once

#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/core/vec2.h"

class b2RevoluteJoint;

namespace fw::engine {

class Rigidbody2D;

/// Creation values of a HingeJoint2D; also its public, editable fields.
struct HingeJoint2DDef {
    /// The body this one hangs on; nullptr pins it to a fixed point in the world.
    Rigidbody2D* connectedBody = nullptr;
    /// The pivot in this object's local frame.
    Vec2 anchor{};
    /// The pivot in the connected body's object's local frame; used only when
    /// autoConfigureConnectedAnchor is false (otherwise taken from `anchor` when the joint is made).
    Vec2 connectedAnchor{};
    bool autoConfigureConnectedAnchor = true;
    /// Keep JointAngle() within [lowerAngle, upperAngle], degrees.
    bool useLimits = false;
    float lowerAngle = 0.0f;
    float upperAngle = 0.0f;
    /// How limits read on a mirrored object (negative world x scale, a figure facing left):
    /// false (the default): the limits are used as given, so each side passes its own table
    /// (a table for the right side is the left one mirrored, (lower, upper) → (−upper, −lower));
    /// true: one table for both sides, mirrored here as [−upperAngle, −lowerAngle].
    bool mirrorLimits = false;
    bool operator==(const HingeJoint2DDef&) const = default;
};

/// A pivot between this object's Rigidbody2D (it must have one) and `connectedBody`.
///
/// JointAngle() is this body's world rotation relative to the connected body's, minus that
/// relative rotation when the joint was first made (so it reads 0 in the rest pose). On a
/// mirrored figure rotations run the other way: a bend that reads +30 facing right reads −30
/// facing left. When the object's mirroring changes, the joint is rebuilt for the new side with
/// the same rest pose.
/// The joint exists while the component is on and both bodies exist; it is made as soon as they
/// do and destroyed with the component or either body (never during a step: deferred). When the
/// connected body is destroyed the field is cleared and the joint stays broken until a new
/// connectedBody is given. Field changes take effect at the next step.
class HingeJoint2D : public Component, public HingeJoint2DDef {
public:
    explicit HingeJoint2D(const HingeJoint2DDef& def = {}) : HingeJoint2DDef(def) {}

    /// Current joint angle in degrees (0 while there is no joint).
    float JointAngle() const;
    /// Degrees per second.
    float JointSpeed() const;
    /// The limits Box2D is given now (mirrored when mirrorLimits asks for it), degrees.
    float EffectiveLowerAngle() const;
    float EffectiveUpperAngle() const;
    /// This object's Rigidbody2D, or nullptr.
    Rigidbody2D* AttachedRigidbody() const;
    /// True while the Box2D joint exists.
    bool Connected() const { return rt_.joint != nullptr; }
    b2RevoluteJoint* Joint() const { return rt_.joint; }

    void OnEnable() override { Refresh(); }
    void OnDisable() override { Refresh(); }
    void RemapReferences(const CloneMap& map) override;

private:
    friend class PhysicsWorld;
    friend class DestructionRecorder;
    friend class Rigidbody2D;

    struct Runtime {
        b2RevoluteJoint* joint = nullptr;
        HingeJoint2DDef built;
        bool builtMirrored = false;
        bool hasRest = false;
        float restAngle = 0.0f;  // relative rotation of the rest pose, unmirrored, degrees
        bool broken = false;     // connected body destroyed: wait for a new one
        bool queued = false;
        bool registered = false;
        Runtime() = default;
        Runtime(const Runtime&) : Runtime() {}
        Runtime& operator=(const Runtime&) { return *this; }
    } rt_;

    void Refresh();
    static void Reconcile(Component& c);
    void Build();
    void DestroyJoint();
    void ApplyLimits();
    /// True when the joint exists as the fields and mirroring ask (checked every step).
    bool InSync() const {
        return rt_.joint && static_cast<const HingeJoint2DDef&>(*this) == rt_.built && Mirrored() == rt_.builtMirrored;
    }
    /// Rebuilds or updates the joint after field or mirroring changes (unlocked, each step).
    void Sync();
    bool Wanted() const;
    bool Mirrored() const { return transform->Mirrored(); }
};

}  // namespace fw::engine
