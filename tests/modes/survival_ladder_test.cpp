// The survival ladder's numbers and its settlement, rung by rung.
#include "modes/survival_ladder.h"

#include <cstdint>
#include <limits>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "combat/game.h"
#include "data/player_data.h"
#include "engine/core/random.h"
#include "engine/prefs/prefs.h"
#include "modes/survival_settlement.h"

namespace fw {
namespace {

using namespace survival;

// Pins the survival ladder's formulas with tables, then runs whole settlements against a save held
// in memory. The formula tests pass the level and, where needed, the draw straight in, so most of
// them need no stored state; only the enemy level draws use the shared random generator, which is
// seeded first. The settlement tests set a known balance, call RunSurvivalSettlement once, and
// compare its result, the saved totals and the calls caught by the shop hooks. Many rows sit on
// both sides of a threshold, so moving a boundary by one level fails here.
TEST(SurvivalLadder, TheTargetClimbsInStepsThenCurvesUpToItsCap) {
    struct Case {
        int level;
        float target;
    };
    for (const Case& c :
         {Case{-3, 125}, Case{0, 125}, Case{1, 125}, Case{2, 250}, Case{3, 250}, Case{4, 375}, Case{6, 375},
          Case{7, 500}, Case{9, 500}, Case{10, 625}, Case{12, 625}, Case{13, 1125.9712f}, Case{20, 1215.8925f},
          Case{30, 1466.0957f}, Case{31, 1500}, Case{200, 1500}, Case{std::numeric_limits<int>::max(), 1500}}) {
        // With a base of 100 the steps are multiples of 125, reaching 625 at level 12. The curve
        // starts at 13, gives 1466.10 at level 30 and meets the cap of 1500 at 31. The tolerance
        // is for the curved values; the trial's target is the same at every level.
        EXPECT_NEAR(LevelTarget(c.level, false, 100.0f), c.target, 0.01f) << c.level;
        EXPECT_EQ(LevelTarget(c.level, true, 100.0f), 3125.0f) << "the free trial, level " << c.level;
    }
    // A larger base reaches the cap sooner; a negative one is held at 0.
    EXPECT_EQ(LevelTarget(13, false, 1000.0f), 1500.0f);
    EXPECT_EQ(LevelTarget(13, false, -1e9f), 0.0f);
}

// The draw is a parameter, so no seed is needed. It must lie strictly below the chance to add an
// enemy: at level 10 a draw of 14.9 gives 2 and 15 gives 1. The limit is 20 at level 25 and 25 at
// level 80.
TEST(SurvivalLadder, EnemiesAtTheStartFollowTheLevelAndTheDraw) {
    struct Case {
        int level;
        float r;
        int count;
    };
    for (const Case& c :
         {Case{0, 0, 1}, Case{9, 0, 1}, Case{10, 14.9f, 2}, Case{10, 15, 1}, Case{24, 0, 2}, Case{25, 19.9f, 3},
          Case{25, 20, 2}, Case{79, 100, 2}, Case{80, 24.9f, 4}, Case{80, 25, 3}, Case{500, 100, 3}})
        EXPECT_EQ(NumEnemiesStart(c.level, false, c.r), c.count) << c.level << " r=" << c.r;
    // The free trial starts with 3 enemies whatever the level, even with a draw of 0 that would
    // add one in a normal match.
    for (int level : {0, 30, 90}) EXPECT_EQ(NumEnemiesStart(level, true, 0.0f), 3);
}

// The columns step at different levels. The bot rank rises at 40 and 60, the move chance at 10, 30
// and 70, and the bar chance at 5, 10 and 40. A row just below each of these levels holds the old
// value.
TEST(SurvivalLadder, RanksAndChancesChangeAtTheirLevels) {
    struct Case {
        int level;
        int bot, boss;
        float move, bar;
    };
    for (const Case& c :
         {Case{0, 3, 3, 0, 0}, Case{4, 3, 3, 0, 0}, Case{5, 3, 3, 0, 10}, Case{9, 3, 3, 0, 10}, Case{10, 3, 3, 15, 20},
          Case{29, 3, 3, 15, 20}, Case{30, 3, 3, 25, 20}, Case{39, 3, 3, 25, 20}, Case{40, 4, 3, 25, 30},
          Case{59, 4, 3, 25, 30}, Case{60, 5, 4, 25, 30}, Case{69, 5, 4, 25, 30}, Case{70, 5, 4, 35, 30},
          Case{80, 5, 5, 35, 30}}) {
        EXPECT_EQ(BotRank(c.level), c.bot) << c.level;
        EXPECT_EQ(BossRank(c.level), c.boss) << c.level;
        EXPECT_EQ(MoveChance(c.level), c.move) << c.level;
        EXPECT_EQ(BarChance(c.level), c.bar) << c.level;
    }
}

// Every value the two level draws give over many tries.
struct Drawn {
    std::set<int> regular, boss;
};
// The fixed seed makes the outcome repeatable, and 400 tries are plenty to see both values of a
// two-value range. The sets drop the duplicates and leave just the distinct levels drawn.
Drawn DrawMany(int level, bool trial) {
    engine::Random::InitState(5);
    Drawn d;
    for (int i = 0; i < 400; ++i) {
        const EnemyLevels l = DrawEnemyLevels(level, trial);
        d.regular.insert(l.regular);
        d.boss.insert(l.boss);
    }
    return d;
}

TEST(SurvivalLadder, EnemyLevelsJumpFromZeroToFourOrFiveBetweenNineAndTen) {
    struct Case {
        int level;
        bool trial;
        std::set<int> regular, boss;
    };
    for (const Case& c :
         {Case{0, false, {0}, {0}}, Case{3, false, {0}, {0}},  // both ranges are empty: their lower bound
          Case{5, false, {0}, {1, 2}}, Case{9, false, {0}, {5, 6}}, Case{10, false, {4, 5}, {6, 7}},
          Case{30, false, {24, 25}, {26, 27}}, Case{30, true, {0}, {0}}}) {
        const Drawn d = DrawMany(c.level, c.trial);
        // Whole sets are compared, so a level that is never drawn fails just as one outside the
        // range does. At level 10 the regular enemies must show both 4 and 5, and nothing else.
        EXPECT_EQ(d.regular, c.regular) << c.level << (c.trial ? " trial" : "");
        EXPECT_EQ(d.boss, c.boss) << c.level << (c.trial ? " trial" : "");
    }
    // Near the top of the int range nothing wraps.
    const EnemyLevels top = DrawEnemyLevels(std::numeric_limits<int>::max(), false);
    // A sum that wrapped past the top of int would come out negative, and the boss could then fall
    // below the regular enemies.
    EXPECT_GT(top.regular, 0);
    EXPECT_GT(top.boss, top.regular);
}

// The fraction is dropped, not rounded. A win at level 0 with 3 kills and 1 headshot gives 160 +
// 212.96 + 168 = 540.96, paid as 540. With no kills or headshots both factors are 1, so a win pays
// 3 × 160 = 480. The outfit bonus scales the base: 160 × 1.25 = 200.
TEST(SurvivalLadder, GoldFollowsTheWorkedExamples) {
    struct Case {
        int level;
        float bonus;
        bool win;
        int kills, headshots;
        std::int64_t gold;
    };
    for (const Case& c : {Case{0, 1.0f, false, 7, 3, 160},  // a loss pays the base only
                          Case{0, 1.0f, true, 3, 1, 540},   // 160 + 160 × 1.331 + 160 × 1.05
                          Case{0, 1.0f, true, 0, 0, 480}, Case{10, 1.0f, false, 0, 0, 260},  // 160 × 1.05^10 = 260.6
                          Case{0, 1.25f, false, 0, 0, 200}}) {
        EXPECT_EQ(GoldReward(c.level, 160.0f, c.bonus, c.win, c.kills, c.headshots), c.gold)
            << c.level << (c.win ? " win" : " loss");
    }
    // A ladder climbed absurdly high pays the most there is, not an overflow.
    EXPECT_EQ(GoldReward(5000, 160.0f, 1.0f, false, 0, 0), std::numeric_limits<std::int64_t>::max());
    // Here the kill factor alone overflows, at level 0, so the limit has to cover the win parts as
    // well as the base.
    EXPECT_EQ(GoldReward(0, 160.0f, 1.0f, true, 100000, 0), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(GoldReward(0, -160.0f, 1.0f, false, 0, 0), 0);
}

// --- the settlement ---------------------------------------------------------------------------------

class SurvivalSettlement : public ::testing::Test {
protected:
    // The memory store keeps the player's real save out of the test. With the holiday off a win
    // leads to the spin, and the hooks write down each call instead of opening a shop screen.
    void SetUp() override {
        engine::Prefs::UseMemory();
        engine::Random::InitState(9);
        PlayerData::SetIsHollidayActive(0);
        PlayerData::SetEnergy(10);
        PlayerData::SetCoin(1000);
        PlayerData::SetDiamond(5);
        Game::shopHooks.showVictorySpin = [this](int x) { spins.push_back(x); };
        Game::shopHooks.showHollidayBox = [this](int num, int level) { boxes.push_back({num, level}); };
    }
    // The hooks capture this fixture, so they must be emptied before it is destroyed; a later
    // settlement would otherwise write into dead vectors.
    void TearDown() override { Game::shopHooks = {}; }
    // The level passed with each victory spin, in call order.
    std::vector<int> spins;
    // Pairs of box count and level, one for each holiday call.
    std::vector<std::pair<int, int>> boxes;
};

TEST_F(SurvivalSettlement, AWonRungPaysRaisesTheLadderAndSpinsAtTheOldLevel) {
    PlayerData::SetLevelSurvival(0);
    const SurvivalSettlementResult r =
        RunSurvivalSettlement({.level = 0, .win = true, .kills = 3, .headshots = 1, .hollidayBoxCount = 2});
    EXPECT_EQ(r.totalGoldWin, 540);
    EXPECT_EQ(r.totalDiamondWin, 1);
    // The multiple is drawn at random, so its range is checked, not a value.
    EXPECT_GE(r.multiple, 3);
    EXPECT_LE(r.multiple, 10);
    EXPECT_EQ(PlayerData::Coin(), 1540);
    EXPECT_EQ(PlayerData::Diamond(), 6);
    EXPECT_EQ(PlayerData::Energy(), 12);
    EXPECT_EQ(PlayerData::LevelSurvival(), 1);
    EXPECT_EQ(PlayerData::PlayerTotalWins(), 1);
    EXPECT_EQ(PlayerData::PlayerTotalKills(), 3);
    EXPECT_EQ(PlayerData::PlayerTotalHeadshots(), 1);
    // The ladder already stands at 1, but the spin must get the level that was played, which is 0.
    EXPECT_EQ(spins, std::vector<int>{0});
    EXPECT_TRUE(boxes.empty());
}

// The fraction of 194.5 is dropped, so 1000 coins become 1194. The two headshots earn no diamonds
// and energy stays at 10, because both come with a win.
TEST_F(SurvivalSettlement, ALossPaysTheBaseAndMovesNothingButTheTotals) {
    PlayerData::SetLevelSurvival(4);
    const SurvivalSettlementResult r = RunSurvivalSettlement({.level = 4, .win = false, .kills = 2, .headshots = 2});
    EXPECT_EQ(r.totalGoldWin, 194);  // 160 × 1.05^4 = 194.5
    EXPECT_EQ(r.totalDiamondWin, 0);
    EXPECT_EQ(PlayerData::Coin(), 1194);
    EXPECT_EQ(PlayerData::Energy(), 10);
    EXPECT_EQ(PlayerData::LevelSurvival(), 4);
    EXPECT_EQ(PlayerData::PlayerTotalWins(), 0);
    EXPECT_EQ(PlayerData::PlayerTotalKills(), 2);
    EXPECT_TRUE(spins.empty());
}

// A trial win counts in the total wins but must not raise the saved level, which stays at 7.
TEST_F(SurvivalSettlement, AWonFreeTrialLeavesTheLadderWhereItWas) {
    PlayerData::SetLevelSurvival(7);
    PlayerData::SetIsHollidayActive(1);
    RunSurvivalSettlement({.level = 7, .freeTrial = true, .win = true, .kills = 4, .hollidayBoxCount = 3});
    EXPECT_EQ(PlayerData::LevelSurvival(), 7);
    EXPECT_EQ(PlayerData::PlayerTotalWins(), 1);
    // The holiday takes the place of the spin, with the boxes of the match and the level.
    EXPECT_TRUE(spins.empty());
    EXPECT_EQ(boxes, (std::vector<std::pair<int, int>>{{3, 7}}));
}

// The balance starts 10 below the maximum and the reward at level 5000 is itself the maximum, so a
// plain addition would wrap to a negative balance.
TEST_F(SurvivalSettlement, ABalanceNearTheTopIsHeldThereNotWrapped) {
    PlayerData::SetLevelSurvival(0);
    PlayerData::SetCoin(std::numeric_limits<std::int64_t>::max() - 10);
    RunSurvivalSettlement({.level = 5000, .win = false});
    EXPECT_GT(PlayerData::Coin(), 0);
    EXPECT_EQ(SaturatingAdd(std::numeric_limits<std::int64_t>::max(), 1), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(SaturatingAdd(std::numeric_limits<std::int64_t>::min(), -1), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(SaturatingAdd(40, 2), 42);
}

}  // namespace
}  // namespace fw
