/*
 * Plays sandbox test ads from load to close and checks how each kind ends: a primary rewarded ad
 * pays only when watched through, a mediation one pays on any close, and an audio ad finishes by
 * itself. Each test waits for the loads, shows an ad, and then either closes it on TestAdScreen or
 * lets it run out. Results are waited for with Until, as they may arrive some frames later.
 */
#include <gtest/gtest.h>

#include "engine//core/frame_hooks.h"
#include "engine/app/app.h"
#include "engine/input/input.h"
#include "engine/ui/ui_input.h"
#include "services/ad_waterfall.h"
#include "services/sandbox_fixture.h"
#include "support/log_capture.h"

using namespace fw;
using namespace fw::test;

namespace {

struct Result {
    int paid = 0, notPaid = 0;
};

// Taps a layout position through the real pointer routing.
void Tap(TestHost& host, engine::Vec2 layout) {
    const engine::Vec2 window = engine::UIInput::LayoutToWindow(layout, engine::App::OutputSize());
    // Press and release go in separate frames so that the UI sees a button held and then let go.
    engine::Input::Inject({0, engine::PointerPhase::Down, window});
    host.Step();
    engine::Input::Inject({0, engine::PointerPhase::Up, window});
    host.Step();
}

}  // namespace

TEST_F(SandboxTest, ARewardedTestAdWatchedToTheEndPaysAndOneClosedEarlyDoesNot) {
    Start();
    // With every source ready, the choice of the High tier comes from the waterfall's order and
    // not from which load happened to finish first.
    ASSERT_TRUE(Until([&] { return AllRewardedReady(); }));
    Result r;
    auto ask = [&] { return ShowRewardedWaterfall([&] { ++r.paid; }, [&] { ++r.notPaid; }); };

    // Watched to the end: the countdown runs out, then the player closes it.
    ASSERT_EQ(ask(), AdSource::PrimaryHigh);
    ASSERT_NE(TestAdScreen::instance->FullScreenId(), 0);
    // Longer than the 1.0 s the fixture gives rewarded ads, so the countdown is over.
    host.StepSeconds(1.2f);
    EXPECT_EQ(TestAdScreen::instance->SecondsLeft(), 0.0);
    TestAdScreen::instance->CloseFullScreen();
    // Waits for either outcome, so a wrong one fails the counts below at once instead of running
    // into the timeout.
    ASSERT_TRUE(Until([&] { return r.paid + r.notPaid > 0; }));
    EXPECT_EQ(r.paid, 1);
    EXPECT_EQ(r.notPaid, 0);

    // Closed early with the close button, through the pointer.
    ASSERT_TRUE(Until([&] { return Bridge().canShowRewardHigh(); }));
    ASSERT_EQ(ask(), AdSource::PrimaryHigh);
    // Leaves about 0.7 s of the countdown, so the tap closes the ad before it has earned anything.
    host.StepSeconds(0.3f);
    Tap(host, {1810, 110});
    // The counts carry over from the first ad, so the second outcome makes the sum 2.
    ASSERT_TRUE(Until([&] { return r.paid + r.notPaid > 1; }));
    EXPECT_EQ(TestAdScreen::instance->FullScreenId(), 0);
    EXPECT_EQ(r.paid, 1);
    EXPECT_EQ(r.notPaid, 1);
}

TEST_F(SandboxTest, ScriptedRunsFinishTestAdsByThemselves) {
    Start(/*offline=*/false, /*scripted=*/true);
    ASSERT_TRUE(Until([&] { return AllRewardedReady(); }));
    Result r;
    ASSERT_EQ(ShowRewardedWaterfall([&] { ++r.paid; }, [&] { ++r.notPaid; }), AdSource::PrimaryHigh);
    ASSERT_TRUE(Until([&] { return r.paid + r.notPaid > 0; }));
    EXPECT_EQ(r.paid, 1);
    EXPECT_EQ(TestAdScreen::instance->FullScreenId(), 0);

    // Moves past the interstitial interval, which would otherwise hold the ad back this early in a
    // run.
    engine::Time::time = 1000.0;
    int closed = 0;
    ASSERT_TRUE(Until([&] { return Bridge().canShowInterHigh(); }));
    ASSERT_EQ(ShowInterstitialWaterfall([&] { ++closed; }), AdSource::PrimaryHigh);
    ASSERT_TRUE(Until([&] { return closed > 0; }));
    EXPECT_EQ(closed, 1);
}

TEST_F(SandboxTest, TheMediationRewardedTestAdCompletesEvenWhenClosedAtOnce) {
    // Must come before Start, which builds the platform from these settings.
    settings.primaryTiers[2].fillRate = 0.0;  // no High tier: the mediation network is next
    Start();
    ASSERT_TRUE(Until([&] { return Mediation().canShowRewardMediation(); }));
    Result r;
    ASSERT_EQ(ShowRewardedWaterfall([&] { ++r.paid; }, [&] { ++r.notPaid; }), AdSource::Mediation);
    host.Step();
    TestAdScreen::instance->CloseFullScreen();
    ASSERT_TRUE(Until([&] { return r.paid + r.notPaid > 0; }));
    EXPECT_EQ(r.paid, 1);
    EXPECT_EQ(r.notPaid, 0);
}

TEST_F(SandboxTest, TheAudioAdShowsItsIconAndEndsByItself) {
    LogCapture log;
    Start();
    // The ad is asked for only once below, so it has to be available first.
    ASSERT_TRUE(Until([&] { return log.Contains("AdOnAvailabilityChanged callback isAvailable: True"); }));
    EXPECT_TRUE(log.Contains("Initialization Creat Ad"));
    Bridge().ShowAudioAd();
    EXPECT_TRUE(Bridge().isShowAudioAd);
    ASSERT_TRUE(TestAdScreen::instance->AudioIconShowing());
    ASSERT_TRUE(Until([&] { return log.Contains("AdOnShow callback"); }));
    // It plays for its second, then goes.
    ASSERT_TRUE(Until([&] { return !Bridge().isShowAudioAd; }));
    EXPECT_FALSE(TestAdScreen::instance->AudioIconShowing());
}
