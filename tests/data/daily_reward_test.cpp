/*
 * Checks the daily reward cycle: when a claim is due, which tile comes next and what a claim pays.
 * Each case runs on an in-memory preference store with the clock pinned to 7 March 2024, so the
 * stored record can be compared as exact text. That record reads year:month:day:next tile. A grant
 * takes the tile by reference and, when it succeeds, pays the prize, moves the tile on and stores
 * today's date, so nothing more is due that day.
 */
#include "data/daily_reward.h"

#include <array>
#include <vector>

#include <gtest/gtest.h>

#include "data/player_data.h"
#include "engine/prefs/prefs.h"
#include "support/log_capture.h"

namespace fw {
namespace {

using engine::Prefs;

class DailyRewardTest : public ::testing::Test {
protected:
    void SetUp() override {
        Prefs::UseMemory();
        GameUtils::SetNowOverride(DateTime::FromDate(2024, 3, 7).Ticks + 9 * DateTime::TicksPerHour);
    }
    void TearDown() override { GameUtils::SetNowOverride(std::nullopt); }

    // Records each chest asked for; `opens` says whether the panel is there.
    DailyReward::ChestOpener Chests(bool opens = true) {
        // Captures the fixture, so an opener must not outlive its test. The id is noted even when
        // the answer is false.
        return [this, opens](int id) {
            chests.push_back(id);
            return opens;
        };
    }

    // The sign picks the kind of prize: positive is coins, negative is diamonds, zero is a chest.
    std::array<std::int32_t, 7> prizes{100, 200, -5, 300, 0, -10, 1000};
    std::vector<int> chests;
};

TEST_F(DailyRewardTest, FirstStartIsDueAtTileZero) {
    EXPECT_EQ(PlayerData::DailyReward(), "2017:12:20:0");
    EXPECT_TRUE(DailyReward::IsDue());
    EXPECT_EQ(DailyReward::CheckOrder(7), 0);
}

TEST_F(DailyRewardTest, EachPrizeKindPaysOnceOrTwiceOver) {
    struct Case {
        std::int32_t order, factor;
        std::int64_t coins, diamonds;
        int chest;  // -1: none
    };
    // Tile 2 holds -5, so factor 2 pays 10 diamonds. Tile 4 holds 0, and there the factor itself
    // is the chest id asked for, 1 or 2.
    for (const Case& c : {Case{0, 1, 100, 0, -1}, Case{0, 2, 200, 0, -1}, Case{2, 1, 0, 5, -1}, Case{2, 2, 0, 10, -1},
                          Case{4, 1, 0, 0, 1}, Case{4, 2, 0, 0, 2}}) {
        // A new store per case, so that the balances show one grant and not what earlier cases
        // paid.
        Prefs::UseMemory();
        chests.clear();
        std::int32_t order = c.order;
        ASSERT_TRUE(DailyReward::Grant(prizes, order, c.factor, Chests()));
        EXPECT_EQ(PlayerData::Coin(), c.coins);
        EXPECT_EQ(PlayerData::Diamond(), c.diamonds);
        if (c.chest < 0) {
            EXPECT_TRUE(chests.empty());
        } else {
            EXPECT_EQ(chests, std::vector<int>{c.chest});
        }
        EXPECT_EQ(order, c.order + 1);
    }
    EXPECT_EQ(DailyReward::PrizeText(-5), "+5");
    EXPECT_EQ(DailyReward::PrizeText(300), "+300");
}

TEST_F(DailyRewardTest, ClaimRefillsEnergyAndVideosAndStoresTodayWithTheNextTile) {
    PlayerData::SetEnergy(12);
    PlayerData::SetNumVideoCoinLeft(0);
    PlayerData::SetNumVideoDiamondLeft(1);
    std::int32_t order = 3;
    ASSERT_TRUE(DailyReward::Grant(prizes, order, 1, Chests()));
    EXPECT_EQ(PlayerData::Energy(), 60);
    EXPECT_EQ(PlayerData::NumVideoCoinLeft(), 5);
    EXPECT_EQ(PlayerData::NumVideoDiamondLeft(), 5);
    EXPECT_EQ(PlayerData::DailyReward(), "2024:3:7:4");
    EXPECT_FALSE(DailyReward::IsDue());
}

TEST_F(DailyRewardTest, TheLastTileWrapsToZeroAndAMissedDayOnlyDelays) {
    std::int32_t order = 6;
    ASSERT_TRUE(DailyReward::Grant(prizes, order, 1, Chests()));
    EXPECT_EQ(order, 0);
    EXPECT_EQ(PlayerData::DailyReward(), "2024:3:7:0");
    // Three days later the cycle goes on from where it was.
    GameUtils::SetNowOverride(DateTime::FromDate(2024, 3, 10).Ticks);
    EXPECT_TRUE(DailyReward::IsDue());
    EXPECT_EQ(DailyReward::CheckOrder(7), 0);
}

TEST_F(DailyRewardTest, AChestThatCannotOpenKeepsTheClaim) {
    std::int32_t order = 4;
    test::LogCapture log;
    EXPECT_FALSE(DailyReward::Grant(prizes, order, 1, Chests(false)));
    // An empty opener is refused just like a panel that is not there.
    EXPECT_FALSE(DailyReward::Grant(prizes, order, 1, {}));
    EXPECT_EQ(order, 4);
    EXPECT_EQ(PlayerData::DailyReward(), "2017:12:20:0");
    EXPECT_TRUE(DailyReward::IsDue());
}

TEST_F(DailyRewardTest, RecordsThatDoNotReadCountAsAFirstRun) {
    // In order: no text, too few parts, too many parts, 30 February, a negative tile, and a year
    // that is not a number.
    for (const char* bad : {"", "2024:3:7", "2024:3:7:1:2", "2024:2:30:1", "2024:3:7:-1", "x:3:7:1"}) {
        EXPECT_FALSE(DailyRewardRecord::Parse(bad)) << bad;
    }
    EXPECT_EQ(DailyRewardRecord::Parse("2024:3:7:4"), (DailyRewardRecord{2024, 3, 7, 4}));

    PlayerData::SetDailyReward("2024:13:1:3");
    test::LogCapture log;
    EXPECT_TRUE(DailyReward::IsDue());
    EXPECT_EQ(DailyReward::CheckOrder(7), 0);
    // The unreadable text is kept under a second key and so is not lost.
    EXPECT_EQ(Prefs::GetString("DailyReward.bad"), "2024:13:1:3");
    // A position past a shorter cycle starts it again.
    PlayerData::SetDailyReward("2024:3:6:9");
    EXPECT_EQ(DailyReward::CheckOrder(7), 0);
    std::int32_t outside = 7;
    EXPECT_FALSE(DailyReward::Grant(prizes, outside, 1, Chests()));
}

}  // namespace
}  // namespace fw
