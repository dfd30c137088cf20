#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/vec2.h"

namespace fw::engine {
class GameObject;
class Transform;
}  // namespace fw::engine

namespace fw {

/// The combat effects of a match scene: one template per named effect, copied into the world
/// where an effect plays. One per gameplay scene, reachable as `instance` (a controller
/// registers itself when it wakes if no live one is registered, and unregisters when it goes).
///
/// Every template is a particle effect drawn in code, built in Awake when not set by the scene.
/// `Fire_Burn` and `Poison_Toxic` carry a DamageOverTime component for the ticking damage;
/// `Shield` carries a child trigger collider tagged "Shield" (the arrow destroys the shield
/// object, the trigger's parent, when it is blocked).
class ParticlesController : public engine::Component {
public:
    static inline ParticlesController* instance = nullptr;

    std::unique_ptr<engine::GameObject> Creep_Appear;
    std::unique_ptr<engine::GameObject> Boss_Appear;
    std::unique_ptr<engine::GameObject> Hit_Blood;
    std::unique_ptr<engine::GameObject> Tear_Blood;
    std::unique_ptr<engine::GameObject> Fire_Burn;
    std::unique_ptr<engine::GameObject> Poison_Toxic;
    std::unique_ptr<engine::GameObject> Headshot;
    std::unique_ptr<engine::GameObject> Heal;
    std::unique_ptr<engine::GameObject> Freeze;
    std::unique_ptr<engine::GameObject> Shield;
    std::unique_ptr<engine::GameObject> Mana;
    std::unique_ptr<engine::GameObject> Flash_Out;
    std::unique_ptr<engine::GameObject> Flash_In;
    std::unique_ptr<engine::GameObject> Respawn;
    std::unique_ptr<engine::GameObject> Shield_Break;

    void Awake() override;
    void OnDestroy() override;

    /// Copies `ps` at `position` (world) with no rotation, plays it, and destroys the copy
    /// after `destroyTime` game seconds when `destroyTime` > 0. Returns the copy.
    engine::GameObject* PlayParticle(const engine::GameObject& ps, engine::Vec2 position, float destroyTime);
    /// Copies `ps` as a child of `parent`, puts it at the world `position`, plays it, and
    /// destroys it after 5 s when `autoDestroy`. Returns the copy.
    engine::GameObject* PlayParticleAndFollow(const engine::GameObject& ps, engine::Transform* parent,
                                              engine::Vec2 position, bool autoDestroy);

    /// Builds every template that the scene left empty (called by Awake).
    void BuildMissingTemplates();
};

}  // namespace fw
