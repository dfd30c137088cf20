/*
 * Holds pointer, key and wheel input in one static State: the current frame's events in arrival
 * order, plus what is still down. HandleEvent translates SDL events and feeds them to the Inject
 * functions, so device and injected input obey the same rules. Controller events go on to
 * Gamepads, which can call back into InjectKeyDown and InjectKeyUp for the back key. BeginFrame
 * has to run before a frame's events are fed in, or their edges would be wiped before being read.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <bitset>
#include <vector>

#include "engine/input/gamepads.h"

namespace fw::engine {

namespace {

// Ties an SDL finger to its pointer id while it is down. Touch device and finger are both
// compared, so equal finger numbers on two devices stay apart.
struct FingerSlot {
    SDL_TouchID touch;
    SDL_FingerID finger;
    int id;
};

struct State {
    std::vector<PointerEvent> events;
    std::vector<ActivePointer> active;
    std::vector<FingerSlot> fingers;
    std::vector<KeyEvent> keys;
    // `deviceDown` is kept apart from `down`: it records real key presses even while device input
    // is ignored, and injected keys do not set it.
    std::bitset<SDL_NUM_SCANCODES> held, down, up, deviceDown;
    Vec2 mouse{};
    bool deviceIgnored = false;
    Vec2 wheel{};

    // Avoids allocations in ordinary frames; the vectors can still grow past these sizes.
    State() {
        events.reserve(64);
        keys.reserve(16);
        active.reserve(16);
        fingers.reserve(16);
    }
};

State& S() {
    static State state;
    return state;
}

std::vector<ActivePointer>::iterator FindActive(State& s, int id) {
    return std::find_if(s.active.begin(), s.active.end(), [id](const ActivePointer& p) { return p.id == id; });
}

std::vector<FingerSlot>::iterator FindFinger(State& s, SDL_TouchID touch, SDL_FingerID finger) {
    return std::find_if(s.fingers.begin(), s.fingers.end(),
                        [&](const FingerSlot& f) { return f.touch == touch && f.finger == finger; });
}

// Lowest id from 1 that no pointer holds, so finger ids stay small and never collide with the
// mouse's 0.
int FreeFingerId(State& s) {
    // With pointers 0, 1 and 3 down, the result is 2.
    int id = 1;
    while (FindActive(s, id) != s.active.end()) ++id;
    return id;
}

// Guards the bitset indexing; the unknown scancode is refused too.
bool ValidKey(SDL_Scancode key) { return key > SDL_SCANCODE_UNKNOWN && key < SDL_NUM_SCANCODES; }

// Forgets this frame's events, presses and releases; what is held stays.
void ClearFrame(State& s) {
    s.events.clear();
    s.keys.clear();
    s.down.reset();
    s.up.reset();
    s.deviceDown.reset();
    s.wheel = {};
}

}  // namespace

// Both are cleared together because one B press can leave an edge in Gamepads and another here.
void Input::BeginFrame() {
    ClearFrame(S());
    Gamepads::BeginFrame();
}

void Input::Reset() {
    ReleaseHeld();
    S().mouse = {};
    Gamepads::Reset();
}

// Drops everything held silently: no Up events and no GetKeyUp. Releases that arrive later find
// nothing held and are ignored.
void Input::ReleaseHeld() {
    State& s = S();
    ClearFrame(s);
    s.active.clear();
    s.fingers.clear();
    s.held.reset();
}

// Switching this on releases nothing. Device releases are ignored as well, so a held key stays
// held until ReleaseHeld or an injected key up.
void Input::SetDeviceInputIgnored(bool ignored) { S().deviceIgnored = ignored; }
bool Input::DeviceInputIgnored() { return S().deviceIgnored; }
bool Input::GetDeviceKeyDown(SDL_Scancode key) { return ValidKey(key) && S().deviceDown[key]; }
std::span<const KeyEvent> Input::KeyEvents() { return S().keys; }

// Keeps each pointer's events in order: Down adds it to the active list, Move updates it and Up
// removes it.
void Input::Inject(const PointerEvent& event) {
    State& s = S();
    auto it = FindActive(s, event.id);
    switch (event.phase) {
        case PointerPhase::Down:
            // A second Down for a pointer already down becomes a Move, so readers do not see two
            // Downs without an Up between them.
            if (it != s.active.end()) {
                it->position = event.position;
                s.events.push_back({event.id, PointerPhase::Move, event.position});
            } else {
                s.active.push_back({event.id, event.position});
                s.events.push_back(event);
            }
            break;
        case PointerPhase::Move:
            // Moves and Ups of a pointer that is not down are dropped.
            if (it == s.active.end()) return;
            it->position = event.position;
            s.events.push_back(event);
            break;
        case PointerPhase::Up:
            if (it == s.active.end()) return;
            // The pointer leaves the active list at once, so a tap within one frame shows up in
            // PointerEvents but not in ActivePointers.
            s.active.erase(it);
            s.events.push_back(event);
            break;
    }
}

void Input::HandleEvent(const SDL_Event& event, int windowW, int windowH) {
    State& s = S();
    // Recorded before the ignore check, so GetDeviceKeyDown works either way. Auto-repeat does not
    // count.
    if (event.type == SDL_KEYDOWN && !event.key.repeat && ValidKey(event.key.keysym.scancode))
        s.deviceDown[event.key.keysym.scancode] = true;
    // The Inject functions do not pass through this check, so scripted input still works.
    if (s.deviceIgnored) {
        // The hover position is no input to the game; it still follows the mouse.
        if (event.type == SDL_MOUSEMOTION && event.motion.which != SDL_TOUCH_MOUSEID)
            s.mouse = {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)};
        return;
    }
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL can also report a touch as a mouse event; the finger events cover it, and taking
            // both would count it twice.
            if (event.button.which == SDL_TOUCH_MOUSEID) return;
            Vec2 p{static_cast<float>(event.button.x), static_cast<float>(event.button.y)};
            s.mouse = p;
            // Other buttons update the mouse position but make no pointer event.
            if (event.button.button != SDL_BUTTON_LEFT) return;
            Inject({kMouseId, event.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up, p});
            return;
        }
        case SDL_MOUSEMOTION: {
            if (event.motion.which == SDL_TOUCH_MOUSEID) return;
            Vec2 p{static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)};
            s.mouse = p;
            // Plain hovering moves the position without producing events.
            if (FindActive(s, kMouseId) != s.active.end()) Inject({kMouseId, PointerPhase::Move, p});
            return;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const SDL_TouchFingerEvent& f = event.tfinger;
            // The reverse case: touch events SDL makes from the mouse are left to the mouse
            // branches.
            if (f.touchId == SDL_MOUSE_TOUCHID) return;
            // SDL gives finger positions as fractions of the window: 0.5 at a width of 1280 is
            // 640.
            Vec2 p{f.x * static_cast<float>(windowW), f.y * static_cast<float>(windowH)};
            auto slot = FindFinger(s, f.touchId, f.fingerId);
            if (event.type == SDL_FINGERDOWN) {
                if (slot == s.fingers.end()) {
                    s.fingers.push_back({f.touchId, f.fingerId, FreeFingerId(s)});
                    // Fetched again because push_back may have moved the storage.
                    slot = s.fingers.end() - 1;
                }
                Inject({slot->id, PointerPhase::Down, p});
            } else if (slot != s.fingers.end()) {
                bool up = event.type == SDL_FINGERUP;
                // Inject runs before the erase, since it needs the id stored in the slot.
                Inject({slot->id, up ? PointerPhase::Up : PointerPhase::Move, p});
                if (up) s.fingers.erase(slot);
            }
            return;
        }
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) return;
            // Undoes flipped scrolling: a flipped -1.5 becomes 1.5.
            const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            InjectWheel(Vec2{event.wheel.preciseX, event.wheel.preciseY} * flip);
            return;
        }
        case SDL_KEYDOWN:
            if (event.key.repeat) return;
            InjectKeyDown(event.key.keysym.scancode);
            return;
        case SDL_KEYUP:
            InjectKeyUp(event.key.keysym.scancode);
            return;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERAXISMOTION:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            Gamepads::HandleEvent(event);
            return;
        default:
            return;
    }
}

// The spans view live vectors, so do not keep them across BeginFrame or a call that injects input.
std::span<const PointerEvent> Input::PointerEvents() { return S().events; }
std::span<const ActivePointer> Input::ActivePointers() { return S().active; }
Vec2 Input::MousePosition() { return S().mouse; }
Vec2 Input::WheelDelta() { return S().wheel; }
// Adds up within a frame: notches of 1 and 2 read as 3.
void Input::InjectWheel(Vec2 notches) { S().wheel += notches; }

// Empty when the pointer is not down, the mouse included; MousePosition also covers hovering.
std::optional<Vec2> Input::PointerPosition(int id) {
    State& s = S();
    auto it = FindActive(s, id);
    if (it == s.active.end()) return std::nullopt;
    return it->position;
}

bool Input::GetKey(SDL_Scancode key) { return ValidKey(key) && S().held[key]; }
// Can be true while GetKey is false, when a key was pressed and released within the same frame.
bool Input::GetKeyDown(SDL_Scancode key) { return ValidKey(key) && S().down[key]; }
bool Input::GetKeyUp(SDL_Scancode key) { return ValidKey(key) && S().up[key]; }

// A key already held gives no new edge or event. Each key has one held bit whatever the source, so
// the keyboard and a pad's B share the back key's state.
void Input::InjectKeyDown(SDL_Scancode key) {
    State& s = S();
    if (!ValidKey(key) || s.held[key]) return;
    s.held[key] = true;
    s.down[key] = true;
    s.keys.push_back({key, true});
}

void Input::InjectKeyUp(SDL_Scancode key) {
    State& s = S();
    if (!ValidKey(key) || !s.held[key]) return;
    s.held[key] = false;
    s.up[key] = true;
    s.keys.push_back({key, false});
}

}  // namespace fw::engine
