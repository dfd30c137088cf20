#pragma once

#include <cstdint>

#include <SDL_events.h>

#include "engine/core/event.h"
#include "engine/core/vec2.h"

namespace fw::engine {

/// The buttons of a game controller, laid out like SDL's: A at the bottom of the four face
/// buttons, B on the right, X on the left, Y at the top.
enum class GamepadButton : std::uint8_t {
    A,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DPadUp,
    DPadDown,
    DPadLeft,
    DPadRight,
    Count
};

/// The axes of a game controller. Sticks read −1 to 1 with x to the right and **y down** (as
/// SDL gives them); triggers read 0 (released) to 1 (pulled all the way).
enum class GamepadAxis : std::uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

/// Game controllers through SDL's GameController API, with hot-plug: a controller plugged in
/// takes the lowest free slot (0 is the first player's) and keeps it until it is pulled out.
/// Fed from SDL events by Input::HandleEvent (or injected by tests), read by everyone during
/// the frame. Main thread only.
///
/// Button presses are reported once (ButtonDown) in the frame they happen. A trigger counts as
/// pressed past TriggerPressed (its press is reported by TriggerDown).
///
/// Several users may want the same controller (a fighter's aim and the menu focus): the one
/// that uses it for the current frame calls Claim; the others leave a claimed pad alone.
///
/// B is the way back: pressed on a pad nobody claimed, it also presses the phone's back key
/// (SDL_SCANCODE_AC_BACK, through Input), which the screens answer as they answer Esc.
class Gamepads {
public:
    static constexpr int kMaxPads = 4;
    /// A trigger past this is pulled.
    static constexpr float TriggerPressed = 0.5f;

    /// Raised with the slot when a controller arrives or leaves (after the slot changed).
    static inline Event<int> OnConnected;
    static inline Event<int> OnDisconnected;

    /// Clears this frame's presses and releases. Input::BeginFrame calls it.
    static void BeginFrame();
    /// Translates one SDL controller event (device added or removed, axis, button). Other
    /// events are ignored. SDL reports controllers plugged in before start as added, too.
    static void HandleEvent(const SDL_Event& event);
    /// Closes every controller and forgets every slot (tests, shutdown).
    static void Reset();

    /// Controllers plugged in now.
    static int Count();
    static bool Connected(int slot);
    /// The lowest slot with a controller, or −1.
    static int FirstConnected();
    /// SDL's joystick instance id of the controller in `slot` (the `which` of its events), or
    /// −1 for an empty slot.
    static int InstanceId(int slot);

    static float Axis(int slot, GamepadAxis axis);
    /// The left and right sticks (y down); (0, 0) for an empty slot.
    static Vec2 LeftStick(int slot);
    static Vec2 RightStick(int slot);
    /// Held now.
    static bool Button(int slot, GamepadButton button);
    /// Went down (up) during this frame.
    static bool ButtonDown(int slot, GamepadButton button);
    static bool ButtonUp(int slot, GamepadButton button);
    /// The trigger crossed TriggerPressed on its way in during this frame.
    static bool TriggerDown(int slot, GamepadAxis trigger);

    /// Marks the pad as used by someone for this frame and the next (so whatever runs
    /// earlier in the next frame sees the claim too).
    static void Claim(int slot);
    static bool Claimed(int slot);

    /// Test and bot input, as if it came from SDL. InjectConnect returns the slot taken, or −1
    /// when all kMaxPads are in use.
    static int InjectConnect();
    static void InjectDisconnect(int slot);
    /// Axis values outside the axis's range are clamped.
    static void InjectAxis(int slot, GamepadAxis axis, float value);
    static void InjectButton(int slot, GamepadButton button, bool down);
};

}  // namespace fw::engine
