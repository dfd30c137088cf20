#pragma once

#include "engine/render/color.h"
#include "engine/render/render_component.h"

namespace fw {

/// The practice range's world behind the fight: a noon sky fading to a pale horizon, three
/// rows of rolling hills that shift with the camera at different rates (far ones least), and a
/// few clouds drifting slowly across. Detail and contrast sit near the horizon and the edges;
/// the middle of the screen, where the fighters stand, stays calm.
///
/// Drawn on the "Background" sorting layer, in screen space from the main camera's view.
class PracticeBackdrop : public engine::RenderComponent {
public:
    engine::Color skyTop = engine::Color::FromBytes(92, 162, 226);
    engine::Color skyHorizon = engine::Color::FromBytes(204, 230, 246);
    engine::Color hillFar = engine::Color::FromBytes(150, 196, 170);
    engine::Color hillMid = engine::Color::FromBytes(104, 170, 110);
    engine::Color hillNear = engine::Color::FromBytes(70, 138, 76);
    /// World units per second the clouds drift.
    float cloudSpeed = 1.2f;

    PracticeBackdrop();
    void Update() override;
    void Render(engine::Renderer& renderer) override;

private:
    float time_ = 0.0f;
};

}  // namespace fw
