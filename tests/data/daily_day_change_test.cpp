/*
 * Checks that missions, trial, deal and reward renew together once the calendar date moves
 * forward, and stay as they are otherwise. The fixture creates a GameData object and borrows its
 * mission controller. The tests set the clock override, use the day's features or missions, move
 * the clock and call RenewDailyFeatures, then compare the returned flags with the stored state.
 * The clock override, the prefs and the inventory are static, so they outlive a single fixture and
 * have to be set up or reset around the tests.
 */
#include <gtest/gtest.h>

#include "data/daily_deal.h"
#include "data/daily_mission_controller.h"
#include "data/daily_renewal.h"
#include "data/daily_reward.h"
#include "data/game_data.h"
#include "data/inventory_system.h"
#include "data/player_data.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/prefs/prefs.h"
#include "support/test_host.h"

namespace fw {
namespace {

using engine::Prefs;

// Plain tick arithmetic on top of midnight: At(2024, 3, 7, 23, 59, 59) lies 86,399 seconds into 7
// March. Parts beyond their usual range are not refused but carry over.
std::int64_t At(int year, int month, int day, int hour, int minute, int second = 0) {
    return DateTime::FromDate(year, month, day).Ticks + hour * DateTime::TicksPerHour +
           minute * DateTime::TicksPerMinute + second * DateTime::TicksPerSecond;
}

// The game data with its missions' controller, as the game starts it, over the game's own
// catalogue; the clock moves with the override.
class DayChangeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Seeded before the game data is created, so that draws made during its start-up repeat as
        // well.
        engine::Random::InitState(21);
        data = engine::GameObject::Create("GameData")->AddComponent<GameData>();
        ASSERT_EQ(data->startupError, "");
        controller = data->dmController.Get();
        ASSERT_NE(controller, nullptr);
    }
    // A clock override or items left behind would carry over into the next test in the same
    // process.
    void TearDown() override {
        GameUtils::SetNowOverride(std::nullopt);
        InventorySystem::inventory.clear();
    }
    // Plays the day: claims the reward, takes the deal, uses the trial and finishes a mission.
    void UseEverything() {
        // Renewing has to come first, because the callers may have emptied the mission list that
        // is indexed below. A failing ASSERT in this helper ends only the helper, and the calling
        // test goes on.
        RenewDailyFeatures(*data);
        std::int32_t order = 0;
        const std::int32_t prizes[] = {100, 200, 300};
        ASSERT_TRUE(DailyReward::Grant(prizes, order, 1, {}));
        PlayerData::SetCoin(1'000'000);
        ASSERT_EQ(DailyDeal::Buy(*data, {}), DailyDeal::BuyResult::Bought);
        data->ModifyTryDate(5, 1);
        // Far past the target, so the claim succeeds whichever kind slot 0 drew.
        controller->todayMissions[0].SetCurrentProgress(1e6f);
        ASSERT_TRUE(controller->CollectPrize(0));
    }

    test::TestHost host;
    GameData* data = nullptr;
    DailyMissionController* controller = nullptr;
};

TEST_F(DayChangeTest, EveryDailyFeatureRenewsWhenTheCalendarDayTurns) {
    struct Case {
        std::int64_t before, after;
        int year, month, day;
    };
    for (const Case& c : {Case{At(2024, 3, 7, 23, 59, 59), At(2024, 3, 8, 0, 0, 1), 2024, 3, 8},
                          Case{At(2024, 2, 29, 22, 0), At(2024, 3, 1, 0, 30), 2024, 3, 1},
                          Case{At(2024, 12, 31, 23, 59), At(2025, 1, 1, 0, 0), 2025, 1, 1}}) {
        // The cases share one fixture, so each has to drop the prefs, items and missions of the
        // case before it.
        Prefs::UseMemory();
        InventorySystem::Load();
        controller->todayMissions.clear();
        GameUtils::SetNowOverride(c.before);
        UseEverything();

        // Later the same day nothing renews, and what was used stays used.
        const DailyRenewal same = RenewDailyFeatures(*data);
        EXPECT_FALSE(same.newMissions || same.newTrial || same.newDeal || same.rewardDue);
        EXPECT_TRUE(DailyDeal::IsDealPurchased());
        EXPECT_EQ(data->TryCount(), 5);

        // The date counts, not the hours passed: the first case renews after two seconds, the
        // second crosses a leap day, and the third lands exactly on midnight.
        GameUtils::SetNowOverride(c.after);
        const DailyRenewal next = RenewDailyFeatures(*data);
        EXPECT_TRUE(next.newMissions) << c.year << "-" << c.month << "-" << c.day;
        EXPECT_TRUE(next.newTrial);
        EXPECT_TRUE(next.newDeal);
        EXPECT_TRUE(next.rewardDue);
        EXPECT_EQ(DailyMissionController::MissionDay(), DateTime::FromDate(c.year, c.month, c.day));
        EXPECT_EQ(controller->CollectedCount(), 0);
        EXPECT_FALSE(DailyDeal::IsDealPurchased());
        EXPECT_EQ(DailyDeal::Record().Date(), DateTime::FromDate(c.year, c.month, c.day));
        EXPECT_EQ(data->TryCount(), 0);
        EXPECT_EQ(data->TryClaim(), 0);
        EXPECT_EQ(data->TryDate(), DateTime::FromDate(c.year, c.month, c.day));
    }
}

TEST_F(DayChangeTest, TheMissionsOfARunningGameFollowTheClockOnlyWhenAsked) {
    GameUtils::SetNowOverride(At(2025, 12, 31, 23, 0));
    Prefs::UseMemory();
    controller->todayMissions.clear();
    controller->CheckNewDay();  // as at start-up
    ASSERT_EQ(controller->todayMissions.size(), 3u);
    EXPECT_EQ(DailyMissionController::MissionDayText(), "31:12:2025");
    controller->todayMissions[0].SetCurrentProgress(2.0f);
    GameUtils::SetNowOverride(At(2026, 1, 1, 0, 5));
    // The clock is already past midnight here, yet stepping the host leaves the missions alone.
    // Only the explicit call below replaces them and drops the progress of 2.
    host.Step(5);
    EXPECT_EQ(DailyMissionController::MissionDayText(), "31:12:2025") << "nothing renews between two looks";
    EXPECT_TRUE(RenewDailyFeatures(*data).newMissions);
    EXPECT_EQ(DailyMissionController::MissionDayText(), "1:1:2026");
    EXPECT_EQ(controller->todayMissions[0].CurrentProgress(), 0.0f);
}

// Renewal needs a later day, not merely a different one. Going from 10 June back to 9 June raises
// no flag and keeps the purchase, so turning the clock back gives no second deal.
TEST_F(DayChangeTest, AClockSetBackRenewsNothing) {
    GameUtils::SetNowOverride(At(2024, 6, 10, 12, 0));
    UseEverything();
    GameUtils::SetNowOverride(At(2024, 6, 9, 12, 0));
    const DailyRenewal back = RenewDailyFeatures(*data);
    EXPECT_FALSE(back.newMissions || back.newTrial || back.newDeal || back.rewardDue);
    EXPECT_TRUE(DailyDeal::IsDealPurchased());
}

}  // namespace
}  // namespace fw
