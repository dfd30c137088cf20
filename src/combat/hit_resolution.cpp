// The hit pipeline of Stickman: arrow hits, plain damage, the effect steps, burn, poison,
// freeze, the revive and death.

#include <algorithm>
#include <cmath>
#include <string>

#include "combat/bow.h"
#include "combat/combat_record.h"
#include "combat/damage_over_time.h"
#include "combat/floating_text.h"
#include "combat/particles_controller.h"
#include "combat/stickman.h"
#include "combat/stickman_ai.h"
#include "combat/stickman_anim.h"
#include "combat/stickman_part.h"
#include "data/audio_fx.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/rigidbody2d.h"

namespace fw {

using engine::GameObject;
using engine::Vec2;
using T = Equipment_Effect_Type;

namespace {

constexpr Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr Color kBlack{0.0f, 0.0f, 0.0f, 1.0f};
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kOrange{1.0f, 127.0f / 255.0f, 39.0f / 255.0f, 1.0f};
constexpr Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};
// World units between the top of the figure (its head's centre) and a floating text's start.
constexpr float kTextLift = 2.6f;
constexpr float kTextDuration = 1.0f;
// A percentage, rolled against 0 to 100 when an arrow to the head kills.
constexpr float kHeadTearChance = 30.0f;

// The number a player sees: nearest integer, halves to the even neighbour.
long long Shown(float damage) { return std::llrint(std::nearbyint(damage)); }

// Effect amounts are whole percents: 25 becomes 0.25.
float Percent(const Equipment_Effect& e) { return static_cast<float>(e.Effect_Amount) * 0.01f; }

}  // namespace

// A fighter whose AI component is disabled counts as human, so its damage is not scaled by
// ComputerDamageFactor.
bool Stickman::IsComputerControlled() const {
    if (!gameObject) return false;
    const StickmanAI* ai = gameObject->GetComponent<StickmanAI>();
    return ai && ai->Enabled();
}

void Stickman::ShowText(const std::string& content, Color color, Vec2 position) const {
    FloatingTextController* texts = FloatingTextController::instance;
    // Without a controller instance the text is dropped and the hit goes on as usual.
    if (!texts) return;
    // Numbers and words start clear above the head, not over the face of the fighter they name.
    float top = position.y;
    for (const auto& p : parts)
        if (p) top = std::max(top, p->transform->Position().y);
    // Only x comes from the hit point. For a hit at height 1 on a figure whose highest part is at
    // 5, the text starts at 7.6.
    const Vec2 at{position.x, top + kTextLift};
    texts->ShowFloatingText(content, engine::Color(color.r, color.g, color.b, color.a), kTextDuration, at);
}

// --- the effect steps --------------------------------------------------------------------------

void Stickman::AdditionalEffectOnHit(Stickman* target, float damage) {
    // Runs on the attacker, with its own effects. OnHit calls it before any modifier, so the
    // damage here is the arrow's plain damage: a Burn of 20 on a hit of 50 passes on 10, whether
    // or not the hit turns out critical or is dodged.
    if (!target) return;
    for (const auto& e : playerEquipmentEffects) {
        switch (e.eType) {
            case T::Freeze:
                if (GameUtils::CanTriggerThis(static_cast<float>(e.Effect_Amount)) && gameObject &&
                    gameObject->ActiveInHierarchy()) {
                    // The roll is recorded before the target's immunity is looked at; Freeze
                    // itself turns away a fighter with Cant_Be_Frozen.
                    if (CombatRecord* rec = RecordOf(*this)) rec->Roll(T::Freeze, *this, *target);
                    // The routine is started on the attacker though it freezes the target, which
                    // is why the attacker's object has to be active.
                    StartRoutine(target->Freeze());
                }
                break;
            case T::Burn:
                Burn(target, static_cast<float>(e.Effect_Amount) * damage * 0.01f);
                break;
            case T::Poison:
                Poison(target, static_cast<float>(e.Effect_Amount) * damage * 0.01f);
                break;
            default:
                break;
        }
    }
}

// Applies the attacker's effects in list order to a running damage, so the order matters. With 40
// damage, a Life_Steal of 10 listed before a Critical asks for 4 health, and listed after it asks
// for 8; the returned damage is 80 both ways.
float Stickman::DamageModifierOnHit(float damage, Stickman* victim, Vec2 pos) {
    CombatRecord* rec = RecordOf(*this);
    for (const auto& e : playerEquipmentEffects) {
        switch (e.eType) {
            case T::Life_Steal: {
                const float before = PlayerCurrentHealth;
                RegenerateHealth(damage * Percent(e), false);
                // The gain is measured on the health itself, so the record holds what was really
                // added rather than what was asked for.
                if (rec) rec->Steal(CombatEntryKind::LifeSteal, *this, PlayerCurrentHealth - before);
                break;
            }
            case T::Mana_Steal: {
                const float before = PlayerCurrentMana;
                // Mana_Steal is a flat amount, not a share of the damage.
                RestoreMana(static_cast<float>(e.Effect_Amount), false);
                if (rec) rec->Steal(CombatEntryKind::ManaSteal, *this, PlayerCurrentMana - before);
                break;
            }
            case T::Critical:
                if (GameUtils::CanTriggerThis(static_cast<float>(e.Effect_Amount))) {
                    if (rec)
                        rec->HitStep(static_cast<std::uint8_t>(T::Critical), damage, damage * 2.0f, true,
                                     e.Effect_Amount);
                    damage *= 2.0f;
                    ShowText("Critical", kRed, pos);
                }
                break;
            case T::Lethal:
                if (GameUtils::CanTriggerThis(static_cast<float>(e.Effect_Amount)) && victim &&
                    !victim->IsImmunueLethal()) {
                    if (rec)
                        rec->HitStep(static_cast<std::uint8_t>(T::Lethal), damage, victim->PlayerMaxHealth * 100.0f,
                                     true, e.Effect_Amount);
                    // Set far beyond the victim's health so that later scaling rarely saves it: a
                    // maximum of 200 gives 20000, and a Damage_Reduce of 50 still leaves 10000. A
                    // dodge, which multiplies by 0, does cancel it.
                    damage = victim->PlayerMaxHealth * 100.0f;
                    ShowText("Lethal", kBlack, pos);
                }
                break;
            default:
                break;
        }
    }
    return damage;
}

// Applies the victim's effects in list order. With 50 damage, Damage_Attacker listed before a
// Damage_Reduce of 20 reflects 50, and listed after it reflects 40; the victim's own running
// damage is 40 in both cases.
float Stickman::DamageModifierOnTake(float damage, Stickman* attacker, Vec2 pos) {
    CombatRecord* rec = RecordOf(*this);
    for (const auto& e : playerEquipmentEffects) {
        switch (e.eType) {
            case T::Damage_Attacker:
                if (attacker) {
                    if (rec) rec->SetReflecting(true);
                    // Reflection goes through plain damage, which applies no Damage_Attacker, so
                    // two reflecting fighters do not bounce a hit back and forth. It can kill the
                    // attacker here, before the victim's own damage is settled. The flag around
                    // the call lets the record tell reflected damage apart.
                    attacker->TakeDamageFromOtherResources(damage, this, 0);
                    if (rec) rec->SetReflecting(false);
                }
                break;
            case T::Damage_Reduce:
                if (rec)
                    rec->HitStep(static_cast<std::uint8_t>(T::Damage_Reduce), damage, damage * (1.0f - Percent(e)),
                                 false, e.Effect_Amount, true);
                damage *= 1.0f - Percent(e);
                break;
            case T::Dodge:
                if (GameUtils::CanTriggerThis(static_cast<float>(e.Effect_Amount))) {
                    if (rec)
                        rec->HitStep(static_cast<std::uint8_t>(T::Dodge), damage, damage * 0.0f, true, e.Effect_Amount);
                    // The hit is emptied, not called off: OnHit carries on with 0 damage, shows no
                    // number and still plays the hit animation if the fighter lives.
                    damage *= 0.0f;
                    ShowText("Dodge", kWhite, pos);
                }
                break;
            default:
                break;
        }
    }
    return damage;
}

// --- arrow hits --------------------------------------------------------------------------------

void Stickman::OnHit(StickmanPart* part, float damage, float damageMultipiler, float forceMultiplier, Vec2 direction,
                     bool head, Stickman* attacker, bool fromSkill) {
    // A shifting or dead fighter is spared the whole hit, burn, poison and freeze included. As Die
    // sets dead_, a second arrow cannot count the same kill twice.
    if (!IsAlive() || shifting || dead_) return;
    const Vec2 partPos = part && part->transform ? part->transform->Position() : transform->Position();
    // Reflection may destroy nothing but may kill the attacker mid-hit; hold it by handle.
    engine::Ref<Stickman> a = attacker;
    CombatRecord* rec = RecordOf(*this);
    if (rec) rec->BeginHit(a.Get(), *this, damage, damageMultipiler, head, fromSkill);

    // The order of the steps decides the result. An arrow of 20 from a human with a critical
    // becomes 40, a Damage_Reduce of 25 makes it 30, and a part multiplier of 2 makes it 60.
    // Reflection happens within the victim's step, so it sees neither the computer factor nor the
    // part multiplier. The handle is read again at each step because the attacker may be gone by
    // then.
    if (a) a->AdditionalEffectOnHit(this, damage);
    if (a) damage = a->DamageModifierOnHit(damage, this, partPos);
    damage = DamageModifierOnTake(damage, a.Get(), partPos);
    if (a && a->IsComputerControlled()) {
        if (rec) rec->HitStep(CombatEntry::ComputerStep, damage, damage * ComputerDamageFactor, false, 70, true);
        damage *= ComputerDamageFactor;
    }
    if (rec) rec->HitStep(CombatEntry::PartStep, damage, damage * damageMultipiler, false);
    damage *= damageMultipiler;

    // The full damage is credited, even the part beyond the victim's remaining health.
    if (a) a->damage_dealt += damage;
    PlayerCurrentHealth -= damage;
    if (rec) rec->EndHit(damage, PlayerCurrentHealth);
    if (const long long n = Shown(damage); n > 0) ShowText(std::to_string(n), head ? kRed : kWhite, partPos);
    OnHealthChange.Invoke(PlayerCurrentHealth / PlayerMaxHealth);

    // triggerRevive is set before the refill, so Immortal answers one deadly hit and not the next
    // while the flag stands.
    if (PlayerCurrentHealth <= 0.0f && HasEffect(T::Immortal) && !triggerRevive) {
        triggerRevive = true;
        RegenerateHealth(PlayerMaxHealth, true);
        RestoreMana(PlayerMaxMana, true);
        PlayEffectOnGround(&ParticlesController::Respawn);
        if (rec) rec->Revive(*this, PlayerCurrentHealth);
    }
    // Tested after the revive, so a revived fighter flinches and returns here like any survivor.
    if (PlayerCurrentHealth > 0.0f) {
        if (anima) anima->HitAnim();
        return;
    }
    // Reached only by deadly hits, so headshots counts kills by the head and not every arrow that
    // lands there.
    if (head && a) ++a->headshots;
    Die(a.Get(), true, fromSkill, head, part, direction, forceMultiplier);
}

// --- plain damage ------------------------------------------------------------------------------

void Stickman::TakeDamageFromOtherResources(float damage, Stickman* attacker, int type) {
    // Also stops ticks and reflected damage from running Die again on a fighter that is already
    // down.
    if (!IsAlive() || dead_) return;
    const float came = damage;
    long long shown = Shown(damage);
    const Vec2 at = chest ? chest->transform.Position() : transform->Position();
    switch (type) {
        case 2:
            for (const auto& e : playerEquipmentEffects)
                if (e.eType == T::Resist_Poison) damage *= 1.0f - Percent(e);
            if (shown > 0) ShowText(std::to_string(shown), kGreen, at);
            break;
        case 1:
            // Each entry scales what the one before it left: two of 50 take 20 down to 5. A single
            // entry of 120 would give -4, which the clamp after the switch raises to 0.
            for (const auto& e : playerEquipmentEffects)
                if (e.eType == T::Resist_Fire) damage *= 1.0f - Percent(e);
            // Rounded again, so the number shown for fire is the one left after resistance, and a
            // fully resisted tick shows none.
            shown = Shown(damage);
            if (shown > 0) ShowText(std::to_string(shown), kOrange, at);
            break;
        case 0:
            if (shown > 0) ShowText(std::to_string(shown), kWhite, at);
            break;
        default:
            break;
    }
    // Resistances add up past 100 when an outfit and a jewel both carry one; a tick then deals
    // nothing rather than healing the wearer.
    damage = std::max(damage, 0.0f);
    // Burn and poison are worked out from the arrow's damage before OnHit applies this factor, so
    // their damage is scaled here for the first time.
    if (attacker && attacker->IsComputerControlled()) damage *= ComputerDamageFactor;
    if (attacker) attacker->damage_dealt += damage;
    PlayerCurrentHealth -= damage;
    if (CombatRecord* rec = RecordOf(*this)) {
        if (type == DamageOverTime::Fire || type == DamageOverTime::Toxic)
            rec->DotTick(type == DamageOverTime::Fire ? T::Burn : T::Poison, attacker, *this, damage, came);
        else
            rec->Plain(attacker, *this, type, damage);
    }
    OnHealthChange.Invoke(PlayerCurrentHealth / PlayerMaxHealth);
    // With byArrow false and no part, Die gives no push and reports no headshot; the body just
    // drops.
    if (PlayerCurrentHealth <= 0.0f) Die(attacker, false, false, false, nullptr, {}, 1.0f);
}

// --- death -------------------------------------------------------------------------------------

void Stickman::Die(Stickman* killer, bool byArrow, bool fromSkill, bool head, StickmanPart* part, Vec2 direction,
                   float forceMultiplier) {
    // Set before anything else is called, so damage that arrives while death is being handled is
    // turned away by the guards in OnHit and TakeDamageFromOtherResources.
    dead_ = true;
    // Held by handle, as the killer may already be gone; a death without a killer is valid and
    // just counts for nobody.
    engine::Ref<Stickman> k = killer;
    if (CombatRecord* rec = RecordOf(*this)) {
        const Vec2 at = part && part->transform ? part->transform->Position()
                        : chest                 ? chest->transform.Position()
                                                : transform->Position();
        rec->Kill(k.Get(), *this, byArrow, head, byArrow && fromSkill, at.x, at.y);
    }
    if (GameObject* ground = GroundTF()) engine::Destroy(ground, 2.5f);
    if (byArrow && fromSkill && k) ++k->skill_kill;
    if (k) {
        ++k->kills;
        ++k->currentStreakKills;
        k->streakTimeLeft = streakTimeMax;
        // Every kill after the first in a running streak adds one, so three in a row add 2 to
        // streaks. Each kill also resets the time left to streakTimeMax.
        if (k->currentStreakKills > 1) ++k->streaks;
    }
    // The animators stop before the parts turn dynamic, so that they do not pull the limbs against
    // the physics.
    if (anima) anima->StopAllAnimators();
    for (auto& p : parts) {
        if (!p) continue;
        if (auto* body = p->Rig2D()) body->SetType(engine::RigidbodyType2D::Dynamic);
        if (auto* box = p->Col2D()) box->SetEnabled(true);
    }
    if (Bow* bow = holdingWeapon.Get()) bow->ThrowIt();
    if (anima) anima->SetEnabled(false);
    // Has to follow the loop that makes the bodies dynamic, as an impulse does not move a body of
    // another type.
    if (byArrow && part) DeathImpulse(part, direction, forceMultiplier, head, k.Get());
    // Raised after the counters, the ragdoll and the push, so listeners find the killer's score up
    // to date.
    OnDie.Invoke(this, k.Get(), byArrow && head);
    PlaySound(AudioFx::TakeDamage);
}

void Stickman::DeathImpulse(StickmanPart* part, Vec2 d, float forceMultiplier, bool head, Stickman* attacker) {
    engine::Rigidbody2D* body = part->Rig2D();
    // May be 0, in which case the branches that divide by it are skipped and the body gets no push
    // from them.
    const float length = d.Length();
    const float pf = pullForce * forceMultiplier;
    if (head) {
        const Vec2 partPos = part->transform->Position();
        if (engine::Random::Range(0.0f, 100.0f) < kHeadTearChance) {
            if (engine::HingeJoint2D* joint = part->Joint()) {
                // The blood follows the body the head was joined to, since the head itself flies
                // off. This has to be read before the joint is destroyed.
                GameObject* neck = joint->connectedBody ? joint->connectedBody->gameObject : part->gameObject;
                if (auto* pc = ParticlesController::instance; pc && pc->Tear_Blood)
                    pc->PlayParticleAndFollow(*pc->Tear_Blood, &neck->transform, partPos, false);
                engine::Destroy(joint);
            }
            // The direction is not normalised here, so a longer one throws the head harder: (3, 4)
            // gives 0.9 and 1.2 times pf.
            if (body) body->AddImpulse(d * pf * 0.3f);
        } else if (length > 0.0f && body) {
            // A head that is not torn off is pushed sideways only: (3, 4) has length 5 and gives
            // 0.6 times pf along x and nothing along y.
            body->AddImpulse({d.x / length * pf, 0.0f});
        }
        // Listeners get the vector from the victim to its attacker, not a unit direction.
        if (attacker && attacker->transform)
            OnShakeCamera.Invoke(attacker->transform->Position() - transform->Position());
        PlayEffect(&ParticlesController::Headshot, partPos + Vec2{0.0f, 2.5f}, 5.0f);
    } else if (length > 0.0f && body) {
        // Body shots use the unit direction, so the push depends on pf and a random 1.5 to 2, not
        // on the length of the direction.
        body->AddImpulse(d / length * pf * engine::Random::Range(1.5f, 2.0f));
    }
}

// --- burn, poison, freeze ----------------------------------------------------------------------

void Stickman::Burn(Stickman* target, float damage) { StartDamageOverTime(target, damage, DamageOverTime::Fire); }

void Stickman::Poison(Stickman* target, float damage) { StartDamageOverTime(target, damage, DamageOverTime::Toxic); }

void Stickman::StartDamageOverTime(Stickman* target, float damage, std::int32_t type) {
    if (!target) return;
    GameObject* effect = target->PlayEffectOnGround(type == DamageOverTime::Fire ? &ParticlesController::Fire_Burn
                                                                                 : &ParticlesController::Poison_Toxic);
    if (!effect) {
        // Without the scene's effects the damage still runs, on a bare carrier object.
        GameObject* ground = target->GroundTF();
        // As a child of the ground object, the carrier goes when Die destroys that object; with no
        // ground it stands alone in the scene.
        effect = ground ? ground->CreateChild(type == DamageOverTime::Fire ? "Fire_Burn" : "Poison_Toxic")
                        : GameObject::Create(type == DamageOverTime::Fire ? "Fire_Burn" : "Poison_Toxic");
        effect->transform.SetPosition(target->groundPos());
    }
    // A component already on the effect is set anew, so one effect object never carries two
    // sources of damage.
    auto* dot = effect->GetComponent<DamageOverTime>();
    if (!dot) dot = effect->AddComponent<DamageOverTime>();
    if (CombatRecord* rec = RecordOf(*this))
        rec->DotStart(type == DamageOverTime::Fire ? T::Burn : T::Poison, *this, *target, damage);
    // The attacker is passed along so that later ticks can be credited to it.
    dot->Set(this, target, damage, type, 4.0f);
}

namespace {
// Thaws the fighter when the routine ends. The routine belongs to the attacker, so when the
// attacker's object goes during the 3 s (a mode removes a dead fighter) the frame is torn down
// early; the fighter must not stay frozen for the rest of the match.
struct Thaw {
    // A handle rather than a pointer, because the frozen fighter may itself be destroyed before
    // the routine ends.
    engine::Ref<Stickman> fighter;
    ~Thaw() {
        if (Stickman* s = fighter.Get()) s->isFreeze = false;
    }
};
}  // namespace

engine::Routine Stickman::Freeze() {
    // Leaves before the Thaw exists, so an immune fighter's isFreeze is never touched, not even to
    // clear it.
    if (HasEffect(T::Cant_Be_Frozen)) co_return;
    PlayEffectOnGround(&ParticlesController::Freeze);
    isFreeze = true;
    // Lives in the coroutine frame across the wait, so its destructor clears isFreeze both when
    // the 3 seconds run out and when the frame is destroyed early. Clearing the flag after the
    // wait instead would miss the second case.
    const Thaw thaw{this};
    co_await engine::WaitSeconds(3.0f);
}

}  // namespace fw
