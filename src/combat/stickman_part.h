#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/vec2.h"

namespace fw::engine {
class GameObject;
class Rigidbody2D;
class BoxCollider2D;
class HingeJoint2D;
}  // namespace fw::engine

namespace fw {

class Stickman;

/// How a body part is drawn by StickmanView.
enum class BoneShape {
    /// A thick rounded line from boneStart to boneEnd, boneWidth wide.
    Limb,
    /// A disc of radius boneWidth / 2 centred on boneEnd (boneStart is the neck point).
    Head,
};

/// One hittable body part of a fighter. It sits on the part's hit box: a child of the bone
/// object, turned along the bone, carrying the BoxCollider2D. The bone object above it carries
/// the rigid body and the hinge joint to its parent bone.
///
/// Arrows call TakeDamage; the part forwards the hit to its fighter with its multipliers.
/// Geometry (boneStart, boneEnd, boneWidth) is in the bone object's local frame, world units.
class StickmanPart : public engine::Component {
public:
    /// The owner fighter.
    engine::Ref<Stickman> s;
    /// Damage of a hit on this part is multiplied by this (2 on the head).
    float partDamageMultiplier = 1.0f;
    /// The death impulse on this part is multiplied by this.
    float partForceMultiplier = 1.0f;
    /// A head: its hits are headshots.
    bool head = false;

    /// Drawing data of the bone.
    BoneShape shape = BoneShape::Limb;
    engine::Vec2 boneStart{};
    engine::Vec2 boneEnd{};
    float boneWidth = 0.45f;

    /// The bone object (this object's parent).
    engine::GameObject* Bone() const;
    /// The bone's rigid body, this box's collider and the hinge joint that holds the bone to
    /// its parent bone (null for the root bone, or once torn off).
    engine::Rigidbody2D* Rig2D() const;
    engine::BoxCollider2D* Col2D() const;
    engine::HingeJoint2D* Joint() const;
    Stickman* MainStick() const { return s.Get(); }

    /// An arrow hit: calls s.OnHit(this, damage, partDamageMultiplier, partForceMultiplier,
    /// dir, head, attacker, fromSkill). `dir` is the arrow's unit flight direction.
    /// Returns `head` (whether the arrow should sound as a headshot), also when the owner is
    /// gone or ignores the hit.
    bool TakeDamage(float damage, engine::Vec2 dir, Stickman* attacker, bool fromSkill);

    void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace fw
