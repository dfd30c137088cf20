#pragma once

#include <memory>

#include "services/platform/mediation_network.h"
#include "services/services_settings.h"

namespace fw {

/// The mediation network's sandbox: its three units load test ads after the settings' delay
/// with the settings' fill rate (every load fails with no internet); the interstitial and the
/// rewarded video show as TestAdScreen panels, the banner as a strip at the bottom. Every
/// callback comes on the network's own thread. The rewarded video reports its reward only when
/// watched to the end.
class SandboxMediationNetwork : public MediationNetwork {
public:
    SandboxMediationNetwork(const ServicesSettings& settings, bool online);
    ~SandboxMediationNetwork() override;

    void ValidateIntegration() override;
    void SetListener(MediationListener listener) override;
    void Init(const std::string& appKey) override;

    void CreateRewarded(const std::string& unitId) override;
    void LoadRewarded() override;
    bool IsRewardedReady() const override;
    void ShowRewarded() override;

    void CreateInterstitial(const std::string& unitId) override;
    void LoadInterstitial() override;
    bool IsInterstitialReady() const override;
    void ShowInterstitial() override;

    void CreateBanner(const std::string& unitId) override;
    void LoadBanner() override;
    void ShowBanner() override;
    void HideBanner() override;

    struct Core;

private:
    std::shared_ptr<Core> core_;
};

}  // namespace fw
