/*
 * Gives a hit box access to the physics components of its bone and passes hits on to the owning
 * fighter.
 */
#include "combat/stickman_part.h"

#include "combat/stickman.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/rigidbody2d.h"

namespace fw {

engine::GameObject* StickmanPart::Bone() const { return gameObject ? gameObject->Parent() : nullptr; }

engine::Rigidbody2D* StickmanPart::Rig2D() const {
    engine::GameObject* bone = Bone();
    return bone ? bone->GetComponent<engine::Rigidbody2D>() : nullptr;
}

engine::BoxCollider2D* StickmanPart::Col2D() const {
    return gameObject ? gameObject->GetComponent<engine::BoxCollider2D>() : nullptr;
}

engine::HingeJoint2D* StickmanPart::Joint() const {
    // Looked up on every call instead of cached, so a removed joint leaves no stale pointer here.
    engine::GameObject* bone = Bone();
    return bone ? bone->GetComponent<engine::HingeJoint2D>() : nullptr;
}

bool StickmanPart::TakeDamage(float damage, engine::Vec2 dir, Stickman* attacker, bool fromSkill) {
    // Damage is passed on unscaled with both multipliers beside it, leaving the scaling to OnHit;
    // without an owner the hit is dropped.
    if (Stickman* owner = s.Get())
        owner->OnHit(this, damage, partDamageMultiplier, partForceMultiplier, dir, head, attacker, fromSkill);
    return head;
}

void StickmanPart::RemapReferences(const engine::CloneMap& map) { s = map.Map(s); }

}  // namespace fw
