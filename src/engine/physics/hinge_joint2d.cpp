/*
 * Keeps one Box2D revolute joint in step with the component's editable fields. Switching the
 * component on or off queues Reconcile through PhysicsWorld, which destroys, builds or syncs the
 * joint. Build needs a Box2D body on both ends and leaves no joint otherwise, so Sync tries again
 * while the joint is absent. Once a joint exists, Sync compares the fields with the copy in
 * rt_.built and either rebuilds it or passes on new limits.
 */
#include "engine/physics/hinge_joint2d.h"

#include <cmath>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/physics_math.h"
#include "engine/physics/physics_state.h"
#include "engine/physics/rigidbody2d.h"

namespace fw::engine {

using namespace physics;

namespace {

// A Box2D revolute joint takes its bodies and anchors at creation, so a difference here costs a
// rebuild, while limits can change on a live joint.
bool SameGeometry(const HingeJoint2DDef& a, const HingeJoint2DDef& b) {
    return a.connectedBody == b.connectedBody && a.anchor == b.anchor && a.connectedAnchor == b.connectedAnchor &&
           a.autoConfigureConnectedAnchor == b.autoConfigureConnectedAnchor;
}

bool SameLimits(const HingeJoint2DDef& a, const HingeJoint2DDef& b) {
    return a.useLimits == b.useLimits && a.lowerAngle == b.lowerAngle && a.upperAngle == b.upperAngle &&
           a.mirrorLimits == b.mirrorLimits;
}

// A point given in an object's frame, in the frame its body has (position and rotation only).
b2Vec2 InBodyFrame(Vec2 world, const Pose& body) { return ToB2((world - body.position).Rotated(-body.rotation)); }

}  // namespace

bool HingeJoint2D::Wanted() const { return IsActiveAndEnabled() && gameObject->InWorld() && !Doomed(gameObject); }

Rigidbody2D* HingeJoint2D::AttachedRigidbody() const {
    // Looks on this object only, unlike BoxCollider2D, which also accepts a body on an ancestor.
    return gameObject ? gameObject->GetComponent<Rigidbody2D>() : nullptr;
}

void HingeJoint2D::Refresh() {
    if (gameObject && gameObject->InWorld()) PhysicsWorld::Request(*this, &Reconcile, rt_.queued);
}

void HingeJoint2D::RemapReferences(const CloneMap& map) { connectedBody = map.Map(connectedBody); }

float HingeJoint2D::EffectiveLowerAngle() const {
    // Sorting comes first because Box2D asserts lower <= upper. Mirroring then negates and swaps
    // the ends: limits 10 and 40 become -40 and -10.
    float lo = std::fmin(lowerAngle, upperAngle), hi = std::fmax(lowerAngle, upperAngle);
    return mirrorLimits && Mirrored() ? -hi : lo;
}

float HingeJoint2D::EffectiveUpperAngle() const {
    float lo = std::fmin(lowerAngle, upperAngle), hi = std::fmax(lowerAngle, upperAngle);
    return mirrorLimits && Mirrored() ? -lo : hi;
}

float HingeJoint2D::JointAngle() const { return rt_.joint ? rt_.joint->GetJointAngle() * kRadToDeg : 0.0f; }

float HingeJoint2D::JointSpeed() const { return rt_.joint ? rt_.joint->GetJointSpeed() * kRadToDeg : 0.0f; }

void HingeJoint2D::Reconcile(Component& c) {
    auto& j = static_cast<HingeJoint2D&>(c);
    if (j.Destroying() || Doomed(j.gameObject)) return;
    // Registration happens once and survives switching off, so the list gets no duplicate entry.
    if (!j.rt_.registered) {
        PhysicsWorld::State().joints.push_back(&j);
        j.rt_.registered = true;
    }
    if (!j.Wanted()) {
        j.DestroyJoint();
        return;
    }
    if (j.rt_.joint)
        j.Sync();
    else
        j.Build();
}

void HingeJoint2D::Build() {
    DestroyJoint();
    // A broken joint is not remade here; Sync clears the flag when connectedBody is set again.
    if (rt_.broken) return;
    Rigidbody2D* own = AttachedRigidbody();
    if (!own || !own->rt_.body) return;  // made when the body is
    Rigidbody2D* other = connectedBody;
    PhysicsState& s = PhysicsWorld::State();
    b2World& world = PhysicsWorld::EnsureWorld();
    // Without a connected body the ground is used and poseA stays at zero, so world coordinates
    // serve as its local ones.
    b2Body* bodyA = s.ground;
    Pose poseA;
    if (other) {
        if (other->Destroying() || !other->rt_.body) return;  // waits for it
        bodyA = other->rt_.body;
        poseA = WorldPose(*other->transform);
    }
    if (bodyA == own->rt_.body) {
        Log::Error("HingeJoint2D: " + gameObject->name + " is connected to its own body; no joint made");
        return;
    }
    if (lowerAngle > upperAngle)
        Log::Warning("HingeJoint2D: " + gameObject->name + " has lowerAngle above upperAngle; they are swapped");

    // Anchors are placed from the transforms, the pose the bodies are about to take (a
    // kinematic body may still be a step behind its transform).
    const bool mirrored = Mirrored();
    const Pose poseB = WorldPose(*transform);
    const Vec2 worldAnchor = transform->TransformPoint(anchor);
    Vec2 worldConnected = worldAnchor;
    if (!autoConfigureConnectedAnchor)
        worldConnected = other ? other->transform->TransformPoint(connectedAnchor) : connectedAnchor;
    const float relative = poseB.rotation - poseA.rotation;
    // Stored unmirrored: a relative turn of -30 on a mirrored object is kept as 30, then negated
    // again below for referenceAngle while mirrored.
    if (!rt_.hasRest) {
        // Kept for the joint's life: a mirrored rebuild keeps the same rest pose.
        rt_.restAngle = mirrored ? -relative : relative;
        rt_.hasRest = true;
    }

    b2RevoluteJointDef d;
    d.bodyA = bodyA;
    d.bodyB = own->rt_.body;
    // Only position and rotation are undone, since Box2D bodies have no scale. For a body at (2,
    // 0) turned 90 degrees, the world point (2, 1) becomes (1, 0).
    d.localAnchorA = InBodyFrame(worldConnected, poseA);
    d.localAnchorB = InBodyFrame(worldAnchor, poseB);
    d.referenceAngle = (mirrored ? -rt_.restAngle : rt_.restAngle) * kDegToRad;
    d.enableLimit = useLimits;
    d.lowerAngle = EffectiveLowerAngle() * kDegToRad;
    d.upperAngle = EffectiveUpperAngle() * kDegToRad;
    d.collideConnected = false;
    d.userData.pointer = reinterpret_cast<uintptr_t>(this);
    rt_.joint = static_cast<b2RevoluteJoint*>(world.CreateJoint(&d));
    rt_.built = static_cast<const HingeJoint2DDef&>(*this);
    rt_.builtMirrored = mirrored;
}

void HingeJoint2D::DestroyJoint() {
    if (!rt_.joint) return;
    PhysicsWorld::State().world->DestroyJoint(rt_.joint);
    rt_.joint = nullptr;
}

void HingeJoint2D::ApplyLimits() {
    rt_.joint->EnableLimit(useLimits);
    // Needs a live joint; Sync checks for one before calling.
    rt_.joint->SetLimits(EffectiveLowerAngle() * kDegToRad, EffectiveUpperAngle() * kDegToRad);
}

void HingeJoint2D::Sync() {
    if (!rt_.joint) {
        if (!rt_.broken && Wanted()) {
            Rigidbody2D* own = AttachedRigidbody();
            if (own && own->rt_.body) Build();
        } else if (rt_.broken && connectedBody) {
            // Cleared even while the component is off, so switching it on later can build the
            // joint.
            rt_.broken = false;  // a new body to hang on
            if (Wanted()) Build();
        }
        return;
    }
    const HingeJoint2DDef& now = *this;
    if (!SameGeometry(now, rt_.built) || Mirrored() != rt_.builtMirrored) {
        Build();
    } else if (!SameLimits(now, rt_.built)) {
        ApplyLimits();
        // Copying every field is right here: the geometry already matched, so only limit fields
        // differed.
        rt_.built = now;
    }
}

}  // namespace fw::engine
