/*
 * Checks when app open ads may be shown, when they are reloaded and how long they stay usable,
 * both for the tiered ads behind Primary() and for the bridge's own unit. The fixture freezes the
 * game clock before Start() runs, so an ad's age changes only when a test calls Wait. Tests choose
 * what the fake network fills or holds back, drive the game through Bridge() or Primary(), then
 * read show and load counts from the fakes.
 */
#include <gtest/gtest.h>

#include "data/game_utils.h"
#include "services/services_fixture.h"
#include "support/log_capture.h"

using namespace fw;
using namespace fw::test;

namespace {

// Clock ticks are 100 ns long, so an hour is 3,600 s times 10,000,000 ticks.
constexpr std::int64_t kHour = 36'000'000'000;

class AppOpen : public ServicesTest {
protected:
    AppOpen() { GameUtils::SetNowOverride(DateTime::FromDate(2025, 3, 1).Ticks); }
    // The override is global to the process, so leaving it set would freeze the clock for later
    // tests.
    ~AppOpen() override { GameUtils::SetNowOverride(std::nullopt); }
    // Moves on from the current reading, so waits add up: 4 * kHour - 1 followed by 1 is exactly
    // four hours.
    static void Wait(std::int64_t ticks) { GameUtils::SetNowOverride(GameUtils::GetTicksNow() + ticks); }
};

}  // namespace

TEST_F(AppOpen, TheStartUpAdShowsOnceInTierOrder) {
    fakes.ads->unfilled.insert(Unit(AdFormat::AppOpen, AdTier::Low));
    Start();
    ASSERT_FALSE(Primary().IsAppOpenAvailable(AdTier::Low));
    ASSERT_TRUE(Primary().IsAppOpenAvailable(AdTier::Medium));
    Bridge().ShowAppOpen();
    EXPECT_EQ(fakes.ads->Latest(Unit(AdFormat::AppOpen, AdTier::Medium))->shows, 1) << "Low has none, Medium is next";
    EXPECT_EQ(fakes.ads->Latest(Unit(AdFormat::AppOpen, AdTier::High))->shows, 0);
    EXPECT_TRUE(Primary().isAppOpenAdsShowOnStartUp);
    // A second start-up request only reloads.
    const int loads = fakes.ads->LoadsOf(Unit(AdFormat::AppOpen, AdTier::High));
    Bridge().ShowAppOpen();
    EXPECT_EQ(fakes.ads->ShowsOf(AdFormat::AppOpen), 1);
    EXPECT_EQ(fakes.ads->LoadsOf(Unit(AdFormat::AppOpen, AdTier::High)), loads + 1);
}

TEST_F(AppOpen, AnAdOlderThanFourHoursIsReloadedNotShown) {
    Start();
    auto first = fakes.ads->Latest(Unit(AdFormat::AppOpen, AdTier::Low));
    Wait(4 * kHour - 1);
    EXPECT_TRUE(Primary().IsAppOpenAvailable(AdTier::Low)) << "still within its four hours";
    Wait(1);
    // The clock stood still during Start(), so the three ads reach the limit together; an age of
    // exactly four hours already counts as expired.
    for (int tier : {AdTier::Low, AdTier::Medium, AdTier::High}) EXPECT_FALSE(Primary().IsAppOpenAvailable(tier));
    // Start() has already loaded this unit, so only the difference from this count shows the
    // reload.
    const int loads = fakes.ads->LoadsOf(Unit(AdFormat::AppOpen, AdTier::Low));
    Primary().ShowAppOpenAd();
    EXPECT_EQ(fakes.ads->ShowsOf(AdFormat::AppOpen), 0);
    EXPECT_EQ(fakes.ads->LoadsOf(Unit(AdFormat::AppOpen, AdTier::Low)), loads + 1);
    EXPECT_TRUE(first->Destroyed());
    host.Step(2);
    // The fresh one has four hours of its own.
    ASSERT_TRUE(Primary().IsAppOpenAvailable(AdTier::Low));
    Primary().ShowAppOpenAd();
    EXPECT_EQ(fakes.ads->Latest(Unit(AdFormat::AppOpen, AdTier::Low))->shows, 1);
}

TEST_F(AppOpen, EachAdKeepsItsOwnFourHours) {
    // The High unit answers three hours after the others (a slow network).
    fakes.ads->held.insert(Unit(AdFormat::AppOpen, AdTier::High));
    Start();
    auto low = fakes.ads->Latest(Unit(AdFormat::AppOpen, AdTier::Low));
    Wait(3 * kHour);
    fakes.ads->Release(Unit(AdFormat::AppOpen, AdTier::High));
    host.Step(2);
    ASSERT_TRUE(Primary().IsAppOpenAvailable(AdTier::High));
    // Low and Medium are now 3 + 2 = 5 hours old, while High, loaded at hour three, is only two
    // hours old.
    Wait(2 * kHour);
    EXPECT_FALSE(Primary().IsAppOpenAvailable(AdTier::Low));
    EXPECT_FALSE(Primary().IsAppOpenAvailable(AdTier::Medium));
    Primary().ShowAppOpenAd();
    EXPECT_EQ(low->shows, 0) << "five hours old: never shown";
    EXPECT_EQ(fakes.ads->Latest(Unit(AdFormat::AppOpen, AdTier::High))->shows, 1);
}

TEST_F(AppOpen, TheBridgesOwnAdLogsItsWayAndExpiresToo) {
    LogCapture log;
    Start();
    EXPECT_TRUE(log.Contains("Loading the app open ad."));
    EXPECT_TRUE(log.Contains("App open ad loaded with response : fake response"));
    ASSERT_TRUE(Bridge().IsAppOpenAdAvailable());

    // Back in the game: the ad shows; its close reloads it.
    Bridge().OnApplicationPause(true);
    Bridge().OnApplicationPause(false);
    EXPECT_TRUE(log.Contains("App State changed to : Foreground"));
    EXPECT_TRUE(log.Contains("Showing app open ad."));
    // Kept because Latest() returns the replacement once the close has triggered a reload.
    auto shown = fakes.ads->Latest(Bridge().appopenID);
    EXPECT_EQ(shown->shows, 1);
    shown->FireClosed();
    host.Step(3);
    EXPECT_TRUE(log.Contains("App open ad full screen content closed."));
    EXPECT_NE(fakes.ads->Latest(Bridge().appopenID), shown);

    // Coming back from a mediation ad shows none; the next return does.
    Bridge().isCanShowAOAWhenBackToGame = false;
    // The flag suppresses one return only: this call shows nothing and sets it back to true.
    Bridge().OnApplicationPause(false);
    EXPECT_EQ(fakes.ads->Latest(Bridge().appopenID)->shows, 0);
    EXPECT_TRUE(Bridge().isCanShowAOAWhenBackToGame);

    // Four hours on, it is no longer available when the game comes back.
    Wait(4 * kHour);
    EXPECT_FALSE(Bridge().IsAppOpenAdAvailable());
    Bridge().OnApplicationPause(false);
    EXPECT_EQ(fakes.ads->Latest(Bridge().appopenID)->shows, 0);
    // The pauses reached the audio ads.
    EXPECT_EQ(fakes.audio->pauses, (std::vector<bool>{true, false, false, false}));
}
