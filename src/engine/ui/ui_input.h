#pragma once

#include "engine/core/vec2.h"
#include "engine/input/input.h"

namespace fw::engine {

class Widget;
class ScrollView;

/// Routes pointers to the UI, once per frame before the fixed steps.
///
/// For each pointer event of the frame, in order:
/// - Down: the topmost widget under the pointer that accepts input (highest root, then highest
///   depth, then latest in tree order; hidden, disabled, fully transparent and clipped-away
///   widgets are skipped) takes the pointer: it gets OnPointerDown and then every Move and the
///   Up of that pointer wherever they happen (capture). Pointers no widget takes are left to the
///   world. Each finger is routed on its own.
/// - Move: the holder gets OnPointerMove. A holder with `dragScrollView` that is dragged past
///   kDragThreshold along a ScrollView's axis is cancelled and the pointer passes to that view.
/// - Up: the holder gets OnPointerUp, then OnClick when the pointer is still over it.
/// A holder that is hidden or destroyed while held gets nothing more for that pointer, which
/// stays the UI's until it goes up.
///
/// The mouse wheel goes to the ScrollView that holds (or is) the topmost widget under the
/// mouse, so a list scrolls under the pointer and a modal panel over it keeps the wheel.
class UIInput {
public:
    /// Layout pixels a pointer must travel before a button hands it to its scroll view.
    static constexpr float kDragThreshold = 12.0f;

    /// Routes this frame's Input::PointerEvents(), whose positions are pixels of a window of
    /// `windowSize`. Installed as FrameHooks::routeInput.
    static void RouteFrame(Vec2 windowSize);
    /// Routes one event (pixels of a window of `windowSize`).
    static void Route(const PointerEvent& event, Vec2 windowSize);
    /// Routes wheel notches (Input::WheelDelta) turned with the mouse at `windowPosition` in a
    /// window of `windowSize`. Returns the scroll view that took them, or null.
    static ScrollView* RouteWheel(Vec2 notches, Vec2 windowPosition, Vec2 windowSize);

    /// True while the UI holds pointer `id`, and for the rest of a frame in which it held it
    /// (a tap that went down and up within one frame). World input should ignore such pointers.
    static bool IsPointerCapturedByUI(int id);
    /// True when a widget that accepts input is under this position in a window of `windowSize`.
    static bool IsPointerOverUI(Vec2 windowPosition, Vec2 windowSize);
    /// The topmost widget that accepts input at a layout position, or null.
    static Widget* WidgetAt(Vec2 layoutPosition);
    /// The widget holding pointer `id`, or null.
    static Widget* CapturedBy(int id);

    /// Pixels of a window of `windowSize` to layout pixels and back (the layout is fitted to the
    /// window as UIRoot draws it). A size with a side of 0 or less counts as 1920 × 1080.
    static Vec2 WindowToLayout(Vec2 window, Vec2 windowSize);
    static Vec2 LayoutToWindow(Vec2 layout, Vec2 windowSize);

    /// Forgets every held pointer (tests, scene resets).
    static void Reset();
};

/// Connects the UI to the frame loop: pointer routing (FrameHooks::routeInput) and tweens
/// (FrameHooks::animate). Call once at start, before the first frame.
void InstallUI();

}  // namespace fw::engine
