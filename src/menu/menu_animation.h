#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/tween_kinds.h"

namespace fw::engine {
class GameObject;
}  // namespace fw::engine

namespace fw {

/// The main menu's entrance. Each time the menu object is shown the title fades and grows in,
/// the buttons of both lists go back to their invisible starts, and the five offer highlights
/// are hidden. The menu scene then calls ShowButtons and ShowButtons2 to pop the buttons in one
/// after another, and the ShowLight… operations to light the offers it decides to show.
class MenuAnimation : public engine::Component {
public:
    /// Seconds between the starts of two buttons of `tweeners`, and of `tweeners2`.
    static constexpr float kButtonsGap = 0.2f;
    static constexpr float kButtons2Gap = 0.1f;

    engine::Ref<engine::TweenAlpha> tittleAlpha;
    engine::Ref<engine::TweenScale> titleScaler;
    std::vector<engine::Ref<engine::Tween>> tweeners;
    std::vector<engine::Ref<engine::Tween>> tweeners2;
    engine::Ref<engine::GameObject> objectStarter;
    engine::Ref<engine::GameObject> objectDeal;
    engine::Ref<engine::GameObject> objectTry;
    engine::Ref<engine::GameObject> objectFirstTime;
    engine::Ref<engine::GameObject> objectpromotion;

    void OnEnable() override;

    /// Plays the tweens of `tweeners` forward in list order, kButtonsGap apart.
    void ShowButtons();
    /// The same for `tweeners2`, kButtons2Gap apart.
    void ShowButtons2();
    void ShowLightStarter();    ///< shows objectStarter
    void ShowLightTodayDeal();  ///< shows objectDeal
    void ShowLightTryFree();    ///< shows objectTry
    void ShowLightFirstTime();  ///< shows objectFirstTime
    void ShowLightXmas();       ///< shows objectpromotion

private:
    engine::RoutineHandle buttons_;
    engine::RoutineHandle buttons2_;
};

}  // namespace fw
