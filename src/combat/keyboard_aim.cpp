/*
 * Turns held keys into a kept angle and strength, then hands them to the controller's archer.
 * Update clamps the pair before Direction reads it, so the archer gets an aim within the limits.
 */
#include "combat/keyboard_aim.h"

#include <algorithm>

#include "combat/player_controller.h"
#include "combat/stickman.h"
#include "engine/core/time.h"
#include "engine/input/input.h"

namespace fw {

using engine::Input;
using engine::Vec2;

Vec2 KeyboardAim::Direction() const {
    // Mirrors the aim for a left-facing fighter: forward -1 with angle 20 rotates (-1, 0) by -20
    // degrees, giving about (-0.94, 0.34), still upward.
    const Vec2 ahead{forward >= 0.0f ? 1.0f : -1.0f, 0.0f};
    // Turning up means counter-clockwise when facing right and clockwise when facing left.
    return ahead.Rotated(forward >= 0.0f ? angle : -angle);
}

void KeyboardAim::Update() {
    PlayerController* pc = controller.Get();
    Stickman* archer = pc ? pc->archer.Get() : nullptr;
    if (!archer || (active && !active())) {
        aiming_ = false;
        return;
    }
    const float dt = engine::Time::deltaTime;
    const bool up = Input::GetKey(keys.up), down = Input::GetKey(keys.down);
    const bool left = Input::GetKey(keys.left), right = Input::GetKey(keys.right);
    // The key pointing away from the target pulls the string back.
    const bool harder = forward >= 0.0f ? left : right;
    const bool easier = forward >= 0.0f ? right : left;
    if (up) angle += TurnSpeed * dt;
    if (down) angle -= TurnSpeed * dt;
    if (harder) strength += StrengthSpeed * dt;
    if (easier) strength -= StrengthSpeed * dt;
    angle = std::clamp(angle, MinAngle, MaxAngle);
    strength = std::clamp(strength, MinStrength, 1.0f);
    // Releasing the keys does not clear this; the bow stays drawn until a loose, a disable or the
    // early return above.
    if (up || down || left || right) aiming_ = true;

    const bool loose =
        Input::GetKeyDown(keys.loose) || Input::GetKeyDown(keys.looseAlt) || Input::GetKeyDown(keys.looseKeypad);
    if (aiming_ || loose) archer->Aim(Direction(), strength);
    if (loose) {
        archer->Attack(strength);
        aiming_ = false;
    }
}

}  // namespace fw
