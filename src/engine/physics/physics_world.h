#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "engine/core/vec2.h"

class b2World;

namespace fw::engine {

class BoxCollider2D;
class Component;
class GameObject;
struct PhysicsState;

/// One collider crossed by a segment cast.
struct SegmentHit {
    BoxCollider2D* collider = nullptr;
    GameObject* gameObject = nullptr;
    /// Where the segment enters the collider's box, in world units.
    Vec2 point;
    /// Outward unit normal of the face the segment enters through.
    Vec2 normal;
    /// Position along the segment: 0 at `from`, 1 at `to`.
    float fraction = 0.0f;
    /// fraction × segment length, in world units.
    float distance = 0.0f;
};

/// The 2D physics world: one Box2D world, stepped once per fixed step by the frame loop.
///
/// Units: 1 unit = 1 metre, angles in degrees (radians only inside Box2D), gravity (0, -9.81).
/// Each Step:
///  1. bodies follow their transforms: static bodies that were moved are placed there; kinematic
///     bodies get the velocity that brings them to their transform's pose within the step (so a
///     figure keeps its momentum when it turns dynamic); a dynamic body whose transform was
///     moved by game code is placed there, keeping its velocity;
///  2. the Box2D step (8 velocity / 3 position iterations);
///  3. changes asked for while locked are applied (types, simulated, enabling, creation);
///  4. dynamic bodies write their pose back to their transforms (world position and rotation);
///  5. contact events of the step are delivered: OnTrigger* when either collider is a trigger,
///     OnCollision* otherwise, to every active and enabled component of both colliders' objects
///     (and of their bodies' objects when those differ); OnTriggerStay2D for every pair that
///     began in an earlier step and still overlaps;
///  6. changes asked for by those callbacks are applied.
/// An event whose collider has been destroyed is dropped; an enter or stay for a collider that
/// has been switched off meanwhile is dropped too (its exit is still delivered).
class PhysicsWorld {
public:
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;
    static constexpr Vec2 kDefaultGravity{0.0f, -9.81f};

    /// One physics step of `dt` game seconds (> 0; otherwise nothing happens).
    static void Step(float dt);
    /// True during the Box2D step and while contact callbacks run. Body and fixture creation,
    /// destruction, type, enabling and placement asked for meanwhile are queued and applied
    /// right after; component code never needs to check this.
    static bool Locked();
    /// Destroys the Box2D world with every body, fixture and joint, and drops queued events and
    /// changes. Physics components still alive rebuild theirs at the next step. For tests.
    static void Reset();

    static Vec2 Gravity();
    static void SetGravity(Vec2 gravity);

    /// Every collider the segment from `from` to `to` enters, triggers included unless told
    /// otherwise, nearest first (ties in creation order). `out` is cleared first; returns its
    /// size. A collider that already contains `from` is not reported; a segment of zero length
    /// finds nothing. This is how fast movers find what they touch: Box2D's continuous
    /// collision skips sensors, so a thin arrow can cross a thin trigger within one step.
    static std::size_t SegmentCastAll(Vec2 from, Vec2 to, std::vector<SegmentHit>& out, bool includeTriggers = true);
    /// The nearest collider the segment enters, if any.
    static std::optional<SegmentHit> SegmentCast(Vec2 from, Vec2 to, bool includeTriggers = true);
    /// A collider containing `point` (the earliest made when several do), or nullptr.
    static BoxCollider2D* OverlapPoint(Vec2 point, bool includeTriggers = true);
    /// Every collider containing `point`, triggers included unless told otherwise, in creation
    /// order. `out` is cleared first; returns its size. The companion of SegmentCastAll for a
    /// segment that starts inside something: the cast does not report the boxes holding its start.
    static std::size_t OverlapPointAll(Vec2 point, std::vector<BoxCollider2D*>& out, bool includeTriggers = true);
    /// Every collider overlapping the box of full `size` centred on `center` turned by
    /// `angleDegrees`, in creation order. `out` is cleared first; returns its size.
    static std::size_t OverlapBox(Vec2 center, Vec2 size, float angleDegrees, std::vector<BoxCollider2D*>& out,
                                  bool includeTriggers = true);

    /// Bodies in the Box2D world (colliders without a Rigidbody2D have a static one each).
    static std::size_t BodyCount();
    /// The underlying world, made on first use.
    /// @warning Never create, destroy or change the type of Box2D objects through it while
    /// Locked(); bodies owned by components must be changed through the components.
    static b2World& Box2DWorld();

private:
    friend class Rigidbody2D;
    friend class BoxCollider2D;
    friend class HingeJoint2D;
    friend class ContactRecorder;
    friend class DestructionRecorder;
    friend struct PhysicsState;

    static PhysicsState& State();
    /// The world, made with its listeners on first use.
    static b2World& EnsureWorld();
    using Apply = void (*)(Component&);
    /// Runs `apply` on `c` now, or right after the step when locked (once per queued change).
    static void Request(Component& c, Apply apply, bool& queuedFlag);
    static void ApplyQueued();
    static void SyncFromTransforms(float dt);
    static void WriteBack();
    static void Dispatch();
    static void OnComponentDestroyed(Component& c);
};

/// Makes the physics world and joins its Step to the frame loop (FrameHooks::physicsStep).
/// Safe to call more than once. Physics components also make the world on first use.
void InstallPhysics();

}  // namespace fw::engine
