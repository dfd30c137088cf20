#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "services/service_platform.h"

namespace fw {

/// The consent step at start-up (on the OrvaneBridge object): refreshes the consent
/// information, shows the consent form when it is required, and then starts the revenue
/// analytics service. Also opens the privacy options form for the settings screen.
class GDPRScript : public engine::Component {
public:
    explicit GDPRScript(std::shared_ptr<ServicePlatform> platform);
    GDPRScript(const GDPRScript&) = delete;
    GDPRScript& operator=(const GDPRScript&) = delete;

    /// Refreshes the consent information (logging "GDPR require" or "Not GDPR require" and
    /// setting the bridge's isHaveGDPR), shows the form when needed, then InitADS one frame
    /// after the answer or after the form closed. Errors are logged and do not stop it.
    void CallGDPR();
    /// Starts the revenue analytics service.
    void InitADS();
    /// Shows the privacy options form; an error on dismissal is logged as "Error showing
    /// privacy options form with error: " and its message.
    void LoadAndShowCmpFlow();

private:
    void OnConsentInfo(std::optional<ConsentError> error);
    void OnFormClosed(std::optional<ConsentError> error);
    engine::Routine InitAdsNextFrame();
    void ReadRequirement();

    std::shared_ptr<ServicePlatform> platform_;
};

}  // namespace fw
