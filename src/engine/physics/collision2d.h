#pragma once

#include "engine/core/vec2.h"

namespace fw::engine {

class BoxCollider2D;
class GameObject;
class Rigidbody2D;

/// What a component hears about a collision (not a trigger) between its object's collider and
/// another one. Delivered after the physics step by OnCollisionEnter2D / OnCollisionExit2D; valid
/// only for the duration of the call.
struct Collision2D {
    /// The other collider, its object and the body it belongs to (null for a collider that has
    /// no Rigidbody2D above it).
    BoxCollider2D* collider = nullptr;
    GameObject* gameObject = nullptr;
    Rigidbody2D* rigidbody = nullptr;
    /// The receiving object's own collider in this contact.
    BoxCollider2D* otherCollider = nullptr;
    /// Contact points in world units: 1 or 2 on enter, 0 on exit.
    int contactCount = 0;
    Vec2 contacts[2];
    /// Unit vector from the receiving collider toward the other one (zero on exit).
    Vec2 normal;
    /// Velocity of the other body minus the receiver's, at the contact point (units/s).
    Vec2 relativeVelocity;
};

}  // namespace fw::engine
