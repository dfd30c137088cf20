#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "modes/match_pause_ui.h"

namespace fw::engine {
class GameObject;
class Label;
class Sprite;
class Widget;
}  // namespace fw::engine

namespace fw {

class TwoPlayersMode;
class ShowcaseFighter;

/// The duel's pregame screen, the choice of the battlefield: the world's picture and name with
/// arrows to the previous and next world (wrapping round), the world's live background behind,
/// a showcase fighter for each side, how each player aims, and the start and back buttons.
class TwoPlayersPregameUI : public engine::Component {
public:
    engine::Ref<TwoPlayersMode> controller;
    engine::Ref<engine::Sprite> bgImage;
    /// One picture per selectable world (sprite names), no more than the level map's worlds.
    std::vector<std::string> backgrounds;
    engine::Ref<engine::Label> lbWorldName;
    /// The anchors of the two showcase fighters.
    engine::Ref<engine::Widget> posLeft, posRight;

    static TwoPlayersPregameUI* Create(engine::GameObject& root, TwoPlayersMode& mode);

    /// Shows the screen: SetBackground(currentWorld) and the two showcase fighters.
    void Open();
    /// The world `id`: its name, the mode's currentWorld and its picture.
    void SetBackground(int id);

    /// Button handlers.
    void NextWorld();
    void PrevWorld();
    /// The mode's StartGame, then the audio ad unless one is already playing.
    void StartGame();
    void BackToMenu();

private:
    bool showcased_ = false;
};

/// The duel's in-game screen: both sides' health and mana bars, their kills so far, the clock
/// and the pause button.
class TwoPlayersIngameUI : public engine::Component {
public:
    static constexpr float HealthBarWidth = 286.0f;
    static constexpr float ManaBarWidth = 237.0f;
    static constexpr float BarHeight = 30.0f;

    engine::Ref<TwoPlayersMode> twoplayers;
    engine::Ref<engine::Sprite> playerHealthLeft, playerManaLeft, playerHealthRight, playerManaRight;
    engine::Ref<engine::Label> timeText;
    /// Each side's kills and headshots so far.
    engine::Ref<engine::Label> scoreLeft, scoreRight;

    static TwoPlayersIngameUI* Create(engine::GameObject& root, TwoPlayersMode& mode);

    /// The bars: health 286 × clamp(a, 0, 1) wide, mana 237 × clamp(a, 0, 1), 30 high.
    void ShowPlayerHealthLeft(float amount);
    void ShowPlayerManaLeft(float amount);
    void ShowPlayerHealthRight(float amount);
    void ShowPlayerManaRight(float amount);
    /// "00:" and the seconds left with no leading zero (00:59, 00:9, 00:0).
    void ShowTime(int timeLeft);
    static std::string TimeText(int timeLeft);

    /// The mode's PauseGame, with the click sound.
    void PauseGame();

    void Update() override;
};

/// The duel's pause screen.
class TwoPlayersPauseUI : public MatchPauseUI {
public:
    engine::Ref<TwoPlayersMode> twoplayers;

    static TwoPlayersPauseUI* Create(engine::GameObject& root, TwoPlayersMode& mode);
};

/// The duel's result: both sides' kills and headshots, who won (or the draw), a showcase
/// fighter for each side, and replay, share and back to the menu.
class TwoPlayersPostGameUI : public engine::Component {
public:
    engine::Ref<TwoPlayersMode> twoplayers;
    engine::Ref<engine::Label> lbKillLeft, lbKillRight, lbHeadShotLeft, lbHeadShotRight, lbResult;
    engine::Ref<engine::Widget> posLeft, posRight;

    static TwoPlayersPostGameUI* Create(engine::GameObject& root, TwoPlayersMode& mode);

    /// Shows the screen; the first time, fills it from the mode and places the showcase.
    void Open();

    /// Button handlers.
    /// The duel again (no energy).
    void Replay();
    /// The ad bridge's share.
    void Share();
    void BackToMenu();

private:
    bool filled_ = false;
    bool leaving_ = false;
};

/// The two showcase fighters of the duel's screens: outfit 0 with bow 0 and jewel 0, the blue
/// look on the left facing right and the red one on the right, mirrored.
void SpawnDuelShowcase(engine::Widget& posLeft, engine::Widget& posRight);

}  // namespace fw
