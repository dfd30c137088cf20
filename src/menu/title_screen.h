#pragma once

#include <vector>

#include "engine/core/vec2.h"
#include "engine/render/render_component.h"

namespace fw {

/// The first screen until the menu exists: the game's name over a meadow, and an archer who
/// draws the bow while the player drags and looses an arrow on release.
class TitleScreen : public engine::RenderComponent {
public:
    void Update() override;
    void Render(engine::Renderer& renderer) override;

    /// Layout pixels (1920 × 1080, y down).
    static constexpr engine::Vec2 kShoulder{380.0f, 700.0f};
    static constexpr float kGroundY = 860.0f;
    static constexpr float kMaxPull = 260.0f;

    struct Arrow {
        engine::Vec2 position;
        engine::Vec2 velocity;
        float age = 0.0f;
        bool stuck = false;
    };
    const std::vector<Arrow>& Arrows() const { return arrows_; }
    bool Aiming() const { return aimPointer_ >= 0; }

private:
    engine::Vec2 AimVector() const;  // from the pull, toward the shot
    void Loose();
    void DrawArcher(engine::Renderer& r) const;

    std::vector<Arrow> arrows_;
    int aimPointer_ = -1;
    engine::Vec2 pressAt_{}, dragAt_{};
    float idleClock_ = 0.0f;
};

/// Builds the title scene.
void BuildTitleScene();

}  // namespace fw
