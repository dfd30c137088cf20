/*
 * Drives hits and plain damage into fighters in a small test world and checks what comes out:
 * health, mana, kill and streak counts, floating texts and the ragdoll left by a death. An arrow
 * hit enters through a body part's TakeDamage, where the effects of attacker and victim are
 * weighed; plain damage enters through the fighter's TakeDamageFromOtherResources. Burn and Poison
 * start carrier objects that tick as the host steps time. The HitTest fixture builds the world,
 * and its helpers read results back from the world's shared object list, so they see the texts and
 * carriers of all fighters at once.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/damage_over_time.h"
#include "combat/floating_text.h"
#include "combat/stickman.h"
#include "combat/stickman_ai.h"
#include "combat/stickman_part.h"
#include "combat/stickman_rig.h"
#include "data/game_data.h"
#include "engine/core/game_object.h"
#include "engine/core/paths.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"
#include "support/test_host.h"

namespace fw {
namespace {

using T = Equipment_Effect_Type;
using engine::Vec2;

struct Shown {
    std::string content;
    engine::Color color;
};

class HitTest : public ::testing::Test {
protected:
    // The members declared below are built before this body runs, in the order host, data, rig, so
    // the application exists when physics is installed and the first object is created. The fixed
    // seed makes the chance rolls repeat from run to run.
    HitTest() {
        engine::InstallPhysics();
        engine::Random::InitState(7);
        auto* texts = engine::GameObject::Create("Texts");
        texts->AddComponent<FloatingTextController>();
        std::string error;
        rig = StickmanRig::Load(std::string(FW_SOURCE_ASSETS) + "/rig.json", &error);
        EXPECT_TRUE(rig) << error;
    }
    ~HitTest() override { engine::PhysicsWorld::Reset(); }

    /// A fighter of `team` with its own effects, 100 health and 100 mana.
    Stickman* Fighter(int team, std::vector<Equipment_Effect> effects, float x) {
        OutfitItem outfit;
        outfit.eEffects = std::move(effects);
        Stickman* s = StickmanFactory::BuildStickman(outfit, {x, 0.0f}, *rig);
        s->teamID = team;
        // Health and mana are set after equipping, so each test counts from 100 whatever equipping
        // put there.
        s->EquipPlayer(std::nullopt, Jewel{});
        s->PlayerMaxHealth = s->PlayerCurrentHealth = 100.0f;
        s->PlayerMaxMana = s->PlayerCurrentMana = 100.0f;
        return s;
    }
    // Returns the first part whose head flag matches, or null if there is none.
    static StickmanPart* Part(Stickman* s, bool head) {
        for (auto& p : s->parts)
            if (p->head == head) return p.Get();
        return nullptr;
    }
    // Skips objects already marked for destruction, which can still be in the world's list and
    // would otherwise count as shown.
    static std::vector<Shown> Texts() {
        std::vector<Shown> out;
        for (auto* o : engine::World::Objects())
            if (auto* t = o->GetComponent<FloatingText>(); t && !o->Destroying())
                out.push_back({t->text.content, t->text.color});
        return out;
    }
    static bool ShowsText(const std::string& content) {
        for (const auto& t : Texts())
            if (t.content == content) return true;
        return false;
    }
    // Counts carriers of any fighter, even those being destroyed, so 0 means that they have really
    // left the world.
    static int DamageOverTimeCount() {
        int n = 0;
        for (auto* o : engine::World::Objects()) n += o->GetComponent<DamageOverTime>() != nullptr;
        return n;
    }

    test::TestHost host;
    GameData data;
    std::optional<StickmanRig> rig;
};

constexpr engine::Color kRed{1, 0, 0, 1};
constexpr engine::Color kWhite{1, 1, 1, 1};

struct PipelineCase {
    const char* name;
    std::vector<Equipment_Effect> attacker;
    std::vector<Equipment_Effect> victim;
    bool computer;
    bool head;
    // Also the starting health. A hit may take more than this: the Lethal row removes 7500 from
    // 150 and leaves −7350.
    float victimMaxHealth;
    float expectedDealt;  // what the victim loses and the attacker is credited
    const char* number;   // the number shown, "" for none
    const char* word;     // a word shown as well, "" for none
};

class HitPipelineTest : public HitTest, public ::testing::WithParamInterface<PipelineCase> {};

// Amounts of 101 make the chance rolls certain.
INSTANTIATE_TEST_SUITE_P(
    Cases, HitPipelineTest,
    ::testing::Values(
        PipelineCase{"Plain", {}, {}, false, false, 100, 10, "10", ""},
        // The head part doubles and the computer's factor 0.7 applies: 10 × 0.7 × 2.
        PipelineCase{"ComputerHeadshot", {}, {}, true, true, 100, 14, "14", ""},
        PipelineCase{"Critical", {{T::Critical, 101}}, {}, false, false, 100, 20, "20", "Critical"},
        // Lethal sets 150 × 100 before the victim's reduction halves it.
        PipelineCase{"LethalThenReduced",
                     {{T::Lethal, 101}},
                     {{T::Damage_Reduce, 50}},
                     false,
                     false,
                     150,
                     7500,
                     "7500",
                     "Lethal"},
        PipelineCase{"LethalImmune", {{T::Lethal, 101}}, {{T::Immunue_Lethal, 0}}, false, false, 100, 10, "10", ""},
        PipelineCase{"Reduced", {}, {{T::Damage_Reduce, 30}}, false, false, 100, 7, "7", ""},
        PipelineCase{"Dodged", {}, {{T::Dodge, 101}}, false, false, 100, 0, "", "Dodge"}),
    [](const auto& tp) { return std::string(tp.param.name); });

// TakeDamage returns whether the head part was struck. The health event must fire exactly once per
// hit, even for a dodge that removes nothing, and its ratio is not clamped: in the Lethal row it
// is (150 − 7500) / 150 = −49.
TEST_P(HitPipelineTest, DamageFollowsTheEffectSteps) {
    const auto& c = GetParam();
    Stickman* a = Fighter(0, c.attacker, -20);
    Stickman* v = Fighter(1, c.victim, 20);
    v->PlayerMaxHealth = v->PlayerCurrentHealth = c.victimMaxHealth;
    // Enabling StickmanAI is what makes the attacker count as the computer and brings in the 0.7
    // factor.
    if (c.computer) a->gameObject->GetComponent<StickmanAI>()->SetEnabled(true);
    std::vector<float> ratios;
    v->OnHealthChange.Add([&](float r) { ratios.push_back(r); });

    StickmanPart* part = Part(v, c.head);
    EXPECT_EQ(part->TakeDamage(10.0f, {1, 0}, a, false), c.head);

    EXPECT_NEAR(c.victimMaxHealth - v->PlayerCurrentHealth, c.expectedDealt, 1e-3f);
    EXPECT_NEAR(a->damage_dealt, c.expectedDealt, 1e-3f);
    ASSERT_EQ(ratios.size(), 1u);
    EXPECT_FLOAT_EQ(ratios[0], v->PlayerCurrentHealth / v->PlayerMaxHealth);
    bool numberSeen = false;
    for (const auto& t : Texts()) {
        if (t.content != c.number) continue;
        numberSeen = true;
        EXPECT_EQ(t.color, c.head ? kRed : kWhite);
    }
    // The table holds C strings, so they are wrapped in std::string to compare characters and not
    // addresses.
    EXPECT_EQ(numberSeen, std::string(c.number) != "");
    if (std::string(c.word) != "") {
        EXPECT_TRUE(ShowsText(c.word));
    }
    if (std::string(c.number) == "") {
        EXPECT_FALSE(ShowsText("0"));
    }
}

// The dodge cancels only the direct damage; the effects still start and are sized from the full
// 10. A base of 5 ticks a fifth, 1, twenty times, so the two carriers take 40 together and leave
// 60.
TEST_F(HitTest, DodgedArrowStillStartsBurnPoisonAndFreeze) {
    Stickman* a = Fighter(0, {{T::Burn, 50}, {T::Poison, 50}, {T::Freeze, 101}}, -20);
    Stickman* v = Fighter(1, {{T::Dodge, 101}}, 20);
    Part(v, false)->TakeDamage(10.0f, {1, 0}, a, false);
    EXPECT_FLOAT_EQ(v->PlayerCurrentHealth, 100.0f);
    EXPECT_EQ(DamageOverTimeCount(), 2);
    EXPECT_TRUE(v->isFreeze);
    host.StepSeconds(3.1f);
    EXPECT_FALSE(v->isFreeze);
    // Each over-time effect deals 4 × its base (50 % of 10) in total.
    host.StepSeconds(1.5f);
    EXPECT_NEAR(v->PlayerCurrentHealth, 60.0f, 1e-3f);
}

// The thaw must not depend on the attacker's object. It is destroyed after 1 s, and the victim
// must still be free after 3.2 s in total.
TEST_F(HitTest, FreezeEndsWhenItsAttackerIsRemovedMidway) {
    Stickman* a = Fighter(0, {{T::Freeze, 101}}, -20);
    Stickman* v = Fighter(1, {}, 20);
    Part(v, false)->TakeDamage(1.0f, {1, 0}, a, false);
    ASSERT_TRUE(v->isFreeze);
    host.StepSeconds(1.0f);
    engine::Destroy(a->gameObject);  // a mode takes the attacker off the field
    host.StepSeconds(2.2f);
    EXPECT_FALSE(v->isFreeze) << "the victim can aim and shoot again";
}

// The protection works by being present: its amount is 0, yet it stops a freeze that is otherwise
// certain.
TEST_F(HitTest, CantBeFrozenIgnoresFreeze) {
    Stickman* a = Fighter(0, {{T::Freeze, 101}}, -20);
    Stickman* v = Fighter(1, {{T::Cant_Be_Frozen, 0}}, 20);
    Part(v, false)->TakeDamage(1.0f, {1, 0}, a, false);
    EXPECT_FALSE(v->isFreeze);
}

// The tick follows from a base of 5: a fifth is 1, and 60 % fire resistance leaves 1 × 0.4 = 0.4.
// With an empty shown, color is not compared.
struct BurnCase {
    const char* name;
    int type;
    std::vector<Equipment_Effect> victim;
    float tick;         // damage a tick deals
    const char* shown;  // number shown per tick, "" for none
    engine::Color color;
};

class DamageOverTimeTest : public HitTest, public ::testing::WithParamInterface<BurnCase> {};

// GoogleTest builds the test names from the case names, so these must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamageOverTimeTest,
    ::testing::Values(BurnCase{"Burn", DamageOverTime::Fire, {}, 1.0f, "1", {1, 127.0f / 255.0f, 39.0f / 255.0f, 1}},
                      // 0.4 a tick rounds to 0, which is not shown.
                      BurnCase{"ResistedBurn", DamageOverTime::Fire, {{T::Resist_Fire, 60}}, 0.4f, "", {}},
                      BurnCase{"Poison", DamageOverTime::Toxic, {}, 1.0f, "1", {0, 1, 0, 1}}),
    [](const auto& tp) { return std::string(tp.param.name); });

// Just one tick falls within 0.21 s, so at most one number exists when the texts are read. The
// health event doubles as the tick counter.
TEST_P(DamageOverTimeTest, TwentyTicksOfAFifth) {
    const auto& c = GetParam();
    Stickman* a = Fighter(0, {}, -20);
    Stickman* v = Fighter(1, c.victim, 20);
    int ticks = 0;
    v->OnHealthChange.Add([&](float) { ++ticks; });
    if (c.type == DamageOverTime::Fire)
        a->Burn(v, 5.0f);
    else
        a->Poison(v, 5.0f);
    host.StepSeconds(0.21f);
    EXPECT_NEAR(100.0f - v->PlayerCurrentHealth, c.tick, 1e-4f);
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), std::string(c.shown).empty() ? 0u : 1u);
    if (!texts.empty()) {
        EXPECT_EQ(texts[0].content, c.shown);
        EXPECT_EQ(texts[0].color, c.color);
    }
    host.StepSeconds(5.0f);
    EXPECT_EQ(ticks, 20);
    EXPECT_NEAR(100.0f - v->PlayerCurrentHealth, 20.0f * c.tick, 1e-3f);
    EXPECT_NEAR(a->damage_dealt, 20.0f * c.tick, 1e-3f);
    EXPECT_EQ(DamageOverTimeCount(), 0) << "the carrier goes 1 s after its last tick";
}

// Health loses 2.4 × 0.5 = 1.2, but the text rounds the incoming 2.4 to 2; the reduced 1.2 would
// show 1. Fire differs: the resisted burn in the table above shows nothing because its number is
// taken after resistance.
TEST_F(HitTest, PoisonShowsTheNumberBeforeResistance) {
    Stickman* a = Fighter(0, {}, -20);
    Stickman* v = Fighter(1, {{T::Resist_Poison, 50}}, 20);
    v->TakeDamageFromOtherResources(2.4f, a, DamageOverTime::Toxic);
    EXPECT_NEAR(v->PlayerCurrentHealth, 98.8f, 1e-4f);
    EXPECT_TRUE(ShowsText("2"));
}

// An outfit and a jewel that both resist add up past 100 (100 + 40 is 140): a tick then deals
// nothing, and never heals the wearer or counts negative damage for the attacker.
TEST_F(HitTest, ResistanceAboveAHundredNeverHeals) {
    for (const auto& [type, effect] :
         {std::pair{DamageOverTime::Fire, T::Resist_Fire}, std::pair{DamageOverTime::Toxic, T::Resist_Poison}}) {
        Stickman* a = Fighter(0, {}, -20);
        Stickman* v = Fighter(1, {{effect, 140}}, 20);
        // Starting below the maximum makes healing visible: without a floor, 10 × (1 − 1.4) is −4
        // and would raise 50 to 54.
        v->PlayerCurrentHealth = 50.0f;
        v->TakeDamageFromOtherResources(10.0f, a, type);
        EXPECT_FLOAT_EQ(v->PlayerCurrentHealth, 50.0f) << "type " << type;
        EXPECT_FLOAT_EQ(a->damage_dealt, 0.0f) << "type " << type;
        EXPECT_TRUE(v->IsAlive());
    }
}

// The first arrow takes more than the 20 health left, but the fighter comes back with 90 health
// and full mana, and OnDie stays silent. triggerRevive records that use, and the second arrow
// kills for good. The last fighter dies from plain damage although its revive is unused.
TEST_F(HitTest, ImmortalRevivesOnceFromAnArrowOnly) {
    Stickman* a = Fighter(0, {}, -20);
    Stickman* v = Fighter(1, {{T::Immortal, 0}}, 20);
    int deaths = 0;
    v->OnDie.Add([&](Stickman*, Stickman*, bool) { ++deaths; });
    v->PlayerCurrentHealth = 20.0f;
    v->PlayerCurrentMana = 5.0f;
    Part(v, false)->TakeDamage(30.0f, {1, 0}, a, false);
    EXPECT_FLOAT_EQ(v->PlayerCurrentHealth, 90.0f);
    EXPECT_FLOAT_EQ(v->PlayerCurrentMana, 100.0f);
    EXPECT_TRUE(v->triggerRevive);
    EXPECT_EQ(deaths, 0);

    Part(v, false)->TakeDamage(200.0f, {1, 0}, a, false);
    EXPECT_FALSE(v->IsAlive());
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(a->kills, 1);

    Stickman* burnt = Fighter(1, {{T::Immortal, 0}}, 30);
    burnt->PlayerCurrentHealth = 1.0f;
    burnt->TakeDamageFromOtherResources(2.0f, a, DamageOverTime::Fire);
    EXPECT_FALSE(burnt->IsAlive()) << "plain damage never revives";
}

// The reflected damage has the victim as its source, so the roles in OnDie swap and the victim
// gets the kill. headshot starts as true to prove that the callback wrote false: striking the
// victim's head does not make the reflection a headshot.
TEST_F(HitTest, ReflectionThatKillsTheAttackerCreditsTheVictim) {
    Stickman* a = Fighter(0, {}, -20);
    Stickman* v = Fighter(1, {{T::Damage_Attacker, 0}}, 20);
    a->PlayerCurrentHealth = 5.0f;
    Stickman* victimOf = nullptr;
    Stickman* killer = nullptr;
    bool headshot = true;
    a->OnDie.Add([&](Stickman* s, Stickman* k, bool h) {
        victimOf = s;
        killer = k;
        headshot = h;
    });
    Part(v, true)->TakeDamage(10.0f, {1, 0}, a, false);
    EXPECT_EQ(victimOf, a);
    EXPECT_EQ(killer, v);
    EXPECT_FALSE(headshot);
    EXPECT_EQ(v->kills, 1);
    // The victim's hit still completes: 10 on the head part.
    EXPECT_FLOAT_EQ(v->PlayerCurrentHealth, 80.0f);
    EXPECT_FLOAT_EQ(a->damage_dealt, 20.0f);
}

// The last argument of TakeDamage is true here and shows up in skill_kill. The attacker's streak
// clock is filled from the victim's streakTimeMax, not from its own.
TEST_F(HitTest, ArrowDeathMakesARagdollAndCountsTheKill) {
    Stickman* a = Fighter(0, {}, -20);
    Stickman* v = Fighter(1, {}, 20);
    host.Step(2);
    engine::GameObject* ground = v->GroundTF();
    ASSERT_NE(ground, nullptr);
    bool arrowHeadshot = false;
    v->OnDie.Add([&](Stickman*, Stickman*, bool h) { arrowHeadshot = h; });

    Part(v, true)->TakeDamage(100.0f, {1, 0}, a, true);
    EXPECT_TRUE(v->IsDead());
    EXPECT_TRUE(arrowHeadshot);
    EXPECT_EQ(a->kills, 1);
    EXPECT_EQ(a->headshots, 1);
    EXPECT_EQ(a->skill_kill, 1);
    EXPECT_EQ(a->currentStreakKills, 1);
    EXPECT_FLOAT_EQ(a->streakTimeLeft, v->streakTimeMax);
    for (auto& p : v->parts) {
        EXPECT_EQ(p->Rig2D()->BodyType(), engine::RigidbodyType2D::Dynamic) << p->gameObject->name;
        EXPECT_TRUE(p->Col2D()->Enabled()) << p->gameObject->name << ": arms and hands too";
    }
    // Hits and plain damage on the dead are ignored.
    const float health = v->PlayerCurrentHealth;
    Part(v, false)->TakeDamage(10.0f, {1, 0}, a, false);
    v->TakeDamageFromOtherResources(10.0f, a, 0);
    EXPECT_FLOAT_EQ(v->PlayerCurrentHealth, health);
    EXPECT_EQ(a->kills, 1);

    // A Ref turns false once its object is destroyed, whereas the raw ground pointer would dangle.
    // The two waits bracket the limit: still there at 2.4 s, gone at 2.6 s.
    engine::Ref<engine::GameObject> platform = ground;
    host.StepSeconds(2.4f);
    EXPECT_TRUE(platform);
    host.StepSeconds(0.2f);
    EXPECT_FALSE(platform) << "the platform goes 2.5 s after death";
}

TEST_F(HitTest, FlashingFighterIgnoresHits) {
    Stickman* a = Fighter(0, {}, -20);
    Stickman* v = Fighter(1, {}, 20);
    v->shifting = true;
    Part(v, false)->TakeDamage(10.0f, {1, 0}, a, false);
    EXPECT_FLOAT_EQ(v->PlayerCurrentHealth, 100.0f);
}

// Each victim refills the attacker's window with its own 3 s. After 2 s the window is still open,
// so the second kill extends the run and streaks becomes 1; after 4 more seconds it has closed and
// the running count is back at 0.
TEST_F(HitTest, StreakWindowComesFromTheDeadFighter) {
    Stickman* a = Fighter(0, {}, -20);
    auto kill = [&](float x) {
        Stickman* v = Fighter(1, {}, x);
        v->streakTimeMax = 3.0f;
        v->TakeDamageFromOtherResources(500.0f, a, 0);
    };
    kill(20);
    host.StepSeconds(2.0f);
    kill(25);
    EXPECT_EQ(a->streaks, 1);
    EXPECT_EQ(a->currentStreakKills, 2);
    host.StepSeconds(4.0f);
    EXPECT_EQ(a->currentStreakKills, 0);
    kill(30);
    EXPECT_EQ(a->streaks, 1) << "a kill after the window starts a new streak";
    EXPECT_EQ(a->currentStreakKills, 1);
    EXPECT_EQ(a->kills, 3);
}

// Both pools start below 100 so that the gain has room. Life_Steal is a share of the damage, 50 %
// of 10 = 5, while Mana_Steal of 7 adds 7.
TEST_F(HitTest, LifeStealAndManaStealFeedTheAttacker) {
    Stickman* a = Fighter(0, {{T::Life_Steal, 50}, {T::Mana_Steal, 7}}, -20);
    Stickman* v = Fighter(1, {}, 20);
    a->PlayerCurrentHealth = 50.0f;
    a->PlayerCurrentMana = 10.0f;
    Part(v, false)->TakeDamage(10.0f, {1, 0}, a, false);
    EXPECT_FLOAT_EQ(a->PlayerCurrentHealth, 55.0f);
    EXPECT_FLOAT_EQ(a->PlayerCurrentMana, 17.0f);
}

// The attacker stands at 100 − 500 = −400 when its arrow lands, and stealing 100 % of the damage
// must not make it count as alive again.
TEST_F(HitTest, DeadAttackerIsNotHealedByLifeSteal) {
    Stickman* a = Fighter(0, {{T::Life_Steal, 100}}, -20);
    Stickman* v = Fighter(1, {}, 20);
    a->TakeDamageFromOtherResources(500.0f, v, 0);
    ASSERT_TRUE(a->IsDead());
    Part(v, false)->TakeDamage(10.0f, {1, 0}, a, false);  // an arrow still in flight
    EXPECT_LE(a->PlayerCurrentHealth, 0.0f);
    EXPECT_FALSE(a->IsAlive());
}

}  // namespace
}  // namespace fw

namespace fw {
namespace {

// Half a second after a lethal push to the right, the first part's bone must have travelled with
// it, and each connected bone must stay near its parent and within its angle limits. The slack of
// 0.3 units and 5 degrees allows for a physics solver that holds joints only approximately.
TEST_F(HitTest, RagdollFliesAlongTheArrowAndHoldsTogether) {
    Stickman* a = Fighter(0, {}, -20);
    Stickman* v = Fighter(1, {}, 20);
    host.Step(3);
    const Vec2 start = v->parts.front()->Bone()->transform.Position();
    Part(v, false)->TakeDamage(500.0f, {1, 0}, a, false);
    host.StepSeconds(0.5f);
    const Vec2 hips = v->parts.front()->Bone()->transform.Position();
    EXPECT_GT(hips.x, start.x + 0.3f) << "the body keeps the arrow's push";
    for (auto& p : v->parts) {
        engine::GameObject* bone = p->Bone();
        const Vec2 at = bone->transform.Position();
        ASSERT_TRUE(std::isfinite(at.x) && std::isfinite(at.y)) << bone->name;
        auto* joint = p->Joint();
        if (!joint || !joint->Connected()) continue;
        // Each bone still hangs at its joint on the parent bone.
        const Vec2 anchor = bone->Parent()->transform.TransformPoint(bone->transform.LocalPosition());
        EXPECT_LT(Vec2::Distance(at, anchor), 0.3f) << bone->name;
        EXPECT_GE(joint->JointAngle(), joint->EffectiveLowerAngle() - 5.0f) << bone->name;
        EXPECT_LE(joint->JointAngle(), joint->EffectiveUpperAngle() + 5.0f) << bone->name;
    }
}

}  // namespace
}  // namespace fw
