#pragma once

#include <functional>
#include <string>

namespace fw {

/// A failure of the mediation network.
struct MediationError {
    int code = 0;
    std::string description;
    /// "code N, description".
    std::string ToString() const;
};

/// The revenue data of one impression of the mediation network.
struct MediationImpression {
    std::string adNetwork;     ///< the network that served the impression
    std::string adUnit;        ///< "Banner", "Interstitial" or "RewardedVideo"
    std::string instanceName;  ///< the mediation ad unit name
    double revenue = 0.0;      ///< US dollars
    /// Everything the network knows about the impression, as one JSON text.
    std::string allData;
    /// A one-line summary of the fields above.
    std::string ToString() const;
};

/// What the mediation network reports.
/// @warning Every callback comes on the network's own thread, never the main thread.
struct MediationListener {
    std::function<void(const std::string& configuration)> onInitCompleted;
    std::function<void(const MediationError&)> onInitFailed;

    std::function<void()> onInterstitialLoaded;
    std::function<void(const MediationError&)> onInterstitialLoadFailed;
    std::function<void()> onInterstitialOpened;
    std::function<void(const MediationError&)> onInterstitialShowFailed;
    std::function<void()> onInterstitialClosed;

    std::function<void()> onRewardedLoaded;
    std::function<void(const MediationError&)> onRewardedLoadFailed;
    std::function<void()> onRewardedOpened;
    std::function<void(const MediationError&)> onRewardedShowFailed;
    /// The user earned the reward (watched to the end).
    std::function<void()> onRewardedRewarded;
    std::function<void()> onRewardedClosed;

    std::function<void()> onBannerLoaded;
    std::function<void(const MediationError&)> onBannerLoadFailed;

    std::function<void(const MediationImpression&)> onImpressionData;
};

/// The mediation network: one interstitial, one rewarded and one banner unit. Main thread.
class MediationNetwork {
public:
    virtual ~MediationNetwork() = default;
    /// Checks that the network's adapters are in place (the result goes to the log).
    virtual void ValidateIntegration() = 0;
    /// Set once, before Init.
    virtual void SetListener(MediationListener listener) = 0;
    virtual void Init(const std::string& appKey) = 0;

    /// Ad objects: create once, then load, check and show. Calls before creation do nothing;
    /// a show of an ad that is not ready reports a show failure.
    virtual void CreateRewarded(const std::string& unitId) = 0;
    virtual void LoadRewarded() = 0;
    virtual bool IsRewardedReady() const = 0;
    virtual void ShowRewarded() = 0;

    virtual void CreateInterstitial(const std::string& unitId) = 0;
    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialReady() const = 0;
    virtual void ShowInterstitial() = 0;

    /// A standard banner at the bottom centre, inside the safe area, shown once loaded.
    virtual void CreateBanner(const std::string& unitId) = 0;
    virtual void LoadBanner() = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
};

}  // namespace fw
