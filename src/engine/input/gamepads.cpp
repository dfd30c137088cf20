/*
 * Keeps a fixed table of controller slots, written by SDL events or injected calls and queried by
 * slot number. HandleEvent finds the slot for an event's joystick instance id, then uses the same
 * Connect, Disconnect, SetAxis and SetButton helpers as the Inject functions, so both sources
 * follow the same rules. Axis values and held buttons last until changed, while press, release and
 * trigger edges gather until BeginFrame clears them, so it has to run before a frame's events are
 * handled. A B press is also passed to Input as the back key unless the pad was claimed in this
 * frame or the last.
 */
#include "engine/input/gamepads.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <string>

#include <SDL_gamecontroller.h>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"

namespace fw::engine {

namespace {

constexpr int kButtons = static_cast<int>(GamepadButton::Count);
constexpr int kAxes = static_cast<int>(GamepadAxis::Count);
// Low enough that an unclaimed pad fails the claim test even in frame 0, where the bound is -1.
constexpr std::int64_t kNever = -1000;

// State of one slot. Assigning Pad{} empties it but closes nothing, so the SDL handle has to be
// closed first.
struct Pad {
    bool connected = false;
    /// SDL's joystick instance id; injected pads use negative ids SDL never gives.
    SDL_JoystickID instance = -1;
    // Held by the slot from Connect until Disconnect or Reset closes it; null for injected pads.
    SDL_GameController* controller = nullptr;
    std::array<float, kAxes> axes{};
    // `held` is the current state, the other two are this frame's edges. A quick tap can set both
    // `down` and `up` in one frame.
    std::bitset<kButtons> held, down, up;
    // Indexed by axis number, so the stick bits stay unset.
    std::bitset<kAxes> triggerDown;
    std::int64_t claimedFrame = kNever;
};

std::array<Pad, Gamepads::kMaxPads>& Pads() {
    static std::array<Pad, Gamepads::kMaxPads> pads;
    return pads;
}

// Null for an empty or out-of-range slot, so the -1 from SlotOf can be passed straight in.
Pad* At(int slot) {
    if (slot < 0 || slot >= Gamepads::kMaxPads) return nullptr;
    Pad& p = Pads()[static_cast<std::size_t>(slot)];
    return p.connected ? &p : nullptr;
}

// Checks `connected` as well, because an empty slot still carries the default instance -1.
int SlotOf(SDL_JoystickID instance) {
    auto& pads = Pads();
    for (int i = 0; i < Gamepads::kMaxPads; ++i)
        if (pads[static_cast<std::size_t>(i)].connected && pads[static_cast<std::size_t>(i)].instance == instance)
            return i;
    return -1;
}

// With slots 0 and 1 taken and 0 pulled out, the next controller gets 0 while the other stays at
// 1.
int FreeSlot() {
    auto& pads = Pads();
    for (int i = 0; i < Gamepads::kMaxPads; ++i)
        if (!pads[static_cast<std::size_t>(i)].connected) return i;
    return -1;
}

bool IsTrigger(GamepadAxis axis) { return axis == GamepadAxis::LeftTrigger || axis == GamepadAxis::RightTrigger; }

// On success the slot takes over the handle; on -1 the caller still holds it and must close it.
int Connect(SDL_JoystickID instance, SDL_GameController* controller) {
    const int slot = FreeSlot();
    if (slot < 0) return -1;
    Pad& p = Pads()[static_cast<std::size_t>(slot)];
    p = Pad{};
    p.connected = true;
    p.instance = instance;
    p.controller = controller;
    // Raised last, so listeners can already query the slot.
    Gamepads::OnConnected.Invoke(slot);
    return slot;
}

// Empties the slot before raising the event, so listeners see it as free. Held buttons vanish
// without a ButtonUp.
void Disconnect(int slot) {
    Pad* p = At(slot);
    if (!p) return;
    if (p->controller) SDL_GameControllerClose(p->controller);
    *p = Pad{};
    Gamepads::OnDisconnected.Invoke(slot);
}

// The trigger edge needs a crossing: 0.4 to 0.6 sets it, 0.6 to 0.9 does not, and the value must
// drop below the threshold before it can fire again.
void SetAxis(Pad& p, GamepadAxis axis, float value) {
    const int i = static_cast<int>(axis);
    const float v = IsTrigger(axis) ? std::clamp(value, 0.0f, 1.0f) : std::clamp(value, -1.0f, 1.0f);
    const float before = p.axes[static_cast<std::size_t>(i)];
    p.axes[static_cast<std::size_t>(i)] = v;
    if (IsTrigger(axis) && before < Gamepads::TriggerPressed && v >= Gamepads::TriggerPressed) p.triggerDown[i] = true;
}

// A report that repeats the current state is dropped, so each edge stands for a real change.
void SetButton(Pad& p, GamepadButton button, bool isDown) {
    const int i = static_cast<int>(button);
    if (i < 0 || i >= kButtons || p.held[i] == isDown) return;
    p.held[i] = isDown;
    (isDown ? p.down : p.up)[i] = true;
    // B is the way back on every screen: the back key the screens already answer.
    if (button == GamepadButton::B) {
        // The release is passed on whatever the claim, so claiming a pad while B is down cannot
        // leave the back key held. InjectKeyUp ignores it if the press was withheld.
        if (!isDown)
            Input::InjectKeyUp(SDL_SCANCODE_AC_BACK);
        else if (p.claimedFrame < Time::frameCount - 1)
            Input::InjectKeyDown(SDL_SCANCODE_AC_BACK);
    }
}

}  // namespace

// Axis values, held buttons and claims carry over; a trigger kept pulled is therefore reported
// once.
void Gamepads::BeginFrame() {
    for (Pad& p : Pads()) {
        p.down.reset();
        p.up.reset();
        p.triggerDown.reset();
    }
}

// Unlike Disconnect, this raises no OnDisconnected.
void Gamepads::Reset() {
    for (int i = 0; i < kMaxPads; ++i) {
        Pad& p = Pads()[static_cast<std::size_t>(i)];
        if (p.controller) SDL_GameControllerClose(p.controller);
        p = Pad{};
    }
}

void Gamepads::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            // `which` is a device index here; the other events name the joystick instance.
            SDL_GameController* gc = SDL_GameControllerOpen(event.cdevice.which);
            if (!gc) {
                Log::Warning(std::string("A game controller was plugged in but does not open: ") + SDL_GetError());
                return;
            }
            // The instance id comes from the opened handle, since later events identify the
            // controller by it.
            const SDL_JoystickID instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
            if (SlotOf(instance) >= 0) {
                // Reported twice (at start and again on open): the slot keeps its one handle.
                SDL_GameControllerClose(gc);
                return;
            }
            const char* name = SDL_GameControllerName(gc);
            const int slot = Connect(instance, gc);
            // Connect did not take the handle, so it is closed here.
            if (slot < 0) {
                Log::Warning("A game controller was plugged in but all " + std::to_string(kMaxPads) +
                             " slots are taken");
                SDL_GameControllerClose(gc);
                return;
            }
            // Logged numbers count from 1: slot 0 appears as controller 1. SDL may give no name.
            Log::Info("Game controller " + std::to_string(slot + 1) + " connected: " + (name ? name : "unnamed"));
            return;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            const int slot = SlotOf(event.cdevice.which);
            if (slot < 0) return;
            Disconnect(slot);
            Log::Info("Game controller " + std::to_string(slot + 1) + " disconnected");
            return;
        }
        case SDL_CONTROLLERAXISMOTION: {
            Pad* p = At(SlotOf(event.caxis.which));
            // Checked before the cast, so an axis number beyond the enum cannot index past the
            // array.
            if (!p || event.caxis.axis >= kAxes) return;
            // SDL's axes run from −32768 to 32767; triggers from 0.
            SetAxis(*p, static_cast<GamepadAxis>(event.caxis.axis), static_cast<float>(event.caxis.value) / 32767.0f);
            return;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            Pad* p = At(SlotOf(event.cbutton.which));
            // Buttons numbered past DPadRight are dropped.
            if (!p || event.cbutton.button >= kButtons) return;
            SetButton(*p, static_cast<GamepadButton>(event.cbutton.button), event.type == SDL_CONTROLLERBUTTONDOWN);
            return;
        }
        default:
            return;
    }
}

int Gamepads::Count() {
    int n = 0;
    for (const Pad& p : Pads()) n += p.connected ? 1 : 0;
    return n;
}

bool Gamepads::Connected(int slot) { return At(slot) != nullptr; }

int Gamepads::FirstConnected() {
    for (int i = 0; i < kMaxPads; ++i)
        if (At(i)) return i;
    return -1;
}

// Injected pads return -2 or lower, so -1 still means an empty slot.
int Gamepads::InstanceId(int slot) {
    const Pad* p = At(slot);
    return p ? static_cast<int>(p->instance) : -1;
}

float Gamepads::Axis(int slot, GamepadAxis axis) {
    const Pad* p = At(slot);
    const int i = static_cast<int>(axis);
    if (!p || i < 0 || i >= kAxes) return 0.0f;
    return p->axes[static_cast<std::size_t>(i)];
}

// Raw values with no dead zone applied, so a resting stick may read slightly off zero.
Vec2 Gamepads::LeftStick(int slot) { return {Axis(slot, GamepadAxis::LeftX), Axis(slot, GamepadAxis::LeftY)}; }
Vec2 Gamepads::RightStick(int slot) { return {Axis(slot, GamepadAxis::RightX), Axis(slot, GamepadAxis::RightY)}; }

bool Gamepads::Button(int slot, GamepadButton button) {
    const Pad* p = At(slot);
    const int i = static_cast<int>(button);
    return p && i >= 0 && i < kButtons && p->held[i];
}

bool Gamepads::ButtonDown(int slot, GamepadButton button) {
    const Pad* p = At(slot);
    const int i = static_cast<int>(button);
    return p && i >= 0 && i < kButtons && p->down[i];
}

bool Gamepads::ButtonUp(int slot, GamepadButton button) {
    const Pad* p = At(slot);
    const int i = static_cast<int>(button);
    return p && i >= 0 && i < kButtons && p->up[i];
}

// The IsTrigger test comes before the lookup, so stick axes and out-of-range values give false.
bool Gamepads::TriggerDown(int slot, GamepadAxis trigger) {
    const Pad* p = At(slot);
    return p && IsTrigger(trigger) && p->triggerDown[static_cast<int>(trigger)];
}

void Gamepads::Claim(int slot) {
    if (Pad* p = At(slot)) p->claimedFrame = Time::frameCount;
}

// A claim made in frame 10 holds in frames 10 and 11 and has lapsed in 12, so a user has to keep
// claiming.
bool Gamepads::Claimed(int slot) {
    const Pad* p = At(slot);
    return p && p->claimedFrame >= Time::frameCount - 1;
}

// The id moves on even when no slot is free, so a failed call still uses one up. It starts at -2
// because -1 marks an empty slot.
int Gamepads::InjectConnect() {
    // Injected pads get instance ids below any SDL gives (SDL counts up from 0).
    static SDL_JoystickID next = -2;
    return Connect(next--, nullptr);
}

void Gamepads::InjectDisconnect(int slot) { Disconnect(slot); }

void Gamepads::InjectAxis(int slot, GamepadAxis axis, float value) {
    // The enum's underlying type is unsigned, so the upper bound is the one check needed.
    if (Pad* p = At(slot); p && static_cast<int>(axis) < kAxes) SetAxis(*p, axis, value);
}

void Gamepads::InjectButton(int slot, GamepadButton button, bool down) {
    if (Pad* p = At(slot)) SetButton(*p, button, down);
}

}  // namespace fw::engine
