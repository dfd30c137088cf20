// The campaign's end-of-match settlement on a small map of its own: what a win, a loss and a
// replay pay, the stars and the progress they write.
#include "modes/campaign_settlement.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "combat/game.h"
#include "data/game_data.h"
#include "data/player_data.h"
#include "engine/core/random.h"
#include "engine/prefs/prefs.h"
#include "modes/campaign_postgame_ui.h"

namespace fw {
namespace {

// A tie goes to the even neighbour, so 30.5 gives 30 while 31.5 gives 32, and -1.5 goes to -2. The
// near-whole 87.99999 has to give 88, which a plain cast to an integer would turn into 87.
TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
    const struct {
        double v;
        std::int64_t rounded;
    } cases[] = {{0.5, 0},   {1.5, 2},    {2.5, 2},  {3.5, 4},   {30.5, 30},
                 {31.5, 32}, {30.49, 30}, {-0.5, 0}, {-1.5, -2}, {87.99999, 88}};
    for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c.v), c.rounded) << c.v;
}

// The time is rounded before it is compared with the limit. 30.5 s becomes 30 and meets a limit of
// 30, whereas 31.5 s becomes 32 and misses a limit of 31.
TEST(MatchCounters, TimeMissionsCompareWholeSecondsRoundedToEven) {
    CampaignMission m{.cType = Campaign_Mission_Type::Time, .mAmount = 30};
    MatchCounters c;
    c.time = 30.5f;
    EXPECT_EQ(c.MissionValue(m.cType), 30);
    EXPECT_TRUE(m.IsMissionCompleted(c.MissionValue(m.cType)));
    c.time = 31.5f;
    EXPECT_EQ(c.MissionValue(m.cType), 32);
    m.mAmount = 31;
    EXPECT_FALSE(m.IsMissionCompleted(c.MissionValue(m.cType)));
    // A type value without a counter reads as 0.
    EXPECT_EQ(c.MissionValue(static_cast<Campaign_Mission_Type>(9)), 0);
}

class Settlement : public ::testing::Test {
protected:
    // Payouts are checked as exact balances, for example Coin() at 160 after one win, so each test
    // has to begin with an empty store.
    void SetUp() override {
        engine::Prefs::UseMemory();
        // A fixed seed makes the random parts of a settlement the same on every run.
        engine::Random::InitState(5);
        // Two worlds of two levels: level 1 of world 1 (id 101) is the last of the campaign.
        data.LevelMap = R"([{"id":0,"ten":"A","gia":0,"levels":[
              {"do_kho":"0-1","bat_dau":1,"boss":"0-0-0-0","nhiem_vu":[{"noi_dung":"0-2","phan_thuong":"0-100"}]},
              {"do_kho":"0-1","bat_dau":1,"boss":"0-0-0-0","nhiem_vu":[{"noi_dung":"0-2","phan_thuong":"0-100"}]}]},
            {"id":1,"ten":"B","gia":0,"levels":[
              {"do_kho":"0-1","bat_dau":1,"boss":"0-0-0-0","nhiem_vu":[{"noi_dung":"0-2","phan_thuong":"0-100"}]},
              {"do_kho":"0-1","bat_dau":1,"boss":"0-0-0-0","nhiem_vu":[{"noi_dung":"0-2","phan_thuong":"0-100"}]}]}])";
        // The map has to be in LevelMap before this call. If loading fails the assertion ends the
        // set-up, because the settlement needs to know which level follows which.
        ASSERT_TRUE(data.LoadGameData());
        // Kill 2 (100 gold), at most 8 arrows (60 gold), at most 60 s (5 diamonds), a streak
        // of 1 (7 potions: no pay, but a star).
        level.missionList = {{Campaign_Mission_Type::Kill, 2, ItemType::Gold, 100},
                             {Campaign_Mission_Type::Arrow, 8, ItemType::Gold, 60},
                             {Campaign_Mission_Type::Time, 60, ItemType::Diamond, 5},
                             {Campaign_Mission_Type::KillStreak, 1, ItemType::ManaPotion, 7}};
        // A known starting energy lets the win test see the gain: 40 becomes 42.
        PlayerData::SetEnergy(40);
        // The hooks are static and outlive a test, so they are cleared both here and in TearDown.
        Game::shopHooks = {};
    }
    // The spin test installs lambdas that refer to its local vectors. Left in place, they would
    // point at dead objects once that test returns.
    void TearDown() override { Game::shopHooks = {}; }

    // Builds a win that meets all four missions, two of them exactly at the limit: 8 arrows of 8,
    // and 59.5 s, which rounds to the even 60. The input holds a pointer to the fixture's level,
    // so changes to `level` reach it. The campaign id is world x 100 + level, so 101 is world 1,
    // level 1.
    SettlementInput Won(int campaign) const {
        return {.campaign = campaign,
                .level = &level,
                .counters = {.kills = 2, .headshots = 3, .arrows = 8, .time = 59.5f, .streaks = 1},
                .win = true};
    }

    GameData data;
    Level level;
};

TEST_F(Settlement, AFirstWinPaysEveryMissionMetAndUnlocksTheNextLevel) {
    const SettlementResult r = RunCampaignSettlement(Won(0));
    EXPECT_EQ(r.starCount, 4);
    // 100 for the kills plus 60 for the arrows; the diamond and potion missions add no gold.
    EXPECT_EQ(r.totalGoldWin, 160);
    EXPECT_EQ(r.totalDiamondWin, 3 + 5) << "the headshots and the diamond mission";
    EXPECT_FALSE(r.replay);
    EXPECT_TRUE(r.nextLevelShown);
    EXPECT_EQ(PlayerData::Coin(), 160);
    EXPECT_EQ(PlayerData::Diamond(), 8);
    // The potion mission counts among the four stars but leaves the potions at 0.
    EXPECT_EQ(PlayerData::ManaPotion(), 0);
    EXPECT_EQ(PlayerData::Energy(), 42);
    EXPECT_EQ(PlayerData::PlayerTotalWins(), 1);
    EXPECT_EQ(PlayerData::PlayerTotalKills(), 2);
    EXPECT_EQ(PlayerData::PlayerTotalHeadshots(), 3);
    EXPECT_EQ(PlayerData::GetCampaignStar(0, 0), 4);
    // The next level is open with 0 stars, not yet won.
    EXPECT_EQ(PlayerData::GetCampaignStar(0, 1), 0);
}

TEST_F(Settlement, AMissedMissionNeitherPaysNorStars) {
    SettlementInput in = Won(0);
    // One arrow over the limit of 8 loses the 60 gold and one star; the other three missions still
    // count.
    in.counters.arrows = 9;
    in.counters.time = 60.5f;  // 60 (to even): still met
    const SettlementResult r = RunCampaignSettlement(in);
    EXPECT_EQ(r.starCount, 3);
    EXPECT_EQ(r.totalGoldWin, 100);
    EXPECT_EQ(r.totalDiamondWin, 8);
}

TEST_F(Settlement, AReplayPaysFortyPercentOfTheGoldAndAllTheDiamonds) {
    // The level is first opened with 0 stars and then given 1. That earlier star is what turns the
    // next win into a replay.
    PlayerData::UpdateCampaignProgress(0, 0, 0);
    PlayerData::UpdateCampaignProgress(0, 0, 1);
    const SettlementResult r = RunCampaignSettlement(Won(0));
    EXPECT_TRUE(r.replay);
    EXPECT_EQ(r.previousStars, 1);
    // 40 % of 160 gold is 64. The 3 + 5 diamonds below are paid uncut.
    EXPECT_EQ(r.totalGoldWin, 64);
    EXPECT_EQ(r.totalDiamondWin, 8);
    EXPECT_EQ(CampaignPostGameUI::PrizeText(60, true), "+24");
    EXPECT_EQ(CampaignPostGameUI::PrizeText(5, true), "+2") << "diamond prizes show 40 % too";
    EXPECT_EQ(CampaignPostGameUI::PrizeText(5, false), "+5");
}

TEST_F(Settlement, TheGoldBonusComesBeforeTheReplayCut) {
    SettlementInput in = Won(0);
    in.bonusGold = 1.5f;
    // A first win: 160 x 1.5 = 240. It also writes the stars that make the next settlement a
    // replay.
    EXPECT_EQ(RunCampaignSettlement(in).totalGoldWin, 240);
    in.bonusGold = 1.25f;
    // 160 x 1.25 = 200 comes first, then the replay cut.
    EXPECT_EQ(RunCampaignSettlement(in).totalGoldWin, 80) << "round(200 x 0.4) on the replay";
}

TEST_F(Settlement, ALossPaysConsolationGoldBelowTheFirstRewardAndUnlocksNothing) {
    std::set<int> seen;
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        // The store and the seed are renewed for each round, so no round sees the progress of
        // another and each draws its own numbers.
        engine::Prefs::UseMemory();
        engine::Random::InitState(seed);
        SettlementInput in = Won(0);
        in.win = false;
        const SettlementResult r = RunCampaignSettlement(in);
        EXPECT_GE(r.totalGoldWin, 50);
        // 100 is the gold of the first mission, and the consolation has to stay under it.
        EXPECT_LT(r.totalGoldWin, 100);
        EXPECT_EQ(r.starCount, 0);
        EXPECT_EQ(r.totalDiamondWin, 0);
        EXPECT_FALSE(r.nextLevelShown);
        EXPECT_FALSE(PlayerData::IsCampaignUnlocked(0, 1));
        EXPECT_EQ(PlayerData::PlayerTotalWins(), 0);
        EXPECT_GE(r.multiple, 3);
        EXPECT_LE(r.multiple, 10);
        seen.insert(r.multiple);
    }
    // Both limits belong to the range. A draw that left out its upper end would pass the bounds
    // above but fail here.
    EXPECT_TRUE(seen.count(3) && seen.count(10)) << "both ends of the extra-coin factor";
}

TEST_F(Settlement, ALossShowsTheNextLevelOnlyWhenItIsAlreadyOpen) {
    // Opens level 1 of world 0 without a win, so the loss below finds it open already.
    PlayerData::UpdateCampaignProgress(0, 1, 0);
    SettlementInput in = Won(0);
    in.win = false;
    EXPECT_TRUE(RunCampaignSettlement(in).nextLevelShown);
    in.campaign = 1;  // the next level, world 1 level 0, is locked
    EXPECT_FALSE(RunCampaignSettlement(in).nextLevelShown);
}

TEST_F(Settlement, WinningTheLastLevelHidesTheNextLevelButton) {
    const SettlementResult r = RunCampaignSettlement(Won(101));
    // No level follows 101, so even a win has nothing to show.
    EXPECT_FALSE(r.nextLevelShown);
    EXPECT_EQ(PlayerData::GetCampaignStar(1, 1), 4) << "a level won while locked keeps its stars";
}

TEST_F(Settlement, AWinOpensTheVictorySpinOrTheHolidayBox) {
    std::vector<int> spins;
    std::vector<std::pair<int, int>> boxes;
    // The hooks just record their arguments, so the test can tell which window was opened and with
    // what.
    Game::shopHooks.showVictorySpin = [&](int x) { spins.push_back(x); };
    Game::shopHooks.showHollidayBox = [&](int n, int l) { boxes.emplace_back(n, l); };
    RunCampaignSettlement(Won(1));
    EXPECT_EQ(spins, (std::vector<int>{1}));
    SettlementInput in = Won(1);
    in.win = false;
    RunCampaignSettlement(in);
    EXPECT_EQ(spins.size(), 1u) << "a loss opens nothing";

    // From here on a win no longer opens the spin, not even when there is no box to show in its
    // place.
    PlayerData::SetIsHollidayActive(1);
    RunCampaignSettlement(Won(1));
    EXPECT_TRUE(boxes.empty()) << "no box was collected";
    in = Won(1);
    in.hollidayBoxCount = 3;
    RunCampaignSettlement(in);
    // The first number is the count of collected boxes, the second the 1 that the spin also
    // received.
    EXPECT_EQ(boxes, (std::vector<std::pair<int, int>>{{3, 1}}));
    EXPECT_EQ(spins.size(), 1u);
}

}  // namespace
}  // namespace fw
