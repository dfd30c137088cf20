#pragma once

#include "engine/ui/widget.h"

namespace fw {

/// The header's "amount grew" effect: a short burst of sparks flying out from the widget's
/// origin and fading. A UI widget on real time, so it plays while the game is paused.
///
/// The sparks are laid out evenly round the circle (no random draws), so the effect never
/// touches the game's random sequence.
class GainSparkle : public engine::Widget {
public:
    /// Seconds one burst lasts.
    static constexpr float Duration = 0.6f;
    static constexpr int Sparks = 12;
    /// Layout pixels the sparks travel.
    float reach = 70.0f;

    /// Starts a burst from the beginning (a burst under way starts again).
    void Play();
    /// True while a burst shows.
    bool IsPlaying() const { return age_ < Duration; }
    /// Bursts started so far.
    int Plays() const { return plays_; }

    void Update() override;
    void Draw(engine::Renderer& renderer, const engine::WidgetPlacement& placement) override;

private:
    float age_ = Duration;
    int plays_ = 0;
};

}  // namespace fw
