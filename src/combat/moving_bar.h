#pragma once

#include "engine/render/color.h"
#include "engine/render/render_component.h"

namespace fw::engine {
class TweenPosition;
class TweenRotation;
}  // namespace fw::engine

namespace fw {

/// The moving bar obstacle of some levels: a plank that slides up and down through the middle
/// of the screen (and sometimes rocks), stopping arrows that touch it.
///
/// Make it with MovingBar::Create: the object carries a kinematic body with a box collider
/// tagged "Ground" (arrows stick in it), this drawing, a position tween and a rotation tween.
/// It starts inactive; the match frame switches it on (Game::SetupLenXuong).
class MovingBar : public engine::RenderComponent {
public:
    /// Size of the plank in world units.
    float width = 1.4f;
    float height = 14.0f;
    engine::Color woodColor{0.55f, 0.38f, 0.22f, 1.0f};

    /// Slides it (linear ping-pong on game time); the match frame sets the ends.
    engine::TweenPosition* positionTween = nullptr;
    /// Rocks it between −12 and 12 degrees (smoothstep ping-pong); off unless a match turns it on.
    engine::TweenRotation* rotationTween = nullptr;

    /// Builds the inactive bar object at the world's root.
    static MovingBar* Create();

    void RemapReferences(const engine::CloneMap& map) override;
    void Render(engine::Renderer& renderer) override;
};

}  // namespace fw
