/*
 * Checks that the ad waterfalls pick the first ready source in order and show one ad from it. The
 * test parameter decides which fake sources refuse to fill, start-up then requests the ads, and
 * the waterfall's answer is compared with Expected and with the show counts of the fakes. If no
 * source is ready, the tests look for new load requests instead. The last test covers tiers that
 * have no unit id.
 */
#include <gtest/gtest.h>

#include "services/ad_waterfall.h"
#include "services/services_fixture.h"

using namespace fw;
using namespace fw::test;

namespace {

// Which of the four sources has an ad, in waterfall order: High, mediation, Medium, Low.
struct Ready {
    bool high, mediation, medium, low;
};

AdSource Expected(const Ready& r) {
    if (r.high) return AdSource::PrimaryHigh;
    if (r.mediation) return AdSource::Mediation;
    if (r.medium) return AdSource::PrimaryMedium;
    if (r.low) return AdSource::PrimaryLow;
    return AdSource::None;
}

class Waterfall : public ServicesTest, public ::testing::WithParamInterface<int> {
protected:
    // Bit 3 High, bit 2 mediation, bit 1 Medium, bit 0 Low.
    Ready Combination() const {
        // For example, 6 is 0110 in binary: mediation and Medium are ready, High and Low are not,
        // so Expected answers Mediation.
        const int m = GetParam();
        return {(m & 8) != 0, (m & 4) != 0, (m & 2) != 0, (m & 1) != 0};
    }
    // Call this before Start: the fakes answer at once, so a refusal added after start-up would
    // come too late for the first loads.
    void Fill(AdFormat format, const Ready& r) {
        if (!r.high) fakes.ads->unfilled.insert(Unit(format, AdTier::High));
        if (!r.medium) fakes.ads->unfilled.insert(Unit(format, AdTier::Medium));
        if (!r.low) fakes.ads->unfilled.insert(Unit(format, AdTier::Low));
        // One flag serves both formats, as a test looks at one format at a time.
        fakes.mediation->fillRewarded = fakes.mediation->fillInterstitial = r.mediation;
    }
    // A unit that was never requested has shown nothing.
    template <class Ad>
    static int ShowsOf(const std::shared_ptr<Ad>& ad) {
        return ad ? static_cast<int>(ad->shows) : 0;
    }
    // Looks at the named source alone; the tests add up the shows of both networks separately to
    // catch a second ad from elsewhere.
    int Shows(AdSource s, AdFormat format) const {
        switch (s) {
            case AdSource::PrimaryHigh:
                return ShowsOf(fakes.ads->Latest(Unit(format, 2)));
            case AdSource::PrimaryMedium:
                return ShowsOf(fakes.ads->Latest(Unit(format, 1)));
            case AdSource::PrimaryLow:
                return ShowsOf(fakes.ads->Latest(Unit(format, 0)));
            case AdSource::Mediation:
                return format == AdFormat::Rewarded ? fakes.mediation->rewardedShows.load()
                                                    : fakes.mediation->interstitialShows.load();
            case AdSource::None:
                break;
        }
        return 0;
    }
};

}  // namespace

TEST_P(Waterfall, RewardedShowsTheFirstReadySourceInOrder) {
    const Ready ready = Combination();
    Fill(AdFormat::Rewarded, ready);
    Start();
    // Counted after start-up and before the call, so the later differences hold just what the
    // waterfall itself asked for.
    const int primaryLoads = static_cast<int>(fakes.ads->requests.size());
    const int mediationLoads = fakes.mediation->rewardedLoads;
    int completed = 0, failed = 0;

    const AdSource shown = ShowRewardedWaterfall([&] { ++completed; }, [&] { ++failed; });

    EXPECT_EQ(shown, Expected(ready));
    if (shown == AdSource::None) {
        // Nothing to show: both networks are asked for more and the screen hears nothing.
        EXPECT_EQ(static_cast<int>(fakes.ads->requests.size()), primaryLoads + 3);
        // Together with the three primary requests, one for each tier, this makes four new loads.
        EXPECT_EQ(fakes.mediation->rewardedLoads, mediationLoads + 1);
        // Gives a late callback some frames to arrive before checking that none did.
        host.Step(3);
        EXPECT_EQ(completed + failed, 0);
        return;
    }
    EXPECT_EQ(Shows(shown, AdFormat::Rewarded), 1) << "exactly the chosen source shows";
    int shownAnywhere = fakes.ads->ShowsOf(AdFormat::Rewarded) + fakes.mediation->rewardedShows;
    EXPECT_EQ(shownAnywhere, 1);
}

TEST_P(Waterfall, InterstitialShowsTheFirstReadySourceInOrder) {
    const Ready ready = Combination();
    Fill(AdFormat::Interstitial, ready);
    Start();
    // Interstitials are paced by game time. Without this jump the pacing could hold one back, and
    // that would look like an empty source.
    LateInTheGame();
    const int mediationLoads = fakes.mediation->interstitialLoads;
    const std::size_t primaryLoads = fakes.ads->requests.size();

    const AdSource shown = ShowInterstitialWaterfall();

    EXPECT_EQ(shown, Expected(ready));
    if (shown == AdSource::None) {
        EXPECT_EQ(fakes.ads->requests.size(), primaryLoads + 3);
        EXPECT_EQ(fakes.mediation->interstitialLoads, mediationLoads + 1);
        return;
    }
    EXPECT_EQ(Shows(shown, AdFormat::Interstitial), 1);
    // The sum across both networks would be 2 if another source had shown an ad as well.
    EXPECT_EQ(fakes.ads->ShowsOf(AdFormat::Interstitial) + fakes.mediation->interstitialShows, 1);
}

// The end of the range is excluded, so the parameters are 0 to 15, which is each setting of the
// four bits once.
INSTANTIATE_TEST_SUITE_P(EveryCombination, Waterfall, ::testing::Range(0, 16));

TEST_F(ServicesTest, ATierBeyondTheUnitIdsOrWithoutOneCountsAsNotLoaded) {
    // The position in a list is the tier: one entry leaves Medium and High without a unit, an
    // empty list leaves no tier at all, and an empty first text leaves Low without one while
    // Medium still works. These must be set before Start, which requests the ads.
    fakes.platform->settings.units.rewarded = {"only-low"};
    fakes.platform->settings.units.interstitial = {};
    fakes.platform->settings.units.banner = {"", "banner-medium"};
    Start();
    EXPECT_TRUE(Bridge().canShowRewardLow());
    EXPECT_FALSE(Bridge().canShowRewardMedium());
    EXPECT_FALSE(Bridge().canShowRewardHigh());
    // Tier 2 lies beyond the single rewarded id, so the bridge has to refuse it rather than index
    // past the list.
    EXPECT_FALSE(Bridge().ShowRewarded(
        2, [] {}, [] {}));
    LateInTheGame();
    EXPECT_FALSE(Bridge().canShowInterLow());
    EXPECT_FALSE(Bridge().ShowInterstitial(0, [] {}));
    // An empty unit id is a tier with no unit: it is never asked for.
    EXPECT_EQ(fakes.ads->LoadsOf(""), 0);
    EXPECT_FALSE(Bridge().canShowBannerLow());
    EXPECT_TRUE(Bridge().canShowBannerMedium());
}
