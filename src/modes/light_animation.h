#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/render/color.h"

namespace fw::engine {
class SpriteRenderer;
class Widget;
}  // namespace fw::engine

namespace fw {

/// Blinking lights: every 0.5 s each light takes a colour drawn at random from `lightColor`,
/// each light its own, from the moment its object is shown for as long as it stays shown.
class LightAnimation : public engine::Component {
public:
    static constexpr float kBlinkSeconds = 0.5f;

    /// Lights in the world (their tint changes).
    std::vector<engine::Ref<engine::SpriteRenderer>> sprRends;
    /// Lights in the UI (their colour changes).
    std::vector<engine::Ref<engine::Widget>> uiLights;
    std::vector<engine::Color> lightColor;

    void OnEnable() override;

private:
    engine::Routine Blink();
};

}  // namespace fw
