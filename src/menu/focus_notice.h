#pragma once

#include "engine/render/render_component.h"

namespace fw {

/// Says on screen that the game is paused while its window is minimised or unfocused (the app
/// stops every frame then and only draws): the screen dims and a plate explains. Drawn above
/// everything, and kept across scene loads; one is enough (Ensure).
class FocusNotice : public engine::RenderComponent {
public:
    static inline FocusNotice* instance = nullptr;

    /// Makes the notice when there is none.
    static FocusNotice* Ensure();

    FocusNotice();
    void Awake() override;
    void OnDestroy() override;
    void Render(engine::Renderer& renderer) override;
};

}  // namespace fw
