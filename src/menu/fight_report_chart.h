#pragma once

#include <vector>

#include "combat/combat_record.h"
#include "engine/render/color.h"
#include "engine/ui/widget.h"

namespace fw {

/// Both sides' health over a match as a small chart drawn in code: a dark plate, faint lines at
/// a quarter, half and three quarters, and one line per side from the start (left edge) to
/// the end of the match (right edge), full health at the top. Blue is the left side, red the
/// right, as the fighters' team colours.
class FightReportChart : public engine::Widget {
public:
    std::vector<HealthSample> samples;
    /// Game seconds the chart spans (at least the last sample's time).
    float duration = 0.0f;
    engine::Color left = engine::Color::FromBytes(70, 140, 255);
    engine::Color right = engine::Color::FromBytes(240, 70, 60);

    /// The point of a sample in the widget's own space, for a side (0 left, 1 right).
    engine::Vec2 PointOf(const HealthSample& s, int side) const;

    void Draw(engine::Renderer& renderer, const engine::WidgetPlacement& placement) override;
};

}  // namespace fw
