/*
 * Puts the game's ad requests through the "CanShowAd" switch and the interstitial interval, then
 * passes them to the primary ads manager. Alongside that it runs two ads of its own: an app-open
 * ad, offered when the application returns to the foreground and replaced after each close, and an
 * audio icon ad. Network reports that touch the bridge are posted to the main thread and reach it
 * through a Ref, so they are dropped once it is gone. The companion managers are optional, and
 * each use checks for them first.
 */
#include "services/orvane_bridge.h"

#include <algorithm>

#include "data/game_utils.h"
#include "data/player_data.h"
#include "engine/core/application_events.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/main_thread_queue.h"
#include "engine/core/time.h"
#include "engine/prefs/prefs.h"
#include "services/ads_manager.h"
#include "services/analytics_manager.h"
#include "services/gdpr_script.h"
#include "services/iap_products.h"
#include "services/promotion_manager.h"

namespace fw {

using engine::Log;
using engine::MainThreadQueue;
using engine::Prefs;
using engine::Ref;

OrvaneBridge::OrvaneBridge(std::shared_ptr<ServicePlatform> platform) : platform_(std::move(platform)) {
    // Settings are read through platform_, because the parameter has already been moved from.
    url = platform_->settings.storePageUrl;
    appopenID = platform_->settings.appOpenUnit;
    _timeStartPause = GameUtils::GetTicksNow();
}

OrvaneBridge::~OrvaneBridge() {
    // The ad is destroyed explicitly, since a queued closure may still share ownership of the
    // object.
    if (appOpenAd) appOpenAd->Destroy();
}

// --- preferences ---------------------------------------------------------------------------

int OrvaneBridge::CanShowAd() { return Prefs::GetInt(kCanShowAdKey, kDefaultCanShowAd); }
void OrvaneBridge::SetCanShowAd(int value) { Prefs::SetInt(kCanShowAdKey, value); }
float OrvaneBridge::TimeShowAds() { return Prefs::GetFloat(kTimeShowAdsKey, kDefaultTimeShowAds); }
void OrvaneBridge::SetTimeShowAds(float seconds) { Prefs::SetFloat(kTimeShowAdsKey, seconds); }
float OrvaneBridge::TimeShowAOA() { return Prefs::GetFloat(kTimeShowAOAKey, kDefaultTimeShowAOA); }
void OrvaneBridge::SetTimeShowAOA(float seconds) { Prefs::SetFloat(kTimeShowAOAKey, seconds); }

// --- lifecycle -----------------------------------------------------------------------------

void OrvaneBridge::Awake() {
    // A second copy stops here, so it neither listens for pauses nor initialises the audio network
    // again.
    if (!engine::ClaimSingleInstance(this)) return;
    pauseListener_ =
        engine::ApplicationEvents::OnApplicationPause.Add([this](bool paused) { OnApplicationPause(paused); });
    InitAudioAds();
}

void OrvaneBridge::Start() {
    engine::Time::targetFrameRate = 60;
    if (GDPRScript* consent = gdpr.Get()) consent->CallGDPR();
    // The bridge's own app-open ad loads once the primary network is up.
    if (AdsManager* ads = adsHigh.Get()) {
        // Both cases are needed: a network that is already up gets its load now rather than
        // waiting for an event that may have been raised before this listener was added.
        if (ads->IsInitialized())
            LoadAppOpenAd();
        else
            ads->OnInitialized.Add([this] { LoadAppOpenAd(); });
    }
}

void OrvaneBridge::OnDestroy() {
    // A copy turned away in Awake never subscribed, so its pauseListener_ is still 0.
    engine::ApplicationEvents::OnApplicationPause.Remove(pauseListener_);
    engine::ReleaseSingleInstance(this);
}

// --- interstitials and rewarded ads -------------------------------------------------------

bool OrvaneBridge::IntervalPassed() const {
    // The bound is inclusive: with a 45 second interval and a show at 100, the next is allowed
    // from 145. lastTimeShowAd starts at 0, so the first interstitial also waits until game time
    // reaches the interval.
    return engine::Time::time - static_cast<double>(lastTimeShowAd) >= static_cast<double>(TimeShowAds());
}

bool OrvaneBridge::CanShowInter(int tier) const {
    const AdsManager* ads = adsHigh.Get();
    // The conditions of ShowInterstitial plus the tier's readiness, asked without starting
    // anything.
    return IntervalPassed() && CanShowAd() == 1 && ads && ads->IsInterstitialReady(tier);
}

bool OrvaneBridge::ShowInterstitial(int id, AdCallback onClose) {
    AdsManager* ads = adsHigh.Get();
    // "CanShowAd" holds here too, not only in the checks: no path shows an interstitial it forbids.
    if (!ads || CanShowAd() != 1 || !IntervalPassed()) return false;
    // The clock restarts only after a show has started, so a failed attempt does not use up the
    // interval. It counts from the start of the ad, not from its close.
    if (!ads->ShowInterstitial(id, std::move(onClose))) return false;
    lastTimeShowAd = static_cast<float>(engine::Time::time);
    return true;
}

bool OrvaneBridge::CanShowReward(int tier) const {
    const AdsManager* ads = adsHigh.Get();
    return ads && ads->IsRewardedReady(tier);
}

bool OrvaneBridge::ShowRewarded(int id, AdCallback onCompleted, AdCallback onFailed) {
    AdsManager* ads = adsHigh.Get();
    // Leaves lastTimeShowAd alone, so a rewarded ad neither waits for the interstitial interval
    // nor delays the next interstitial.
    return ads && ads->ShowRewarded(id, std::move(onCompleted), std::move(onFailed));
}

void OrvaneBridge::LoadInterAd() {
    if (AdsManager* ads = adsHigh.Get()) ads->LoadInterstitial();
}
void OrvaneBridge::LoadRewardAd() {
    if (AdsManager* ads = adsHigh.Get()) ads->LoadRewarded();
}

// --- banners -------------------------------------------------------------------------------

void OrvaneBridge::LoadBanner() {
    if (AdsManager* ads = adsHigh.Get()) ads->LoadBanner();
}
void OrvaneBridge::LoadMrec() {
    if (AdsManager* ads = adsHigh.Get()) ads->LoadMrec();
}
// Reports readiness only. ShowBannerTier also needs "CanShowAd" to be 1, so a true result here
// does not mean a banner will appear.
bool OrvaneBridge::CanShowBanner(int tier) const {
    const AdsManager* ads = adsHigh.Get();
    return ads && ads->IsBannerReady(tier);
}
void OrvaneBridge::ShowBannerTier(int tier) {
    if (AdsManager* ads = adsHigh.Get(); ads && CanShowAd() == 1) ads->ShowBanner(tier);
}
// Not tied to "CanShowAd", so a banner already on screen can still be taken down after ads are
// switched off.
void OrvaneBridge::HideBanner() {
    if (AdsManager* ads = adsHigh.Get()) ads->HideBanner();
}
bool OrvaneBridge::CanShowMrec(int tier) const {
    const AdsManager* ads = adsHigh.Get();
    return ads && ads->IsMrecReady(tier);
}
void OrvaneBridge::ShowMrecTier(int tier) {
    if (AdsManager* ads = adsHigh.Get(); ads && CanShowAd() == 1) ads->ShowMrec(tier);
}
void OrvaneBridge::HideMrec() {
    if (AdsManager* ads = adsHigh.Get()) ads->HideMrec();
}

// --- app-open ads --------------------------------------------------------------------------

void OrvaneBridge::ShowAppOpen() {
    // Only 0 blocks this ad, while the other gated shows need exactly 1: a stored 2 would pass
    // here and be refused by ShowInterstitial.
    if (CanShowAd() == 0) return;
    if (AdsManager* ads = adsHigh.Get()) ads->ShowAdsOnStartUp();
}

// Replaces the bridge's app-open ad. The current one is destroyed first, so none is available
// until the new load succeeds.
void OrvaneBridge::LoadAppOpenAd() {
    if (appOpenAd) {
        appOpenAd->Destroy();
        appOpenAd = nullptr;
    }
    Log::Info("Loading the app open ad.");
    // Each load takes a new number, and reports carry the number of their own load. If load 2
    // starts while load 1 is still running, the ad from load 1 finds appOpenSerial_ at 2 and is
    // destroyed instead of stored.
    const std::uint64_t serial = ++appOpenSerial_;
    const Ref<OrvaneBridge> self(this);
    platform_->ads->Load(
        AdRequest{.format = AdFormat::AppOpen, .adUnitId = appopenID},
        [self, serial](std::shared_ptr<Ad> ad, std::optional<AdError> error) {
            // A null ad means the load failed. The error is optional, so a default one stands in
            // for the log line; appOpenAd stays null until a later load succeeds.
            if (!ad) {
                const AdError e = error.value_or(AdError{});
                MainThreadQueue::Post(
                    [e] { Log::Info("app open ad failed to load an ad with error : " + e.ToString()); });
                return;
            }
            // Each report goes to the main thread; a report of an older ad is dropped there.
            auto post = [self, serial](std::function<void(OrvaneBridge&)> work) {
                // The number is compared when the closure runs, not when it is posted, because a
                // new load may start in between.
                MainThreadQueue::Post([self, serial, work] {
                    OrvaneBridge* b = self.Get();
                    if (b && b->appOpenSerial_ == serial) work(*b);
                });
            };
            AdListener l;
            l.onOpened = [post] { post([](OrvaneBridge&) { Log::Info("App open ad full screen content opened."); }); };
            l.onClicked = [post] { post([](OrvaneBridge&) { Log::Info("App open ad was clicked."); }); };
            l.onImpression = [post] { post([](OrvaneBridge&) { Log::Info("App open ad recorded an impression."); }); };
            l.onClosed = [post] {
                post([](OrvaneBridge& b) {
                    if (b.showingAppOpen_ == 0) return;  // a repeated close
                    b.showingAppOpen_ = 0;
                    Log::Info("App open ad full screen content closed.");
                    // This destroys the closed ad and raises the serial, so later reports from
                    // that ad are dropped as well.
                    b.LoadAppOpenAd();
                });
            };
            l.onShowFailed = [post](const AdError& e) {
                post([e](OrvaneBridge& b) {
                    // A failed show ends the same way as a close: nothing is on screen, and the ad
                    // is replaced.
                    b.showingAppOpen_ = 0;
                    Log::Info("App open ad failed to open full screen content with error : " + e.ToString());
                    b.LoadAppOpenAd();
                });
            };
            l.onPaid = [post](const AdValue& value) {
                post([value](OrvaneBridge& b) {
                    // The serial check has already matched this report to the current load, so
                    // appOpenAd, when set, is the ad that earned the revenue.
                    if (b.appOpenAd && b.analytics)
                        b.analytics->LogAppOpenAdRevenue(b.appOpenAd->AdUnitId(), b.appOpenAd->AdapterClassName(),
                                                         value);
                });
            };
            // Attached before the ad is handed over, so that it already has its listener by the
            // time ShowAppOpenAd can reach it.
            ad->SetListener(std::move(l));
            MainThreadQueue::Post([self, serial, ad] {
                OrvaneBridge* b = self.Get();
                if (!b || b->appOpenSerial_ != serial) {
                    // The bridge has gone or a newer load has begun, so nobody will own this ad;
                    // it is released here.
                    ad->Destroy();
                    return;
                }
                Log::Info("App open ad loaded with response : " + ad->ResponseInfo());
                // The lifetime counts from the moment the main thread takes the ad, on the same
                // clock that IsAppOpenAdAvailable reads.
                b->_expireTime = GameUtils::GetTicksNow() + AdsManager::kAppOpenLifetimeTicks;
                b->appOpenAd = ad;
            });
        });
}

bool OrvaneBridge::IsAppOpenAdAvailable() const {
    // The comparison is strict: at the tick _expireTime itself the ad already counts as expired.
    return appOpenAd && appOpenAd->CanShowAd() && GameUtils::GetTicksNow() < _expireTime;
}

// Tests only that the ad can be shown; its age is judged by IsAppOpenAdAvailable, which
// OnApplicationPause asks first.
void OrvaneBridge::ShowAppOpenAd() {
    if (appOpenAd && appOpenAd->CanShowAd()) {
        Log::Info("Showing app open ad.");
        // Serials start at 1, which leaves 0 free to mean that no app-open ad is on screen. Set
        // before Show, so that the close report finds it and is not taken for a repeat.
        showingAppOpen_ = appOpenSerial_;
        appOpenAd->Show();
        isAppOpenAdsShowOnStartUp = true;
    } else {
        Log::Info("App open ad is not ready yet.");
        isAppOpenAdsShowOnStartUp = false;
    }
}

void OrvaneBridge::OnApplicationPause(bool paused) {
    // Ahead of the early return, so the audio network hears of both directions.
    PauseAudioAd(paused);
    if (paused) {
        _timeStartPause = GameUtils::GetTicksNow();
        return;
    }
    Log::Info("App State changed to : Foreground");
    // Coming back from a mediation ad shows no app-open ad; the next return does again.
    if (isCanShowAOAWhenBackToGame && CanShowAd() == 1 && IsAppOpenAdAvailable()) ShowAppOpenAd();
    // Restored on every return, whether or not an ad was shown, so one mediation ad suppresses a
    // single return.
    isCanShowAOAWhenBackToGame = true;
}

// --- audio ads -----------------------------------------------------------------------------

void OrvaneBridge::InitAudioAds() {
    AudioAdNetwork& network = *platform_->audioAds;
    const Ref<OrvaneBridge> self(this);
    network.SetLogLevel(AudioAdLogLevel::Debug);
    // Both results are posted to the main thread, and the Ref is resolved there, since the bridge
    // may be destroyed while the network is still starting.
    network.Initialize(platform_->settings.audioAppKey, {.onFinished =
                                                             [self] {
                                                                 MainThreadQueue::Post([self] {
                                                                     if (OrvaneBridge* b = self.Get())
                                                                         b->OnAudioAdsReady();
                                                                 });
                                                             },
                                                         .onFailed =
                                                             [self](const std::string& error) {
                                                                 MainThreadQueue::Post([self, error] {
                                                                     if (self.Get())
                                                                         Log::Info("Initialization Error: " + error);
                                                                     // After a failure audioAd_ stays null, which turns
                                                                     // ShowAudioAd and CloseAudioAd into no-ops.
                                                                     if (OrvaneBridge* b = self.Get())
                                                                         b->platform_->audioAds->ClearInitCallbacks();
                                                                 });
                                                             }});
}

void OrvaneBridge::OnAudioAdsReady() {
    AudioAdNetwork& network = *platform_->audioAds;
    // The initialisation callbacks have done their work and are dropped before the icon ad is
    // created.
    network.ClearInitCallbacks();
    audioAd_ = network.CreateIconAd(platform_->settings.audioPlacementId);
    audioAd_->SetPosition(AudioIconCorner::TopLeft, AudioIconOffsetX, AudioIconOffsetY);
    audioAd_->SetSize(AudioIconSize);
    const Ref<OrvaneBridge> self(this);
    // Needs no Ref, because it only writes to the log; the two reports that change isShowAudioAd
    // go through self instead. The line is moved into the closure, as the caller's string is gone
    // by the time it runs.
    auto log = [](std::string line) { MainThreadQueue::Post([line = std::move(line)] { Log::Info(line); }); };
    AudioAdListener l;
    l.onAvailabilityChanged = [log](bool available) {
        log(std::string("AdOnAvailabilityChanged callback isAvailable: ") + (available ? "True" : "False"));
    };
    l.onShow = [log] { log("AdOnShow callback"); };
    l.onClick = [log] { log("AdOnClick callback"); };
    l.onMute = [log](bool) { log("AdOnMute callback"); };
    l.onReward = [log](int amount) { log("AdOnReward callback with amount: " + std::to_string(amount)); };
    l.onRewardedPopupAppear = [log] { log("AdOnRewardedPopupAppear callback"); };
    l.onClose = [self] {
        MainThreadQueue::Post([self] {
            if (OrvaneBridge* b = self.Get()) b->isShowAudioAd = false;
        });
    };
    // Clears the same flag as a close, so isShowAudioAd does not stay true for an ad that never
    // started.
    l.onShowFailed = [self](const std::string&) {
        MainThreadQueue::Post([self] {
            if (OrvaneBridge* b = self.Get()) b->isShowAudioAd = false;
        });
    };
    audioAd_->SetListener(std::move(l));
    Log::Info("Initialization Creat Ad");
}

void OrvaneBridge::ShowAudioAd() {
    if (CanShowAd() != 1 || !audioAd_ || !audioAd_->IsAvailable()) return;
    // Raised before Show, so that a failure report clears it afterwards rather than being
    // overwritten.
    isShowAudioAd = true;
    audioAd_->SetPosition(AudioIconCorner::TopLeft, AudioIconOffsetX, AudioIconOffsetY);
    audioAd_->Show();
}

// Leaves isShowAudioAd to the onClose report, which lowers it on the main thread.
void OrvaneBridge::CloseAudioAd() {
    if (audioAd_) audioAd_->Close();
}

// Addresses the whole audio network rather than the icon, so it also works before audioAd_ exists.
void OrvaneBridge::PauseAudioAd(bool pause) { platform_->audioAds->Pause(pause); }

// --- the rest ------------------------------------------------------------------------------

void OrvaneBridge::LogEvent(const std::string& name) {
    if (AnalyticsManager* a = analytics.Get()) a->LogGameEvent(name);
}

std::string OrvaneBridge::GetConfig(const std::string& name) const {
    const AnalyticsManager* a = analytics.Get();
    // The text is also empty when no analytics manager is set.
    return a ? a->GetConfigData(name) : std::string();
}

void OrvaneBridge::RateGame() { platform_->urlOpener->OpenUrl(url); }
void OrvaneBridge::ShareGame() { platform_->urlOpener->OpenUrl(url); }

void OrvaneBridge::PurchaseIAP(const std::string&, AdCallback) {}
void OrvaneBridge::RestorePurchase() {}

// The granter is tested first because calling an empty std::function throws.
bool OrvaneBridge::CheckPackIap(const std::string& sku) { return packGranter && packGranter(sku); }

bool OrvaneBridge::CheckDiamondIap(const std::string& sku) {
    const auto amount = IAPProducts::BridgeDiamonds(sku);
    // An unknown sku returns before the balance is touched.
    if (!amount) return false;
    // Adds to the stored balance: 50 diamonds and a 20 diamond product give 70. Each call with a
    // known sku adds again, so call it once per purchase.
    PlayerData::SetDiamond(PlayerData::Diamond() + *amount);
    return true;
}

void OrvaneBridge::SetupCrossPromotion(const std::string& clickUrl, const std::string& imageUrl, float sizeX,
                                       float sizeY, int position) {
    // The position is clamped before the cast, so only 0 to 3 reach the enum: -1 becomes 0 and 7
    // becomes 3.
    if (PromotionManager* p = promo.Get())
        p->Setup(clickUrl, imageUrl, sizeX, sizeY, static_cast<CrossPromotionPosition>(std::clamp(position, 0, 3)));
}
void OrvaneBridge::ShowPromotion() {
    if (PromotionManager* p = promo.Get()) p->Show();
}
void OrvaneBridge::HidePromotion() {
    if (PromotionManager* p = promo.Get()) p->Hide();
}

}  // namespace fw
