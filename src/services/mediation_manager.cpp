/*
 * Runs one interstitial, one rewarded video and one banner on the mediation network. Start
 * installs the listener and initialises the network, and the success report then creates and loads
 * the three ads. A show call stores the screen's callbacks and marks the ad as on screen; the
 * close handlers accept a report only while that mark is set. They raise flags that Update
 * consumes to settle the outcome and request the next ad. A close also asks the primary network,
 * found through OrvaneBridge, to reload its own ad of the same kind.
 */
#include "services/mediation_manager.h"

#include "engine/core/log.h"
#include "engine/core/main_thread_queue.h"
#include "services/ads_manager.h"
#include "services/analytics_manager.h"
#include "services/orvane_bridge.h"

namespace fw {

using engine::Log;
using engine::MainThreadQueue;
using engine::Ref;

namespace {

void LogAnalytics(std::string_view name) {
    if (AnalyticsManager::instance) AnalyticsManager::instance->LogGameEvent(name);
}

// Null when there is no bridge or its adsHigh reference is empty, so callers test the result
// before use.
AdsManager* Primary() { return OrvaneBridge::instance ? OrvaneBridge::instance->adsHigh.Get() : nullptr; }

// Fills the first "{0}" only, working on its own copy: "Error: {0}" with "timeout" gives "Error:
// timeout". Text without the marker comes back unchanged.
std::string Replace0(std::string text, const std::string& value) {
    if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, value);
    return text;
}

}  // namespace

MediationManager::MediationManager(std::shared_ptr<ServicePlatform> platform) : platform_(std::move(platform)) {
    // Read through platform_, because the parameter has already been moved from.
    const ServicesSettings& s = platform_->settings;
    appKey = s.mediationAppKey;
    BannerId = s.mediationBannerId;
    InterstitalId = s.mediationInterstitialId;
    RewardedId = s.mediationRewardedId;
}

MediationManager::~MediationManager() = default;

void MediationManager::Start() {
    MediationNetwork& network = *platform_->mediation;
    network.ValidateIntegration();
    const Ref<MediationManager> self(this);
    // Every report is handed to the main thread; `run` drops it when the manager is gone.
    auto run = [self](std::function<void(MediationManager&)> work) {
        MainThreadQueue::Post([self, work = std::move(work)] {
            if (MediationManager* m = self.Get()) work(*m);
        });
    };
    MediationListener l;
    l.onInitCompleted = [run](const std::string& config) {
        run([config](MediationManager& m) { m.OnInitCompleted(config); });
    };
    l.onInitFailed = [run](const MediationError& e) {
        // The error is captured by value: the closure runs from the queue, when the referenced
        // object may no longer exist.
        run([e](MediationManager&) {
            Log::Info(
                Replace0("[MediationSample] Received SdkInitializationFailedEvent with Error: {0}", e.ToString()));
        });
    };
    l.onInterstitialLoaded = [run] { run([](MediationManager& m) { m.retryAttemptInter = 0; }); };
    // A failed load is only logged here; ShowInterstitial requests another when it finds no ad
    // ready.
    l.onInterstitialLoadFailed = [run](const MediationError& e) {
        run([e](MediationManager&) { Log::Warning("Mediation interstitial failed to load: " + e.ToString()); });
    };
    l.onInterstitialClosed = [run] { run([](MediationManager& m) { m.OnInterstitialClosed(nullptr); }); };
    l.onInterstitialShowFailed = [run](const MediationError& e) {
        run([e](MediationManager& m) { m.OnInterstitialClosed(&e); });
    };
    l.onRewardedLoaded = [run] { run([](MediationManager& m) { m.retryAttemptReward = 0; }); };
    l.onRewardedLoadFailed = [run](const MediationError& e) {
        run([e](MediationManager&) { Log::Warning("Mediation rewarded video failed to load: " + e.ToString()); });
    };
    // Counts only while the video is on screen. OnRewardedClosed writes the flag again in either
    // direction, so the close settles the outcome, whichever report comes first.
    l.onRewardedRewarded = [run] {
        run([](MediationManager& m) {
            if (m.rewardedShowing_) m.rewardCompletedFlag = true;
        });
    };
    l.onRewardedClosed = [run] { run([](MediationManager& m) { m.OnRewardedClosed(nullptr); }); };
    l.onRewardedShowFailed = [run](const MediationError& e) {
        run([e](MediationManager& m) { m.OnRewardedClosed(&e); });
    };
    l.onBannerLoaded = [run] {
        run([](MediationManager& m) {
            m.retryAttemptBanner = 0;
            m.isBannerLoaded = true;
        });
    };
    l.onBannerLoadFailed = [run](const MediationError& e) {
        run([e](MediationManager& m) {
            m.isBannerLoaded = false;
            Log::Warning("Mediation banner failed to load: " + e.ToString());
        });
    };
    l.onImpressionData = [run](const MediationImpression& imp) {
        run([imp](MediationManager& m) { m.OnImpression(imp); });
    };
    // The listener goes in before Init, so that the initialisation result cannot arrive with
    // nobody listening.
    network.SetListener(std::move(l));
    network.Init(appKey);
}

// Each ad is created with its id before its first load is requested, and none of this happens
// until the network reports that it is ready.
void MediationManager::OnInitCompleted(const std::string& configuration) {
    Log::Info(Replace0("[MediationSample] Received SdkInitializationCompletedEvent with Config: {0}", configuration));
    MediationNetwork& network = *platform_->mediation;
    isAdsEnabled = true;
    network.CreateRewarded(RewardedId);
    network.LoadRewarded();
    network.CreateBanner(BannerId);
    network.LoadBanner();
    // Hidden right after the load request, so the banner waits for ShowBanner; isBannerShowing is
    // set to match.
    network.HideBanner();
    isBannerShowing = false;
    network.CreateInterstitial(InterstitalId);
    network.LoadInterstitial();
}

void MediationManager::Update() {
    if (interClosedFlag) {
        // Lowered before the callback, so that one close is handled in one frame only.
        interClosedFlag = false;
        RunAdCallback(onInterClose, "A mediation interstitial's close callback");
        LoadInterstitial();
    }
    if (rewardClosedFlag) {
        rewardClosedFlag = false;
        // The result is copied and both flags are cleared before a callback runs, since the
        // callback may call ShowRewarded and start a new round. After a normal close, completed is
        // true and rvCompletetd is the callback due; after a failed show it is false and rvFailed
        // is.
        const bool completed = rewardCompletedFlag;
        rewardCompletedFlag = false;
        RunRewardedOutcome(completed, rvCompletetd, rvFailed, "A mediation rewarded ad's completion callback",
                           "A mediation rewarded ad's failure callback");
        LoadRewarded();
    }
}

bool MediationManager::IsInterstitialReady() const { return platform_->mediation->IsInterstitialReady(); }
bool MediationManager::IsRewardedReady() const { return platform_->mediation->IsRewardedReady(); }

// On false the callback has not been stored and will not run, so the caller must carry on by
// itself. That path still requests a load for a later attempt.
bool MediationManager::ShowInterstitial(AdCallback onClose) {
    if (!IsInterstitialReady()) {
        Log::Info("Ad not ready");
        LoadInterstitial();
        LogAnalytics("ads_inter_show_fail");
        return false;
    }
    if (OrvaneBridge::instance) OrvaneBridge::instance->isCanShowAOAWhenBackToGame = false;
    // A close of the previous ad may still be waiting for Update; left raised, the flag would fire
    // the new callback while the new ad is on screen.
    interClosedFlag = false;
    onInterClose = std::move(onClose);
    // Set before the network call, because OnInterstitialClosed ignores any report that finds it
    // false.
    interShowing_ = true;
    Log::Info("Showing");
    LogAnalytics("ads_inter_show");
    platform_->mediation->ShowInterstitial();
    return true;
}

bool MediationManager::ShowRewarded(AdCallback onCompleted, AdCallback onFailed) {
    if (!IsRewardedReady()) {
        Log::Info("Ad not ready");
        LoadRewarded();
        LogAnalytics("ads_reward_fail");
        return false;
    }
    if (OrvaneBridge::instance) OrvaneBridge::instance->isCanShowAOAWhenBackToGame = false;
    // Both flags are reset so that nothing left from the previous video can settle this one.
    rewardClosedFlag = false;
    rewardCompletedFlag = false;
    rvCompletetd = std::move(onCompleted);
    rvFailed = std::move(onFailed);
    rewardedShowing_ = true;
    Log::Info("Showing");
    LogAnalytics("ads_reward_show");
    platform_->mediation->ShowRewarded();
    return true;
}

// Handles a normal close (null) and a failed show (non-null) alike: the screen's callback runs in
// both cases, so the game moves on.
void MediationManager::OnInterstitialClosed(const MediationError* showError) {
    if (!interShowing_) return;  // not on screen: a late repeat
    interShowing_ = false;
    if (showError) Log::Warning("Mediation interstitial could not be shown: " + showError->ToString());
    // Raised before the callback, as is the reset of interShowing_. If the callback shows another
    // interstitial, ShowInterstitial sets both fields for the new ad, and nothing after the
    // callback overwrites them.
    interClosedFlag = true;
    // The screen's callback runs now, once; the frame's check then only reloads.
    RunAdCallback(onInterClose, "A mediation interstitial's close callback");
    if (AdsManager* primary = Primary()) primary->LoadInterstitial();
}

void MediationManager::OnRewardedClosed(const MediationError* showError) {
    if (!rewardedShowing_) return;  // not on screen: a late repeat
    rewardedShowing_ = false;
    // Unlike the interstitial, no screen callback runs here; Update picks one from the two flags.
    rewardClosedFlag = true;
    if (showError) {
        // Nothing was watched: the screen hears of a failure.
        Log::Warning("Mediation rewarded video could not be shown: " + showError->ToString());
        rewardCompletedFlag = false;
    } else {
        rewardCompletedFlag = true;  // a closed mediation rewarded video always counts as completed
    }
    if (AdsManager* primary = Primary()) primary->LoadRewarded();
}

void MediationManager::OnImpression(const MediationImpression& impression) {
    if (AnalyticsManager::instance) AnalyticsManager::instance->LogMediationAdRevenue(impression);
}

void MediationManager::LoadInterstitial() { platform_->mediation->LoadInterstitial(); }
void MediationManager::LoadRewarded() { platform_->mediation->LoadRewarded(); }
void MediationManager::LoadBanner() { platform_->mediation->LoadBanner(); }

void MediationManager::ShowBanner() {
    platform_->mediation->ShowBanner();
    // Records the request, not the result: isBannerLoaded tells whether a banner has arrived.
    isBannerShowing = true;
}

void MediationManager::HideBanner() {
    platform_->mediation->HideBanner();
    isBannerShowing = false;
}

}  // namespace fw
