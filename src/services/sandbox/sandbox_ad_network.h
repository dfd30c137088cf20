#pragma once

#include <memory>

#include "services/platform/ad_network.h"
#include "services/services_settings.h"

namespace fw {

/// The primary network's sandbox: every unit of the settings loads a test ad after its tier's
/// load delay, with its tier's fill rate; unknown units fail to load, and with no internet
/// every load fails. Full-screen ads show as TestAdScreen panels, banners as strips. Every
/// callback comes on the network's own thread.
///
/// Paid values: interstitials, app-open ads and banners report theirs when they appear; a
/// rewarded ad reports its value only when it has been watched to the end.
class SandboxAdNetwork : public AdNetwork {
public:
    SandboxAdNetwork(const ServicesSettings& settings, bool online);
    ~SandboxAdNetwork() override;

    void Initialize(std::function<void()> onComplete) override;
    void Load(const AdRequest& request, LoadCallback onDone) override;

    struct Core;

private:
    std::shared_ptr<Core> core_;
};

}  // namespace fw
