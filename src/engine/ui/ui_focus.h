#pragma once

#include <vector>

#include "engine/core/vec2.h"

namespace fw::engine {

class Renderer;
class Widget;
struct WidgetPlacement;

/// A focus that moves between buttons without a pointer, for game controllers: the d-pad or
/// the left stick moves it to the nearest button in that direction, A presses the focused
/// button, B presses the back button on screen (Button::isBack).
///
/// Only reachable widgets take the focus: focusable ones (Widget::Focusable) that a pointer at
/// their centre would press, so a panel over a screen keeps the focus to itself. The focus is
/// drawn as a ring by the UIRoot it is under, from the first controller move until a pointer is
/// used again or the game takes every controller. It starts on the screen's main button
/// (Button::focusFirst) when there is one, else on the one nearest the centre. When the focused
/// widget goes away (its panel closed) the focus moves to the new screen's main button, or else
/// to the reachable widget nearest where it was.
///
/// Controllers that someone else claimed this frame (a fighter's aim, Gamepads::Claim) are left
/// alone. Main thread only.
class UIFocus {
public:
    /// A stick pushed past this moves the focus.
    static constexpr float StickThreshold = 0.55f;
    /// A held direction moves again after RepeatDelay, then every RepeatInterval real seconds.
    static constexpr float RepeatDelay = 0.4f;
    static constexpr float RepeatInterval = 0.16f;
    /// Ring colour and width (layout pixels).
    static constexpr float RingWidth = 6.0f;

    /// The focused widget (null when none).
    static Widget* Focused();
    /// True while the ring is shown.
    static bool Visible();
    /// Focuses `w` (null clears) and shows the ring.
    static void SetFocus(Widget* w);

    /// Moves the focus toward `direction` (layout pixels, y down): to the reachable widget
    /// whose centre is nearest in that direction (distance along it plus twice the distance
    /// across). With no focus, or a focus that is gone, it goes to the reachable widget nearest
    /// the screen's centre. Shows the ring. False when nothing is reachable.
    static bool Move(Vec2 direction);
    /// Clicks the focused widget when it is reachable. False otherwise.
    static bool Press();
    /// Clicks the topmost reachable back button. False when there is none.
    static bool Back();

    /// The reachable focusable widgets, topmost root first, in tree order.
    static void Reachable(std::vector<Widget*>& out);
    /// True when a pointer at `w`'s centre would go to `w`.
    static bool IsReachable(const Widget& w);

    /// Reads this frame's controller input (see the class comment) and hides the ring when a
    /// pointer was used. Run once a frame after the pointers were routed.
    static void Update(float unscaledDt);
    /// Draws the ring when `w` is the focused widget and the ring shows. Called by UIRoot.
    static void DrawRingIfFocused(Renderer& renderer, const Widget& w, const WidgetPlacement& placement);
    /// Forgets the focus (tests, scene resets).
    static void Reset();
};

}  // namespace fw::engine
