#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace fw::engine {
class GameObject;
class Label;
class Sprite;
}  // namespace fw::engine

namespace fw {

class SoloMode;
class HudActionButton;

/// The in-game screen of a one-player match (the campaign's and the survival ladder's, which
/// derive from it): the player's portrait, health and mana bars, the level title and the
/// progress, the four skills with their mana costs, the mana potion, the pause button, the dark
/// mask of the end sequence and the respawn offer with its countdown.
///
/// Bars are plain images whose width is set in layout units (height 30): health 286, mana 237,
/// progress 586.21 wide when full. The content is filled once when the screen first opens;
/// later changes come through the Show operations, which the mode wires to the fighter's
/// OnHealthChange / OnManaChange and the controller's OnUseMana.
class MatchIngameUI : public engine::Component {
public:
    static constexpr float HealthBarWidth = 286.0f;
    static constexpr float ManaBarWidth = 237.0f;
    static constexpr float ProgressBarWidth = 586.21f;
    static constexpr float BarHeight = 30.0f;
    static constexpr float RespawnBarWidth = 786.6f;
    static constexpr float RespawnBarHeight = 73.81f;
    /// Seconds the respawn offer waits for an answer.
    static constexpr float RespawnSeconds = 10.0f;

    /// The match this screen shows.
    engine::Ref<SoloMode> mode;
    engine::Ref<engine::Sprite> playerHealth, playerMana, gameProgress, respawnBar;
    engine::Ref<engine::Label> levelText, respawnCountText, manaPotText;
    engine::Ref<engine::Label> healthCost, shieldCost, arrowCost, flashCost;
    /// The potion button's face with no potion left (its coin price) and with potions.
    engine::Ref<engine::GameObject> groupPrice, groupAmount;
    engine::Ref<engine::GameObject> mask;
    engine::Ref<engine::GameObject> groupRespawn;
    /// One portrait per outfit catalogue id (index = id); the player's is switched on.
    std::vector<engine::Ref<engine::GameObject>> playerIcons;
    /// The respawn offer is open: the mode's Endgame does nothing meanwhile.
    bool countingSurvive = false;
    /// The running countdown of the offer.
    engine::RoutineHandle cRespawn;
    /// The four skill buttons (heal, shield, rain, flash) and the potion.
    engine::Ref<HudActionButton> skillButtons[4];
    engine::Ref<HudActionButton> potionButton;
    /// The mode's progress line ("kills / goal", "points / target") over the progress bar.
    engine::Ref<engine::Label> progressText;

    /// Builds the screen's widgets on `ui`'s object for `match` (inactive until the mode shows
    /// it). The modes' screens call it from their Create.
    static void Build(MatchIngameUI& ui, SoloMode& match);

    /// Shows the screen; the first time, fills it from the level and the player's fighter.
    void Open();
    bool Filled() const { return filled_; }

    void ShowPlayerHealth(float amount);
    void ShowPlayerMana(float amount);
    void ShowGameProgress(float amount);
    /// The potion face for the stored count, and "x<count>".
    void ShowManaPotions();
    /// Switches on the portrait of outfit `id` (and off every other).
    void ShowPlayerIcon(int id);
    void ShowMask();
    /// Opens the respawn offer and starts its countdown.
    void ShowRespawn();

    /// Button handlers.
    void PauseGame();
    void WatchVideoToRespawn();
    void NoThanks();

    void Update() override;

    /// Seconds left on the offer's countdown.
    float RespawnTimeLeft() const { return respawnLeft_; }
    /// The countdown's text for `secondsLeft`: the whole seconds, truncated ("9" for 9.98).
    static std::string CountdownText(float secondsLeft);

private:
    engine::Routine Countdown();
    void SetRespawnLeft(float t);
    bool filled_ = false;
    float respawnLeft_ = 0.0f;
};

}  // namespace fw
