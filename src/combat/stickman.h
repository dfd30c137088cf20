#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/bow_item.h"
#include "data/game_utils.h"
#include "data/jewel.h"
#include "data/outfit_item.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/vec2.h"

namespace fw::engine {
class GameObject;
class Rigidbody2D;
class HingeJoint2D;
class AudioSource;
}  // namespace fw::engine

namespace fw {

class Bow;
class CombatRecord;
enum class CombatSkill : std::uint8_t;
class StickmanPart;
class StickmanAnim;
class ParticlesController;

/// Which way a fighter stands: Left faces right (scale +1), Right faces left (scale −1).
enum class Player_Side : std::int32_t { Left = 0, Right = 1 };

/// A joint's angle limits in degrees, lower <= upper.
struct JointLimits {
    float lower = 0.0f;
    float upper = 0.0f;
    bool operator==(const JointLimits&) const = default;
};

/// One archer of a match, wearing its outfit.
///
/// The fighter is a component built from an OutfitItem value (StickmanFactory) and wears it as
/// its own item data: `Level`, `eEffects`, the base stats, the skill costs, the streak window and
/// the look are the outfit's, under their item names. Equipping reduces the skill costs of this
/// copy only; the catalogue's outfit never changes. On top it holds health and mana, the skills,
/// the aiming and shooting commands, the hit pipeline (OnHit and the effect steps) and death.
///
/// Units: health, mana and damage are plain points; times in game seconds; positions in world
/// units. All arithmetic is single precision. Everything runs on the main thread.
class Stickman : public engine::Component, public OutfitItem {
public:
    Stickman() = default;
    /// A fighter wearing `outfit` (its Level included), not yet built into a figure.
    explicit Stickman(const OutfitItem& outfit) : OutfitItem(outfit) {}
    /// Copies the whole component (Instantiate remaps the scene links of the copy).
    Stickman(const Stickman&) = default;
    /// A fighter is never assigned over another: build a new one from its outfit.
    Stickman& operator=(const Stickman&) = delete;
    ~Stickman() override;

    // --- the fighter, in declaration order -----------------------------------------------------

    /// Alive while above 0.
    float PlayerCurrentHealth = 100.0f;
    float PlayerMaxHealth = 100.0f;
    float PlayerCurrentMana = 100.0f;
    float PlayerMaxMana = 100.0f;
    /// Set at spawn; drives the base mana.
    std::int32_t PlayerLevel = 0;
    /// Damage of each arrow, set by EquipPlayer.
    float PlayerDamage = 0.0f;
    /// The hittable body parts (head, body, legs, arms and hands), filled by the builder.
    std::vector<engine::Ref<StickmanPart>> parts;
    /// The pose animator; may be empty (a bare fighter in tests).
    engine::Ref<StickmanAnim> anima;
    /// Where the bow is held (an object on a hand bone of the rig).
    engine::Ref<engine::GameObject> weaponHold;
    engine::Ref<engine::HingeJoint2D> RightKnee, LeftKnee, RightHand, LeftHand, RightLeg, LeftLeg, RightArm, LeftArm;
    /// Base strength of the death impulse.
    float pullForce = 200.0f;
    /// Reference points for effects, aiming and the shield.
    engine::Ref<engine::GameObject> chest, spine;
    /// The platform under the feet: a separate body that follows the fighter.
    engine::Ref<engine::Rigidbody2D> groundUnder;
    /// 0 is the left (blue) team, anything else the right (red) team.
    std::int32_t teamID = 0;
    /// Stored; nothing reads it.
    std::int32_t playerLevel = 0;
    /// Frozen: cannot aim or shoot.
    bool isFreeze = false;
    /// The Immortal revive of this match has been used.
    bool triggerRevive = false;
    /// A flash is running: hits are ignored, no aim or shot.
    bool shifting = false;
    /// Inside the first step of a shot.
    bool shootingarrow = false;
    float streakTimeLeft = 0.0f;
    std::int32_t currentStreakKills = 0;
    /// The held bow (a component on a child of the fighter); may be empty.
    engine::Ref<Bow> holdingWeapon;
    /// The worn jewel (a copy of its catalogue definition with its Level set).
    Jewel usingJewel;
    /// Outfit, bow and jewel effects merged (GameUtils::SumarizeEquipmentEffect).
    std::vector<Equipment_Effect> playerEquipmentEffects;
    /// The fighter's own sound source (volume 0.5); its sounds play whatever the Sound setting.
    engine::Ref<engine::AudioSource> aSourcePlayer;
    /// Statistics: kills credited, kills by head hit, volleys shot.
    std::int32_t kills = 0, headshots = 0, arrows = 0;
    /// Seconds alive.
    float time = 0.0f;
    /// Statistics: second and later kills of streaks, skills used, kills by skill arrows.
    std::int32_t streaks = 0, skill_use = 0, skill_kill = 0;
    float damage_dealt = 0.0f;
    /// An aim is running (the draw sound has played).
    bool aimingYa = false;
    /// An arrow rain is running.
    bool raining = false;
    /// The match's record this fighter writes its hits, ticks, skills and death to, and its
    /// index there; set at spawn by the match frame, empty for figures outside a match.
    std::shared_ptr<CombatRecord> combatRecord;
    std::int16_t combatIndex = -1;

    /// Raised once at death with (victim, killer, headshot). The killer may be null.
    engine::Event<Stickman*, Stickman*, bool> OnDie;
    /// Raised with current ÷ maximum health after every change (not by EquipPlayer).
    engine::Event<float> OnHealthChange;
    /// Raised with current ÷ maximum mana after every change (not by EquipPlayer).
    engine::Event<float> OnManaChange;

    /// The arrow rain: arrows and the seconds between them.
    static constexpr int ArrowRainCount = 25;
    static constexpr float ArrowRainInterval = 0.02f;
    /// Volume of aSourcePlayer.
    static constexpr float SoundVolume = 0.5f;
    /// Damage dealt by a fighter whose computer archer is switched on is scaled by this.
    static constexpr float ComputerDamageFactor = 0.7f;
    /// Size and offset of the platform's collider.
    static constexpr engine::Vec2 GroundColliderSize{6.15f, 2.140777f};
    static constexpr engine::Vec2 GroundColliderOffset{0.0f, 0.3296118f};
    /// Joint limits for facing right (Left side) and facing left (Right side).
    static constexpr JointLimits LegLimitsRightLeg[2] = {{0.0f, 90.0f}, {-90.0f, 0.0f}};
    static constexpr JointLimits LegLimitsLeftLeg[2] = {{-90.0f, 0.0f}, {0.0f, 90.0f}};
    static constexpr JointLimits KneeLimits[2] = {{0.0f, 90.0f}, {-90.0f, 0.0f}};
    static constexpr JointLimits HandLimits[2] = {{-60.0f, 0.0f}, {0.0f, 60.0f}};

    // --- read-only properties ------------------------------------------------------------------

    bool IsAlive() const { return PlayerCurrentHealth > 0.0f; }
    /// World position of the platform (the fighter's own position when it has none).
    engine::Vec2 groundPos() const;
    /// The platform's object, or null.
    engine::GameObject* GroundTF() const;
    /// +1 facing right, −1 facing left: the sign of the fighter object's x scale.
    float Side() const;
    /// The held bow's ID, 0 without a bow.
    std::int32_t HoldingWeaponID() const;
    float GetPlayerMaxHP() const { return PlayerMaxHealth; }
    /// GameUtils::TeamColor(teamID).
    Color TeamColor() const { return GameUtils::TeamColor(teamID); }
    /// The limits of each joint for a side (Left: facing right).
    static JointLimits LimitsFor(const char* joint, Player_Side side);

    // --- equipping and facing ------------------------------------------------------------------

    /// Equips the fighter with item values whose Level is already set: builds the held bow
    /// from `b` on a child "Bow" of the fighter (a bow held before is destroyed; no bow when `b`
    /// is empty) and wears `j`, then computes the merged effects, maximum and current health
    /// and mana, PlayerDamage and the reduced skill costs. Raises no event. Returns the held
    /// bow (null without one). Meant to run once per fighter: a second call reduces the skill
    /// costs again.
    Bow* EquipPlayer(const std::optional<BowItem>& b, const Jewel& j);
    /// Holds the bow component `b` (may be null): it follows weaponHold and learns its holder.
    void SetWeapon(Bow* b);
    void SetJewel(const Jewel& j) { usingJewel = j; }
    /// Left: scale (1, 1), facing right; Right: scale (−1, 1), facing left. Sets the limits of
    /// the legs, knees and hands from that side's table.
    void SetSide(Player_Side side);

    // --- commands ------------------------------------------------------------------------------
    // Aim and Attack are dropped while dead, flashing, frozen or inside a shot.

    /// Aims by a drag vector (x > 0 faces right, else left) at draw strength `force` (0 to 1).
    void Aim(engine::Vec2 direction, float force);
    /// Aims by an angle in degrees (computer archer): smooth turn, the bow drawn in 8 stages of
    /// one frame of game time each (held while the game is paused).
    void Aim(float euler, float force);
    /// Shoots the held bow's volleys (repeatArrow of them, 0.1 s apart) at `multiplier`.
    void Attack(float multiplier);

    /// The four skills. Each needs mana >= its cost, spends it, works, raises OnManaChange and
    /// counts a skill use. They do not check life, freeze or flash.
    void HealUp();
    void ShieldUp();
    /// Also refused while `raining`.
    void ArrowShower();
    void Flash();
    /// Refills mana to the maximum with its effect.
    void ManaUp();
    /// Adds and clamps to [0, maximum]; the effect (particles and sound 8) when `showEffect`;
    /// then raises the change event.
    void RegenerateHealth(float amount, bool showEffect);
    void RestoreMana(float amount, bool showEffect);

    /// 1 + amount × 0.01 of the first Bonus_Gold effect, else 1.
    float GetBonusGoldAmount() const;
    bool IsImmunueLethal() const;
    /// Makes a display-only figure for menu screens (drawn on top, no platform).
    void SetDummyMode();
    /// The sound of an enemy appearing.
    void PlayShowAudio();

    // --- hit resolution ------------------------------------------------------------------------

    /// An arrow hit on `part` of this fighter by `attacker`: on-hit effects, both fighters'
    /// damage steps, the computer factor, the part multiplier, the number, revive, death.
    /// `direction` is the arrow's unit flight direction. Ignored while dead or flashing.
    void OnHit(StickmanPart* part, float damage, float damageMultipiler, float forceMultiplier, engine::Vec2 direction,
               bool head, Stickman* attacker, bool fromSkill);
    /// Damage without a body part: type 0 plain (white), 1 fire (orange, Resist_Fire), 2 poison
    /// (green, Resist_Poison); any other type shows no number. No revive. Ignored once dead.
    void TakeDamageFromOtherResources(float damage, Stickman* attacker, int type);
    /// This fighter's on-hit effects against `target` (Freeze, Burn, Poison).
    void AdditionalEffectOnHit(Stickman* target, float damage);
    /// This fighter's attacking effects: Life_Steal, Mana_Steal, Critical, Lethal.
    float DamageModifierOnHit(float damage, Stickman* victim, engine::Vec2 pos);
    /// This fighter's defending effects: Damage_Attacker, Damage_Reduce, Dodge.
    float DamageModifierOnTake(float damage, Stickman* attacker, engine::Vec2 pos);
    /// Starts a burn (4 s, 20 ticks of damage / 5) on `target` credited to this fighter.
    void Burn(Stickman* target, float damage);
    void Poison(Stickman* target, float damage);
    /// Freezes this fighter for 3 s unless it has Cant_Be_Frozen. Run it on the attacker; if
    /// the attacker's object goes first, the freeze ends with it.
    engine::Routine Freeze();

    /// True when this fighter's computer archer is switched on.
    bool IsComputerControlled() const;
    /// True once the death sequence has run (health alone cannot tell: the revive runs at 0).
    bool IsDead() const { return dead_; }

    /// Raised at a headshot death with the vector from the victim toward the attacker; the
    /// world background shakes the camera along it. Listeners must remove themselves when
    /// they go.
    static inline engine::Event<engine::Vec2> OnShakeCamera;

    // --- component ---------------------------------------------------------------------------

    void Awake() override;
    void FixedUpdate() override;
    void RemapReferences(const engine::CloneMap& map) override;
    void OnDestroy() override;

private:
    engine::Routine ArrowRainRoutine();
    engine::Routine FlashRoutine();
    engine::Routine SlowDrawRoutine();
    engine::Routine ShotRoutine(float multiplier);
    void Die(Stickman* killer, bool byArrow, bool fromSkill, bool head, StickmanPart* part, engine::Vec2 direction,
             float forceMultiplier);
    void StartDamageOverTime(Stickman* target, float damage, std::int32_t type);
    void DeathImpulse(StickmanPart* part, engine::Vec2 direction, float forceMultiplier, bool head, Stickman* attacker);
    void PlaySound(int clip);
    void ShowText(const std::string& content, Color color, engine::Vec2 position) const;
    /// Plays a named effect of the scene's ParticlesController (nothing without one).
    engine::GameObject* PlayEffect(std::unique_ptr<engine::GameObject> ParticlesController::*effect,
                                   engine::Vec2 position, float destroyTime) const;
    /// Plays a named effect as a child of the platform at groundPos, with no timed removal.
    engine::GameObject* PlayEffectOnGround(std::unique_ptr<engine::GameObject> ParticlesController::*effect) const;
    bool Refused() const;
    bool HasEffect(Equipment_Effect_Type type) const;
    bool SpendMana(std::int32_t cost);
    void SkillDone(CombatSkill skill, std::int32_t cost);
    void SetChildrenActive(bool active);
    engine::GameObject* RightHolder() const;
    void PullString();

    engine::Ref<engine::GameObject> groundAnchor_;
    bool dead_ = false;
};

}  // namespace fw
