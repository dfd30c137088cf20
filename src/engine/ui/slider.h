#pragma once

#include "engine/core/event.h"
#include "engine/ui/widget.h"

namespace fw::engine {

/// A horizontal slider: a track across the widget's rectangle, filled from the left up to the
/// value, and a round knob at the value. A pointer that goes down anywhere on it moves the knob
/// there and drags it while held; the value follows the pointer across the track.
///
/// The value runs from 0 to 1. With `steps` > 0 it snaps to multiples of 1 / steps (10 steps:
/// 0, 0.1, … 1). The track is `trackHeight` layout pixels tall, centred in the rectangle; the
/// knob's diameter is the rectangle's height. `color` tints the fill.
class Slider : public Widget {
public:
    Slider() { blocksInput = true; }

    /// Snapping steps; 0 for a continuous value.
    int steps = 0;
    float trackHeight = 18.0f;
    Color trackColor{0.08f, 0.09f, 0.13f, 0.9f};
    Color knobColor = Color::White;
    /// Raised with the new value whenever a pointer changes it (not by SetValue without notify).
    Event<float> onChange;
    /// Raised once when the pointer that dragged the knob goes up, with the final value.
    Event<float> onRelease;

    float Value() const { return value_; }
    /// Sets the value (clamped to 0..1, snapped to the steps); raises onChange when it changes
    /// and `notify` is true.
    void SetValue(float value, bool notify = false);
    /// The value for a layout point: where it falls along the track, clamped and snapped.
    float ValueAt(Vec2 layoutPoint) const;
    /// True while a pointer drags the knob.
    bool Dragging() const { return held_ > 0; }

    bool AcceptsInput() const override { return true; }
    void Draw(Renderer& renderer, const WidgetPlacement& placement) override;
    void OnPointerDown(const UIPointer& p) override;
    void OnPointerMove(const UIPointer& p) override;
    void OnPointerUp(const UIPointer& p) override;
    void OnPointerCancel(const UIPointer& p) override;
    void OnDisable() override { held_ = 0; }

private:
    float Snap(float v) const;
    float value_ = 0.0f;
    int held_ = 0;
};

}  // namespace fw::engine
