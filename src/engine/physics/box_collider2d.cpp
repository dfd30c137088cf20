#include "engine/physics/box_collider2d.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/physics_math.h"
#include "engine/physics/physics_state.h"
#include "engine/physics/rigidbody2d.h"

namespace fw::engine {

using namespace physics;

namespace {

// Box2D's polygon needs some area (its mass code asserts on none).
constexpr float kMinHalfExtent = 0.001f;

bool NearlyEqual(Vec2 a, Vec2 b) { return std::fabs(a.x - b.x) <= 1e-4f && std::fabs(a.y - b.y) <= 1e-4f; }

}  // namespace

bool BoxCollider2D::Shape::Near(const Shape& o) const {
    return NearlyEqual(center, o.center) && NearlyEqual(half, o.half) &&
           std::fabs(WrapDegrees(angle - o.angle)) <= 1e-3f;
}

bool BoxCollider2D::Wanted() const { return IsActiveAndEnabled() && gameObject->InWorld() && !Doomed(gameObject); }

void BoxCollider2D::Refresh() {
    if (gameObject && gameObject->InWorld()) PhysicsWorld::Request(*this, &Reconcile, rt_.queued);
}

Rigidbody2D* BoxCollider2D::AttachedRigidbody() const {
    if (rt_.fixture) return rt_.rigidbody;
    return gameObject ? gameObject->GetComponentInParent<Rigidbody2D>() : nullptr;
}

void BoxCollider2D::Reconcile(Component& c) {
    auto& col = static_cast<BoxCollider2D&>(c);
    if (col.Destroying() || Doomed(col.gameObject)) return;
    if (!col.Wanted()) {
        col.Detach();
        return;
    }
    Rigidbody2D* rb = col.gameObject->GetComponentInParent<Rigidbody2D>();
    if (rb && !rb->rt_.body) {
        col.Detach();  // its body is on its way; it picks this collider up when made
        return;
    }
    const bool placed = col.rt_.fixture && col.rt_.rigidbody == rb && (rb || col.rt_.ownBody);
    if (placed)
        col.SyncShape();
    else
        col.Build(rb);
}

BoxCollider2D::Shape BoxCollider2D::ComputeShape(const Rigidbody2D* body) const {
    const Vec2 ls = transform->LossyScale();
    Shape sh;
    sh.half = {std::max(std::fabs(size.x * ls.x) * 0.5f, kMinHalfExtent),
               std::max(std::fabs(size.y * ls.y) * 0.5f, kMinHalfExtent)};
    if (!body || body->gameObject == gameObject) {
        // The body sits at this object's origin with its rotation: only the scale is left, and a
        // negative one mirrors the offset.
        sh.center = {offset.x * ls.x, offset.y * ls.y};
        return sh;
    }
    // A part of a compound body: place the box in the body's frame.
    Pose bp = WorldPose(*body->transform);
    sh.center = (transform->TransformPoint(offset) - bp.position).Rotated(-bp.rotation);
    sh.angle = WrapDegrees(transform->Rotation() - bp.rotation);
    return sh;
}

BoxCollider2D::Shape BoxCollider2D::LocalShape(const Rigidbody2D& body) const {
    const Vec2 ls = transform->LossyScale();
    Shape sh;
    sh.half = {std::max(std::fabs(size.x * ls.x) * 0.5f, kMinHalfExtent),
               std::max(std::fabs(size.y * ls.y) * 0.5f, kMinHalfExtent)};
    // The map from this object's frame to the body object's, and the turn it adds; under a
    // mirrored parent a local turn goes the other way (as in Transform::Rotation).
    Affine2 chain;
    float angle = 0.0f;
    for (const Transform* t = transform; t && t != body.transform; t = t->Parent()) {
        chain = Affine2::TRS(t->LocalPosition(), t->LocalRotation(), t->LocalScale()) * chain;
        const Transform* p = t->Parent();
        angle += p && p->Mirrored() ? -t->LocalRotation() : t->LocalRotation();
    }
    // Box2D's body frame turns but never scales: the body's own world scale (its mirroring
    // included) is applied here.
    const Vec2 c = chain.Apply(offset), bs = body.transform->LossyScale();
    sh.center = {c.x * bs.x, c.y * bs.y};
    sh.angle = WrapDegrees(angle);
    return sh;
}

void BoxCollider2D::Build(Rigidbody2D* rb) {
    Detach();
    PhysicsState& s = PhysicsWorld::State();
    b2World& world = PhysicsWorld::EnsureWorld();
    b2Body* body = nullptr;
    if (rb) {
        body = rb->rt_.body;
    } else {
        Pose p = WorldPose(*transform);
        if (!p.Finite()) p = {};
        b2BodyDef d;
        d.type = b2_staticBody;
        d.position = ToB2(p.position);
        d.angle = p.rotation * kDegToRad;
        rt_.ownBody = body = world.CreateBody(&d);
    }
    const Shape sh = ComputeShape(rb);
    b2PolygonShape poly;
    poly.SetAsBox(sh.half.x, sh.half.y, ToB2(sh.center), sh.angle * kDegToRad);
    b2FixtureDef fd;
    fd.shape = &poly;
    fd.density = std::isfinite(density) ? std::max(density, 0.0f) : 0.0f;
    fd.friction = friction;
    fd.restitution = restitution;
    fd.isSensor = isTrigger;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(this);
    rt_.fixture = body->CreateFixture(&fd);
    rt_.rigidbody = rb;
    rt_.partOf = rb && rb->gameObject != gameObject ? rb->transform : nullptr;
    rt_.shape = sh;
    if (rt_.partOf) rt_.localShape = LocalShape(*rb);
    rt_.built = static_cast<const BoxCollider2DDef&>(*this);
    rt_.builtScale = transform->LossyScale();
    rt_.checkedScale = rt_.builtScale;
    rt_.checkedStamp = Transform::CurrentStamp();
    if (!rt_.registered) {
        s.colliders.push_back(this);
        rt_.registered = true;
        if (rt_.serial == 0) rt_.serial = s.nextSerial++;
    }
    if (rb) rb->ApplyMass();
}

void BoxCollider2D::Detach() {
    PhysicsState& s = PhysicsWorld::State();
    Rigidbody2D* rb = rt_.rigidbody;
    const bool hadFixture = rt_.fixture != nullptr || rt_.ownBody != nullptr;
    if (rt_.ownBody) {
        s.world->DestroyBody(rt_.ownBody);  // takes the fixture with it
    } else if (rt_.fixture) {
        rt_.fixture->GetBody()->DestroyFixture(rt_.fixture);
    }
    rt_.fixture = nullptr;
    rt_.ownBody = nullptr;
    rt_.rigidbody = nullptr;
    rt_.partOf = nullptr;
    if (hadFixture && rb && rb->rt_.body) rb->ApplyMass();
}

void BoxCollider2D::SyncShape() {
    if (!rt_.fixture) return;
    Rigidbody2D* rb = rt_.rigidbody;
    bool changed = !(static_cast<const BoxCollider2DDef&>(*this) == rt_.built);
    if (!changed) {
        const Vec2 scale = transform->LossyScale();
        if (!rb || rb->gameObject == gameObject) {
            // On its body's own object only size, offset and scale shape the box.
            changed = !(scale == rt_.builtScale);
        } else if (!(scale == rt_.checkedScale) || PartMovedSince(*rb->transform, rt_.checkedStamp)) {
            // A part further down also moves with the transforms between it and its body.
            // The box is compared in the body's frame, so a figure far from the origin is
            // not rebuilt for rounding; the body moving or turning changes nothing here.
            changed = !LocalShape(*rb).Near(rt_.localShape);
            rt_.checkedStamp = Transform::CurrentStamp();
            rt_.checkedScale = scale;
        }
    }
    if (changed) {
        Build(rb);
        return;
    }
    if (rt_.ownBody && transform->ChangedSince(rt_.checkedStamp)) {
        // A static body of our own follows the transform by placement.
        Pose p = WorldPose(*transform);
        if (p.Finite() && !SamePose(p, BodyPose(*rt_.ownBody)))
            rt_.ownBody->SetTransform(ToB2(p.position), p.rotation * kDegToRad);
        rt_.checkedStamp = Transform::CurrentStamp();
    }
}

Vec2 BoxCollider2D::WorldCenter() const { return transform->TransformPoint(offset); }

Bounds2D BoxCollider2D::Bounds() const {
    const Vec2 ls = transform->LossyScale();
    const float hx = std::fabs(size.x * ls.x) * 0.5f, hy = std::fabs(size.y * ls.y) * 0.5f;
    const float r = transform->Rotation() * kDegToRad;
    const float c = std::fabs(std::cos(r)), s = std::fabs(std::sin(r));
    const Vec2 ext{c * hx + s * hy, s * hx + c * hy};
    const Vec2 center = WorldCenter();
    return {center - ext, center + ext};
}

bool BoxCollider2D::OverlapPoint(Vec2 worldPoint) const {
    const Vec2 ls = transform->LossyScale();
    const Vec2 local = (worldPoint - WorldCenter()).Rotated(-transform->Rotation());
    return std::fabs(local.x) <= std::fabs(size.x * ls.x) * 0.5f &&
           std::fabs(local.y) <= std::fabs(size.y * ls.y) * 0.5f;
}

}  // namespace fw::engine
