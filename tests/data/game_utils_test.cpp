/*
 * Checks the GameUtils helpers and DateTime by calling them directly and comparing with fixed
 * results: clock readings, dates, tick arithmetic, integer parsing, chance rolls, campaign steps
 * and merged equipment effects. Larger input sets are tables of structs fed to parameterised
 * tests, where an empty optional marks a text that must be refused. Two pieces of state outlive a
 * call: the clock override and the random generator. A test that sets the override has to clear it
 * again, and the chance test seeds the generator first so its count is repeatable.
 */
#include "data/game_utils.h"

#include <cmath>
#include <cstdint>
#include <ctime>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/random.h"

namespace fw {
namespace {

using T = Equipment_Effect_Type;
// A tick is 100 nanoseconds, so this is 10,000,000.
constexpr std::int64_t kSecond = DateTime::TicksPerSecond;

class GameUtilsClockTest : public ::testing::Test {
protected:
    // The override is global; left in place it would freeze the clock for the tests that follow.
    void TearDown() override { GameUtils::SetNowOverride(std::nullopt); }
};

TEST_F(GameUtilsClockTest, RealClockIsLocalTimeFromYearOne) {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    ASSERT_NE(localtime_r(&t, &local), nullptr);
    // tm_year counts from 1900 and tm_mon from 0, hence the two offsets.
    const std::int64_t expected = DateTime::FromDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday).Ticks +
                                  (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) * kSecond;
    // A generous margin: the two readings are a few instructions apart.
    EXPECT_LT(std::llabs(GameUtils::GetTicksNow() - expected), 120 * kSecond);
}

TEST_F(GameUtilsClockTest, OverrideDrivesEveryClockReading) {
    // This holds midnight of the leap day; the twelve hours are added in the override below.
    const DateTime noon = DateTime::FromDate(2024, 2, 29).AddDays(0);
    // The extra 999 ticks are far less than a second, so they must vanish from the readings in
    // seconds and hours but still show in the tick differences.
    GameUtils::SetNowOverride(noon.Ticks + 12 * DateTime::TicksPerHour + 999);
    EXPECT_EQ(GameUtils::GetTimeInSecondsNow(), noon.Ticks / kSecond + 12 * 3600);
    EXPECT_EQ(GameUtils::Today(), noon);
    EXPECT_EQ(GameUtils::Now().Hour(), 12);
    // Time left until two days after the 29th's midnight: 36 hours, less the 999 ticks.
    EXPECT_EQ(GameUtils::GetTimeLeftInTicks(noon, 2), 36 * DateTime::TicksPerHour - 999);
    // With raw ticks and no added days the deadline has already passed, and the result goes
    // negative instead of stopping at 0.
    EXPECT_EQ(GameUtils::GetTimeLeftInTicks(noon.Ticks, 0), -12 * DateTime::TicksPerHour - 999);
}

TEST(DateTimeTest, TicksCountFromYearOne) {
    EXPECT_EQ(DateTime::FromDate(1, 1, 1).Ticks, 0);
    // The Unix epoch is 719,162 days after 1 January of year 1, at 864,000,000,000 ticks a day.
    EXPECT_EQ(DateTime::FromDate(1970, 1, 1).Ticks, 621'355'968'000'000'000);
    const DateTime d{DateTime::FromDate(2019, 10, 8).Ticks + 13 * DateTime::TicksPerHour +
                     5 * DateTime::TicksPerMinute + 42 * kSecond};
    EXPECT_EQ(d.Year(), 2019);
    EXPECT_EQ(d.Month(), 10);
    EXPECT_EQ(d.Day(), 8);
    EXPECT_EQ(d.Hour(), 13);
    EXPECT_EQ(d.Minute(), 5);
    EXPECT_EQ(d.Second(), 42);
    EXPECT_EQ(d.Date(), DateTime::FromDate(2019, 10, 8));
    // Adding a day must carry through both the month and the year.
    EXPECT_EQ(DateTime::FromDate(2019, 12, 31).AddDays(1), DateTime::FromDate(2020, 1, 1));
}

TEST(DateTimeTest, TheEndsOfTheTickRangeDoNotOverflow) {
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    // The lowest value is not a multiple of a day, so the midnight before it does not fit in 64
    // bits and Date() has to give a later one.
    for (const std::int64_t ticks : {kMin, kMin + 1, kMin + DateTime::TicksPerDay, std::int64_t{-1}, kMax}) {
        SCOPED_TRACE(ticks);
        const DateTime midnight = DateTime{ticks}.Date();
        EXPECT_EQ(midnight.Hour() + midnight.Minute() + midnight.Second(), 0);
        EXPECT_EQ(midnight.Ticks % DateTime::TicksPerDay, 0);
        EXPECT_LE(midnight.Ticks - ticks, DateTime::TicksPerDay) << "the nearest midnight that can be counted";
        EXPECT_EQ(midnight.Date(), midnight);
        // 64-bit ticks reach roughly 29,000 years either side of year 1, so a year at or below
        // -32768 would mean the conversion went wrong.
        EXPECT_GT(DateTime{ticks}.Year(), -32768);
    }
    // Day arithmetic stops at the end of the range instead of wrapping, which would be undefined
    // for signed integers.
    EXPECT_EQ(DateTime{kMax}.AddDays(1).Ticks, kMax);
    EXPECT_EQ(DateTime{kMin}.AddDays(-1).Ticks, kMin);
    // Here turning days into ticks is already too large, before anything is added.
    EXPECT_EQ(DateTime{0}.AddDays(kMax).Ticks, kMax);
    GameUtils::SetNowOverride(0);
    EXPECT_EQ(GameUtils::GetTimeLeftInTicks(kMax, 30), kMax);
    GameUtils::SetNowOverride(kMax);
    // Both steps go below the range: taking 30 days from the minimum, then subtracting the
    // maximum.
    EXPECT_EQ(GameUtils::GetTimeLeftInTicks(kMin, -30), kMin);
    // This test has no clock fixture, so it restores the real clock itself.
    GameUtils::SetNowOverride(std::nullopt);
}

struct DateCase {
    std::string text;
    std::optional<DateTime> date;
};

class GetDateTest : public ::testing::TestWithParam<DateCase> {};

TEST_P(GetDateTest, ReadsYearMonthDay) {
    const auto& c = GetParam();
    EXPECT_EQ(GameUtils::TryGetDate(c.text), c.date);
    // GetDate has no way to report failure; a refused text gives a default DateTime, so callers
    // who must tell the two apart need TryGetDate.
    EXPECT_EQ(GameUtils::GetDate(c.text), c.date.value_or(DateTime{}));
}

// Three fields are required and later ones are ignored, even when they are not numbers. The date
// must exist: 29 February is accepted for 2024 but refused for 2023, as are month 13 and year 0.
INSTANTIATE_TEST_SUITE_P(Texts, GetDateTest,
                         ::testing::Values(DateCase{"2017:12:20:0", DateTime::FromDate(2017, 12, 20)},
                                           DateCase{"2019:10:8:0:0:0:0", DateTime::FromDate(2019, 10, 8)},
                                           DateCase{"2024:2:29", DateTime::FromDate(2024, 2, 29)},
                                           DateCase{"2020:01:05:anything", DateTime::FromDate(2020, 1, 5)},
                                           DateCase{"2023:2:29", std::nullopt}, DateCase{"2019:13:1", std::nullopt},
                                           DateCase{"2019:10", std::nullopt}, DateCase{"", std::nullopt},
                                           DateCase{"2019:x:8", std::nullopt}, DateCase{"0:1:1", std::nullopt}));

// Hours are a total and may pass 23, while minutes and seconds are what remains after the larger
// units.
struct SplitCase {
    std::int64_t ticks;
    std::int64_t hours, minutes, seconds;
};

class TickSplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(TickSplitTest, TruncatesTowardZero) {
    const auto& c = GetParam();
    EXPECT_EQ(GameUtils::GetHours(c.ticks), c.hours);
    EXPECT_EQ(GameUtils::GetMinutes(c.ticks), c.minutes);
    EXPECT_EQ(GameUtils::GetSeconds(c.ticks), c.seconds);
}

// 54,300,000,000 ticks are 5,430 seconds, or 1 h 30 min 30 s; the negative twin carries the sign
// in all three parts. 9,999,999 is one tick short of a second and gives zeros. A day plus 61
// seconds gives 24, 1, 1.
INSTANTIATE_TEST_SUITE_P(Ticks, TickSplitTest,
                         ::testing::Values(SplitCase{54'300'000'000, 1, 30, 30}, SplitCase{0, 0, 0, 0},
                                           SplitCase{9'999'999, 0, 0, 0},
                                           SplitCase{DateTime::TicksPerDay + 61 * kSecond, 24, 1, 1},
                                           SplitCase{-54'300'000'000, -1, -30, -30},
                                           SplitCase{-5 * kSecond, 0, 0, -5}));

struct IntCase {
    std::string text;
    std::optional<std::int64_t> value;
};

class ParseIntegerTest : public ::testing::TestWithParam<IntCase> {};

// The whole text must be consumed, so a number followed by other characters is refused and not cut
// short.
TEST_P(ParseIntegerTest, AcceptsOnlyWholeDecimalIntegers) {
    EXPECT_EQ(GameUtils::ParseInteger(GetParam().text), GetParam().value);
}

// Blanks around the number and a single sign are allowed, and leading zeros do not switch to
// octal. The value one above INT64_MAX is refused instead of wrapping or saturating.
INSTANTIATE_TEST_SUITE_P(Texts, ParseIntegerTest,
                         ::testing::Values(IntCase{"-1", -1}, IntCase{"63700000000", 63'700'000'000}, IntCase{" 7 ", 7},
                                           IntCase{"+5", 5}, IntCase{"007", 7},
                                           IntCase{"9223372036854775807", INT64_MAX},
                                           IntCase{"9223372036854775808", std::nullopt}, IntCase{"", std::nullopt},
                                           IntCase{" ", std::nullopt}, IntCase{"12a", std::nullopt},
                                           IntCase{"1.5", std::nullopt}, IntCase{"+-3", std::nullopt},
                                           IntCase{"--3", std::nullopt}, IntCase{"1 2", std::nullopt}));

TEST(GameUtilsTest, ParseInt32RejectsWideValues) {
    EXPECT_EQ(GameUtils::ParseInt32("2147483647"), INT32_MAX);
    // This value fits in 64 bits, so the narrower range needs its own check after parsing.
    EXPECT_EQ(GameUtils::ParseInt32("2147483648"), std::nullopt);
}

TEST(GameUtilsTest, ChanceRollBounds) {
    engine::Random::InitState(1234);
    int below25 = 0;
    for (int i = 0; i < 4000; ++i) {
        // The chance is a percentage. Zero must fail even if the generator draws exactly 0, and
        // values outside 0 to 100 act like the nearest end.
        EXPECT_FALSE(GameUtils::CanTriggerThis(0.0f));
        EXPECT_FALSE(GameUtils::CanTriggerThis(-10.0f));
        EXPECT_TRUE(GameUtils::CanTriggerThis(100.5f));
        // The bool adds 0 or 1. Of 4000 rolls 1000 are expected with a standard deviation near 27,
        // so the limits lie about seven deviations away.
        below25 += GameUtils::CanTriggerThis(25.0f);
    }
    // About one in four; the bound is wide enough for any seed.
    EXPECT_GT(below25, 800);
    EXPECT_LT(below25, 1200);
}

TEST(GameUtilsTest, ScreenWorldSizeFollowsAspect) {
    // The height is fixed at 32 units and the width is 32 times the aspect: 16/9 gives 56.889 and
    // 4/3 gives 42.667.
    EXPECT_NEAR(GameUtils::GetScreenWorldSize().x, 56.889f, 1e-3f);
    EXPECT_FLOAT_EQ(GameUtils::GetScreenWorldSize().y, 32.0f);
    EXPECT_FLOAT_EQ(GameUtils::GetScreenWorldSize(4.0f / 3.0f).x, 42.666668f);
    // An aspect of zero or NaN falls back to the default 16/9, so no zero or NaN width reaches the
    // caller.
    EXPECT_NEAR(GameUtils::GetScreenWorldSize(0.0f).x, 56.889f, 1e-3f);
    EXPECT_NEAR(GameUtils::GetScreenWorldSize(std::nanf("")).x, 56.889f, 1e-3f);
}

TEST(GameUtilsTest, TeamColours) {
    EXPECT_EQ(GameUtils::TeamColor(0), GameUtils::BlueTeam);
    EXPECT_EQ(GameUtils::TeamColor(1), GameUtils::RedTeam);
    // A negative team number takes the same colour as team 1.
    EXPECT_EQ(GameUtils::TeamColor(-1), GameUtils::RedTeam);
    EXPECT_FLOAT_EQ(GameUtils::BlueTeam.g, 46.0f / 255.0f);
    EXPECT_FLOAT_EQ(GameUtils::RedTeam.r, 163.0f / 255.0f);
    EXPECT_FLOAT_EQ(GameUtils::RedTeam.a, 1.0f);
}

TEST(GameUtilsTest, CampaignNumbers) {
    // The id is world * 100 + level, so 2 and 7 give 207. Division and remainder by 100 undo it,
    // which works for levels up to 99.
    EXPECT_EQ(GameUtils::GetCampaignID(2, 7), 207);
    EXPECT_EQ(GameUtils::GetWordID(207), 2);
    EXPECT_EQ(GameUtils::GetLevelID(207), 7);
    EXPECT_EQ(GameUtils::GetWordID(99), 0);
    EXPECT_EQ(GameUtils::GetLevelID(99), 99);
}

// For a step that is refused, the next pair repeats the starting pair.
struct NextCase {
    int world, level;
    bool moved;
    int nextWorld, nextLevel;
};

class GetNextWorldTest : public ::testing::TestWithParam<NextCase> {};

TEST_P(GetNextWorldTest, WalksTheMap) {
    const std::vector<int> levelCounts = {3, 2, 0, 4};  // world 2 is empty
    const auto& c = GetParam();
    int world = c.world, level = c.level;
    // World and level are passed by reference and changed in place, so both are checked even when
    // the call reports no move.
    EXPECT_EQ(GameUtils::GetNextWorld(world, level, levelCounts), c.moved);
    EXPECT_EQ(world, c.nextWorld);
    EXPECT_EQ(level, c.nextLevel);
}

// The last level of world 0 leads to level 0 of world 1. The empty world 2 is entered, not
// skipped, and left on the following step. The end of the map and worlds outside it stay put.
INSTANTIATE_TEST_SUITE_P(Steps, GetNextWorldTest,
                         ::testing::Values(NextCase{0, 0, true, 0, 1}, NextCase{0, 2, true, 1, 0},
                                           NextCase{1, 1, true, 2, 0}, NextCase{2, 0, true, 3, 0},
                                           NextCase{3, 3, false, 3, 3}, NextCase{4, 0, false, 4, 0},
                                           NextCase{-1, 0, false, -1, 0}));

TEST(NextWorldTest, WithoutGameDataNothingMoves) {
    int world = 0, level = 0;
    // No level counts are passed and no game data is set up here, so the call must refuse and
    // leave both numbers alone.
    EXPECT_FALSE(GameUtils::GetNextWorld(world, level));
    EXPECT_EQ(world, 0);
    EXPECT_EQ(level, 0);
}

// Lists are read as body, bow, jewel, and an effect keeps the place where it was first seen.
// Critical is 10 + 15 = 25 across two lists; Dodge is 20 + 2 = 22 within one.
TEST(SumarizeEquipmentEffectTest, MergesInOrderOfFirstAppearance) {
    const std::vector<Equipment_Effect> body = {{T::Critical, 10}, {T::Life_Steal, 5}};
    const std::vector<Equipment_Effect> bow = {{T::Critical, 15}, {T::Burn, 4}};
    const std::vector<Equipment_Effect> jewel = {{T::Dodge, 20}, {T::Life_Steal, 1}, {T::Dodge, 2}};
    const std::vector<Equipment_Effect> expected = {
        {T::Critical, 25}, {T::Life_Steal, 6}, {T::Burn, 4}, {T::Dodge, 22}};
    EXPECT_EQ(GameUtils::SumarizeEquipmentEffect(body, bow, jewel), expected);
    EXPECT_EQ(GameUtils::SumarizeEquipmentEffect({}, {}, jewel),
              (std::vector<Equipment_Effect>{{T::Dodge, 22}, {T::Life_Steal, 1}}));
    EXPECT_TRUE(GameUtils::SumarizeEquipmentEffect({}, {}, {}).empty());
}

TEST(SumarizeEquipmentEffectTest, SumsSaturate) {
    const std::vector<Equipment_Effect> big = {{T::Bonus_Gold, INT32_MAX}};
    // Twice INT32_MAX does not fit, so the sum stays at the maximum.
    EXPECT_EQ(GameUtils::SumarizeEquipmentEffect(big, big, {})[0].Effect_Amount, INT32_MAX);
}

}  // namespace
}  // namespace fw
