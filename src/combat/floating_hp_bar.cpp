#include "combat/floating_hp_bar.h"

#include <algorithm>

#include "combat/world_draw.h"
#include "engine/core/game_object.h"

namespace fw {

void FloatingHPBar::ShowHP(float value) {
    if (!hasFill) return;
    sprRend.size = {std::clamp(value, 0.0f, 1.0f) * FullWidth, Height};
}

void FloatingHPBar::Render(engine::Renderer& renderer) {
    WorldDraw draw(renderer, transform);
    // The bar grows from its left end, like a fill sprite anchored on the left.
    const float left = -FullWidth * 0.5f;
    const float pad = 0.035f;
    draw.Box({0.0f, 0.0f}, {FullWidth + 2.0f * pad, Height + 2.0f * pad}, {0.05f, 0.05f, 0.07f, 0.85f});
    if (hasFill && sprRend.size.x > 0.0f) draw.Box({left + sprRend.size.x * 0.5f, 0.0f}, sprRend.size, sprRend.color);
}

}  // namespace fw
