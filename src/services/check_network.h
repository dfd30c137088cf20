#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "services/service_platform.h"

namespace fw::engine {
class GameObject;
}

namespace fw {

/// The connectivity service: reads the platform's reachability and shows the no-internet panel
/// when the application pauses or resumes while offline, or when a screen asks for it.
/// One instance, reached through `instance`, kept across scene changes; its panel is its own.
class CheckNetwork : public engine::Component {
public:
    static inline CheckNetwork* instance = nullptr;

    explicit CheckNetwork(std::shared_ptr<ServicePlatform> platform);
    CheckNetwork(const CheckNetwork&) = delete;
    CheckNetwork& operator=(const CheckNetwork&) = delete;

    /// The no-internet panel ("No internet connection" with an OK button).
    engine::Ref<engine::GameObject> internetPanel;
    bool isConnected = false;

    void Awake() override;
    void OnDestroy() override;

    /// Reads the reachability, logs "connected!!" or "Error connection!", keeps and returns it.
    bool IsConnected();
    void InternetCheck();
    /// The application paused or resumed: the panel shows exactly when offline.
    void OnApplicationPause(bool paused);
    void ActiveInternet(bool active);
    void HiddenInternetCheckPanel();
    bool PanelShowing() const;

private:
    void BuildPanel();
    std::shared_ptr<ServicePlatform> platform_;
    engine::ListenerId pauseListener_ = 0;
};

}  // namespace fw
