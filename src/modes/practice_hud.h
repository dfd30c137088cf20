#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace fw::engine {
class Button;
class Label;
class Sprite;
class GameObject;
}  // namespace fw::engine

namespace fw {

class PracticeGame;
class HudActionButton;

/// The practice range's screen: the player's health and mana bars and the opponent's health
/// (top corners), the kill count with a line saying this is practice, the pause button, the
/// four skill buttons with their mana costs and the free mana potion (bottom corners). Bars
/// and counts are read from the fighters every frame, so they follow each new fighter without
/// re-wiring. A skill that cannot be used is dimmed, and shakes with a buzz when pressed
/// anyway (HudActionButton).
class PracticeHud : public engine::Component {
public:
    engine::Ref<PracticeGame> game;

    /// Builds the widgets under a new UIRoot object and returns the HUD.
    static PracticeHud* Create(PracticeGame& game);

    void Update() override;

    /// The pause button (top, beside the score); the scene binds it to its pause screen.
    engine::Button* PauseButton() const { return pauseButton_.Get(); }

private:
    engine::Ref<engine::Button> pauseButton_;
    engine::Ref<engine::Sprite> playerHealth_, playerMana_, opponentHealth_;
    engine::Ref<engine::Label> playerText_, opponentText_, score_;
    engine::Ref<HudActionButton> skills_[4];
    engine::Ref<HudActionButton> potion_;
};

}  // namespace fw
