#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "services/ad_callback.h"
#include "services/service_platform.h"

namespace fw {

class AdsManager;
class AnalyticsManager;
class PromotionManager;
class GDPRScript;

/// The game's one way to advertising: the long-lived ad bridge. Screens call its show and check
/// operations (or the waterfalls of ad_waterfall.h) and pass callbacks that run on the main
/// thread when the ad closes. Besides the ads it keeps the ads-allowed switch, the pacing of
/// interstitials, the consent step at start-up, the audio ad and the store page.
///
/// One instance, reached through `instance`, kept across scene changes; a second copy destroys
/// its own object. Made by StartServices with its companion components on the same object.
class OrvaneBridge : public engine::Component {
public:
    static inline OrvaneBridge* instance = nullptr;

    /// Preference keys and defaults.
    static constexpr const char* kCanShowAdKey = "CanShowAd";
    static constexpr const char* kTimeShowAdsKey = "TimeShowAds";
    static constexpr const char* kTimeShowAOAKey = "TimeShowAOA";
    static constexpr int kDefaultCanShowAd = 1;
    static constexpr float kDefaultTimeShowAds = 45.0f;
    static constexpr float kDefaultTimeShowAOA = 10.0f;

    explicit OrvaneBridge(std::shared_ptr<ServicePlatform> platform);
    OrvaneBridge(const OrvaneBridge&) = delete;
    OrvaneBridge& operator=(const OrvaneBridge&) = delete;
    ~OrvaneBridge() override;

    // --- fields ------------------------------------------------------------------------------

    /// The game's store page, opened by RateGame and ShareGame.
    std::string url;
    /// Game seconds (Time::time) when the last primary interstitial was shown.
    float lastTimeShowAd = 0.0f;
    /// The consent service says privacy options are required (the settings show a privacy button).
    bool isHaveGDPR = false;
    engine::Ref<AdsManager> adsHigh;
    engine::Ref<AnalyticsManager> analytics;
    engine::Ref<PromotionManager> promo;
    engine::Ref<GDPRScript> gdpr;
    /// The app-open unit of the bridge's own app-open path.
    std::string appopenID;
    bool isAppOpenAdsShowOnStartUp = false;
    /// Cleared when a mediation interstitial or rewarded ad starts, so coming back from it shows
    /// no app-open ad; set again afterwards.
    bool isCanShowAOAWhenBackToGame = true;
    /// Ticks of the local clock when the bridge's app-open ad expires.
    std::int64_t _expireTime = 0;
    std::shared_ptr<Ad> appOpenAd;
    std::int64_t _timeStartPause = 0;
    /// An audio ad is playing.
    bool isShowAudioAd = false;

    /// The menu layer's grant of a pack bought outside the in-game buy flow (CheckPackIap):
    /// returns whether `sku` named a pack.
    std::function<bool(const std::string& sku)> packGranter;

    // --- lifecycle ---------------------------------------------------------------------------

    /// Becomes `instance` and starts the audio-ad network.
    void Awake() override;
    /// Sets the target frame rate to 60 and runs the consent step.
    void Start() override;
    void OnDestroy() override;

    // --- preferences -------------------------------------------------------------------------

    /// "CanShowAd": 1 allows every kind of ad; rewarded ads play whatever it holds.
    static int CanShowAd();
    static void SetCanShowAd(int value);
    /// "TimeShowAds": least game seconds between two primary interstitials.
    static float TimeShowAds();
    static void SetTimeShowAds(float seconds);
    static float TimeShowAOA();
    static void SetTimeShowAOA(float seconds);

    // --- interstitials and rewarded ads ---------------------------------------------------

    /// Shows the tier's interstitial when "CanShowAd" is 1 and TimeShowAds game seconds have
    /// passed since the last one; returns whether it started.
    bool ShowInterstitial(int id, AdCallback onClose);
    bool canShowInterHigh() const { return CanShowInter(2); }
    bool canShowInterMedium() const { return CanShowInter(1); }
    bool canShowInterLow() const { return CanShowInter(0); }
    /// Shows the tier's rewarded ad ("CanShowAd" does not apply); returns whether it started.
    bool ShowRewarded(int id, AdCallback onCompleted, AdCallback onFailed);
    bool canShowRewardHigh() const { return CanShowReward(2); }
    bool canShowRewardMedium() const { return CanShowReward(1); }
    bool canShowRewardLow() const { return CanShowReward(0); }
    void LoadInterAd();
    void LoadRewardAd();

    // --- banners -----------------------------------------------------------------------------

    void LoadBanner();
    void LoadMrec();
    bool canShowBannerHigh() const { return CanShowBanner(2); }
    bool canShowBannerMedium() const { return CanShowBanner(1); }
    bool canShowBannerLow() const { return CanShowBanner(0); }
    void ShowBannerHigh() { ShowBannerTier(2); }
    void ShowBannerMedium() { ShowBannerTier(1); }
    void ShowBannerLow() { ShowBannerTier(0); }
    /// Hides every primary banner.
    void HideBanner();
    bool canShowMrecHigh() const { return CanShowMrec(2); }
    bool canShowMrecMedium() const { return CanShowMrec(1); }
    bool canShowMrecLow() const { return CanShowMrec(0); }
    void ShowMrecHigh() { ShowMrecTier(2); }
    void ShowMrecMedium() { ShowMrecTier(1); }
    void ShowMrecLow() { ShowMrecTier(0); }
    void HideMrec();

    // --- app-open ads ------------------------------------------------------------------------

    /// The start-up app-open ad of the primary network, when "CanShowAd" is not 0.
    void ShowAppOpen();
    /// The bridge's own app-open path (unit `appopenID`).
    void LoadAppOpenAd();
    /// Present, showable and not expired.
    bool IsAppOpenAdAvailable() const;
    void ShowAppOpenAd();
    /// The application went to the background (true) or came back (false): forwarded to the
    /// audio ads; coming back shows the bridge's app-open ad when one is available.
    void OnApplicationPause(bool paused);

    // --- audio ads ---------------------------------------------------------------------------

    /// Where the audio ad's icon sits: the top-left corner, offsets and size in layout pixels
    /// of the 1920 x 1080 UI. It stays on the left edge, dropped just below the tallest
    /// top-left match plate (the duel's, down to 212) with the HUD's own 24 margin, so it
    /// covers no bar and stays clear to tap in every mode.
    static constexpr int AudioIconOffsetX = 0;
    static constexpr int AudioIconOffsetY = 236;
    static constexpr int AudioIconSize = 70;

    /// Plays an audio ad when "CanShowAd" is 1 and the placement has one.
    void ShowAudioAd();
    void CloseAudioAd();
    void PauseAudioAd(bool pause);

    // --- the rest ----------------------------------------------------------------------------

    /// Sends an analytics event with no parameters.
    void LogEvent(const std::string& name);
    /// The remote-configuration value of `name` as text ("" when there is none).
    std::string GetConfig(const std::string& name) const;
    /// Open the store page `url`.
    void RateGame();
    void ShareGame();
    /// Purchases go through the in-app purchase manager; these do nothing.
    void PurchaseIAP(const std::string& sku, AdCallback onSuccess);
    void RestorePurchase();
    /// Grants a pack bought outside the buy flow through `packGranter`; returns whether it was
    /// granted (false with no granter or an id that names no pack).
    bool CheckPackIap(const std::string& sku);
    /// Adds 20, 125, 300, 700 or 1600 diamonds for the diamond products 099 to 3999; returns
    /// whether `sku` was one of them.
    bool CheckDiamondIap(const std::string& sku);
    void SetupCrossPromotion(const std::string& clickUrl, const std::string& imageUrl, float sizeX, float sizeY,
                             int position);
    void ShowPromotion();
    void HidePromotion();

    ServicePlatform& Platform() { return *platform_; }

private:
    bool IntervalPassed() const;
    bool CanShowInter(int tier) const;
    bool CanShowReward(int tier) const;
    bool CanShowBanner(int tier) const;
    bool CanShowMrec(int tier) const;
    void ShowBannerTier(int tier);
    void ShowMrecTier(int tier);
    void InitAudioAds();
    void OnAudioAdsReady();

    std::shared_ptr<ServicePlatform> platform_;
    std::shared_ptr<AudioAdPlacement> audioAd_;
    std::uint64_t appOpenSerial_ = 0;
    std::uint64_t showingAppOpen_ = 0;
    engine::ListenerId pauseListener_ = 0;
};

}  // namespace fw
