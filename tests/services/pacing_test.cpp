#include <gtest/gtest.h>

#include "engine/prefs/prefs.h"
#include "services/ad_waterfall.h"
#include "services/services_fixture.h"

using namespace fw;
using namespace fw::test;

namespace {

class Pacing : public ServicesTest {
protected:
    // A match ends: the interstitial waterfall, then the ad (if any) closes.
    AdSource MatchEnd() {
        const AdSource shown = ShowInterstitialWaterfall();
        if (shown == AdSource::Mediation)
            fakes.mediation->FireInterstitialClosed();
        else if (shown != AdSource::None)
            fakes.ads->Latest(Unit(AdFormat::Interstitial, 2))->FireClosed();
        host.Step(2);  // the close, its reloads
        return shown;
    }
};

}  // namespace

TEST_F(Pacing, TwoMatchEndsWithin45SecondsShowOnePrimaryInterstitialAndTheMediationIntervalIsItsOwn) {
    Start();
    ASSERT_FLOAT_EQ(OrvaneBridge::TimeShowAds(), 45.0f);
    ASSERT_FLOAT_EQ(MediationBridge::TimeShowAds(), 45.0f);
    EXPECT_EQ(MatchEnd(), AdSource::None) << "the first 45 s of a run show no interstitial";

    LateInTheGame();
    EXPECT_EQ(MatchEnd(), AdSource::PrimaryHigh);
    engine::Time::time += 30.0;
    // The primary network waits; the mediation network has its own clock and fills in.
    EXPECT_EQ(MatchEnd(), AdSource::Mediation);
    engine::Time::time += 10.0;
    EXPECT_EQ(MatchEnd(), AdSource::None) << "both intervals running";
    EXPECT_EQ(fakes.ads->ShowsOf(AdFormat::Interstitial), 1);
    engine::Time::time += 6.0;  // 46 s after the primary one, 16 s after the mediation one
    EXPECT_EQ(MatchEnd(), AdSource::PrimaryHigh);
    EXPECT_EQ(fakes.mediation->interstitialShows, 1);
}

TEST_F(Pacing, TheIntervalsAreGameTime) {
    Start();
    LateInTheGame();
    fakes.mediation->fillInterstitial = false;
    fakes.mediation->LoadInterstitial();
    ASSERT_EQ(MatchEnd(), AdSource::PrimaryHigh);
    // A paused game (time scale 0) lets no game time pass, however long it waits.
    engine::Time::timeScale = 0.0f;
    host.StepSeconds(60.0f);
    EXPECT_EQ(MatchEnd(), AdSource::None);
    engine::Time::timeScale = 1.0f;
    host.StepSeconds(46.0f);
    EXPECT_EQ(MatchEnd(), AdSource::PrimaryHigh);
}

TEST_F(Pacing, RemoteGameTimeShowAdZeroRemovesBothIntervals) {
    fakes.remoteConfig->values["game_time_show_ad"] = "0";
    Start();
    EXPECT_FLOAT_EQ(OrvaneBridge::TimeShowAds(), 0.0f);
    EXPECT_FLOAT_EQ(MediationBridge::TimeShowAds(), 0.0f);
    EXPECT_EQ(engine::Prefs::GetFloat("TimeShowAds", -1.0f), 0.0f);
    EXPECT_EQ(engine::Prefs::GetFloat("Mediation_TimeShowAds", -1.0f), 0.0f);
    // Back to back: the primary one each time, and the mediation one when the primary has none.
    EXPECT_EQ(MatchEnd(), AdSource::PrimaryHigh);
    EXPECT_EQ(MatchEnd(), AdSource::PrimaryHigh);
    fakes.ads->unfilled = {Unit(AdFormat::Interstitial, 0), Unit(AdFormat::Interstitial, 1),
                           Unit(AdFormat::Interstitial, 2)};
    Bridge().LoadInterAd();
    host.Step(2);
    EXPECT_EQ(MatchEnd(), AdSource::Mediation);
    EXPECT_EQ(MatchEnd(), AdSource::Mediation);
}

TEST_F(ServicesTest, CanShowAdZeroBlocksEveryAdButRewardedOnes) {
    fakes.platform->settings.units.collapsibleBanner = {"top-low", "top-medium", "top-high"};
    Start();
    LateInTheGame();
    OrvaneBridge::SetCanShowAd(0);
    ASSERT_TRUE(Primary().IsInterstitialReady(2));
    ASSERT_TRUE(Mediation().mediation->IsInterstitialReady());
    Primary().isAppOpenAdsShowOnStartUp = false;

    // Interstitials: not through the waterfall, not asked for directly.
    EXPECT_FALSE(Bridge().canShowInterHigh());
    EXPECT_FALSE(Mediation().isReadyInter());
    EXPECT_EQ(ShowInterstitialWaterfall(), AdSource::None);
    EXPECT_FALSE(Bridge().ShowInterstitial(2, {}));
    EXPECT_FALSE(Mediation().ShowInterMediation({}));
    // Banners, the collapsible top banner, app-open and audio ads.
    Bridge().LoadMrec();
    host.Step(2);
    ASSERT_TRUE(Bridge().canShowMrecHigh());
    Bridge().ShowBannerHigh();
    Bridge().ShowBannerLow();
    Bridge().ShowMrecHigh();
    Mediation().ShowBanner();
    Bridge().ShowAppOpen();
    Primary().ShowAdsOnStartUp();
    Bridge().ShowAudioAd();
    host.Step(2);
    for (AdFormat f : {AdFormat::Interstitial, AdFormat::Banner, AdFormat::CollapsibleBanner, AdFormat::AppOpen})
        EXPECT_EQ(fakes.ads->ShowsOf(f), 0) << static_cast<int>(f);
    EXPECT_EQ(fakes.mediation->interstitialShows, 0);
    EXPECT_FALSE(fakes.mediation->bannerVisible);
    EXPECT_EQ(fakes.audio->placement->shows, 0);
    EXPECT_FALSE(Bridge().isShowAudioAd);

    // Rewarded ads play and pay.
    int paid = 0;
    ASSERT_EQ(ShowRewardedWaterfall([&] { ++paid; }), AdSource::PrimaryHigh);
    auto ad = fakes.ads->Latest(Unit(AdFormat::Rewarded, 2));
    ad->FirePaid();
    ad->FireClosed();
    host.Step();
    EXPECT_EQ(paid, 1);
    ASSERT_TRUE(Mediation().canShowRewardMediation());
    EXPECT_TRUE(Mediation().ShowRewardMediation([&] { ++paid; }, {}));
    fakes.mediation->FireRewardedClosed();
    host.Step();
    EXPECT_EQ(paid, 2);

    // Allowed again, everything shows.
    OrvaneBridge::SetCanShowAd(1);
    EXPECT_EQ(ShowInterstitialWaterfall(), AdSource::PrimaryHigh);
    Bridge().ShowBannerHigh();
    EXPECT_EQ(fakes.ads->ShowsOf(AdFormat::Banner), 1);
}
