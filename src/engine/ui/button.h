#pragma once

#include "engine/core/event.h"
#include "engine/ui/sprite.h"

namespace fw::engine {

/// A sprite that is clicked: a pointer goes down and up on it. While held over it, the button
/// and its children are drawn pressed (scaled by `pressedScale`, tinted darker).
///
/// A button with `isEnabled` false still takes the pointers that land on it (nothing below is
/// clicked through it) but does not look pressed and raises nothing.
class Button : public Sprite {
public:
    Button() { blocksInput = true; }
    explicit Button(std::string name, float w = 0.0f, float h = 0.0f) : Sprite(std::move(name), w, h) {
        blocksInput = true;
    }

    bool isEnabled = true;
    /// Raised on each click of an enabled button.
    Event<> onClick;
    /// Raised on each click of any enabled button, before its own onClick (the game plays its
    /// click sound here, so every button sounds alike).
    static inline Event<> onAnyClick;
    /// Drawn size factor while pressed, (0, 1].
    float pressedScale = 0.94f;
    /// Tint factor while pressed (1 keeps the colour).
    float pressedDarken = 0.8f;
    /// The screen's main way on (Start, Next): the focus starts here when nothing is focused
    /// yet (KeyboardFocus::Move).
    bool focusFirst = false;

    /// True while an enabled button is held by a pointer that is over it.
    bool Pressed() const { return isEnabled && pressed_ > 0 && over_; }

    bool AcceptsInput() const override { return true; }
    float DisplayScale() const override { return Pressed() ? pressedScale : 1.0f; }
    void Draw(Renderer& renderer, const WidgetPlacement& placement) override;
    void OnPointerDown(const UIPointer& p) override;
    void OnPointerMove(const UIPointer& p) override;
    void OnPointerUp(const UIPointer& p) override;
    void OnPointerCancel(const UIPointer& p) override;
    void OnClick(const UIPointer& p) override;
    void OnDisable() override;

protected:
    /// What a click of an enabled button does; raises onClick.
    virtual void Clicked() { onClick.Invoke(); }

private:
    int pressed_ = 0;  // pointers holding the button
    bool over_ = false;
};

}  // namespace fw::engine
