#pragma once

#include <array>
#include <functional>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/vec2.h"

namespace fw {

class PlayerController;

/// Aiming a human fighter with a game controller, beside the drag of its PlayerController.
///
/// The left stick points where the arrow goes: its direction is the aim and how far it is
/// pushed past the dead zone is the draw strength (the guide shows as with a drag). The right
/// trigger or A looses. When the stick is let go without loosing, the bow stays drawn at the
/// strongest aim of the last moments (a released stick springs back through weaker pushes), so
/// the shot can follow. The shoulders and the left trigger use the skills (LB heal, RB shield,
/// LT arrow rain, X flash), Y the mana potion, Start pauses.
///
/// While `active` allows it and a controller is in `pad`, the pad is claimed each frame, so the
/// menu focus leaves it alone; otherwise the pad is free for the screens (a respawn offer, the
/// pause screen).
class GamepadAim : public engine::Component {
public:
    /// Stick pushes below this are rest; at FullPush and beyond the bow is fully drawn.
    static constexpr float DeadZone = 0.25f;
    static constexpr float FullPush = 0.95f;
    /// Frames of stick history the aim keeps when the stick is let go.
    static constexpr int HeldFrames = 8;

    /// What a stick position asks for: a unit direction in world axes (y up) and a strength
    /// from 0 to 1 (0 inside the dead zone, with no direction).
    struct StickAim {
        engine::Vec2 direction{};
        float strength = 0.0f;
    };
    /// The aim of a stick reading (x right, y down, as controllers give it).
    static StickAim FromStick(engine::Vec2 stick);

    /// The fighter is its archer; the skills go through its handlers.
    engine::Ref<PlayerController> controller;
    /// The controller slot read (0 the first player's); AnyPad reads the first one plugged in.
    static constexpr int AnyPad = -1;
    int pad = AnyPad;
    /// Whether the controller drives the fighter now (the match is on, no offer is open); no
    /// function: always.
    std::function<bool()> active;
    /// Start on the controller (the in-game screen's pause); may be empty.
    std::function<void()> onPause;

    /// The bow is drawn by the controller now, and the aim it holds.
    bool Aiming() const { return aiming_; }
    StickAim CurrentAim() const { return aim_; }
    /// The slot read this frame (−1 with none).
    int Slot() const;

    void Update() override;
    void OnDisable() override;

private:
    void Loose();
    bool aiming_ = false;
    StickAim aim_{};
    std::array<StickAim, HeldFrames> history_{};
    int historyNext_ = 0;
};

}  // namespace fw
