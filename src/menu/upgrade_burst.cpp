/*
 * Animates a short ring of stars from one clock: Play rewinds it, Update advances it in unscaled
 * time until the duration is reached, and Draw works out each star's place, size and opacity from
 * it, so no state is kept per star.
 */
#include "menu/upgrade_burst.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/render/sprite_library.h"
#include "engine/ui/tween_ease.h"

namespace fw {

void UpgradeBurst::Play() {
    time_ = 0.0f;
    playing_ = true;
}

void UpgradeBurst::Update() {
    if (!playing_) return;
    time_ += engine::Time::unscaledDeltaTime;
    if (time_ >= duration) playing_ = false;
}

void UpgradeBurst::Draw(engine::Renderer& renderer, const engine::WidgetPlacement& placement) {
    // Written as a negated comparison so that a NaN duration is turned away along with zero, which
    // would break the division below.
    if (!playing_ || !(duration > 0.0f) || stars <= 0) return;
    const float t = std::fmin(time_ / duration, 1.0f);
    const float out = engine::EaseValue(engine::Ease::EaseOut, t);
    const engine::Vec2 centre = placement.ToLayout(LocalRect().Center());
    const float scale = placement.ScaleX();
    const float size = starSize * scale * (1.0f - 0.5f * t);
    engine::Color tint = color;
    tint.a *= placement.alpha * (1.0f - t);
    for (int i = 0; i < stars; ++i) {
        // Every other star goes a little less far, so the ring does not look stamped.
        const float reach = radius * scale * out * (i % 2 == 0 ? 1.0f : 0.72f);
        // Star 0 goes straight up, as layout y grows downward; ten stars then stand 36 degrees
        // apart.
        const engine::Vec2 p = centre + engine::Vec2{0.0f, -reach}.Rotated(360.0f * static_cast<float>(i) / stars);
        engine::SpriteLibrary::Draw(renderer, "ui_star_on", {p.x - size * 0.5f, p.y - size * 0.5f, size, size}, tint,
                                    {});
    }
}

}  // namespace fw
