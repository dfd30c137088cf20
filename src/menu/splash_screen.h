#pragma once

#include "engine/core/vec2.h"
#include "engine/render/color.h"
#include "engine/render/render_component.h"

namespace fw {

/// The game's title art, shown by the splash scene: two archers drawing on each other from
/// their hilltops under a dusk sky, an arrow's arc between them and the game's name above.
/// Once the game data is loaded a line at the bottom says a click goes on.
class SplashScreen : public engine::RenderComponent {
public:
    void Update() override;
    void Render(engine::Renderer& renderer) override;

    /// Draws one archer standing at `feet` (layout pixels), facing right when `facing` is +1,
    /// left when −1, with the bow drawn.
    static void DrawArcher(engine::Renderer& r, engine::Vec2 feet, float facing, engine::Color body,
                           engine::Color outline);

private:
    float clock_ = 0.0f;
};

}  // namespace fw
