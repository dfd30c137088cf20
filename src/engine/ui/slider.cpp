/*
 * Turns pointer positions into a value from 0 to 1 and draws the track, fill and knob for it.
 * Pointer events map their position through ValueAt and store it through SetValue, which raises
 * onChange only for a real change. held_ counts the pointers that are down, and the last one to
 * leave raises onRelease.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/render/renderer.h"

namespace fw::engine {

namespace {
// The knob overhangs the track's ends by its radius; the value's range is the track between.
float Radius(const UIRect& r) { return std::min(r.h * 0.5f, r.w * 0.25f); }
}  // namespace

float Slider::Snap(float v) const {
    // NaN, the one value unequal to itself, becomes 0. With 10 steps, 0.34 then rounds to 0.3.
    v = v == v ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
    if (steps > 0) v = std::round(v * static_cast<float>(steps)) / static_cast<float>(steps);
    return v;
}

void Slider::SetValue(float value, bool notify) {
    const float v = Snap(value);
    // Compared after snapping, so dragging within one step raises nothing.
    if (v == value_) return;
    value_ = v;
    if (notify) onChange.Invoke(value_);
}

float Slider::ValueAt(Vec2 layoutPoint) const {
    WidgetPlacement placement;
    if (!ComputePlacement(placement)) return value_;
    const Affine2 inverse = placement.toLayout.Inverse();
    const Vec2 local = inverse.Apply(layoutPoint);
    const UIRect r = LocalRect();
    const float radius = Radius(r);
    const float span = r.w - 2.0f * radius;
    if (span <= 0.0f) return value_;
    // Measured in local space, so scale and rotation drop out: for a 200 by 40 rectangle the
    // radius is 20 and the span 160, so a point 60 from the left gives 0.25.
    return Snap((local.x - (r.x + radius)) / span);
}

void Slider::Draw(Renderer& renderer, const WidgetPlacement& placement) {
    const UIRect r = placement.ToLayout(LocalRect());
    if (r.w <= 0.0f || r.h <= 0.0f) return;
    const float fade = placement.alpha;
    const float radius = Radius(r);
    const float track = std::min(trackHeight * placement.ScaleY(), r.h);
    const float y = r.y + (r.h - track) * 0.5f;
    const float x0 = r.x + radius, x1 = r.x + r.w - radius;
    const float knobX = x0 + (x1 - x0) * value_;
    Color back = trackColor;
    back.a *= fade;
    // The track starts and ends half a radius in, so the knob covers its tip at either extreme.
    renderer.FillRoundedRect(r.x + radius * 0.5f, y, r.w - radius, track, track * 0.5f, back);
    Color fill = color;
    fill.a *= fade;
    if (knobX > x0) renderer.FillRoundedRect(r.x + radius * 0.5f, y, knobX - r.x - radius * 0.5f, track, track * 0.5f, fill);
    const Vec2 knob{knobX, r.y + r.h * 0.5f};
    renderer.FillCircle(knob, radius, Color{0.05f, 0.05f, 0.08f, 0.6f * fade});
    Color k = knobColor;
    k.a *= fade;
    // The smaller disc leaves a dark rim, which thickens while dragging.
    renderer.FillCircle(knob, radius * (Dragging() ? 0.8f : 0.86f), k);
    renderer.FillCircle(knob, radius * 0.32f, fill);
}

void Slider::OnPointerDown(const UIPointer& p) {
    ++held_;
    SetValue(ValueAt(p.position), true);
}

void Slider::OnPointerMove(const UIPointer& p) {
    if (held_ > 0) SetValue(ValueAt(p.position), true);
}

void Slider::OnPointerUp(const UIPointer&) {
    // The check ignores an up that arrives after OnDisable has zeroed the count.
    if (held_ > 0 && --held_ == 0) onRelease.Invoke(value_);
}

void Slider::OnPointerCancel(const UIPointer& p) { OnPointerUp(p); }

}  // namespace fw::engine
