#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/vec2.h"

namespace fw {

class Stickman;

/// The computer archer. Every fighter carries one, switched off; a mode switches it on for the
/// enemies it spawns and sets `Level`, `boss` and `enemy`.
///
/// At a level-dependent tempo it picks a point near the target's spine, turns it into an aim
/// angle with a gravity allowance and a distance correction, aims for AimSeconds and shoots at
/// full strength. Accuracy is how often the point lies close to the target. It uses no skills.
/// While it is enabled, every damage its fighter deals is scaled by 0.7 (hit resolution).
class StickmanAI : public engine::Component {
public:
    /// Seconds between the aim and the shot.
    static constexpr float AimSeconds = 0.4f;
    /// Horizontal distance (world units) beyond which the aim is raised by fixedXAngle per unit.
    static constexpr float CorrectionStartDistance = 80.0f;

    /// The fighter it controls (its own object's Stickman when left empty).
    engine::Ref<Stickman> archer;
    /// The target.
    engine::Ref<Stickman> enemy;
    /// Game time (seconds) of the last attack start.
    float lastTimeAttack = 0.0f;
    /// Degrees of extra elevation per world unit of horizontal distance beyond 80.
    float fixedXAngle = 0.2f;
    /// Difficulty level, 0 or more.
    std::int32_t Level = 0;
    /// Set by the modes for boss enemies; read only by the modes.
    bool boss = false;
    /// Personal tempo factor, redrawn in [0.85, 1.15] at start.
    float rnd = 1.0f;

    /// Seconds between attacks: rnd × clamp(2 × (1 − (Level − 10) ÷ 140), 1, 2).
    float DelayAttack() const;
    /// Chance that an aim point lies close to the target: clamp(1 − 0.999^Level, 0.001, 0.3).
    float ChanceToHit() const;

    void SetLevel(int level) { Level = level; }
    void SetTarget(Stickman* s) { enemy = s; }
    /// Starts the aim-then-shoot routine now (nothing without an archer or an enemy).
    void AttackTarget();
    /// The aim point: the enemy's spine moved up or down by U(0, 6.5) with chance ChanceToHit,
    /// otherwise by U(9, 30). The enemy's own position when it has no spine; (0, 0) without one.
    engine::Vec2 GetPositionToAttack() const;

    /// Degrees added for the arrow's fall, by the height difference h = enemy chest y − archer
    /// chest y: U(16, 17) when h > 5, U(12, 12.5) when h < −5, else U(14, 14.5).
    static float GravityAllowance(float heightDifference);
    /// Degrees added for distance: (|dx| − 80) × fixedXAngle (negative when closer than 80).
    float DistanceCorrection(float horizontalDistance) const;
    /// The aim angle toward `target` from `chest` for a figure facing `side` (±1): the unsigned
    /// angle between the direction and (side, 0), signed + above the chest and − below it for
    /// either facing.
    static float BaseAngle(engine::Vec2 chest, engine::Vec2 target, float side);

    void Awake() override;
    void Start() override;
    void Update() override;
    /// A copied fighter's archer points at its own fighter, not the template's.
    void RemapReferences(const engine::CloneMap& map) override;

private:
    engine::Routine AimThenShoot();
};

}  // namespace fw
