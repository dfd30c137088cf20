#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/frame_hooks.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/physics_math.h"
#include "engine/physics/physics_state.h"
#include "engine/physics/rigidbody2d.h"

namespace fw::engine {

using namespace physics;

namespace {

BoxCollider2D* ColliderOf(b2Fixture* f) {
    return f ? reinterpret_cast<BoxCollider2D*>(f->GetUserData().pointer) : nullptr;
}

}  // namespace

// ---- state and lifetime ------------------------------------------------------------------

PhysicsState& PhysicsWorld::State() {
    static PhysicsState state;
    return state;
}

b2World& PhysicsWorld::EnsureWorld() {
    PhysicsState& s = State();
    if (!s.world) {
        s.world = std::make_unique<b2World>(ToB2(s.gravity));
        s.world->SetContactListener(&s.contacts);
        s.world->SetDestructionListener(&s.destruction);
        b2BodyDef ground;
        s.ground = s.world->CreateBody(&ground);
    }
    if (!s.hookAdded) {
        World::AddDestroyHook(&PhysicsWorld::OnComponentDestroyed);
        s.hookAdded = true;
    }
    // A physics component in play needs the step even if nobody installed it.
    if (!FrameHooks::physicsStep) FrameHooks::physicsStep = &PhysicsWorld::Step;
    return *s.world;
}

b2World& PhysicsWorld::Box2DWorld() { return EnsureWorld(); }

void InstallPhysics() {
    PhysicsWorld::Box2DWorld();
    FrameHooks::physicsStep = &PhysicsWorld::Step;
}

bool PhysicsWorld::Locked() {
    const PhysicsState& s = State();
    return s.stepping || s.dispatching || (s.world && s.world->IsLocked());
}

std::size_t PhysicsWorld::BodyCount() {
    const PhysicsState& s = State();
    // The joints' ground anchor is ours, not a body anyone made.
    return s.world ? static_cast<std::size_t>(s.world->GetBodyCount()) - 1 : 0;
}

Vec2 PhysicsWorld::Gravity() { return State().gravity; }

void PhysicsWorld::SetGravity(Vec2 gravity) {
    PhysicsState& s = State();
    s.gravity = gravity;
    if (s.world) s.world->SetGravity(ToB2(gravity));
}

void PhysicsWorld::Reset() {
    PhysicsState& s = State();
    if (Locked()) {
        Log::Error("PhysicsWorld::Reset: called during a physics step; ignored");
        return;
    }
    // Box2D frees everything with the world; the components only lose their pointers.
    for (Rigidbody2D* rb : s.bodies) rb->rt_.body = nullptr;
    for (BoxCollider2D* c : s.colliders) {
        c->rt_.fixture = nullptr;
        c->rt_.ownBody = nullptr;
        c->rt_.rigidbody = nullptr;
        c->rt_.partOf = nullptr;
    }
    for (HingeJoint2D* j : s.joints) j->rt_.joint = nullptr;
    std::vector<Rigidbody2D*> bodies;
    bodies.swap(s.bodies);
    for (Rigidbody2D* rb : bodies) rb->rt_.registered = false;
    s.world.reset();
    s.ground = nullptr;
    s.queue.clear();
    s.events.clear();
    s.pairs.clear();
    s.gravity = kDefaultGravity;
    s.stepIndex = 0;
    // Whatever is still in play gets fresh Box2D objects.
    std::vector<BoxCollider2D*> colliders = s.colliders;
    std::vector<HingeJoint2D*> joints = s.joints;
    for (Rigidbody2D* rb : bodies) Rigidbody2D::Reconcile(*rb);
    for (BoxCollider2D* c : colliders) BoxCollider2D::Reconcile(*c);
    for (HingeJoint2D* j : joints) HingeJoint2D::Reconcile(*j);
}

void PhysicsWorld::OnComponentDestroyed(Component& c) {
    PhysicsState& s = State();
    if (s.stepping) {
        // Cannot happen from game code (destruction waits for the end of the frame).
        Log::Error("PhysicsWorld: a physics component was destroyed inside the Box2D step");
        return;
    }
    if (auto* rb = dynamic_cast<Rigidbody2D*>(&c)) {
        for (HingeJoint2D* j : s.joints) {
            if (j->connectedBody == rb) {
                j->connectedBody = nullptr;
                j->rt_.built.connectedBody = nullptr;
                j->rt_.broken = true;
            }
        }
        rb->DestroyBody();
    } else if (auto* col = dynamic_cast<BoxCollider2D*>(&c)) {
        col->Detach();
        if (col->rt_.registered) Unregister(s.colliders, col);
        col->rt_.registered = false;
    } else if (auto* j = dynamic_cast<HingeJoint2D*>(&c)) {
        j->DestroyJoint();
        if (j->rt_.registered) Unregister(s.joints, j);
        j->rt_.registered = false;
    }
}

// ---- deferred changes --------------------------------------------------------------------

void PhysicsWorld::Request(Component& c, Apply apply, bool& queuedFlag) {
    if (!Locked()) {
        apply(c);
        return;
    }
    if (queuedFlag) return;
    queuedFlag = true;
    State().queue.push_back({Ref<Component>(&c), apply, &queuedFlag});
}

void PhysicsWorld::ApplyQueued() {
    PhysicsState& s = State();
    while (!s.queue.empty()) {
        s.applying.clear();
        s.applying.swap(s.queue);
        for (auto& q : s.applying) {
            Component* c = q.target.Get();
            if (!c) continue;  // destroyed meanwhile: the flag went with it
            *q.flag = false;
            q.apply(*c);
        }
    }
}

// ---- the step ----------------------------------------------------------------------------

void PhysicsWorld::Step(float dt) {
    if (!(dt > 0.0f)) return;
    PhysicsState& s = State();
    if (Locked()) {
        Log::Error("PhysicsWorld::Step: called from inside a physics step; ignored");
        return;
    }
    b2World& world = EnsureWorld();
    ++s.stepIndex;
    ApplyQueued();
    SyncFromTransforms(dt);
    s.stepping = true;
    world.Step(dt, kVelocityIterations, kPositionIterations);
    s.stepping = false;
    ApplyQueued();
    WriteBack();
    Dispatch();
    ApplyQueued();
}

void PhysicsWorld::SyncFromTransforms(float dt) {
    PhysicsState& s = State();
    if (s.bodiesUnsorted) {
        // Parents before children, so writing a child's world pose sees its parent's new one.
        std::stable_sort(s.bodies.begin(), s.bodies.end(),
                         [](const Rigidbody2D* a, const Rigidbody2D* b) { return a->rt_.depth < b->rt_.depth; });
        s.bodiesUnsorted = false;
    }
    // Field changes may reconcile a body, which can touch the lists: walk by index.
    for (std::size_t i = 0; i < s.bodies.size(); ++i)
        if (s.bodies[i]->rt_.body && s.bodies[i]->FieldsChanged()) s.bodies[i]->SyncFields();
    for (std::size_t i = 0; i < s.bodies.size(); ++i) {
        Rigidbody2D* rb = s.bodies[i];
        b2Body* b = rb->rt_.body;
        if (!b || !b->IsEnabled()) continue;
        const b2BodyType type = b->GetType();
        // A static or dynamic body only needs a look when game code set its transform or one
        // above it since the body last took or gave its pose; a kinematic one at rest on its
        // pose (last step's motion was exactly none), the same.
        if (type != b2_kinematicBody || rb->rt_.atRest) {
            if (!rb->transform->ChangedSince(rb->rt_.poseStamp)) continue;
            rb->rt_.atRest = false;
        }
        Pose p = WorldPose(*rb->transform);
        if (!p.Finite()) continue;
        switch (type) {
            case b2_staticBody:
                if (!SamePose(p, BodyPose(*b))) b->SetTransform(ToB2(p.position), p.rotation * kDegToRad);
                rb->rt_.poseStamp = Transform::CurrentStamp();
                break;
            case b2_kinematicBody: {
                Pose now = BodyPose(*b);
                Vec2 move = p.position - now.position;
                float turn = WrapDegrees(p.rotation - now.rotation);
                // Box2D caps a step's motion (2 units, 90 degrees): a jump that large is a
                // placement, not a motion, and would otherwise be cut short.
                if (move.Length() > 0.9f * b2_maxTranslation || std::fabs(turn) > 80.0f) {
                    b->SetTransform(ToB2(p.position), p.rotation * kDegToRad);
                    b->SetLinearVelocity(b2Vec2_zero);
                    b->SetAngularVelocity(0.0f);
                } else {
                    b->SetLinearVelocity(ToB2(move / dt));
                    b->SetAngularVelocity(turn * kDegToRad / dt);
                    // With no motion Box2D leaves the body exactly where it is, so until the
                    // transform moves every later step would find the same nothing.
                    if (move.x == 0.0f && move.y == 0.0f && turn == 0.0f) {
                        rb->rt_.atRest = true;
                        rb->rt_.poseStamp = Transform::CurrentStamp();
                    }
                }
                break;
            }
            case b2_dynamicBody:
                if (!SamePose(p, {rb->rt_.writtenPosition, rb->rt_.writtenRotation})) {
                    b->SetTransform(ToB2(p.position), p.rotation * kDegToRad);
                    b->SetAwake(true);
                    rb->rt_.writtenPosition = p.position;
                    rb->rt_.writtenRotation = p.rotation;
                }
                rb->rt_.poseStamp = Transform::CurrentStamp();
                break;
        }
    }
    for (std::size_t i = 0; i < s.colliders.size(); ++i)
        if (!s.colliders[i]->ShapeCurrent()) s.colliders[i]->SyncShape();
    for (std::size_t i = 0; i < s.joints.size(); ++i)
        if (!s.joints[i]->InSync()) s.joints[i]->Sync();
}

void PhysicsWorld::WriteBack() {
    for (Rigidbody2D* rb : State().bodies) {
        b2Body* b = rb->rt_.body;
        if (!b || b->GetType() != b2_dynamicBody || !b->IsEnabled() || !b->IsAwake()) continue;
        Pose p = BodyPose(*b);
        rb->transform->SetPosition(p.position);
        rb->transform->SetRotation(p.rotation);
        rb->rt_.writtenPosition = p.position;
        rb->rt_.writtenRotation = p.rotation;
        rb->rt_.poseStamp = Transform::CurrentStamp();
    }
}

// ---- contact events ----------------------------------------------------------------------

void ContactRecorder::BeginContact(b2Contact* contact) {
    BoxCollider2D* a = ColliderOf(contact->GetFixtureA());
    BoxCollider2D* b = ColliderOf(contact->GetFixtureB());
    if (!a || !b) return;
    PhysicsState& s = PhysicsWorld::State();
    ContactEvent e;
    e.a = a;
    e.b = b;
    b2Body* ba = contact->GetFixtureA()->GetBody();
    b2Body* bb = contact->GetFixtureB()->GetBody();
    if (contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor()) {
        e.kind = ContactEvent::Kind::TriggerEnter;
        s.pairs.push_back({a, b, s.stepIndex});
    } else {
        e.kind = ContactEvent::Kind::CollisionEnter;
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        e.pointCount = std::min(contact->GetManifold()->pointCount, 2);
        for (int i = 0; i < e.pointCount; ++i) e.points[i] = ToVec2(wm.points[i]);
        e.normal = ToVec2(wm.normal);
    }
    // Velocities before the solver answers the contact: the speed of the impact.
    if (e.pointCount > 0) {
        b2Vec2 p = ToB2(e.points[0]);
        e.velocityA = ToVec2(ba->GetLinearVelocityFromWorldPoint(p));
        e.velocityB = ToVec2(bb->GetLinearVelocityFromWorldPoint(p));
    } else {
        e.velocityA = ToVec2(ba->GetLinearVelocity());
        e.velocityB = ToVec2(bb->GetLinearVelocity());
    }
    s.events.push_back(std::move(e));
}

void ContactRecorder::EndContact(b2Contact* contact) {
    BoxCollider2D* a = ColliderOf(contact->GetFixtureA());
    BoxCollider2D* b = ColliderOf(contact->GetFixtureB());
    if (!a || !b) return;
    PhysicsState& s = PhysicsWorld::State();
    ContactEvent e;
    e.a = a;
    e.b = b;
    if (contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor()) {
        e.kind = ContactEvent::Kind::TriggerExit;
        auto it = std::find_if(s.pairs.begin(), s.pairs.end(),
                               [&](const TriggerPair& p) { return (p.a == a && p.b == b) || (p.a == b && p.b == a); });
        if (it != s.pairs.end()) s.pairs.erase(it);
    } else {
        e.kind = ContactEvent::Kind::CollisionExit;
    }
    e.velocityA = ToVec2(contact->GetFixtureA()->GetBody()->GetLinearVelocity());
    e.velocityB = ToVec2(contact->GetFixtureB()->GetBody()->GetLinearVelocity());
    s.events.push_back(std::move(e));
}

void DestructionRecorder::SayGoodbye(b2Joint* joint) {
    if (auto* j = reinterpret_cast<HingeJoint2D*>(joint->GetUserData().pointer)) j->rt_.joint = nullptr;
}

void DestructionRecorder::SayGoodbye(b2Fixture* fixture) {
    if (BoxCollider2D* c = ColliderOf(fixture)) {
        c->rt_.fixture = nullptr;
        c->rt_.rigidbody = nullptr;
        c->rt_.partOf = nullptr;
    }
}

namespace {

bool Live(const BoxCollider2D& c) { return c.IsActiveAndEnabled() && !Doomed(c.gameObject); }

// Calls `send` on every active, enabled component of the collider's object, and of its body's
// object when the collider is a part further down.
template <typename Send>
void Deliver(BoxCollider2D& receiver, Send send) {
    GameObject* targets[2] = {receiver.gameObject, nullptr};
    if (Rigidbody2D* rb = receiver.AttachedRigidbody(); rb && rb->gameObject != receiver.gameObject)
        targets[1] = rb->gameObject;
    for (GameObject* go : targets) {
        if (!go) continue;
        const auto& comps = go->Components();  // may grow while we call: index, not iterator
        for (std::size_t i = 0; i < comps.size(); ++i) {
            Component* c = comps[i].get();
            if (c->IsActiveAndEnabled()) send(*c);
        }
    }
}

Collision2D MakeCollision(const ContactEvent& e, BoxCollider2D& self, BoxCollider2D& other, bool selfIsA) {
    Collision2D c;
    c.collider = &other;
    c.gameObject = other.gameObject;
    c.rigidbody = other.AttachedRigidbody();
    c.otherCollider = &self;
    c.contactCount = e.pointCount;
    for (int i = 0; i < e.pointCount; ++i) c.contacts[i] = e.points[i];
    c.normal = selfIsA ? e.normal : -e.normal;
    c.relativeVelocity = selfIsA ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
    return c;
}

}  // namespace

void PhysicsWorld::Dispatch() {
    PhysicsState& s = State();
    s.delivering.clear();
    s.delivering.swap(s.events);
    if (s.delivering.empty() && s.pairs.empty()) return;

    struct Guard {
        PhysicsState& s;
        ~Guard() { s.dispatching = false; }
    } guard{s};
    s.dispatching = true;

    using Kind = ContactEvent::Kind;
    for (const ContactEvent& e : s.delivering) {
        BoxCollider2D* a = e.a.Get();
        BoxCollider2D* b = e.b.Get();
        if (!a || !b) continue;
        const bool enter = e.kind == Kind::TriggerEnter || e.kind == Kind::CollisionEnter;
        if (enter && (!Live(*a) || !Live(*b))) continue;
        switch (e.kind) {
            case Kind::TriggerEnter:
                Deliver(*a, [b](Component& c) { c.OnTriggerEnter2D(*b); });
                Deliver(*b, [a](Component& c) { c.OnTriggerEnter2D(*a); });
                break;
            case Kind::TriggerExit:
                Deliver(*a, [b](Component& c) { c.OnTriggerExit2D(*b); });
                Deliver(*b, [a](Component& c) { c.OnTriggerExit2D(*a); });
                break;
            case Kind::CollisionEnter: {
                const Collision2D ca = MakeCollision(e, *a, *b, true), cb = MakeCollision(e, *b, *a, false);
                Deliver(*a, [&ca](Component& c) { c.OnCollisionEnter2D(ca); });
                Deliver(*b, [&cb](Component& c) { c.OnCollisionEnter2D(cb); });
                break;
            }
            case Kind::CollisionExit: {
                const Collision2D ca = MakeCollision(e, *a, *b, true), cb = MakeCollision(e, *b, *a, false);
                Deliver(*a, [&ca](Component& c) { c.OnCollisionExit2D(ca); });
                Deliver(*b, [&cb](Component& c) { c.OnCollisionExit2D(cb); });
                break;
            }
        }
    }
    // Pairs are only added inside the step. One can only vanish here if a callback destroys a
    // body or fixture straight through Box2DWorld() while Locked(), which that function forbids
    // (changes made through the components wait in the queue until dispatch is over); walk by
    // index and re-check the bound all the same.
    for (std::size_t i = 0; i < s.pairs.size(); ++i) {
        const TriggerPair p = s.pairs[i];
        if (p.since >= s.stepIndex || !Live(*p.a) || !Live(*p.b)) continue;
        Deliver(*p.a, [&p](Component& c) { c.OnTriggerStay2D(*p.b); });
        Deliver(*p.b, [&p](Component& c) { c.OnTriggerStay2D(*p.a); });
    }
}

// ---- queries -----------------------------------------------------------------------------

namespace {

class SegmentCollector : public b2RayCastCallback {
public:
    SegmentCollector(std::vector<SegmentHit>& out, bool triggers, float length)
        : out_(out), triggers_(triggers), length_(length) {}
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        BoxCollider2D* c = ColliderOf(f);
        if (!c || (f->IsSensor() && !triggers_)) return -1.0f;  // -1: ignore this one, go on
        out_.push_back({c, c->gameObject, ToVec2(point), ToVec2(normal), fraction, fraction * length_});
        return 1.0f;  // keep the whole segment: we want every crossing
    }

private:
    std::vector<SegmentHit>& out_;
    bool triggers_;
    float length_;
};

class BoxCollector : public b2QueryCallback {
public:
    BoxCollector(const b2Shape* shape, const b2Transform& xf, bool triggers, std::vector<BoxCollider2D*>& out)
        : shape_(shape), xf_(xf), triggers_(triggers), out_(out) {}
    bool ReportFixture(b2Fixture* f) override {
        BoxCollider2D* c = ColliderOf(f);
        if (!c || (f->IsSensor() && !triggers_)) return true;
        if (b2TestOverlap(shape_, 0, f->GetShape(), 0, xf_, f->GetBody()->GetTransform())) out_.push_back(c);
        return true;
    }

private:
    const b2Shape* shape_;
    b2Transform xf_;
    bool triggers_;
    std::vector<BoxCollider2D*>& out_;
};

class PointCollector : public b2QueryCallback {
public:
    PointCollector(b2Vec2 p, bool triggers) : p_(p), triggers_(triggers) {}
    bool ReportFixture(b2Fixture* f) override {
        BoxCollider2D* c = ColliderOf(f);
        if (!c || (f->IsSensor() && !triggers_) || !f->TestPoint(p_)) return true;
        if (!best || c->Serial() < best->Serial()) best = c;
        return true;
    }
    BoxCollider2D* best = nullptr;

private:
    b2Vec2 p_;
    bool triggers_;
};

}  // namespace

std::size_t PhysicsWorld::SegmentCastAll(Vec2 from, Vec2 to, std::vector<SegmentHit>& out, bool includeTriggers) {
    out.clear();
    const float length = (to - from).Length();
    // Box2D asserts on a zero-length ray; a segment of no length crosses nothing.
    if (!(length > 1e-6f) || !std::isfinite(length)) return 0;
    SegmentCollector collector(out, includeTriggers, length);
    EnsureWorld().RayCast(&collector, ToB2(from), ToB2(to));
    std::sort(out.begin(), out.end(), [](const SegmentHit& a, const SegmentHit& b) {
        if (a.fraction != b.fraction) return a.fraction < b.fraction;
        return a.collider->Serial() < b.collider->Serial();
    });
    return out.size();
}

std::optional<SegmentHit> PhysicsWorld::SegmentCast(Vec2 from, Vec2 to, bool includeTriggers) {
    thread_local std::vector<SegmentHit> hits;
    if (SegmentCastAll(from, to, hits, includeTriggers) == 0) return std::nullopt;
    return hits.front();
}

BoxCollider2D* PhysicsWorld::OverlapPoint(Vec2 point, bool includeTriggers) {
    if (!std::isfinite(point.x) || !std::isfinite(point.y)) return nullptr;
    PointCollector collector(ToB2(point), includeTriggers);
    b2AABB box;
    box.lowerBound = ToB2(point - Vec2{1e-4f, 1e-4f});
    box.upperBound = ToB2(point + Vec2{1e-4f, 1e-4f});
    EnsureWorld().QueryAABB(&collector, box);
    return collector.best;
}

namespace {
// Every fixture holding the point, for OverlapPointAll.
class PointListCollector : public b2QueryCallback {
public:
    PointListCollector(b2Vec2 p, bool triggers, std::vector<BoxCollider2D*>& out)
        : p_(p), triggers_(triggers), out_(out) {}
    bool ReportFixture(b2Fixture* f) override {
        BoxCollider2D* c = ColliderOf(f);
        if (c && !(f->IsSensor() && !triggers_) && f->TestPoint(p_)) out_.push_back(c);
        return true;
    }

private:
    b2Vec2 p_;
    bool triggers_;
    std::vector<BoxCollider2D*>& out_;
};
}  // namespace

std::size_t PhysicsWorld::OverlapPointAll(Vec2 point, std::vector<BoxCollider2D*>& out, bool includeTriggers) {
    out.clear();
    if (!std::isfinite(point.x) || !std::isfinite(point.y)) return 0;
    PointListCollector collector(ToB2(point), includeTriggers, out);
    // The box only has to reach the fixtures; TestPoint decides.
    b2AABB box;
    box.lowerBound = ToB2(point - Vec2{1e-4f, 1e-4f});
    box.upperBound = ToB2(point + Vec2{1e-4f, 1e-4f});
    EnsureWorld().QueryAABB(&collector, box);
    std::sort(out.begin(), out.end(),
              [](const BoxCollider2D* a, const BoxCollider2D* b) { return a->Serial() < b->Serial(); });
    return out.size();
}

std::size_t PhysicsWorld::OverlapBox(Vec2 center, Vec2 size, float angleDegrees, std::vector<BoxCollider2D*>& out,
                                     bool includeTriggers) {
    out.clear();
    const float hx = std::fabs(size.x) * 0.5f, hy = std::fabs(size.y) * 0.5f;
    if (!(hx > 0.0f) || !(hy > 0.0f) || !std::isfinite(hx + hy + center.x + center.y + angleDegrees)) return 0;
    b2PolygonShape shape;
    shape.SetAsBox(hx, hy);
    b2Transform xf(ToB2(center), b2Rot(angleDegrees * kDegToRad));
    b2AABB box;
    shape.ComputeAABB(&box, xf, 0);
    BoxCollector collector(&shape, xf, includeTriggers, out);
    EnsureWorld().QueryAABB(&collector, box);
    std::sort(out.begin(), out.end(),
              [](const BoxCollider2D* a, const BoxCollider2D* b) { return a->Serial() < b->Serial(); });
    return out.size();
}

}  // namespace fw::engine
