#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/core/vec2.h"

class b2Body;
class b2Fixture;

namespace fw::engine {

class Rigidbody2D;

/// An axis-aligned box in world units.
struct Bounds2D {
    Vec2 min;
    Vec2 max;
    Vec2 Center() const { return (min + max) * 0.5f; }
    Vec2 Size() const { return max - min; }
    bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

/// Creation values of a BoxCollider2D; also its public, editable fields.
struct BoxCollider2DDef {
    /// Full width and height in the object's local units (scaled by the object's world scale).
    Vec2 size{1.0f, 1.0f};
    /// Centre of the box in the object's local frame.
    Vec2 offset{};
    /// A trigger reports overlaps (OnTrigger*) and never pushes anything.
    bool isTrigger = false;
    /// kg per square unit; counts only for a Rigidbody2D with useAutoMass (>= 0).
    float density = 1.0f;
    /// Coulomb friction, usually in [0, 1].
    float friction = 0.4f;
    /// Bounciness in [0, 1].
    float restitution = 0.0f;
    bool operator==(const BoxCollider2DDef&) const = default;
};

/// A box shape on the Rigidbody2D of its object or of its nearest ancestor (several colliders
/// make one compound body), or on a static body of its own when there is none above it.
///
/// The box follows the object's world transform, scale included: a negative x scale (a figure
/// facing left) mirrors the offset, and the size is taken in absolute value, so Box2D never
/// sees a negative scale. Field changes and scale changes take effect at the next step.
/// Switching the component off (SetEnabled(false)) or deactivating its object removes the
/// shape from the world; switching it on puts it back. Sizes below 0.002 units are raised to it.
class BoxCollider2D : public Component, public BoxCollider2DDef {
public:
    explicit BoxCollider2D(const BoxCollider2DDef& def = {}) : BoxCollider2DDef(def) {}

    /// The Rigidbody2D this box belongs to, or nullptr for a collider on a static body of its own.
    Rigidbody2D* AttachedRigidbody() const;
    /// World-space bounds of the box as the transform places it now.
    Bounds2D Bounds() const;
    /// World centre of the box.
    Vec2 WorldCenter() const;
    /// True when `worldPoint` lies inside the box as placed now.
    bool OverlapPoint(Vec2 worldPoint) const;
    /// The Box2D fixture, or nullptr while the collider is off or waiting for its body.
    b2Fixture* Fixture() const { return rt_.fixture; }
    /// Order in which colliders first entered the world (queries list ties in this order).
    std::uint64_t Serial() const { return rt_.serial; }

    void OnEnable() override { Refresh(); }
    void OnDisable() override { Refresh(); }

private:
    friend class PhysicsWorld;
    friend class DestructionRecorder;
    friend class Rigidbody2D;
    friend class ContactRecorder;

    // The box in the frame of the body it sits on.
    struct Shape {
        Vec2 center, half;
        float angle = 0.0f;  // degrees
        bool operator==(const Shape&) const = default;
        bool Near(const Shape& o) const;
    };
    struct Runtime {
        b2Fixture* fixture = nullptr;
        b2Body* ownBody = nullptr;          // the static body of a collider with no Rigidbody2D
        Rigidbody2D* rigidbody = nullptr;   // the owner of fixture's body otherwise
        const Transform* partOf = nullptr;  // the body's transform, for a part further down
        Shape shape;                        // as given to Box2D
        Shape localShape;                   // a compound part's box from its local values (see LocalShape)
        BoxCollider2DDef built;             // fields the fixture was made with
        Vec2 builtScale;                    // world scale it was made at
        // When the box (or its own body's placement) was last found current, and at what scale.
        std::uint64_t checkedStamp = 0;
        Vec2 checkedScale;
        std::uint64_t serial = 0;  // creation order, for stable query results
        bool queued = false;
        bool registered = false;
        Runtime() = default;
        Runtime(const Runtime&) : Runtime() {}
        Runtime& operator=(const Runtime&) { return *this; }
    } rt_;

    void Refresh();
    static void Reconcile(Component& c);
    void Detach();
    /// Box in the frame of `body`'s object (rigidbody) or of this object (own body).
    Shape ComputeShape(const Rigidbody2D* body) const;
    /// A compound part's box in its body's frame from the local values between this object
    /// and the body's only, never from world coordinates: as exact a thousand units from the
    /// origin as at it. Used to tell whether the part moved on its body.
    Shape LocalShape(const Rigidbody2D& body) const;
    /// True when a transform from this object up to (not including) the body's, `bodyTransform`,
    /// was set since `stamp`.
    bool PartMovedSince(const Transform& bodyTransform, std::uint64_t stamp) const {
        for (const Transform* t = transform; t && t != &bodyTransform; t = t->Parent())
            if (t->LocalStamp() > stamp) return true;
        return false;
    }
    void Build(Rigidbody2D* body);
    /// True when nothing the box hangs on changed since it was built or last found current:
    /// fields, world scale, and for a compound part the transforms up to its body (for a box
    /// on a static body of its own, its transform). Checked for every collider every step.
    bool ShapeCurrent() const {
        if (!rt_.fixture) return true;
        if (!(static_cast<const BoxCollider2DDef&>(*this) == rt_.built)) return false;
        const Vec2 scale = transform->LossyScale();
        if (rt_.partOf) return scale == rt_.checkedScale && !PartMovedSince(*rt_.partOf, rt_.checkedStamp);
        return scale == rt_.builtScale && !(rt_.ownBody && transform->ChangedSince(rt_.checkedStamp));
    }
    /// Rebuilds the fixture when fields, scale or (for a compound part) placement changed.
    void SyncShape();
    bool Wanted() const;
};

}  // namespace fw::engine
