#pragma once

#include "engine/ui/widget.h"

namespace fw {

/// A burst of stars flying out of the widget's centre and fading, played when an item levels
/// up. Runs on real time; draws nothing while idle.
class UpgradeBurst : public engine::Widget {
public:
    /// Seconds from the start to the last star fading out.
    float duration = 0.7f;
    /// Layout pixels the stars travel.
    float radius = 230.0f;
    int stars = 10;
    /// Layout pixels of a star at its start.
    float starSize = 56.0f;

    /// Starts the burst again from the centre.
    void Play();
    bool Playing() const { return playing_; }

    void Update() override;
    void Draw(engine::Renderer& renderer, const engine::WidgetPlacement& placement) override;

private:
    float time_ = 0.0f;
    bool playing_ = false;
};

}  // namespace fw
