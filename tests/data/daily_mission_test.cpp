/*
 * Tests the daily missions from drawing a set through progress and claiming to the next set.
 * Missions keep their state in prefs by slot, so a second controller or a new DailyMission for the
 * same slot picks up what an earlier one saved. The fixture owns a bare controller; tests fill it
 * through CheckNewDay or GetNewMissionList before they index its list. Match progress arrives
 * through the static DailyMissionProgress, for which the controller has to be awake.
 */
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "data/daily_mission_controller.h"
#include "data/player_data.h"
#include "engine/core/random.h"
#include "engine/prefs/prefs.h"
#include "support/log_capture.h"

namespace fw {
namespace {

using engine::Prefs;

// Noon by default, well away from either midnight.
std::int64_t At(int year, int month, int day, int hour = 12, int minute = 0) {
    return DateTime::FromDate(year, month, day).Ticks + hour * DateTime::TicksPerHour +
           minute * DateTime::TicksPerMinute;
}

class DailyMissionTest : public ::testing::Test {
protected:
    void SetUp() override {
        Prefs::UseMemory();
        GameUtils::SetNowOverride(At(2024, 3, 7));
        engine::Random::InitState(5);
    }
    // OnDestroy pairs with the Awake in Listen and has to run while the controller member still
    // exists. Tests that never listened skip it.
    void TearDown() override {
        if (listening_) controller.OnDestroy();
        GameUtils::SetNowOverride(std::nullopt);
    }
    void Listen() {
        controller.Awake();
        listening_ = true;
    }
    // Slot `slot` holds a `kind` mission with this target and progress.
    void Put(int slot, DailyMissionType kind, float target, float progress) {
        DailyMission m(slot, kind);
        m.SetAmount(target);
        m.SetCurrentProgress(progress);
        controller.todayMissions[static_cast<std::size_t>(slot)] = DailyMission(slot);
    }

    DailyMissionController controller;
    bool listening_ = false;
};

TEST_F(DailyMissionTest, FirstRunMakesASetAndTheSameDayKeepsItWithItsProgress) {
    // With nothing stored the mission day reads as 1 January 1970, which is older than the test's
    // clock, so the first check makes a set.
    EXPECT_EQ(DailyMissionController::MissionDayText(), "1:1:1970");
    controller.CheckNewDay();
    ASSERT_EQ(controller.todayMissions.size(), 3u);
    EXPECT_EQ(DailyMissionController::MissionDayText(), "7:3:2024");
    controller.todayMissions[1].SetCurrentProgress(4.0f);
    const DailyMissionType kind = controller.todayMissions[1].type;
    const float target = controller.todayMissions[1].Amount();

    GameUtils::SetNowOverride(At(2024, 3, 7, 23, 59));
    // A fresh controller has no missions in memory. Whatever it shows after the check, including
    // the progress of 4, was restored from prefs, and 23:59 still counts as the same day.
    DailyMissionController again;
    again.CheckNewDay();
    ASSERT_EQ(again.todayMissions.size(), 3u);
    EXPECT_EQ(again.todayMissions[1].type, kind);
    EXPECT_EQ(again.todayMissions[1].Amount(), target);
    EXPECT_EQ(again.todayMissions[1].CurrentProgress(), 4.0f);
}

TEST_F(DailyMissionTest, KindsNeverRepeatInADayAndTargetsStayInTheirRanges) {
    std::set<int> kindsSeen;
    for (int day = 0; day < 300; ++day) {
        // Day 0 gives 3 slots and day 4 gives 7. Since kinds may not repeat and there are seven of
        // them, 7 is the largest count that can be filled.
        controller.slotCount = 3 + day % 5;  // 3 to 7 slots
        controller.GetNewMissionList();
        std::set<DailyMissionType> kinds;
        for (const DailyMission& m : controller.todayMissions) {
            kinds.insert(m.type);
            kindsSeen.insert(static_cast<int>(m.type));
            const auto range = DailyMission::TargetOf(m.type);
            ASSERT_TRUE(range);
            const float t = m.Amount();
            // Targets are whole multiples of the step, from low × step to high × step with both
            // ends included.
            EXPECT_GE(t, static_cast<float>(range->low * range->step));
            EXPECT_LE(t, static_cast<float>(range->high * range->step));
            EXPECT_EQ(static_cast<int>(t) % range->step, 0);
            EXPECT_EQ(m.CurrentProgress(), 0.0f);
            EXPECT_FALSE(m.Collected());
        }
        // A set drops duplicates, so equal sizes mean that no kind came up twice.
        ASSERT_EQ(kinds.size(), controller.todayMissions.size()) << "day " << day;
    }
    EXPECT_EQ(kindsSeen.size(), 7u);
}

TEST_F(DailyMissionTest, DescriptionsIconsAndRewardsFollowTheKind) {
    struct Case {
        DailyMissionType kind;
        float target;
        const char* text;
        const char* icon;
        std::int64_t reward;
    };
    // Rewards are the target times a rate for the kind: 20 kills × 50 = 1000, 150 arrows × 1.5 =
    // 225, 5000 damage × 0.12 = 600. The last row casts a number that is no kind, and it gets
    // empty texts and no reward.
    for (const Case& c : {Case{DailyMissionType::Kill, 20, "Kill 20 enemies", "killlll", 1000},
                          Case{DailyMissionType::Shoot, 150, "Shoot 150 arrows", "arrwww", 225},
                          Case{DailyMissionType::Win, 11, "Win 11 matchs", "winnnn", 1650},
                          Case{DailyMissionType::DealDamage, 5000, "Deal 5000 damage", "damageee", 600},
                          Case{DailyMissionType::DealDamage, 8000, "Deal 8000 damage", "damageee", 960},
                          Case{DailyMissionType::PlaySurvival, 4, "Play Survival Mode 4 times", "surr", 200},
                          Case{DailyMissionType::PlayCampaign, 5, "Play Campaign Mode 5 times", "campp", 250},
                          Case{DailyMissionType::Headshot, 59, "Perform 59 headshots", "headshotttt", 1475},
                          Case{static_cast<DailyMissionType>(9), 10, "", "", 0}}) {
        EXPECT_EQ(DailyMission::DescriptionOf(c.kind, c.target), c.text);
        EXPECT_EQ(DailyMission::IconOf(c.kind), c.icon);
        EXPECT_EQ(DailyMission::RewardOf(c.kind, c.target), c.reward) << c.text;
    }
    // 121 arrows × 1.5 is 181.5: halves go to the even neighbour.
    EXPECT_EQ(DailyMission::RewardOf(DailyMissionType::Shoot, 121), 182);
    // 123 × 1.5 is 184.5, which goes down to 184 where rounding halves up would give 185. Together
    // with the 121 case this covers both directions.
    EXPECT_EQ(DailyMission::RewardOf(DailyMissionType::Shoot, 123), 184);
    EXPECT_EQ(RoundToEven(2.5), 2);
    EXPECT_EQ(RoundToEven(3.5), 4);
}

TEST_F(DailyMissionTest, MatchProgressFinishesAKillMissionAndClaimingPaysOnce) {
    controller.GetNewMissionList();
    // Two kills short of the target. The 3 added below bring it to 21, so progress may pass the
    // target and is not cut back to 20.
    Put(0, DailyMissionType::Kill, 20, 18);
    Listen();
    PlayerData::SetCoin(100);
    EXPECT_FALSE(controller.CollectPrize(0)) << "an unfinished mission pays nothing";
    EXPECT_EQ(PlayerData::Coin(), 100);

    DailyMissionProgress::Add(DailyMissionType::Kill, 3.0f);
    // The reference stays valid because nothing after this point rebuilds the list, and it shows
    // the changes CollectPrize makes in place.
    const DailyMission& m = controller.todayMissions[0];
    EXPECT_EQ(m.CurrentProgress(), 21.0f);
    EXPECT_TRUE(m.IsDone());
    EXPECT_TRUE(controller.HasMissionDoneButNotCollect());
    EXPECT_TRUE(controller.CollectPrize(0));
    // The 100 coins from before plus 20 × 50 for the mission. The second claim below returns false
    // and leaves the total alone.
    EXPECT_EQ(PlayerData::Coin(), 1100);
    EXPECT_TRUE(m.Collected());
    EXPECT_FALSE(controller.CollectPrize(0));
    EXPECT_EQ(PlayerData::Coin(), 1100);
    EXPECT_FALSE(controller.HasMissionDoneButNotCollect());

    // A done mission takes no more; a kind with no mission of the day goes nowhere.
    DailyMissionProgress::Add(DailyMissionType::Kill, 5.0f);
    EXPECT_EQ(m.CurrentProgress(), 21.0f);
    // A slot past the end of the three missions is refused instead of being indexed.
    EXPECT_FALSE(controller.CollectPrize(7));
}

TEST_F(DailyMissionTest, CollectedMarkRefusesAnUnfinishedMission) {
    controller.GetNewMissionList();
    Put(2, DailyMissionType::Win, 5, 4);
    DailyMission& m = controller.todayMissions[2];
    // At 4 of 5 the mark is ignored without an error, so callers have to read Collected() to learn
    // whether it was taken. Reaching the target exactly is enough for it to be accepted.
    m.SetCollected(true);
    EXPECT_FALSE(m.Collected());
    m.SetCurrentProgress(5);
    m.SetCollected(true);
    EXPECT_TRUE(m.Collected());
    // The mark is stored under a key that ends in the slot number, and clearing it writes 0.
    EXPECT_EQ(Prefs::GetInt("DailyMissionCollect2"), 1);
    m.SetCollected(false);
    EXPECT_EQ(Prefs::GetInt("DailyMissionCollect2"), 0);
}

TEST_F(DailyMissionTest, AllCollectedThenTheChestThenANewSetResetsEverything) {
    controller.GetNewMissionList();
    for (int i = 0; i < 3; ++i) controller.todayMissions[static_cast<std::size_t>(i)].SetCurrentProgress(1e6f);
    EXPECT_TRUE(controller.CollectPrize(0));
    EXPECT_TRUE(controller.CollectPrize(1));
    EXPECT_EQ(controller.CollectedCount(), 2);
    // All three missions have reached their targets by now, yet this is still false: the check
    // counts collected prizes, not finished missions.
    EXPECT_FALSE(controller.IsAllMissionsDone());
    EXPECT_TRUE(controller.CollectPrize(2));
    EXPECT_TRUE(controller.IsAllMissionsDone());
    // The chest has its own mark, apart from those of the missions, and a new set has to clear
    // both.
    controller.CollectAllDoneReward();
    EXPECT_TRUE(DailyMissionController::IsCollectAllMission());

    controller.GetNewMissionList();
    EXPECT_FALSE(DailyMissionController::IsCollectAllMission());
    EXPECT_EQ(controller.CollectedCount(), 0);
    for (const DailyMission& m : controller.todayMissions) EXPECT_EQ(m.CurrentProgress(), 0.0f);
}

TEST_F(DailyMissionTest, MissionDayIsReadDayFirst) {
    struct Case {
        const char* text;
        bool ok;
        int year, month, day;
    };
    // Spaces around the numbers are accepted. Refused are dates that do not exist, such as 29
    // February 2023 or month 31, a year in first place, a wrong number of fields, and a year too
    // large for a 32-bit integer. Rows without a date leave those members at zero, and they are
    // not read when ok is false.
    for (const Case& c :
         {Case{"1:1:1970", true, 1970, 1, 1}, Case{"31:12:2024", true, 2024, 12, 31},
          Case{"29:2:2024", true, 2024, 2, 29}, Case{" 7 : 3 : 2024 ", true, 2024, 3, 7}, Case{"29:2:2023", false},
          Case{"12:31:2024", false}, Case{"2024:3:7", false}, Case{"7:3", false}, Case{"7:3:2024:1", false},
          Case{"", false}, Case{"a:b:c", false}, Case{"7:3:99999999999", false}}) {
        const auto day = DailyMissionController::ParseMissionDay(c.text);
        // ASSERT rather than EXPECT, because the value is dereferenced below and must be present.
        ASSERT_EQ(day.has_value(), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(*day, DateTime::FromDate(c.year, c.month, c.day)) << c.text;
        }
    }
    EXPECT_EQ(DailyMissionController::FormatMissionDay(DateTime::FromDate(2025, 1, 2)), "2:1:2025");
}

TEST_F(DailyMissionTest, UnreadableMissionDayIsKeptAsideAndANewSetIsMade) {
    Prefs::SetString("MissionDay", "yesterday");
    test::LogCapture log;
    controller.CheckNewDay();
    // The unreadable text moves to its own key before today's date replaces it, and the log names
    // the key concerned. The player still gets a full set for the day.
    EXPECT_EQ(Prefs::GetString("MissionDay.bad"), "yesterday");
    EXPECT_TRUE(log.Contains("MissionDay"));
    EXPECT_EQ(DailyMissionController::MissionDayText(), "7:3:2024");
    EXPECT_EQ(controller.todayMissions.size(), 3u);
}

}  // namespace
}  // namespace fw
