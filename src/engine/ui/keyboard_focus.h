#pragma once

#include <array>
#include <functional>
#include <vector>

#include "engine/core/ref.h"
#include "engine/input/gamepads.h"
#include "engine/ui/widget.h"

namespace fw::engine {

class Button;

/// Keyboard and game-controller control of the buttons of one UI root: the arrow keys (or a
/// controller's d-pad or left stick, repeating while held) move a focus ring to the nearest
/// button in that direction, Tab and Shift+Tab step through them in reading order, and Enter
/// (or Space, or the controller's A) clicks the focused one as a tap would (the controller's B
/// is the back key, Gamepads). A controller that the game claimed this frame (a fighter aims
/// with it, Gamepads::Claim) is left alone, and the keys only work while `keysActive` allows (a
/// screen whose keys aim a fighter switches them off).
///
/// Put one on an object under the UIRoot it serves (one per root). Only buttons a pointer could
/// press now take the focus: enabled (isEnabled), active, visible and not covered (the topmost
/// widget at their centre is the button itself), so a modal panel keeps the keys to itself. A
/// button inside a ScrollView whose centre is scrolled out of the panel counts as long as the
/// panel can be reached, and the panel scrolls to show it when it takes the focus.
///
/// The ring shows from the first navigation key until a pointer goes down; the focus itself
/// stays. With nothing focused, the first move focuses the screen's main button
/// (Button::focusFirst) when there is one, else the first in reading order. The widget's own
/// rectangle is never touched (it takes no input).
class KeyboardFocus : public Widget {
public:
    enum class Direction { Up, Down, Left, Right };

    KeyboardFocus() { depth = 1'000'000; }

    Color ringColor = Color::FromBytes(255, 236, 120);
    /// Layout pixels.
    float ringWidth = 6.0f;
    /// Layout pixels between the button's edge and the ring.
    float ringGap = 6.0f;
    /// Whether the keyboard works the buttons now; no function: always.
    std::function<bool()> keysActive;

    /// A controller stick pushed past this moves the focus.
    static constexpr float StickThreshold = 0.55f;
    /// A held direction moves again after RepeatDelay, then every RepeatInterval real seconds.
    static constexpr float RepeatDelay = 0.4f;
    static constexpr float RepeatInterval = 0.16f;

    /// The focused button while it can still take the focus, else null.
    Button* Focused() const;
    /// Focuses `button` (null clears) and scrolls it into view. Buttons of other roots are refused.
    void SetFocus(Button* button);
    /// Moves the focus to the nearest reachable button that way (by distance along the
    /// direction plus twice the distance across it). With nothing focused, focuses the first
    /// button in reading order. False when the focus did not change.
    bool Move(Direction direction);
    /// The next (or previous) button in reading order, wrapping round. False when there is none.
    bool Next(bool backwards = false);
    /// Clicks the focused button. False when nothing is focused.
    bool Activate();
    /// The buttons that can take the focus now, in reading order (rows top to bottom, then left
    /// to right).
    void Reachable(std::vector<Button*>& out) const;
    bool RingVisible() const { return ringVisible_; }

    void Update() override;
    void OnDisable() override { ringVisible_ = false; }
    void Draw(Renderer& renderer, const WidgetPlacement& placement) override;
    bool AcceptsInput() const override { return false; }

private:
    bool CanTakeFocus(const Button& button) const;
    void ReadGamepad(int pad, float dt);
    template <typename Step>
    void Navigate(Step&& step);

    struct PadRepeat {
        int direction = -1;  // a Direction, or −1 for none held
        float wait = 0.0f;
    };
    std::array<PadRepeat, Gamepads::kMaxPads> repeat_{};

    Ref<Button> focused_;
    bool ringVisible_ = false;
    float clock_ = 0.0f;
};

}  // namespace fw::engine
