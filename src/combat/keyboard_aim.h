#pragma once

#include <functional>

#include <SDL_scancode.h>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/vec2.h"

namespace fw {

class PlayerController;

/// Aiming a human fighter with the keyboard, beside the drag of its PlayerController, so a
/// second player can share one desktop: Up and Down turn the aim, the arrow key pointing away
/// from the target draws the bow harder and the other one eases it, and Space or Enter looses.
///
/// The aim is an angle above the horizontal toward `forward` and a strength; both are kept from
/// one shot to the next. While a key is held the fighter aims and the guide shows as with a
/// drag; a loose with no key held shoots at the kept aim. Keys are read in game time, so the
/// aim holds still while the game is paused.
class KeyboardAim : public engine::Component {
public:
    /// Degrees per game second the aim turns, and strength per game second it changes.
    static constexpr float TurnSpeed = 75.0f;
    static constexpr float StrengthSpeed = 0.9f;
    /// Limits of the aim above (+) or below (−) the horizontal, in degrees.
    static constexpr float MinAngle = -60.0f;
    static constexpr float MaxAngle = 85.0f;
    /// The weakest aim: the guide shows from here (Bow::ShowShootLine).
    static constexpr float MinStrength = 0.3f;

    struct Keys {
        SDL_Scancode up = SDL_SCANCODE_UP;
        SDL_Scancode down = SDL_SCANCODE_DOWN;
        SDL_Scancode left = SDL_SCANCODE_LEFT;
        SDL_Scancode right = SDL_SCANCODE_RIGHT;
        SDL_Scancode loose = SDL_SCANCODE_SPACE;
        SDL_Scancode looseAlt = SDL_SCANCODE_RETURN;
        SDL_Scancode looseKeypad = SDL_SCANCODE_KP_ENTER;
    };

    /// The fighter is its archer.
    engine::Ref<PlayerController> controller;
    Keys keys;
    /// +1 when the target is to the right, −1 when it is to the left (the right player).
    float forward = -1.0f;
    /// The kept aim: degrees above the horizontal, and the draw strength.
    float angle = 20.0f;
    float strength = 0.6f;
    /// Whether the keys drive the fighter now (the match is on); no function: always.
    std::function<bool()> active;

    /// The aim as a unit vector in world axes.
    engine::Vec2 Direction() const;
    /// A key has been held since the last loose: the bow is drawn.
    bool Aiming() const { return aiming_; }

    void Update() override;
    void OnDisable() override { aiming_ = false; }

private:
    bool aiming_ = false;
};

}  // namespace fw
