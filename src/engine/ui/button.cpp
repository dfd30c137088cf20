/*
 * Counts the pointers holding the button and whether the latest one to report is over it; Draw
 * darkens the tint from that state, and clicks are raised separately through OnClick.
 */
#include "engine/ui/button.h"

namespace fw::engine {

void Button::Draw(Renderer& renderer, const WidgetPlacement& placement) {
    DrawTinted(renderer, placement, Pressed() ? color.Scaled(pressedDarken) : color);
}

void Button::OnPointerDown(const UIPointer&) {
    ++pressed_;
    over_ = true;
}

void Button::OnPointerMove(const UIPointer& p) { over_ = p.over; }

void Button::OnPointerUp(const UIPointer&) {
    // OnDisable may have zeroed the count during a hold.
    if (pressed_ > 0) --pressed_;
}

void Button::OnPointerCancel(const UIPointer&) {
    if (pressed_ > 0) --pressed_;
}

void Button::OnClick(const UIPointer&) {
    if (!isEnabled) return;
    onAnyClick.Invoke();
    Clicked();
}

void Button::OnDisable() {
    pressed_ = 0;
    over_ = false;
}

}  // namespace fw::engine
