// The combat record as the hit pipeline fills it, and the fight report made from it: the
// report's sums are the damage the fighters actually took and were credited with.
#include "menu/fight_report.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/combat_record.h"
#include "combat/floating_text.h"
#include "combat/stickman.h"
#include "combat/stickman_ai.h"
#include "combat/stickman_part.h"
#include "combat/stickman_rig.h"
#include "data/game_data.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/physics/physics_world.h"
#include "support/test_host.h"

namespace fw {
namespace {

using T = Equipment_Effect_Type;

// Each test builds its fighters with Fighter, lands blows through TakeDamage on their parts, and
// reads the shared record back through SumSides, BuildFightReport or its entries.
class FightReportTest : public ::testing::Test {
protected:
    FightReportTest() {
        engine::InstallPhysics();
        // The seed is fixed, so effects with an amount below certainty roll the same way on each
        // run.
        engine::Random::InitState(5);
        engine::GameObject::Create("Texts")->AddComponent<FloatingTextController>();
        std::string error;
        rig = StickmanRig::Load(std::string(FW_SOURCE_ASSETS) + "/rig.json", &error);
        EXPECT_TRUE(rig) << error;
        // The record has to be open before the first blow; a test that wants nothing written
        // closes it again after adding its fighters.
        record->SetOpen(true);
    }
    // This body runs before the members are destroyed, so the host still exists while the physics
    // world is reset.
    ~FightReportTest() override { engine::PhysicsWorld::Reset(); }

    // Team and pools are set before AddFighter sees the fighter, and the index it returns is kept
    // on the fighter beside the record. Tests add team 0 first and team 1 second, and read the
    // results as sides 0 and 1.
    Stickman* Fighter(int team, std::vector<Equipment_Effect> effects, float x, float health = 100.0f) {
        OutfitItem outfit;
        outfit.eEffects = std::move(effects);
        Stickman* s = StickmanFactory::BuildStickman(outfit, {x, 0.0f}, *rig);
        s->teamID = team;
        s->EquipPlayer(std::nullopt, Jewel{});
        // Written after EquipPlayer, so these pools stand whatever the equipment did to them.
        // Maximum and current are equal, so a fighter starts at full health and mana.
        s->PlayerMaxHealth = s->PlayerCurrentHealth = health;
        s->PlayerMaxMana = s->PlayerCurrentMana = 100.0f;
        s->combatRecord = record;
        s->combatIndex = record->AddFighter(*s);
        return s;
    }
    // Gives the first part whose head flag matches, or null when there is none. The tests call
    // TakeDamage on the result at once, so the rig must supply both a head and another part.
    static StickmanPart* Part(Stickman* s, bool head) {
        for (auto& p : s->parts)
            if (p->head == head) return p.Get();
        return nullptr;
    }
    // Compares whole lines, so wording, numbers and punctuation must all match exactly.
    static bool HasLine(const FightReport& r, const std::string& line) {
        return std::find(r.lines.begin(), r.lines.end(), line) != r.lines.end();
    }
    // Joins the report into one text for failure messages, so a missing line shows what was
    // written instead.
    static std::string Lines(const FightReport& r) {
        std::string all;
        for (const auto& l : r.lines) all += l + "\n";
        return all;
    }

    // Declared first, so it is built before the other members and destroyed after them.
    test::TestHost host;
    GameData data;
    std::optional<StickmanRig> rig;
    // Shared between the fixture and the fighters it builds, so both sides write into one record.
    std::shared_ptr<CombatRecord> record = std::make_shared<CombatRecord>();
};

// One parameter set: the effects each side wears, as type and amount, and whether the right
// fighter's StickmanAI is switched on.
struct ExchangeCase {
    const char* name;
    std::vector<Equipment_Effect> left, right;
    bool rightIsComputer;
};

// WithParamInterface adds the parameter without a second ::testing::Test base, which lets the
// plain fixture be reused.
class FightReportSums : public FightReportTest, public ::testing::WithParamInterface<ExchangeCase> {};

// Amounts of 101 make the rolls certain; the others roll on the seeded source.
INSTANTIATE_TEST_SUITE_P(
    Cases, FightReportSums,
    ::testing::Values(ExchangeCase{"Plain", {}, {}, false},
                      ExchangeCase{"CritsAndDodges", {{T::Critical, 50}}, {{T::Dodge, 30}}, true},
                      ExchangeCase{
                          "LethalAgainstArmour", {{T::Lethal, 20}, {T::Critical, 40}}, {{T::Damage_Reduce, 35}}, true},
                      ExchangeCase{"BurnPoisonAndResistances",
                                   {{T::Burn, 60}, {T::Poison, 40}},
                                   {{T::Resist_Fire, 30}, {T::Resist_Poison, 50}, {T::Burn, 25}},
                                   true},
                      ExchangeCase{"ReflectionBothWays",
                                   {{T::Damage_Attacker, 0}, {T::Life_Steal, 20}},
                                   {{T::Damage_Attacker, 0}, {T::Mana_Steal, 5}, {T::Critical, 30}},
                                   false},
                      ExchangeCase{"Everything",
                                   {{T::Critical, 30}, {T::Lethal, 5}, {T::Burn, 30}, {T::Dodge, 20}},
                                   {{T::Damage_Reduce, 20}, {T::Dodge, 25}, {T::Poison, 50}, {T::Damage_Attacker, 0}},
                                   true}),
    [](const auto& param) { return std::string(param.param.name); });

// Checks the record's sums against two separate measures: the damage_dealt each fighter keeps, and
// the health each one lost.
TEST_P(FightReportSums, TheReportAddsUpToTheDamageDealt) {
    const auto& c = GetParam();
    // Health enough for the whole exchange, and small enough that single precision keeps it
    // to the hundredth.
    constexpr float kHealth = 20000.0f;
    Stickman* left = Fighter(0, c.left, -20, kHealth);
    Stickman* right = Fighter(1, c.right, 20, kHealth);
    if (c.rightIsComputer) right->gameObject->GetComponent<StickmanAI>()->SetEnabled(true);
    // A volley each way every few frames, on heads and bodies, with the ticks running between.
    for (int i = 0; i < 40; ++i) {
        // Before any effect the left side sends 10 to 49 points, 1180 in all, and the right side 8
        // to 12 points, 400 in all.
        Part(right, i % 3 == 0)->TakeDamage(10.0f + static_cast<float>(i), {1, 0}, left, i % 7 == 0);
        Part(left, i % 4 == 0)->TakeDamage(8.0f + static_cast<float>(i % 5), {-1, 0}, right, false);
        host.Step(3);
    }
    host.StepSeconds(6.0f);  // every burn and poison runs out

    const auto sides = SumSides(*record);
    // The tolerance is a thousandth of the total but never below 0.001, so 2000 dealt may differ
    // by 2 while a side that dealt nothing still has some room.
    EXPECT_NEAR(sides[0].totalDamage, left->damage_dealt, 1e-3f * std::max(1.0f, left->damage_dealt));
    EXPECT_NEAR(sides[1].totalDamage, right->damage_dealt, 1e-3f * std::max(1.0f, right->damage_dealt));
    // Nothing but these two fighters changed health: what one side dealt, the other lost (the
    // stolen health came back to the side that stole it).
    if (left->IsDead() || right->IsDead()) {
        // A lethal blow ended it: the overkill counts as dealt, as the fighters count it.
        EXPECT_GT(sides[0].lethalKills + sides[1].lethalKills, 0);
        // The checks below need both fighters alive: overkill makes the damage dealt exceed the
        // health lost, so the balance would not close.
        return;
    }
    // If the right side dealt 500 and the left stole back 40, the left fighter must be down 460.
    EXPECT_NEAR(sides[1].totalDamage - sides[0].lifeStolen, kHealth - left->PlayerCurrentHealth, 0.5f);
    EXPECT_NEAR(sides[0].totalDamage - sides[1].lifeStolen, kHealth - right->PlayerCurrentHealth, 0.5f);
    // One hit per volley, in the dodging cases too: a dodged arrow still counts, while burn and
    // poison ticks do not.
    EXPECT_EQ(sides[0].hits, 40);
    EXPECT_EQ(sides[1].hits, 40);
    // Head shots fall on the multiples of 3 from 0 to 39, which makes 14.
    EXPECT_EQ(sides[0].headHits, 14);
}

TEST_F(FightReportTest, CritsDodgesBurnAndHeadshotsReadAsSentences) {
    Stickman* you = Fighter(0, {{T::Critical, 101}, {T::Burn, 50}, {T::Dodge, 101}}, -20, 1000.0f);
    Stickman* them = Fighter(1, {}, 20, 1000.0f);
    Part(them, true)->TakeDamage(10.0f, {1, 0}, you, false);  // critical: 20, × 2 on the head
    Part(them, false)->TakeDamage(10.0f, {1, 0}, you, false);
    Part(you, false)->TakeDamage(30.0f, {-1, 0}, them, false);  // dodged
    // Long enough for both burns to finish, so their ticks are complete before the report is made.
    host.StepSeconds(6.0f);

    const FightReport r = BuildFightReport(*record);
    // Each crit doubled the hit: the head one 40 instead of 20, the body one 20 instead of 10.
    EXPECT_TRUE(HasLine(r, "Your crits: 2 (+30 damage)")) << Lines(r);
    EXPECT_TRUE(HasLine(r, "Dodged: 1 of their arrows")) << Lines(r);
    // Two burns of base 5 (half the 10 each arrow brought): 20 ticks of 1 each.
    EXPECT_TRUE(HasLine(r, "Burn dealt 40 over 40 ticks")) << Lines(r);
    EXPECT_TRUE(HasLine(r, "Headshots 1 of 2 hits")) << Lines(r);
    // 100 is 40 from the head, 20 from the body and 40 from the burns; the only arrow coming back
    // was dodged.
    EXPECT_TRUE(HasLine(r, "You dealt 100 damage and took 0")) << Lines(r);
    ASSERT_FALSE(r.table.empty());
    EXPECT_EQ(r.headings[0], "You");
    // The row is looked up by its effect text, so the test does not depend on the order of the
    // table.
    const auto dodge = std::find_if(r.table.begin(), r.table.end(), [](auto& row) { return row.effect == "Dodge"; });
    ASSERT_NE(dodge, r.table.end());
    EXPECT_EQ(dodge->count[0], 1);
    // The amount kept off is the full 30 of the dodged arrow, given as text.
    EXPECT_EQ(dodge->amount[0], "30 kept off");
}

// The target has the default 100 health, so the 10 points of the arrow could not kill it without
// the certain lethal roll.
TEST_F(FightReportTest, ALethalKillThatEndsTheFightSaysWhen) {
    Stickman* you = Fighter(0, {{T::Lethal, 101}}, -20);
    Stickman* them = Fighter(1, {}, 20);
    // The record's clock is moved by hand before the blow, so the kill falls at 41.3 seconds and
    // reads as 0:41.
    record->Advance(41.3f);
    Part(them, false)->TakeDamage(10.0f, {1, 0}, you, false);
    ASSERT_TRUE(them->IsDead());
    const FightReport r = BuildFightReport(*record);
    // The three escaped bytes are the em dash in UTF-8.
    EXPECT_TRUE(HasLine(r, "Lethal: 1 \xE2\x80\x94 the fight ended at 0:41")) << Lines(r);
    EXPECT_EQ(r.sides[0].kills, 1);
    EXPECT_EQ(r.sides[1].deaths, 1);
}

TEST_F(FightReportTest, TwoPlayersAreNamedBySide) {
    Stickman* blue = Fighter(0, {{T::Critical, 101}}, -20);
    Stickman* red = Fighter(1, {{T::Dodge, 101}}, 20);
    Part(red, false)->TakeDamage(10.0f, {1, 0}, blue, false);
    Part(blue, false)->TakeDamage(10.0f, {-1, 0}, red, false);
    // With -1 neither side is the reader's own, so the lines say Blue and Red instead of you and
    // they.
    const FightReport r = BuildFightReport(*record, {.yours = -1});
    // Red dodged the critical arrow: the crit added nothing.
    EXPECT_TRUE(HasLine(r, "Blue dealt 0, Red dealt 10")) << Lines(r);
    // The critical roll is still counted although its arrow was dodged, hence one crit with
    // nothing added.
    EXPECT_TRUE(HasLine(r, "Blue's crits: 1 (+0 damage)")) << Lines(r);
    EXPECT_TRUE(HasLine(r, "Red dodged 1 of Blue's arrows")) << Lines(r);
    EXPECT_EQ(r.headings[1], "Red");
}

TEST_F(FightReportTest, AClosedRecordTakesNothingIn) {
    Stickman* a = Fighter(0, {{T::Burn, 100}}, -20);
    Stickman* b = Fighter(1, {}, 20);
    // Closed only after both fighters were added, so the arrow, the HealUp skill and the burn
    // ticks all meet a closed record.
    record->SetOpen(false);
    Part(b, false)->TakeDamage(10.0f, {1, 0}, a, false);
    a->HealUp();
    host.StepSeconds(5.0f);
    EXPECT_TRUE(record->Entries().empty());
    // The arrow alone accounts for 10, so anything above it comes from the burn.
    EXPECT_GT(a->damage_dealt, 10.0f);  // the fight itself went on as ever
}

TEST_F(FightReportTest, SkillsReviveAndStepsAreWritten) {
    Stickman* a = Fighter(0, {}, -20);
    Stickman* b = Fighter(1, {{T::Immortal, 0}, {T::Damage_Reduce, 50}}, 20);
    a->ShieldUp();
    Part(b, false)->TakeDamage(300.0f, {1, 0}, a, false);  // 150 after the armour: b revives
    ASSERT_TRUE(b->IsAlive());
    const auto entries = record->Entries();
    auto count = [&](CombatEntryKind k) {
        return std::count_if(entries.begin(), entries.end(), [k](const CombatEntry& e) { return e.kind == k; });
    };
    EXPECT_EQ(count(CombatEntryKind::Skill), 1);
    EXPECT_EQ(count(CombatEntryKind::Revive), 1);
    // A Step entry names its effect in sub and holds the damage before it in value and after it in
    // value2; here armour of 50 turns 300 into 150.
    const auto step = std::find_if(entries.begin(), entries.end(), [](const CombatEntry& e) {
        return e.kind == CombatEntryKind::Step && e.sub == static_cast<std::uint8_t>(T::Damage_Reduce);
    });
    ASSERT_NE(step, entries.end());
    EXPECT_FLOAT_EQ(step->value, 300.0f);
    EXPECT_FLOAT_EQ(step->value2, 150.0f);
    const FightReport r = BuildFightReport(*record);
    // No time passes in this test, so the revival is stamped 0:00.
    EXPECT_TRUE(HasLine(r, "They came back once (first at 0:00)")) << Lines(r);
}

// Fractions of a second are dropped, seconds take two digits, and a negative time reads as zero.
TEST(ClockText, MinutesAndSeconds) {
    EXPECT_EQ(ClockText(0.0f), "0:00");
    EXPECT_EQ(ClockText(41.9f), "0:41");
    EXPECT_EQ(ClockText(61.0f), "1:01");
    EXPECT_EQ(ClockText(-3.0f), "0:00");
}

}  // namespace
}  // namespace fw
