#pragma once

#include <memory>

#include "services/platform/consent_service.h"
#include "services/services_settings.h"

namespace fw {

/// The consent service's sandbox. Whether consent is required comes from the settings; when it
/// is, the form is a TestAdScreen panel titled "Test consent form" with an Accept button.
/// Refreshing the consent information fails with no internet. Callbacks come on its own thread.
class SandboxConsentService : public ConsentService {
public:
    SandboxConsentService(const ServicesSettings& settings, bool online);
    ~SandboxConsentService() override;

    void Update(const ConsentRequest& request, Done done) override;
    bool PrivacyOptionsRequired() const override;
    void LoadAndShowConsentFormIfRequired(Done closed) override;
    void ShowPrivacyOptionsForm(Done dismissed) override;

    struct Core;

private:
    void ShowForm(const char* title, Done done);
    std::shared_ptr<Core> core_;
};

}  // namespace fw
