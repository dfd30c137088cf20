#pragma once

#include "engine/core/vec2.h"
#include "engine/render/color.h"
#include "engine/render/render_component.h"

namespace fw {

/// The small health bar that floats under each fighter, parented to its platform.
///
/// Drawn in world space in the object's frame (the match frame scales it by 3.5): a dark frame
/// and a fill whose width follows the health ratio.
class FloatingHPBar : public engine::RenderComponent {
public:
    /// The fill of the bar: its drawn size in the bar's own units (full: 1.339 × 0.13).
    struct Fill {
        engine::Vec2 size{FullWidth, Height};
        engine::Color color{0.27f, 0.86f, 0.3f, 1.0f};
    };
    static constexpr float FullWidth = 1.339f;
    static constexpr float Height = 0.13f;

    /// The fill; false-y (`hasFill` false) for a bar made without one.
    Fill sprRend;
    bool hasFill = true;

    /// Shows the health ratio `value` (current ÷ maximum): the fill becomes
    /// (clamp(value, 0, 1) × 1.339, 0.13). Values outside 0..1 are clamped.
    void ShowHP(float value);

    void Render(engine::Renderer& renderer) override;
};

}  // namespace fw
