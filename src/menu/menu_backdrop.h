#pragma once

#include "engine/app/render_component.h"

namespace fw {

/// The menu's sky: a sky over rolling hills with a few clouds drifting across, in the colours of
/// the world last shown (a green meadow, sand dunes, a snowy pass, an ember ridge, a moonlit
/// keep, a citadel above the clouds). Drawn in layout pixels behind the menu's screens.
class MenuBackdrop : public engine::RenderComponent {
public:
    /// Turns every menu backdrop to world `world` (its palette repeats past the sixth world).
    static void ShowWorld(int world);
    /// The world shown (0 at start).
    static int ShownWorld();

    MenuBackdrop();
    void Update() override;
    void Render(engine::Renderer& renderer) override;

private:
    float clock_ = 0.0f;
};

}  // namespace fw
