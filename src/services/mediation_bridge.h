#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "services/ad_callback.h"

namespace fw {

class MediationManager;

/// The game's door to the mediation network, beside OrvaneBridge: its own interstitial pacing
/// ("Mediation_TimeShowAds") and the checks and shows of its three ads.
/// One instance, reached through `instance`, kept across scene changes.
class MediationBridge : public engine::Component {
public:
    static inline MediationBridge* instance = nullptr;

    static constexpr const char* kTimeShowAdsKey = "Mediation_TimeShowAds";
    static constexpr float kDefaultTimeShowAds = 45.0f;

    MediationBridge() = default;
    MediationBridge(const MediationBridge&) = delete;
    MediationBridge& operator=(const MediationBridge&) = delete;

    engine::Ref<MediationManager> mediation;
    /// Game seconds (Time::time) when the last mediation interstitial was shown.
    float lastTimeShowAd = 0.0f;

    void Awake() override;
    void OnDestroy() override;

    /// "Mediation_TimeShowAds": least game seconds between two mediation interstitials.
    static float TimeShowAds();
    static void SetTimeShowAds(float seconds);

    /// False when "CanShowAd" is not 1 or the interval has not passed; else shows.
    bool ShowInterMediation(AdCallback onClose);
    /// "CanShowAd" is 1, the interval has passed and the interstitial is ready.
    bool isReadyInter() const;
    /// Shows the rewarded video ("CanShowAd" does not apply).
    bool ShowRewardMediation(AdCallback onCompleted, AdCallback onFailed);
    bool canShowRewardMediation() const;
    void LoadInter();
    void LoadRewardAd();
    void LoadBanner();
    /// Shows the banner when "CanShowAd" is 1.
    void ShowBanner();
    void HiddenBanner();
    bool isReadyBanner() const;

private:
    bool IntervalPassed() const;
};

}  // namespace fw
