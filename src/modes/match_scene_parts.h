#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/render/color.h"

namespace fw::engine {
class GameObject;
}

namespace fw {

class Game;
class GameData;
class PlayerController;
class SoloMode;
class SoloPostGameUI;
class SoloPregameUI;
struct SoloSettings;

/// The pieces every match scene is built from (campaign, survival, duel).
namespace match_scene {

/// The game data service when the scene was started on its own (tests, --scene), the match
/// screens' pictures, physics, the camera, the world backgrounds, the spawn grid and screen
/// walls, the effect controllers and the screenshot key.
void BuildStage();

/// An aiming input: a drag source that takes presses between `areaLeft` and `areaRight` (as
/// fractions of the window's width) and the controller it feeds.
PlayerController* MakeAimInput(const std::string& name, float areaLeft = 0.0f, float areaRight = 1.0f);

/// A game controller for the player of a one-player match, beside the drag: it aims while the
/// match is on, the respawn offer is closed and no computer plays the side; Start runs
/// `onPause`.
void AddGamepad(PlayerController& controller, SoloMode& mode, std::function<void()> onPause);

/// The focus ring of the match's screens under `uiRoot` (a controller's d-pad and A and B, or
/// the arrow keys, Tab and Enter); the keys leave it alone while the match is in play, where
/// they may aim a fighter.
void AddFocus(engine::GameObject& uiRoot, Game& mode);

/// A banner that pops in when shown and, with `fadeAfter` real seconds (0: never), fades out
/// again while it stays shown: the boss warning, the win and loss overlays. Hidden at first.
engine::GameObject* MakeBanner(engine::GameObject& root, const char* name, const char* text, const char* sprite,
                               engine::Color textColor, float y, float fadeAfter);

/// A one-player mode's settings, its aiming input and its world pictures (one per world of
/// the map, by id).
void SetUpSoloMode(SoloMode& mode, const SoloSettings& settings, PlayerController& controller);

/// The boss warning and the win and loss overlays of a one-player match, under `uiRoot`.
void AddSoloBanners(engine::GameObject& uiRoot, SoloMode& mode);

/// The ways a one-player match is driven besides its buttons, once its screens exist: Esc, P
/// and the back button pause and resume, and outside play the back key leaves through the
/// pregame screen (after setting the GameData flag `pregameBackOpensOn`, when given) or the
/// post-game one; a game controller aims and pauses through the in-game screen; with
/// `settings.autoplay` a computer presses start, takes the respawn offer and reads the fight
/// report on `frame`. The result line is printed, and the match is recorded (or replayed).
void AddSoloControls(engine::GameObject& frame, SoloMode& mode, PlayerController& controller, SoloPregameUI& pregame,
                     SoloPostGameUI& postgame, bool GameData::*pregameBackOpensOn);

/// The settings of a one-player match read from the running app's command line (--autoplay,
/// --ai-level, --dev).
SoloSettings SoloSettingsFromOptions();

/// Prints a match's result line on standard output; a headless run without --frames then
/// stops, since nothing more will happen in it.
void PrintResult(const std::string& line);

}  // namespace match_scene

/// The pop and fade of a match_scene banner. Runs on real time, so it pops at full speed during
/// the slow-motion end.
class OverlayBanner : public engine::Component {
public:
    /// Real seconds from the pop to the start of the fade (0: never fades).
    float fadeAfter = 0.0f;
    float fadeSeconds = 0.6f;

    void OnEnable() override { age_ = 0.0f; }
    void Update() override;

private:
    float age_ = 0.0f;
};

}  // namespace fw
