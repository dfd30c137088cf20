/*
 * Sets up one archer and carries out its commands: equipment becomes stats, mana pays for skills,
 * and aims and attacks become calls on the held bow. Awake detaches the platform, so later code
 * reaches it through groundUnder and not through the fighter's children. EquipPlayer sets the
 * maxima that regeneration, skills and the change events divide by or clamp to. Skills run
 * SpendMana, then their work, then SkillDone. Anything that takes time runs as a routine, and the
 * flags shifting and shootingarrow set by those routines make Refused drop new aims and attacks.
 */
#include "combat/stickman.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "combat/bow.h"
#include "combat/combat_record.h"
#include "combat/follow_transform.h"
#include "combat/game.h"
#include "combat/particles_controller.h"
#include "combat/sound_bank.h"
#include "combat/stickman_anim.h"
#include "combat/stickman_part.h"
#include "data/audio_fx.h"
#include "data/game_data.h"
#include "data/game_settings.h"
#include "data/item_level.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/particle_effect.h"
#include "engine/render/render_component.h"
#include "engine/render/sorting_layers.h"

namespace fw {

using engine::GameObject;
using engine::Vec2;

namespace {

// The layer display figures are moved to, so menu cameras can pick them out.
constexpr int kDisplayLayer = 10;
// GameData's default bases of the health and mana curves.
constexpr float kFallbackBaseHealth = 100.0f;
constexpr float kFallbackBaseMana = 50.0f;

// An empty joint link gives null, so callers test one pointer instead of the joint and its object.
GameObject* ObjectOf(const engine::Ref<engine::HingeJoint2D>& joint) {
    return joint ? joint->gameObject : nullptr;
}

}  // namespace

Stickman::~Stickman() = default;

// --- properties ------------------------------------------------------------------------------

Vec2 Stickman::groundPos() const {
    if (GameObject* g = GroundTF()) return g->transform.Position();
    return transform ? transform->Position() : Vec2{};
}

GameObject* Stickman::GroundTF() const { return groundUnder ? groundUnder->gameObject : nullptr; }

// Reads back the sign that SetSide writes; an x scale of exactly 0 counts as facing right.
float Stickman::Side() const {
    if (!transform) return 1.0f;
    return transform->LocalScale().x < 0.0f ? -1.0f : 1.0f;
}

std::int32_t Stickman::HoldingWeaponID() const { return holdingWeapon ? holdingWeapon->ID : 0; }

// Picks a row by joint name and side. Facing left mirrors the range: the right leg's 0 to 90
// becomes -90 to 0. The two legs have opposite tables, while both knees share one and both hands
// another. An unknown name gives 0 to 0, which would lock a joint.
JointLimits Stickman::LimitsFor(const char* joint, Player_Side side) {
    const int s = side == Player_Side::Left ? 0 : 1;
    if (std::strcmp(joint, "RightLeg") == 0) return LegLimitsRightLeg[s];
    if (std::strcmp(joint, "LeftLeg") == 0) return LegLimitsLeftLeg[s];
    if (std::strcmp(joint, "RightKnee") == 0 || std::strcmp(joint, "LeftKnee") == 0) return KneeLimits[s];
    if (std::strcmp(joint, "RightHand") == 0 || std::strcmp(joint, "LeftHand") == 0) return HandLimits[s];
    return {};
}

bool Stickman::HasEffect(Equipment_Effect_Type type) const {
    for (const auto& e : playerEquipmentEffects)
        if (e.eType == type) return true;
    return false;
}

float Stickman::GetBonusGoldAmount() const {
    // Only the first matching entry counts: an amount of 25 gives 1.25.
    for (const auto& e : playerEquipmentEffects)
        if (e.eType == Equipment_Effect_Type::Bonus_Gold)
            return 1.0f + static_cast<float>(e.Effect_Amount) * 0.01f;
    return 1.0f;
}

bool Stickman::IsImmunueLethal() const { return HasEffect(Equipment_Effect_Type::Immunue_Lethal); }

// --- creation --------------------------------------------------------------------------------

void Stickman::Awake() {
    // The figure stands posed: its parts follow their transforms until death.
    for (auto& part : parts)
        if (part)
            if (auto* body = part->Rig2D()) body->SetType(engine::RigidbodyType2D::Kinematic);

    // The platform is a separate body that follows an anchor left in its place, so it moves
    // with the figure without being part of it (and outlives the ragdoll for a moment).
    if (GameObject* ground = GroundTF(); ground && ground->Parent() == gameObject) {
        // The anchor takes the platform's local position while both still have the same parent, so
        // it marks the right spot once the platform has left the hierarchy.
        GameObject* anchor = gameObject->CreateChild("GroundAnchor");
        anchor->transform.SetLocalPosition(ground->transform.LocalPosition());
        groundAnchor_ = anchor;
        ground->transform.SetParent(nullptr, true);
        ground->layer = 0;
        auto* follow = ground->GetComponent<FollowTransform>();
        if (!follow) follow = ground->AddComponent<FollowTransform>();
        follow->SetFollow(&anchor->transform, true, false);
        if (auto* box = ground->GetComponent<engine::BoxCollider2D>()) {
            box->size = GroundColliderSize;
            box->offset = GroundColliderOffset;
        }
    }

    // Arms and hands cannot be hit while the fighter lives.
    for (auto& part : parts) {
        if (!part) continue;
        // A part and a joint match when they sit on the same object. The null test on the bone
        // matters because an empty joint also yields null, and two nulls would otherwise match.
        GameObject* bone = part->Bone();
        for (auto* joint : {&RightArm, &RightHand, &LeftArm, &LeftHand})
            if (bone && bone == ObjectOf(*joint))
                if (auto* box = part->Col2D()) box->SetEnabled(false);
    }

    // A source assigned beforehand is kept with its own settings; SoundVolume applies only to one
    // made here.
    if (!aSourcePlayer) {
        auto* source = gameObject->AddComponent<engine::AudioSource>();
        source->playOnAwake = false;
        source->volume = SoundVolume;
        aSourcePlayer = source;
    }

    // The bow arm draws in front of the bow.
    if (GameObject* arm = ObjectOf(RightArm)) {
        std::vector<engine::RenderComponent*> drawn;
        arm->GetComponentsInChildren(drawn, true);
        // Added to the present order, not set, so the pieces of the arm keep their order among
        // themselves.
        for (auto* r : drawn) r->sortingOrder += 200;
    }
}

// The copy constructor takes these links as they are, still pointing into the source figure. Each
// one is mapped to the clone's counterpart here, so a new Ref field needs a line too, or the clone
// would keep acting on the source's objects.
void Stickman::RemapReferences(const engine::CloneMap& map) {
    for (auto& part : parts) part = map.Map(part);
    anima = map.Map(anima);
    weaponHold = map.Map(weaponHold);
    for (auto* joint : {&RightKnee, &LeftKnee, &RightHand, &LeftHand, &RightLeg, &LeftLeg, &RightArm, &LeftArm})
        *joint = map.Map(*joint);
    chest = map.Map(chest);
    spine = map.Map(spine);
    groundUnder = map.Map(groundUnder);
    holdingWeapon = map.Map(holdingWeapon);
    aSourcePlayer = map.Map(aSourcePlayer);
    groundAnchor_ = map.Map(groundAnchor_);
}

void Stickman::OnDestroy() {
    // The platform left the fighter's hierarchy at creation; it goes with the fighter (at
    // death it is already scheduled, 2.5 s after).
    if (GameObject* ground = GroundTF(); ground && !ground->Destroying()) engine::Destroy(ground);
}

// --- equipping and facing ---------------------------------------------------------------------

void Stickman::SetWeapon(Bow* b) {
    // Null is stored as well, which leaves the fighter without a bow; the rest needs a real one.
    holdingWeapon = b;
    if (!b) return;
    if (weaponHold) {
        auto* follow = b->gameObject->GetComponent<FollowTransform>();
        if (!follow) follow = b->gameObject->AddComponent<FollowTransform>();
        follow->SetFollow(&weaponHold->transform, true, true);
        // Follows once right away, so the bow is already at the hold when it learns its holder
        // below.
        follow->Follow();
    }
    b->SetWeapon(this);
}

// Level and PlayerLevel must be set before the call: the first drives the health curve, the second
// the mana curve. Each total is curve plus outfit, bow and jewel, so 100 + 20 + 10 + 5 gives 135
// maximum health, and the fighter starts full. PlayerDamage has no curve part.
Bow* Stickman::EquipPlayer(const std::optional<BowItem>& item, const Jewel& j) {
    if (Bow* held = holdingWeapon.Get()) engine::Destroy(held->gameObject);
    Bow* b = item ? gameObject->CreateChild("Bow")->AddComponent<Bow>(*item) : nullptr;
    SetWeapon(b);
    usingJewel = j;
    static const std::vector<Equipment_Effect> none;
    // One merged list, so HasEffect, the regeneration step and the cost reduction below need not
    // know which item an effect came from.
    playerEquipmentEffects =
        GameUtils::SumarizeEquipmentEffect(eEffects, b ? b->eEffects : none, usingJewel.eEffects);

    const GameData* data = GameData::instance;
    // Without the game data (display tools, bare tests) the curves start from its default bases.
    const float curveHealth =
        data ? data->GetPlayerHealth(Level)
             : kFallbackBaseHealth * std::pow(1.08f, static_cast<float>(ClampItemLevel(Level)));
    const float curveMana =
        data ? data->GetPlayerMana(PlayerLevel)
             : kFallbackBaseMana * std::pow(1.08f, static_cast<float>(ClampItemLevel(PlayerLevel)));
    const float bowHealth = b ? b->Health() : 0.0f;
    const float bowMana = b ? b->Mana() : 0.0f;
    const float bowDamage = b ? b->Damage() : 0.0f;
    PlayerMaxHealth = curveHealth + Health() + bowHealth + usingJewel.Health();
    PlayerCurrentHealth = PlayerMaxHealth;
    PlayerMaxMana = curveMana + Mana() + bowMana + usingJewel.Mana();
    PlayerCurrentMana = PlayerMaxMana;
    PlayerDamage = Damage() + bowDamage + usingJewel.Damage();

    // Stops at the first Mana_Cost_Reduce entry, so the four costs are lowered by one entry only.
    for (const auto& e : playerEquipmentEffects) {
        if (e.eType != Equipment_Effect_Type::Mana_Cost_Reduce) continue;
        healthManaCost = ReduceManaCost(healthManaCost, e.Effect_Amount);
        shieldManaCost = ReduceManaCost(shieldManaCost, e.Effect_Amount);
        arrowRainManaCost = ReduceManaCost(arrowRainManaCost, e.Effect_Amount);
        flashManaCost = ReduceManaCost(flashManaCost, e.Effect_Amount);
        break;
    }
    return b;
}

void Stickman::SetSide(Player_Side side) {
    // Replaces the whole scale, so any other size given to the fighter's object is lost here.
    if (transform) transform->SetLocalScale({side == Player_Side::Left ? 1.0f : -1.0f, 1.0f});
    struct Named {
        engine::Ref<engine::HingeJoint2D>* joint;
        const char* name;
    };
    // The names are the keys LimitsFor compares, so they must match its strings exactly.
    const Named joints[] = {{&RightLeg, "RightLeg"},   {&LeftLeg, "LeftLeg"},   {&RightKnee, "RightKnee"},
                            {&LeftKnee, "LeftKnee"},   {&RightHand, "RightHand"}, {&LeftHand, "LeftHand"}};
    for (const auto& n : joints) {
        engine::HingeJoint2D* j = n.joint->Get();
        if (!j) continue;
        const JointLimits l = LimitsFor(n.name, side);
        j->useLimits = true;
        // The tables already hold a separate range for each side, so the joint must not mirror the
        // angles again.
        j->mirrorLimits = false;
        j->lowerAngle = l.lower;
        j->upperAngle = l.upper;
    }
}

// --- per step --------------------------------------------------------------------------------

void Stickman::FixedUpdate() {
    // Death stops the alive time, the streak window and regeneration together.
    if (!IsAlive()) return;
    const float dt = engine::Time::fixedDeltaTime;
    time += dt;
    // The kill count is cleared in the step where the window runs out; after that the outer test
    // skips this until the window is set again.
    if (streakTimeLeft > 0.0f) {
        streakTimeLeft -= dt;
        if (streakTimeLeft <= 0.0f) currentStreakKills = 0;
    }
    // The amount is a percentage of the maximum per second. With a maximum of 200, an amount of 5
    // and a step of 0.02 s, one step adds 0.02 * 200 * 5 * 0.01 = 0.2, or 10 a second. The check
    // against the maximum also keeps a full fighter from raising a change event every step.
    for (const auto& e : playerEquipmentEffects) {
        const float amount = static_cast<float>(e.Effect_Amount);
        if (e.eType == Equipment_Effect_Type::Life_Regen && PlayerCurrentHealth < PlayerMaxHealth)
            RegenerateHealth(dt * PlayerMaxHealth * amount * 0.01f, false);
        else if (e.eType == Equipment_Effect_Type::Mana_Regen && PlayerCurrentMana < PlayerMaxMana)
            RestoreMana(dt * PlayerMaxMana * amount * 0.01f, false);
    }
}

// --- restoring -------------------------------------------------------------------------------

void Stickman::RegenerateHealth(float amount, bool showEffect) {
    // A fighter that has died stays dead: only the revive (which runs before death) may lift
    // health from 0, never a heal, a life steal or a regeneration afterwards.
    if (dead_) return;
    PlayerCurrentHealth = std::clamp(PlayerCurrentHealth + amount, 0.0f, PlayerMaxHealth);
    if (showEffect) {
        PlayEffect(&ParticlesController::Heal, groundPos(), 3.0f);
        PlaySound(AudioFx::Restore);
    }
    // Raised even when the clamp left the value as it was. The division needs a maximum above 0.
    OnHealthChange.Invoke(PlayerCurrentHealth / PlayerMaxHealth);
}

void Stickman::RestoreMana(float amount, bool showEffect) {
    PlayerCurrentMana = std::clamp(PlayerCurrentMana + amount, 0.0f, PlayerMaxMana);
    if (showEffect) {
        PlayEffect(&ParticlesController::Mana, groundPos(), 3.0f);
        PlaySound(AudioFx::Restore);
    }
    OnManaChange.Invoke(PlayerCurrentMana / PlayerMaxMana);
}

// Adding the whole maximum fills the bar from any level because RestoreMana clamps: 30 + 100 with
// a maximum of 100 ends at 100.
void Stickman::ManaUp() { RestoreMana(PlayerMaxMana, true); }

// --- skills ----------------------------------------------------------------------------------

bool Stickman::SpendMana(std::int32_t cost) {
    // Mana equal to the cost is enough and leaves 0. No event is raised here, so a caller that
    // gets true must finish with SkillDone to tell the listeners.
    if (PlayerCurrentMana < static_cast<float>(cost)) return false;
    PlayerCurrentMana -= static_cast<float>(cost);
    return true;
}

// Takes no mana itself; the cost is passed only for the match record. Figures outside a match have
// no record and skip that step.
void Stickman::SkillDone(CombatSkill skill, std::int32_t cost) {
    OnManaChange.Invoke(PlayerCurrentMana / PlayerMaxMana);
    ++skill_use;
    if (CombatRecord* rec = RecordOf(*this)) rec->Skill(skill, *this, static_cast<float>(cost));
}

void Stickman::HealUp() {
    if (dead_) return;  // a heal cannot bring a dead fighter back; nothing is spent
    if (!SpendMana(healthManaCost)) return;
    RegenerateHealth(PlayerMaxHealth, true);
    SkillDone(CombatSkill::Heal, healthManaCost);
}

void Stickman::ShieldUp() {
    if (!SpendMana(shieldManaCost)) return;
    // Attached to an object of the figure, so the shield moves with the fighter and the status
    // cues can find it under the fighter.
    GameObject* holder = spine && spine->Parent() ? spine->Parent() : gameObject;
    if (auto* pc = ParticlesController::instance; pc && pc->Shield)
        pc->PlayParticleAndFollow(*pc->Shield, &holder->transform, holder->transform.Position(), false);
    PlaySound(AudioFx::ShieldUp);
    SkillDone(CombatSkill::Shield, shieldManaCost);
}

void Stickman::ArrowShower() {
    // Tested before paying, so asking again during a rain costs nothing.
    if (raining) return;
    if (!SpendMana(arrowRainManaCost)) return;
    StartRoutine(ArrowRainRoutine());
    SkillDone(CombatSkill::ArrowRain, arrowRainManaCost);
}

void Stickman::Flash() {
    if (!SpendMana(flashManaCost)) return;
    StartRoutine(FlashRoutine());
    SkillDone(CombatSkill::Flash, flashManaCost);
}

// The first arrow has no wait before it, so 25 arrows take 24 waits of 0.02 s, about 0.48 s of
// game time.
engine::Routine Stickman::ArrowRainRoutine() {
    raining = true;
    for (int i = 0; i < ArrowRainCount; ++i) {
        if (i > 0) co_await engine::WaitSeconds(ArrowRainInterval);
        // Screen size, chest and bow are read again for each arrow, so the rain keeps up with
        // changes while it runs. A pass without a bow shoots nothing but still counts.
        const Vec2 half = GameUtils::GetScreenWorldSize();
        const Vec2 chestPos = chest ? chest->transform.Position() : transform->Position();
        // Starts at 1.25 times half.x on the team's own side: with half = (20, 10) and the chest
        // at y = 3, team 0 shoots from x = -25 and a y between -7 and 13.
        const Vec2 start{teamID == 0 ? -1.25f * half.x : 1.25f * half.x,
                         chestPos.y + half.y * engine::Random::Range(-1.0f, 1.0f)};
        const Vec2 direction{Side() >= 0.0f ? 1.0f : -1.0f, 0.5f};
        if (Bow* bow = holdingWeapon.Get()) bow->ShootArrowFromPosition(start, direction, TeamColor());
    }
    raining = false;
}

// Lasts 1.15 s of game time: the figure hides, moves after 1 s and shows again 0.15 s later. The
// target is chosen before the first wait and does not change; without a running match it is the
// present position.
engine::Routine Stickman::FlashRoutine() {
    shifting = true;
    Vec2 target = transform->Position();
    if (Game* game = Game::Current()) target = game->GetSpawnPosition(teamID == 0, {40.0f, 10.0f});

    PlayEffect(&ParticlesController::Flash_Out, spine ? spine->transform.Position() : transform->Position(), 5.0f);
    SetChildrenActive(false);
    std::vector<engine::BoxCollider2D*> boxes;
    gameObject->GetComponentsInChildren(boxes);
    for (auto* box : boxes) box->SetEnabled(false);
    PlaySound(AudioFx::FlashStart);

    co_await engine::WaitSeconds(1.0f);
    transform->SetPosition(target);
    // The platform is no child of the fighter, so the move does not carry it along. It follows at
    // once here because the next effect is placed at groundPos.
    if (GameObject* ground = GroundTF())
        if (auto* follow = ground->GetComponent<FollowTransform>()) follow->Follow();
    PlayEffect(&ParticlesController::Boss_Appear, groundPos(), 5.0f);

    co_await engine::WaitSeconds(0.15f);
    PlaySound(AudioFx::FlashEnd);
    PlayEffect(&ParticlesController::Flash_In, spine ? spine->transform.Position() : transform->Position(), 5.0f);
    SetChildrenActive(true);
    boxes.clear();
    gameObject->GetComponentsInChildren(boxes, true);
    for (auto* box : boxes) box->SetEnabled(true);
    shifting = false;
}

// Switches the direct children only. The fighter's own object stays active, and so does the
// platform, which left the hierarchy in Awake.
void Stickman::SetChildrenActive(bool active) {
    // Copy first: activation callbacks may add children.
    std::vector<GameObject*> children;
    for (const auto& c : gameObject->Children()) children.push_back(c.get());
    for (auto* c : children) c->SetActive(active);
}

// --- aiming and shooting ---------------------------------------------------------------------

bool Stickman::Refused() const { return !IsAlive() || shifting || isFreeze || shootingarrow; }

GameObject* Stickman::RightHolder() const {
    GameObject* hand = ObjectOf(RightHand);
    if (!hand) return nullptr;
    engine::Transform* t = hand->transform.Find("RightHolder");
    return t ? t->gameObject : nullptr;
}

// Does nothing without a bow or without a RightHolder under the right hand.
void Stickman::PullString() {
    Bow* bow = holdingWeapon.Get();
    GameObject* holderPoint = RightHolder();
    if (bow && holderPoint) bow->LineDrag(holderPoint->transform.Position());
}

void Stickman::Aim(Vec2 direction, float force) {
    if (Refused()) return;
    SetSide(direction.x > 0.0f ? Player_Side::Left : Player_Side::Right);
    if (anima) anima->PlayAim(direction, force);
    if (Bow* bow = holdingWeapon.Get()) {
        if (GameSettings::AimAssist()) {
            bow->ShowAssistArc(force);
        } else {
            bow->ShowShootLine(force);
        }
    }
    // Comes after the turn and the pose call because it reads the hand's position; before them it
    // would pull the string to where the hand was.
    PullString();
    // aimingYa stays set until Attack clears it, so a drag that calls this many times plays the
    // draw sound once.
    if (!aimingYa) PlaySound(AudioFx::BowDraw);
    aimingYa = true;
}

// Unlike the drag version, this keeps the present facing and ignores the force: the draw runs
// through the same stages each time.
void Stickman::Aim(float euler, float /*force*/) {
    if (Refused()) return;
    if (anima) anima->PlayAim(euler, true, 0.0f);
    if (!aimingYa) PlaySound(AudioFx::BowDraw);
    aimingYa = true;
    StartRoutine(SlowDrawRoutine());
}

engine::Routine Stickman::SlowDrawRoutine() {
    // One frame's worth of game time per stage, not one frame: a paused game holds the draw.
    const float stage = 1.0f / static_cast<float>(std::max(engine::Time::targetFrameRate, 1));
    for (int i = 0; i < 8; ++i) {
        if (!IsAlive()) co_return;
        // The draw goes from 0 to 7/8 and never reaches 1. The string is pulled after the wait, to
        // the hand as it is by then.
        if (anima) anima->PlayDrawAnimation(static_cast<float>(i) / 8.0f);
        co_await engine::WaitSeconds(stage);
        PullString();
    }
}

void Stickman::Attack(float multiplier) {
    if (Refused()) return;
    // Lets the next aim play the draw sound again. A refused attack returns earlier and leaves the
    // aim running.
    aimingYa = false;
    StartRoutine(ShotRoutine(multiplier));
}

engine::Routine Stickman::ShotRoutine(float multiplier) {
    // A Ref and not a plain pointer, since the bow may be destroyed during the waits below.
    // Leaving here without a bow comes before shootingarrow is set, so the flag cannot stay on.
    engine::Ref<Bow> bow = holdingWeapon;
    if (!bow) co_return;
    shootingarrow = true;
    // Taken before the first shot, because the idle pose started below moves the arm; the later
    // volleys reuse these points and leave from the same place.
    const std::vector<Vec2> points = bow->GetCurrenShootPositions();
    const Vec2 bowPos = bow->GetBowPositionWhenShoot();
    ++arrows;
    bow->Shoot(multiplier, TeamColor(), {0.0f, 0.0f});
    if (anima) {
        // The callback holds its own copy of the link, as it may run after this routine has ended
        // or the bow has gone.
        anima->PlayIdleAnim([bow] {
            if (bow) bow->ShowFakeArrowAgain();
        });
    } else {
        bow->ShowFakeArrowAgain();
    }
    // Cleared before the repeats, so the fighter can aim again while the later volleys are still
    // leaving.
    shootingarrow = false;
    const int repeats = bow->repeatArrow;
    // With repeatArrow at 3, two more volleys follow, offset by 1 and then 2 times RepeatLowering;
    // at 1 or less the first volley is the only one.
    for (int i = 1; i < repeats; ++i) {
        co_await engine::WaitSeconds(Bow::RepeatInterval);
        // A fighter killed between the volleys of an attack does not shoot the rest.
        if (!IsAlive() || !bow) co_return;
        ++arrows;
        bow->Shoot(multiplier, TeamColor(), {0.0f, Bow::RepeatLowering * static_cast<float>(i)}, points,
                   bowPos);
    }
}

// --- display figures and sounds ----------------------------------------------------------------

void Stickman::SetDummyMode() {
    // Figure drawings and sprites go 50 orders up; particle effects 101, so they stay in front.
    std::vector<engine::RenderComponent*> drawn;
    gameObject->GetComponentsInChildren(drawn, true);
    for (auto* r : drawn) {
        r->sortingLayer = engine::SortingLayers::kUpOfUp;
        // Raises each order by a fixed step, so drawings keep their order among themselves; a
        // second call would raise them again.
        r->sortingOrder += dynamic_cast<engine::ParticleEffect*>(r) ? 101 : 50;
        r->gameObject->layer = kDisplayLayer;
    }
    if (GameObject* ground = GroundTF()) ground->SetActive(false);
    if (Bow* bow = holdingWeapon.Get()) bow->FixString();
}

void Stickman::PlayShowAudio() { PlaySound(AudioFx::EnemyAppear); }

void Stickman::PlaySound(int clip) {
    // A figure without a source stays silent.
    if (engine::AudioSource* source = aSourcePlayer.Get()) SoundBank::PlayFx(*source, clip);
}

// The caller names a ParticlesController field, so the checks for a scene without a controller and
// for an effect left empty are made in one place. The controller keeps owning the effect object;
// only a reference to it is passed on.
GameObject* Stickman::PlayEffect(std::unique_ptr<GameObject> ParticlesController::*effect, Vec2 position,
                                 float destroyTime) const {
    ParticlesController* pc = ParticlesController::instance;
    if (!pc || !(pc->*effect)) return nullptr;
    return pc->PlayParticle(*(pc->*effect), position, destroyTime);
}

GameObject* Stickman::PlayEffectOnGround(std::unique_ptr<GameObject> ParticlesController::*effect) const {
    ParticlesController* pc = ParticlesController::instance;
    if (!pc || !(pc->*effect)) return nullptr;
    GameObject* ground = GroundTF();
    // Without a platform there is no transform to follow, and groundPos falls back to the
    // fighter's own position.
    return pc->PlayParticleAndFollow(*(pc->*effect), ground ? &ground->transform : nullptr, groundPos(), false);
}

}  // namespace fw
