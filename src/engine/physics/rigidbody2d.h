#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/vec2.h"

class b2Body;

namespace fw::engine {

class BoxCollider2D;

/// How a body moves: dynamic bodies are simulated; kinematic bodies follow their transform and
/// push dynamic ones; static bodies stay where their transform puts them.
/// Contacts (and so trigger and collision callbacks) arise only when one body is dynamic.
enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };

/// Creation values of a Rigidbody2D; also its public, editable fields.
struct Rigidbody2DDef {
    /// The type asked for; change it with SetType (or assign it: read at the next step).
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    /// Multiplies world gravity for this body (arrows use 2.5).
    float gravityScale = 1.0f;
    /// Mass in kg, used when useAutoMass is false (> 0; inertia follows the colliders' shapes).
    float mass = 1.0f;
    /// Take the mass from the colliders' area × density instead of `mass`.
    bool useAutoMass = false;
    /// Velocity damping, 1/s (0: none).
    float linearDamping = 0.0f;
    float angularDamping = 0.05f;
    /// The body never turns.
    bool freezeRotation = false;
    /// Continuous collision against other dynamic bodies too (fast small bodies).
    bool bullet = false;
    /// False takes the body out of the simulation (no contacts, no queries) without losing it.
    bool simulated = true;
    bool operator==(const Rigidbody2DDef&) const = default;
};

/// A rigid body for its object and the colliders below it that have no nearer Rigidbody2D.
///
/// The body is made from the object's world position and rotation when the component first
/// turns on, is switched off while the object is inactive or the component disabled, and is
/// destroyed with the component. The fields of Rigidbody2DDef may be assigned at any time; the
/// body takes them at the next step. Velocities and forces act at once; type changes asked for
/// during the step or its callbacks take effect right after.
/// A dynamic body writes its pose to the transform after every step; a kinematic body follows
/// its transform (velocity = the motion needed to get there), so do not set its velocity.
class Rigidbody2D : public Component, public Rigidbody2DDef {
public:
    explicit Rigidbody2D(const Rigidbody2DDef& def = {}) : Rigidbody2DDef(def) {}

    RigidbodyType2D BodyType() const { return bodyType; }
    /// Changes the type; deferred until after the step when called during one.
    /// Kinematic → dynamic keeps the velocity the body has.
    void SetType(RigidbodyType2D type);
    bool Simulated() const { return simulated; }
    /// Deferred like SetType.
    void SetSimulated(bool on);

    /// Linear velocity in units/s (the value given before the body exists is kept for it).
    Vec2 Velocity() const;
    void SetVelocity(Vec2 velocity);
    /// Angular velocity in degrees/s, counter-clockwise positive.
    float AngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    /// Force in newtons at the centre of mass, for the next step only.
    void AddForce(Vec2 force);
    void AddForceAtPosition(Vec2 force, Vec2 worldPoint);
    /// Impulse in N·s at the centre of mass: changes the velocity at once by impulse / mass.
    /// Impulses given before the body exists (an object made inside a physics callback) are
    /// applied at its centre when it is made.
    void AddImpulse(Vec2 impulse);
    void AddImpulseAtPosition(Vec2 impulse, Vec2 worldPoint);
    /// Torque in N·m, for the next step only.
    void AddTorque(float torque);

    /// The body's own pose (the transform's pose after a step, for a dynamic body).
    Vec2 Position() const;
    /// Degrees.
    float Rotation() const;
    /// Mass the body simulates with (0 for kinematic and static bodies).
    float Mass() const;
    bool IsAwake() const;
    void WakeUp();

    /// The Box2D body, or nullptr before it is made. For reading; change it through this class.
    b2Body* Body() const { return rt_.body; }

    void OnEnable() override { Refresh(); }
    void OnDisable() override { Refresh(); }

private:
    friend class PhysicsWorld;
    friend class BoxCollider2D;
    friend class HingeJoint2D;

    // Box2D state, never copied with the component.
    struct Runtime {
        b2Body* body = nullptr;
        bool queued = false;
        bool registered = false;
        int depth = 0;
        // Field values the body was last given, to notice field changes.
        Rigidbody2DDef synced;
        bool massDirty = false;
        // Pose last written to (or read from) the transform, for a dynamic body.
        Vec2 writtenPosition;
        float writtenRotation = 0.0f;
        // Transform stamp when a static or dynamic body and its transform last agreed, or a
        // kinematic one came to rest on its pose (0: never looked): until the transform or one
        // above it is set again, the step skips the body.
        std::uint64_t poseStamp = 0;
        bool atRest = false;  // kinematic, motionless on its pose since poseStamp
        // Asked for before the body existed.
        Vec2 pendingVelocity, pendingImpulse;
        float pendingAngularVelocity = 0.0f;
        Runtime() = default;
        Runtime(const Runtime&) : Runtime() {}
        Runtime& operator=(const Runtime&) { return *this; }
    } rt_;

    /// Brings the Box2D body in line with the component (queued while locked).
    void Refresh();
    static void Reconcile(Component& c);
    void CreateBody();
    void DestroyBody();
    /// True when a field was assigned since the body last took them (checked every step).
    bool FieldsChanged() const { return rt_.massDirty || !(static_cast<const Rigidbody2DDef&>(*this) == rt_.synced); }
    /// Pushes changed fields to the body (called unlocked, at the start of each step).
    void SyncFields();
    void ApplyMass();
    bool Wanted() const;
};

}  // namespace fw::engine
