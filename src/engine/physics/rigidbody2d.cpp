#include "engine/physics/rigidbody2d.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/physics_math.h"
#include "engine/physics/physics_state.h"

namespace fw::engine {

using namespace physics;

namespace {

b2BodyType B2Type(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
        case RigidbodyType2D::Dynamic:
            break;
    }
    return b2_dynamicBody;
}

}  // namespace

bool Rigidbody2D::Wanted() const { return IsActiveAndEnabled() && gameObject->InWorld() && !Doomed(gameObject); }

void Rigidbody2D::Refresh() {
    if (gameObject && gameObject->InWorld()) PhysicsWorld::Request(*this, &Reconcile, rt_.queued);
}

void Rigidbody2D::SetType(RigidbodyType2D type) {
    bodyType = type;
    Refresh();
}

void Rigidbody2D::SetSimulated(bool on) {
    simulated = on;
    Refresh();
}

void Rigidbody2D::Reconcile(Component& c) {
    auto& rb = static_cast<Rigidbody2D&>(c);
    if (rb.Destroying() || Doomed(rb.gameObject)) return;  // the destroy hook takes the body
    const bool want = rb.Wanted();
    b2Body* b = rb.rt_.body;
    if (!b) {
        if (want) rb.CreateBody();
        return;
    }
    rb.rt_.atRest = false;  // a new type or a switch on or off: look at it again
    if (b->GetType() != B2Type(rb.bodyType)) {
        b->SetType(B2Type(rb.bodyType));
        rb.rt_.massDirty = true;
        // From now on a dynamic body's transform follows it: start from where it is.
        rb.rt_.writtenPosition = ToVec2(b->GetPosition());
        rb.rt_.writtenRotation = b->GetAngle() * kRadToDeg;
    }
    rb.rt_.synced.bodyType = rb.bodyType;
    rb.rt_.synced.simulated = rb.simulated;
    const bool on = want && rb.simulated;
    if (on != b->IsEnabled()) {
        if (on) {
            // It may have been moved while it was off.
            Pose p = WorldPose(*rb.transform);
            if (p.Finite()) {
                b->SetTransform(ToB2(p.position), p.rotation * kDegToRad);
                rb.rt_.writtenPosition = p.position;
                rb.rt_.writtenRotation = p.rotation;
            }
        }
        b->SetEnabled(on);
    }
    if (rb.rt_.massDirty) rb.ApplyMass();
}

void Rigidbody2D::CreateBody() {
    PhysicsState& s = PhysicsWorld::State();
    b2World& world = PhysicsWorld::EnsureWorld();
    Pose p = WorldPose(*transform);
    if (!p.Finite()) {
        Log::Error("Rigidbody2D: " + gameObject->name + " has a non-finite pose; its body starts at the origin");
        p = {};
    }
    b2BodyDef d;
    d.type = B2Type(bodyType);
    d.position = ToB2(p.position);
    d.angle = p.rotation * kDegToRad;
    d.linearVelocity = ToB2(rt_.pendingVelocity);
    d.angularVelocity = rt_.pendingAngularVelocity * kDegToRad;
    d.linearDamping = linearDamping;
    d.angularDamping = angularDamping;
    d.gravityScale = gravityScale;
    d.fixedRotation = freezeRotation;
    d.bullet = bullet;
    d.enabled = simulated;
    rt_.body = world.CreateBody(&d);
    rt_.synced = static_cast<const Rigidbody2DDef&>(*this);
    rt_.writtenPosition = p.position;
    rt_.writtenRotation = p.rotation;
    rt_.depth = 0;
    for (const GameObject* o = gameObject->Parent(); o; o = o->Parent()) ++rt_.depth;
    if (!rt_.registered) {
        s.bodies.push_back(this);
        s.bodiesUnsorted = true;
        rt_.registered = true;
    }

    // Colliders below that were waiting, or sat on a farther body or a static one of their own.
    std::vector<BoxCollider2D*> colliders;
    gameObject->GetComponentsInChildren(colliders, true);
    for (BoxCollider2D* c : colliders) BoxCollider2D::Reconcile(*c);
    ApplyMass();
    if (rt_.pendingImpulse.x != 0.0f || rt_.pendingImpulse.y != 0.0f)
        rt_.body->ApplyLinearImpulseToCenter(ToB2(rt_.pendingImpulse), true);
    rt_.pendingVelocity = rt_.pendingImpulse = {};
    rt_.pendingAngularVelocity = 0.0f;

    // Joints that waited for this body.
    std::vector<HingeJoint2D*> joints = s.joints;
    for (HingeJoint2D* j : joints)
        if (!j->rt_.joint) HingeJoint2D::Reconcile(*j);
}

void Rigidbody2D::DestroyBody() {
    PhysicsState& s = PhysicsWorld::State();
    if (rt_.registered) Unregister(s.bodies, this);
    rt_.registered = false;
    b2Body* b = rt_.body;
    if (!b) return;
    std::vector<BoxCollider2D*> survivors;
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
        if (auto* c = reinterpret_cast<BoxCollider2D*>(f->GetUserData().pointer)) survivors.push_back(c);
    // Box2D takes the fixtures and joints with the body and tells the destruction listener.
    s.world->DestroyBody(b);
    rt_.body = nullptr;
    for (BoxCollider2D* c : survivors)
        if (!c->Destroying() && !Doomed(c->gameObject)) BoxCollider2D::Reconcile(*c);
}

void Rigidbody2D::SyncFields() {
    b2Body* b = rt_.body;
    if (!b) return;
    // Switching on and off arrives through OnEnable / OnDisable; only assigned fields are new here.
    Rigidbody2DDef& was = rt_.synced;
    if (bodyType != was.bodyType || simulated != was.simulated) Reconcile(*this);
    if (gravityScale != was.gravityScale) b->SetGravityScale(was.gravityScale = gravityScale);
    if (linearDamping != was.linearDamping) b->SetLinearDamping(was.linearDamping = linearDamping);
    if (angularDamping != was.angularDamping) b->SetAngularDamping(was.angularDamping = angularDamping);
    if (bullet != was.bullet) b->SetBullet(was.bullet = bullet);
    if (freezeRotation != was.freezeRotation) {
        b->SetFixedRotation(was.freezeRotation = freezeRotation);  // resets the mass
        rt_.massDirty = true;
    }
    if (mass != was.mass || useAutoMass != was.useAutoMass) rt_.massDirty = true;
    if (rt_.massDirty) ApplyMass();
}

void Rigidbody2D::ApplyMass() {
    rt_.massDirty = false;
    rt_.synced.mass = mass;
    rt_.synced.useAutoMass = useAutoMass;
    b2Body* b = rt_.body;
    if (!b || b->GetType() != b2_dynamicBody) return;
    b->ResetMassData();  // from the colliders' density
    if (useAutoMass) return;
    if (!(mass > 0.0f) || !std::isfinite(mass)) {
        Log::Warning("Rigidbody2D: " + gameObject->name + " has mass " + std::to_string(mass) +
                     "; using the colliders' mass");
        return;
    }
    b2MassData md;
    b->GetMassData(&md);
    // Same shape of inertia, scaled to the wanted mass (I is about the body origin).
    const float c2 = b2Dot(md.center, md.center);
    const float iCenter = md.I - md.mass * c2;
    const float k = md.mass > 0.0f ? mass / md.mass : 0.0f;
    md.I = iCenter * k + mass * c2;
    md.mass = mass;
    b->SetMassData(&md);
}

Vec2 Rigidbody2D::Velocity() const { return rt_.body ? ToVec2(rt_.body->GetLinearVelocity()) : rt_.pendingVelocity; }

void Rigidbody2D::SetVelocity(Vec2 velocity) {
    rt_.atRest = false;
    if (rt_.body)
        rt_.body->SetLinearVelocity(ToB2(velocity));
    else
        rt_.pendingVelocity = velocity;
}

float Rigidbody2D::AngularVelocity() const {
    return rt_.body ? rt_.body->GetAngularVelocity() * kRadToDeg : rt_.pendingAngularVelocity;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    rt_.atRest = false;
    if (rt_.body)
        rt_.body->SetAngularVelocity(degreesPerSecond * kDegToRad);
    else
        rt_.pendingAngularVelocity = degreesPerSecond;
}

void Rigidbody2D::AddForce(Vec2 force) {
    if (rt_.body) rt_.body->ApplyForceToCenter(ToB2(force), true);
}

void Rigidbody2D::AddForceAtPosition(Vec2 force, Vec2 worldPoint) {
    if (rt_.body) rt_.body->ApplyForce(ToB2(force), ToB2(worldPoint), true);
}

void Rigidbody2D::AddImpulse(Vec2 impulse) {
    if (rt_.body)
        rt_.body->ApplyLinearImpulseToCenter(ToB2(impulse), true);
    else
        rt_.pendingImpulse += impulse;
}

void Rigidbody2D::AddImpulseAtPosition(Vec2 impulse, Vec2 worldPoint) {
    if (rt_.body)
        rt_.body->ApplyLinearImpulse(ToB2(impulse), ToB2(worldPoint), true);
    else
        rt_.pendingImpulse += impulse;  // no body to turn yet: the push still counts
}

void Rigidbody2D::AddTorque(float torque) {
    if (rt_.body) rt_.body->ApplyTorque(torque, true);
}

Vec2 Rigidbody2D::Position() const { return rt_.body ? ToVec2(rt_.body->GetPosition()) : transform->Position(); }

float Rigidbody2D::Rotation() const { return rt_.body ? rt_.body->GetAngle() * kRadToDeg : transform->Rotation(); }

float Rigidbody2D::Mass() const { return rt_.body ? rt_.body->GetMass() : 0.0f; }

bool Rigidbody2D::IsAwake() const { return rt_.body && rt_.body->IsAwake(); }

void Rigidbody2D::WakeUp() {
    if (rt_.body) rt_.body->SetAwake(true);
}

}  // namespace fw::engine
