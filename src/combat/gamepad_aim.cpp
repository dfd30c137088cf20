/*
 * Turns controller input into archer aim, shots and skill calls, once a frame. Update finds the
 * slot, drops the aim when it may not drive the fighter, then handles pause, skills, stick and
 * loosing in that order. While the stick is pushed, its aims go into a small ring; on release the
 * strongest of them becomes the held aim, which Loose fires.
 */
#include "combat/gamepad_aim.h"

#include <algorithm>

#include "combat/player_controller.h"
#include "combat/stickman.h"
#include "engine/input/gamepads.h"

namespace fw {

using engine::GamepadAxis;
using engine::GamepadButton;
using engine::Gamepads;
using engine::Vec2;

GamepadAim::StickAim GamepadAim::FromStick(Vec2 stick) {
    const float push = stick.Length();
    // Leaving here also keeps a centred stick, of length 0, from reaching the division below. A
    // push of 0.6 gives (0.6 - 0.25) / 0.7 = 0.5 strength.
    if (push <= DeadZone) return {};
    const float strength = std::clamp((push - DeadZone) / (FullPush - DeadZone), 0.0f, 1.0f);
    // Controllers give y down; the world's y is up.
    return {Vec2{stick.x, -stick.y} / push, strength};
}

int GamepadAim::Slot() const {
    if (pad == AnyPad) return Gamepads::FirstConnected();
    return Gamepads::Connected(pad) ? pad : -1;
}

void GamepadAim::OnDisable() {
    aiming_ = false;
    history_ = {};
}

void GamepadAim::Loose() {
    PlayerController* pc = controller.Get();
    Stickman* archer = pc ? pc->archer.Get() : nullptr;
    if (archer && aiming_ && aim_.strength > 0.0f) archer->Attack(aim_.strength);
    // The aim is dropped even when no shot went out, so the next one needs a fresh push.
    aiming_ = false;
    history_ = {};
}

void GamepadAim::Update() {
    const int slot = Slot();
    PlayerController* pc = controller.Get();
    if (slot < 0 || !pc || (active && !active())) {
        aiming_ = false;
        history_ = {};
        return;
    }
    Gamepads::Claim(slot);
    if (Gamepads::ButtonDown(slot, GamepadButton::Start) && onPause) {
        // Leaving at once keeps buttons pressed in the same frame from using a skill or loosing.
        onPause();
        return;
    }

    // The skills and the potion.
    if (Gamepads::ButtonDown(slot, GamepadButton::LeftShoulder)) pc->RestoreHealth();
    if (Gamepads::ButtonDown(slot, GamepadButton::RightShoulder)) pc->OpenShield();
    if (Gamepads::TriggerDown(slot, GamepadAxis::LeftTrigger)) pc->RainArrow();
    if (Gamepads::ButtonDown(slot, GamepadButton::X)) pc->Flash();
    if (Gamepads::ButtonDown(slot, GamepadButton::Y)) pc->RestoreMana();

    Stickman* archer = pc->archer.Get();
    const StickAim now = FromStick(Gamepads::LeftStick(slot));
    if (now.strength > 0.0f) {
        aim_ = now;
        aiming_ = true;
        history_[static_cast<std::size_t>(historyNext_)] = now;
        historyNext_ = (historyNext_ + 1) % HeldFrames;
    } else if (aiming_) {
        // The stick sprang back: keep the strongest aim it gave just before.
        const auto best = std::max_element(history_.begin(), history_.end(), [](const StickAim& a, const StickAim& b) {
            return a.strength < b.strength;
        });
        // After pushes of 0.9, 0.5 and 0.2 the aim returns to 0.9. The ring is emptied right
        // after, so on later frames the best is 0 and the held aim stays.
        if (best->strength > 0.0f) aim_ = *best;
        history_ = {};
    }
    if (aiming_ && archer) archer->Aim(aim_.direction, aim_.strength);

    if (Gamepads::ButtonDown(slot, GamepadButton::A) || Gamepads::TriggerDown(slot, GamepadAxis::RightTrigger)) Loose();
}

}  // namespace fw
