#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "services/service_platform.h"

namespace fw::engine {
class GameObject;
}

namespace fw {

/// The corner of the screen where the cross-promotion picture sits.
enum class CrossPromotionPosition { TopLeft = 0, BottomLeft = 1, TopRight = 2, BottomRight = 3 };

/// Cross-promotion (on the OrvaneBridge object): a picture fetched from the web, drawn as a
/// button in a corner of the screen while `canShow` is set; a tap opens CrossPromotionUrl and
/// sends "click_cross_promotion".
class PromotionManager : public engine::Component {
public:
    explicit PromotionManager(std::shared_ptr<ServicePlatform> platform);
    PromotionManager(const PromotionManager&) = delete;
    PromotionManager& operator=(const PromotionManager&) = delete;

    std::string CrossPromotionUrl;
    std::string ImageUrl;
    /// The fetched picture (none until it arrives).
    std::optional<WebImage> texture;
    bool canShow = false;
    /// Size as a share of the screen's width and height (0..1).
    float sizeX = 0.2f, sizeY = 0.2f;
    CrossPromotionPosition position = CrossPromotionPosition::BottomRight;

    /// How long a picture may take to arrive (real seconds).
    static constexpr float kFetchTimeout = 10.0f;

    void Update() override;
    void OnDestroy() override;

    /// Sets the addresses, size and corner and starts fetching the picture.
    void Setup(const std::string& clickUrl, const std::string& imageUrl, float sx, float sy,
               CrossPromotionPosition corner);
    void Show() { canShow = true; }
    void Hide() { canShow = false; }
    /// The promotion button is on screen.
    bool Showing() const;
    /// What a tap does.
    void Click();

private:
    engine::Routine LoadImage(std::string url, int request);
    void Refresh();

    std::shared_ptr<ServicePlatform> platform_;
    engine::Ref<engine::GameObject> view_;
    int request_ = 0;
    bool arrived_ = false;
};

}  // namespace fw
