#pragma once

#include <optional>
#include <span>

#include <SDL_events.h>
#include <SDL_scancode.h>

#include "engine/core/vec2.h"

namespace fw::engine {

enum class PointerPhase { Down, Move, Up };

/// One pointer change, in window pixels (y down).
/// `id` 0 is the mouse's left button; fingers are 1, 2, ... — the lowest number free when the
/// finger touched down, kept until it lifts.
struct PointerEvent {
    int id = 0;
    PointerPhase phase = PointerPhase::Down;
    Vec2 position{};
};

/// One key change, as GetKeyDown / GetKeyUp report it.
struct KeyEvent {
    SDL_Scancode key = SDL_SCANCODE_UNKNOWN;
    bool down = true;
};

/// A pointer that is down now (mouse button held or finger on the glass).
struct ActivePointer {
    int id = 0;
    Vec2 position{};
};

/// Pointers, keys and game controllers (Gamepads), fed from SDL events by the frame loop (or injected by tests and
/// headless drivers) and read by everyone during the frame. Main thread only.
///
/// The mouse gives pointer events only while its left button is held (Move events are drags),
/// like a finger. Mouse events that SDL makes up from touches (SDL_TOUCH_MOUSEID) and touches
/// made up from the mouse (SDL_MOUSE_TOUCHID) are ignored, so one press is never seen twice.
/// Key repeats are ignored: GetKeyDown is true once per press.
class Input {
public:
    static constexpr int kMouseId = 0;

    /// Clears this frame's pointer events and key presses and releases. Call before polling.
    static void BeginFrame();
    /// Translates one SDL event. Finger coordinates come normalised (0..1) and are scaled by
    /// the window size given here; mouse coordinates are already window pixels.
    static void HandleEvent(const SDL_Event& event, int windowW, int windowH);

    /// This frame's pointer events, in the order they happened. Valid until the next BeginFrame.
    static std::span<const PointerEvent> PointerEvents();
    /// Pointers down now with their latest positions, in the order they went down.
    static std::span<const ActivePointer> ActivePointers();
    /// Latest position of pointer `id` while it is down.
    static std::optional<Vec2> PointerPosition(int id);
    /// Where the mouse was last seen, pressed or not (for hover).
    static Vec2 MousePosition();

    /// Adds a pointer event as if it came from SDL (tests, headless drivers, bots). A Down for
    /// a pointer already down is recorded as a Move (the lost Up is not invented); a Move or Up
    /// for a pointer that is not down is dropped.
    static void Inject(const PointerEvent& event);

    /// How far the mouse wheel turned this frame, in notches (fractions from smooth wheels and
    /// touchpads): y > 0 away from the user (scroll up), x > 0 to the right. {0, 0} when still.
    /// The wheel acts where MousePosition is.
    static Vec2 WheelDelta();
    /// Adds wheel notches as if they came from SDL.
    static void InjectWheel(Vec2 notches);

    /// True while the key is held.
    static bool GetKey(SDL_Scancode key);
    /// True during the frame the key went down (even if it also went up in the same frame).
    static bool GetKeyDown(SDL_Scancode key);
    /// True during the frame the key went up.
    static bool GetKeyUp(SDL_Scancode key);
    /// Key changes as if they came from SDL.
    static void InjectKeyDown(SDL_Scancode key);
    static void InjectKeyUp(SDL_Scancode key);

    /// This frame's key presses and releases, in the order they happened.
    static std::span<const KeyEvent> KeyEvents();

    /// While set, the mouse, touches and keys of the window reach nobody: only injected input
    /// counts (a replay plays its recorded input and nothing else). The keys pressed meanwhile
    /// are still told by GetDeviceKeyDown.
    static void SetDeviceInputIgnored(bool ignored);
    static bool DeviceInputIgnored();
    /// True when the keyboard pressed the key since the last BeginFrame, ignored or not.
    static bool GetDeviceKeyDown(SDL_Scancode key);

    /// Forgets every pointer, key, controller and event (tests).
    static void Reset();
    /// Lets go of every pointer and key and forgets this frame's events, as if all were
    /// released; game controllers stay connected.
    static void ReleaseHeld();
};

}  // namespace fw::engine
