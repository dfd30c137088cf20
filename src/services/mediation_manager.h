#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "services/ad_callback.h"
#include "services/service_platform.h"

namespace fw {

/// The mediation network's component: one interstitial, one rewarded video and one banner.
///
/// Its callbacks come on the network's thread and only hand closures to the main-thread queue;
/// those set the flags, and Update runs the screens' callbacks on the main thread. A closed
/// rewarded video always counts as completed. A repeated close of an ad no longer on screen is
/// ignored.
class MediationManager : public engine::Component {
public:
    explicit MediationManager(std::shared_ptr<ServicePlatform> platform);
    MediationManager(const MediationManager&) = delete;
    MediationManager& operator=(const MediationManager&) = delete;
    ~MediationManager() override;

    /// Reset to 0 on a successful load.
    float retryAttemptInter = 0.0f, retryAttemptReward = 0.0f, retryAttemptBanner = 0.0f;
    bool isAdsEnabled = false;
    /// Settings: 9 lowercase hexadecimal characters; 16 lowercase letters and digits each.
    std::string appKey, BannerId, InterstitalId, RewardedId;

    bool interClosedFlag = false;
    AdCallback onInterClose;
    bool rewardClosedFlag = false;
    bool rewardCompletedFlag = false;
    AdCallback rvCompletetd, rvFailed;
    bool isBannerShowing = false;
    bool isBannerLoaded = false;

    /// Validates the integration, subscribes to the network and initialises it with appKey.
    void Start() override;
    /// The per-frame flag check.
    void Update() override;

    bool IsInterstitialReady() const;
    /// Shows the interstitial when ready ("Showing"); otherwise logs "Ad not ready" and loads.
    bool ShowInterstitial(AdCallback onClose);
    bool IsRewardedReady() const;
    bool ShowRewarded(AdCallback onCompleted, AdCallback onFailed);
    void LoadInterstitial();
    void LoadRewarded();
    void LoadBanner();
    void ShowBanner();
    void HideBanner();

private:
    void OnInitCompleted(const std::string& configuration);
    void OnInterstitialClosed(const MediationError* showError);
    void OnRewardedClosed(const MediationError* showError);
    void OnImpression(const MediationImpression& impression);

    std::shared_ptr<ServicePlatform> platform_;
    bool interShowing_ = false;
    bool rewardedShowing_ = false;
};

}  // namespace fw
