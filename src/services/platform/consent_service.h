#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace fw {

struct ConsentError {
    int code = 0;
    std::string message;
};

/// The consent request, with the developer's test devices for debugging.
struct ConsentRequest {
    std::vector<std::string> testDeviceHashedIds;
};

/// The privacy consent form service. Main thread; callbacks come on the service's thread.
class ConsentService {
public:
    using Done = std::function<void(std::optional<ConsentError> error)>;

    virtual ~ConsentService() = default;
    /// Refreshes the consent information.
    virtual void Update(const ConsentRequest& request, Done done) = 0;
    /// The user must be offered privacy options (a privacy button in the settings).
    virtual bool PrivacyOptionsRequired() const = 0;
    /// Loads the consent form and shows it when consent is required; `closed` when it is gone
    /// (at once when no form was needed).
    virtual void LoadAndShowConsentFormIfRequired(Done closed) = 0;
    /// Shows the privacy options form; `dismissed` when the user closes it.
    virtual void ShowPrivacyOptionsForm(Done dismissed) = 0;
};

}  // namespace fw
