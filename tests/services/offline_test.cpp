/*
 * Drives the sandbox services offline and online and checks what reaches the player: offline no ad
 * becomes ready or calls back and the no-internet panel appears on the game's own checks, while
 * online the panel stays hidden and a banner strip follows its screen. Each test creates its
 * LogCapture before Start so that start-up messages are caught. Until or Step then runs frames
 * while the services answer, and the checks read the shared bridge, network and ad screen
 * instances.
 */
#include <gtest/gtest.h>

#include "engine/core/application_events.h"
#include "services/ad_waterfall.h"
#include "services/banner_components.h"
#include "services/check_network.h"
#include "services/sandbox_fixture.h"
#include "support/log_capture.h"

using namespace fw;
using namespace fw::test;

TEST_F(SandboxTest, OfflineEveryLoadFails) {
    LogCapture log;
    Start(/*offline=*/true);
    // The fixture leaves the unit lists of its own settings alone, so a default object names the
    // same units the services were started with.
    const ServicesSettings defaults;
    // Every primary unit and the mediation network's three report their failure.
    ASSERT_TRUE(Until([&] {
        for (const auto* units :
             {&defaults.units.banner, &defaults.units.interstitial, &defaults.units.rewarded, &defaults.units.appOpen})
            for (const std::string& u : *units)
                if (!log.Contains(u + " failed to load: code 2: No internet connection")) return false;
        return log.Contains("Mediation rewarded video failed to load") &&
               log.Contains("Mediation interstitial failed to load") &&
               log.Contains("Mediation banner failed to load") &&
               log.Contains("app open ad failed to load an ad with error : code 2: No internet connection");
    }));
    host.Step(30);
    // Far past the default 45 s interstitial interval, so the None results below come from missing
    // ads and not from pacing.
    engine::Time::time = 1000.0;
    for (int tier : {0, 1, 2}) {
        EXPECT_FALSE(Bridge().adsHigh->IsRewardedReady(tier));
        EXPECT_FALSE(Bridge().adsHigh->IsInterstitialReady(tier));
        EXPECT_FALSE(Bridge().adsHigh->IsBannerReady(tier));
        EXPECT_FALSE(Bridge().adsHigh->IsAppOpenAvailable(tier));
    }
    EXPECT_FALSE(Mediation().canShowRewardMediation());
    EXPECT_FALSE(Mediation().isReadyInter());
    EXPECT_FALSE(Mediation().isReadyBanner());
    EXPECT_FALSE(Bridge().IsAppOpenAdAvailable());
    int callbacks = 0;
    // Both callbacks raise the same counter, so a wrongly run failure callback is noticed as well
    // as a wrongly run completion.
    EXPECT_EQ(ShowRewardedWaterfall([&] { ++callbacks; }, [&] { ++callbacks; }), AdSource::None);
    EXPECT_EQ(ShowInterstitialWaterfall([&] { ++callbacks; }), AdSource::None);
    Bridge().ShowAudioAd();
    EXPECT_FALSE(Bridge().isShowAudioAd);
    host.Step(5);
    EXPECT_EQ(callbacks, 0) << "no ad, no callback: the screen stays as it was";
    // The ad screen may not exist when nothing was ever shown; that counts as id 0, no full-screen
    // ad.
    EXPECT_EQ(TestAdScreen::instance ? TestAdScreen::instance->FullScreenId() : 0, 0);
}

TEST_F(SandboxTest, OfflineShowsTheNoInternetPanelWhereTheGameLooks) {
    LogCapture log;
    Start(/*offline=*/true);
    host.Step();
    CheckNetwork& network = *CheckNetwork::instance;
    EXPECT_FALSE(network.PanelShowing()) << "not at start";
    EXPECT_FALSE(network.IsConnected());
    EXPECT_TRUE(log.Contains("Error connection!"));
    // Pausing and coming back both check, and show the panel.
    engine::ApplicationEvents::OnApplicationPause.Invoke(true);
    EXPECT_TRUE(network.PanelShowing());
    // Hidden between the checks so that the next expectation proves the resume raised the panel
    // itself, not that it was still up from the pause.
    network.HiddenInternetCheckPanel();
    engine::ApplicationEvents::OnApplicationPause.Invoke(false);
    EXPECT_TRUE(network.PanelShowing());
    network.HiddenInternetCheckPanel();
    // A screen that needs the internet shows it too.
    if (!network.IsConnected()) network.ActiveInternet(true);
    EXPECT_TRUE(network.PanelShowing());

    // A banner screen offline hides every banner and asks for none.
    engine::GameObject::Create("screen")->AddComponent<ShowBanner>();
    host.Step(10);
    EXPECT_TRUE(TestAdScreen::instance == nullptr || TestAdScreen::instance->StripTexts().empty());
}

TEST_F(SandboxTest, OnlineThePanelStaysAwayAndTheBannerScreenShowsABanner) {
    LogCapture log;
    Start();
    // Waits for the High tier banner, because the strip text expected below names that tier.
    ASSERT_TRUE(Until([&] { return Bridge().canShowBannerHigh(); }));
    CheckNetwork& network = *CheckNetwork::instance;
    EXPECT_TRUE(network.IsConnected());
    EXPECT_TRUE(log.Contains("connected!!"));
    engine::ApplicationEvents::OnApplicationPause.Invoke(true);
    engine::ApplicationEvents::OnApplicationPause.Invoke(false);
    EXPECT_FALSE(network.PanelShowing());

    engine::GameObject* screen = engine::GameObject::Create("screen");
    screen->AddComponent<ShowBanner>();
    ASSERT_TRUE(Until([] { return TestAdScreen::instance && !TestAdScreen::instance->StripTexts().empty(); }));
    EXPECT_EQ(TestAdScreen::instance->StripTexts(),
              std::vector<std::string>{"Test banner \u00B7 primary network \u00B7 High tier"});
    // Leaving the screen takes the banner away.
    engine::Destroy(screen);
    // Gives the destruction and the hiding that follows from it time to go through before the
    // strip is read.
    host.Step(2);
    EXPECT_TRUE(TestAdScreen::instance->StripTexts().empty());
}
