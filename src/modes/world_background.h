#pragma once

#include "engine/render/render_component.h"

namespace fw {

struct WorldLook;

/// One world's animated background: the look `look` of WorldLooks(), drawn on the "Background"
/// sorting layer at its object's position and scale, through the main camera.
///
/// Its clouds, weather and other motion run on its own clock, which advances in real time
/// while the object is active (a paused match keeps its snow falling).
class WorldBackground : public engine::RenderComponent {
public:
    /// Index into WorldLooks(); out of range draws nothing.
    int look = 0;

    WorldBackground();
    /// The look drawn, or null.
    const WorldLook* Look() const;
    /// Seconds of animation so far.
    float Clock() const { return clock_; }
    void SetClock(float seconds) { clock_ = seconds; }

    void Update() override;
    void Render(engine::Renderer& renderer) override;

private:
    float clock_ = 0.0f;
};

}  // namespace fw
