#pragma once

#include <memory>

#include "services/platform/audio_ad_network.h"
#include "services/services_settings.h"

namespace fw {

/// The audio-ad network's sandbox: each icon placement loads a test audio ad after the
/// settings' delay with their fill rate (tried again every few seconds while nothing fills,
/// never with no internet). A playing ad shows a small "Test" icon through TestAdScreen for the
/// settings' audioSeconds, then closes and loads the next. Callbacks come on its own thread.
class SandboxAudioAdNetwork : public AudioAdNetwork {
public:
    SandboxAudioAdNetwork(const ServicesSettings& settings, bool online);
    ~SandboxAudioAdNetwork() override;

    void SetLogLevel(AudioAdLogLevel level) override;
    void Initialize(const std::string& appKey, InitCallbacks callbacks) override;
    void ClearInitCallbacks() override;
    std::shared_ptr<AudioAdPlacement> CreateIconAd(const std::string& placementId) override;
    void Pause(bool paused) override;

    struct Core;

private:
    std::shared_ptr<Core> core_;
};

}  // namespace fw
