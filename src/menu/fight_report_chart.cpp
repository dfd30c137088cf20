/*
 * Draws two health lines over a plate, turning each sample into a point by its share of the match
 * time and its clamped health. PointOf works in the widget's own space, and Draw moves its results
 * through the placement. Fewer than two samples leave the plate and the faint lines alone.
 */
#include "menu/fight_report_chart.h"

#include <algorithm>

#include "engine/render/renderer.h"

namespace fw {

using engine::Vec2;

namespace {
constexpr float kPad = 14.0f;
constexpr float kLineWidth = 5.0f;
}  // namespace

Vec2 FightReportChart::PointOf(const HealthSample& s, int side) const {
    const engine::UIRect r = LocalRect();
    // A last sample later than duration stretches the span, so the line still ends inside the
    // plate; a zero span puts it at the left edge.
    const float span = std::max(duration, samples.empty() ? 0.0f : samples.back().time);
    const float u = span > 0.0f ? std::clamp(s.time / span, 0.0f, 1.0f) : 0.0f;
    const float v = std::clamp(side == 0 ? s.left : s.right, 0.0f, 1.0f);
    return {r.x + kPad + u * (r.w - 2.0f * kPad), r.y + kPad + (1.0f - v) * (r.h - 2.0f * kPad)};
}

void FightReportChart::Draw(engine::Renderer& renderer, const engine::WidgetPlacement& placement) {
    const engine::UIRect r = placement.ToLayout(LocalRect());
    const float a = placement.alpha;
    auto faded = [a](engine::Color c) { return engine::Color{c.r, c.g, c.b, c.a * a}; };
    renderer.FillRoundedRect(r.x, r.y, r.w, r.h, 14.0f, faded({0.05f, 0.07f, 0.11f, 0.92f}));
    for (float q : {0.25f, 0.5f, 0.75f}) {
        const float y = r.y + kPad + q * (r.h - 2.0f * kPad);
        renderer.Line({r.x + kPad, y}, {r.x + r.w - kPad, y}, 1.5f, faded({1.0f, 1.0f, 1.0f, 0.15f}));
    }
    if (samples.size() < 2) return;
    // A long match is drawn with a few hundred segments at most: more would not show.
    const std::size_t stride = std::max<std::size_t>(1, samples.size() / 300);
    // The right side first, so that the left (the player's) line is on top where they meet.
    for (int side = 1; side >= 0; --side) {
        const engine::Color c = faded(side == 0 ? left : right);
        Vec2 prev = placement.ToLayout(PointOf(samples.front(), side));
        // The index runs up to one stride past the end and is clamped, so the last sample is drawn
        // even when the stride skips it: 1001 samples give stride 3, and index 1002 becomes 1000.
        for (std::size_t i = stride; i < samples.size() + stride; i += stride) {
            const Vec2 p = placement.ToLayout(PointOf(samples[std::min(i, samples.size() - 1)], side));
            renderer.Line(prev, p, kLineWidth, c, engine::LineCap::Round);
            prev = p;
        }
    }
}

}  // namespace fw
