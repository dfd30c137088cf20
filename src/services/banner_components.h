#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace fw::engine {
class GameObject;
}

namespace fw {

/// On a screen that carries a banner: picks the banner when it starts. The choice tests the
/// connection by fetching the settings' test page (a non-empty answer counts as connected);
/// offline it hides every banner, online it shows the first ready of the primary High banner,
/// the mediation banner, the primary Medium and Low banners, and with none ready asks both
/// networks to load. Destroyed, it hides `panelBlack` and every banner.
class ShowBanner : public engine::Component {
public:
    static inline ShowBanner* instance = nullptr;

    /// The strip behind the banner, shown with CheckMask.
    engine::Ref<engine::GameObject> panelBlack;

    void Start() override;
    void OnDestroy() override;
    void CheckBanner();
    void CheckMask(bool show);

private:
    void Choose(bool connected);
};

/// On a screen that must show no banner: whenever it is enabled it hides `bg` and every banner.
class HiddenBanner : public engine::Component {
public:
    engine::Ref<engine::GameObject> bg;
    void OnEnable() override;
};

}  // namespace fw
