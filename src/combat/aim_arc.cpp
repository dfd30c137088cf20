/*
 * Simulates an arrow's flight ahead of time and records its path for the guide. Predict repeats
 * the step of Arrow::FixedUpdate and the order of Arrow::Sweep, with Stops taking the decisions
 * that Arrow::HandleContact takes in a real flight. A change to the step order or the blocking
 * rules in Arrow must be made here too, or the guide parts from the real flight.
 */
#include "combat/aim_arc.h"

#include "combat/arrow.h"
#include "combat/stickman.h"
#include "combat/stickman_part.h"
#include "combat/trajectory_predictor.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/physics_world.h"

namespace fw {

namespace {

using engine::GameObject;
using engine::Vec2;

// Arrow::HandleContact's rule for what ends a flight, without its effects.
bool Stops(const GameObject& other, std::int32_t team, float side) {
    if (const StickmanPart* part = other.GetComponent<StickmanPart>()) {
        const Stickman* owner = part->s.Get();
        // A part whose owner is gone still stops the arrow, as in HandleContact.
        return !(owner && owner->teamID == team);
    }
    if (other.CompareTag("Ground")) return true;
    if (other.CompareTag("Shield")) {
        if (const Stickman* owner = other.GetComponentInParent<Stickman>()) return owner->teamID != team;
        return side * other.transform.Position().x >= 0.0f;
    }
    return false;
}

std::vector<engine::SegmentHit>& Hits() {
    static std::vector<engine::SegmentHit> hits;
    return hits;
}

std::vector<engine::BoxCollider2D*>& Inside() {
    static std::vector<engine::BoxCollider2D*> inside;
    return inside;
}

}  // namespace

void AimArc::Predict(Vec2 start, Vec2 velocity, std::int32_t shooterTeam, float shooterSide, AimArc& out,
                     float maxSeconds) {
    out.points.clear();
    out.hits = false;
    out.target = {};
    out.points.push_back(start);
    const float dt = engine::Time::fixedDeltaTime;
    // Without a positive step alive would not grow and the loop below would not reach maxSeconds.
    if (!(dt > 0.0f)) return;
    Vec2 from = start;
    float alive = 0.0f;
    while (alive < maxSeconds) {
        alive += dt;
        // Tested before the move, as in FixedUpdate, so the last point may already lie outside the
        // box.
        if (Arrow::OutOfBox(from) && alive > Arrow::MinAliveTime) return;
        velocity += TrajectoryPredictor::ArrowGravity * dt;
        const Vec2 to = from + velocity * dt;
        // What holds the segment's start is met first, as the arrow meets it.
        engine::PhysicsWorld::OverlapPointAll(from, Inside());
        for (const engine::BoxCollider2D* c : Inside()) {
            if (c->gameObject && Stops(*c->gameObject, shooterTeam, shooterSide)) {
                // The start of this step is already the last point, so none is added.
                out.hits = true;
                out.target = c->gameObject;
                return;
            }
        }
        engine::PhysicsWorld::SegmentCastAll(from, to, Hits());
        for (const engine::SegmentHit& hit : Hits()) {
            if (hit.gameObject && Stops(*hit.gameObject, shooterTeam, shooterSide)) {
                // The path is cut at the contact instead of running on to the step's end.
                out.points.push_back(hit.point);
                out.hits = true;
                out.target = hit.gameObject;
                return;
            }
        }
        out.points.push_back(to);
        from = to;
    }
}

}  // namespace fw
