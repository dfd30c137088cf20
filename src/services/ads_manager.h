#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "services/ad_callback.h"
#include "services/service_platform.h"

namespace fw {

/// The primary ad network's component (on the OrvaneBridge object): three tiers of unit ids per
/// ad type, their loads and shows, and the per-frame check that runs the screens' callbacks.
///
/// Network callbacks arrive on the network's thread; they only hand closures to the main-thread
/// queue, which set the closed and completed flags here; Update then runs the callbacks on the
/// main thread. Each full-screen ad shown closes once: a late or repeated report of an ad that
/// is no longer on screen is ignored, and each shown ad runs one of its callbacks at most once.
class AdsManager : public engine::Component {
public:
    explicit AdsManager(std::shared_ptr<ServicePlatform> platform);
    AdsManager(const AdsManager&) = delete;
    AdsManager& operator=(const AdsManager&) = delete;
    ~AdsManager() override;

    /// How long a loaded app-open ad may be shown: 4 hours, in ticks of the local clock.
    static constexpr std::int64_t kAppOpenLifetimeTicks = 4LL * 3600 * 10'000'000;

    std::string appId;
    /// Unit ids per ad type; index = tier (AdTier). An empty id: that tier has no unit.
    std::vector<std::string> bannerIDList, interstitialIDList, rewardedIDList, appopenIDList, mrecIDList;

    /// The ad most recently loaded of each type.
    std::shared_ptr<Ad> interstitial, rewardedAd, appOpenAd, bannerView, mrecView;
    /// The loaded ads, at the index of their unit id (empty slots: not loaded).
    std::vector<std::shared_ptr<Ad>> interstitialList, rewardedAdList, appOpenAdList, bannerViewList, mrecViewList;
    std::vector<bool> isBannerLoadedList, isMrecLoadedList;

    bool interClosedFlag = false;
    AdCallback onInterClose;
    bool rewardClosedFlag = false;
    bool rewardCompletedFlag = false;
    AdCallback rvCompletetd, rvFailed;

    bool isAppOpenAdsShowOnStartUp = false;
    bool isCanShowAOAWhenBackToGame = true;
    /// When the app-open ad loaded last expires (ticks of the local clock, GameUtils).
    std::int64_t _expireTime = 0;
    std::int64_t _timeStartPause = 0;

    /// True once the network has started.
    bool IsInitialized() const { return initialized_; }
    /// Raised once, when the network has started and the first loads are on their way.
    engine::Event<> OnInitialized;

    void Start() override;
    /// The per-frame flag check: runs onInterClose, or rvCompletetd / rvFailed, of the ad that
    /// closed.
    void Update() override;

    /// Reload every tier of one ad type (the previous ads of that type are destroyed).
    void LoadInterstitial();
    void LoadRewarded();
    void LoadBanner();
    void LoadMrec();
    void LoadAppOpen();

    /// The tier's ad is loaded and can be shown. A tier beyond the unit ids is not loaded.
    bool IsInterstitialReady(int tier) const;
    bool IsRewardedReady(int tier) const;
    bool IsBannerReady(int tier) const;
    bool IsMrecReady(int tier) const;
    /// Loaded, showable and not yet expired.
    bool IsAppOpenAvailable(int tier) const;

    /// Shows the tier's interstitial; returns whether it started ("Show_Success_Inter").
    bool ShowInterstitial(int tier, AdCallback onClose);
    /// Shows the tier's rewarded ad; returns whether it started ("Show_Success_Reward").
    /// onCompleted runs when it closes after paying, onFailed when it closes without paying.
    bool ShowRewarded(int tier, AdCallback onCompleted, AdCallback onFailed);
    /// Shows the tier's banner (only when "CanShowAd" is 1).
    void ShowBanner(int tier);
    void HideBanner();
    /// Shows the tier's collapsible top banner when "CanShowAd" is 1 and the network serves
    /// it collapsible.
    void ShowMrec(int tier);
    void HideMrec();

    /// The first available app-open ad in tier order Low, Medium, High is shown; with none,
    /// every app-open unit is loaded again (an expired ad is replaced, never shown).
    void ShowAppOpenAd();
    /// At start-up: reloads instead when "CanShowAd" is not 1 or one was shown at start-up
    /// already; otherwise shows. Either way marks isAppOpenAdsShowOnStartUp.
    void ShowAdsOnStartUp();
    /// Shows an app-open ad when "CanShowAd" is 1, else reloads; lets the bridge show app-open
    /// ads on returning to the game again.
    void ShowAdIfReady();

private:
    // One ad type's unit ids and loaded ads; `generation` tells a current load from a stale one.
    struct Slots {
        std::vector<std::string>* ids = nullptr;
        std::vector<std::shared_ptr<Ad>>* ads = nullptr;
        std::shared_ptr<Ad>* latest = nullptr;
        std::vector<std::uint64_t> serials;
        int generation = 0;
    };
    // A full-screen ad on screen; `serial` tells its reports from those of any other ad.
    struct Showing {
        std::shared_ptr<Ad> ad;
        std::uint64_t serial = 0;
        bool paid = false;
    };

    Slots& SlotsOf(AdFormat format) { return slots_[static_cast<int>(format)]; }
    const Slots& SlotsOf(AdFormat format) const { return slots_[static_cast<int>(format)]; }
    Showing* ShowingOf(AdFormat format);
    bool Ready(AdFormat format, int tier) const;
    void Load(AdFormat format);
    void OnLoaded(AdFormat format, int generation, std::uint64_t serial, std::shared_ptr<Ad> ad);
    void OnLoadFailed(AdFormat format, int generation, const std::string& unit, const AdError& error);
    void OnClosed(AdFormat format, std::uint64_t serial, const AdError* showError);
    void OnPaid(AdFormat format, std::uint64_t serial, const AdValue& value);
    bool Show(AdFormat format, int tier);

    std::shared_ptr<ServicePlatform> platform_;
    std::array<Slots, 5> slots_{};
    std::uint64_t nextSerial_ = 0;
    bool initialized_ = false;
    Showing showingInter_, showingRewarded_, showingAppOpen_;
    // Per app-open slot: when its ad expires (each ad keeps its own four hours).
    std::vector<std::int64_t> appOpenExpiry_;
};

}  // namespace fw
