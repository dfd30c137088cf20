/*
 * Draws a burst from a single age counter that Play sets to zero, Update moves on in unscaled time
 * and Draw turns into distance, size and fade, until it reaches Duration and nothing is drawn.
 */
#include "menu/gain_sparkle.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/render/renderer.h"

namespace fw {

void GainSparkle::Play() {
    age_ = 0.0f;
    ++plays_;
}

void GainSparkle::Update() {
    if (age_ < Duration) age_ += engine::Time::unscaledDeltaTime;
}

void GainSparkle::Draw(engine::Renderer& r, const engine::WidgetPlacement& placement) {
    if (!IsPlaying()) return;
    const float t = age_ / Duration;
    const float ease = 1.0f - (1.0f - t) * (1.0f - t);  // fast out, slowing down
    const float scale = placement.ScaleX();
    for (int i = 0; i < Sparks; ++i) {
        // Every other spark flies a little shorter, so the burst reads as two rings.
        const float angle =
            6.2831853f * (static_cast<float>(i) + 0.5f * static_cast<float>(i % 2)) / static_cast<float>(Sparks);
        // Halfway through, ease is 0.75, so with a reach of 70 the even sparks stand at 52.5 and
        // the odd ones at 36.75.
        const float distance = reach * ease * (i % 2 ? 0.7f : 1.0f);
        const engine::Vec2 p = placement.ToLayout(engine::Vec2{std::cos(angle) * distance, std::sin(angle) * distance});
        const float radius = (7.0f - 4.0f * t) * scale;
        r.FillCircle(p, radius, color.WithAlpha(color.a * placement.alpha * (1.0f - t)));
    }
}

}  // namespace fw
