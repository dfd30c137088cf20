#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "combat/game.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "modes/replay_session.h"

namespace fw {

class PlayerController;

/// What the player wears on the practice range instead of the equipped items: any outfit, bow
/// and jewel of the catalogue by id, each at any upgrade level, owned or not.
struct PracticeLoadout {
    int outfitID = 0;
    int outfitLevel = 0;
    int bowID = 0;
    int bowLevel = 0;
    int jewelID = 0;
    int jewelLevel = 0;
    bool operator==(const PracticeLoadout&) const = default;
};

/// How the practice range is set up (from the command line: --ai-level N, --autoplay, --world N,
/// --round N; or from the menu's practice setup).
struct PracticeSettings {
    /// Difficulty of the computer archer on the right, 0 or more.
    int aiLevel = 5;
    /// A computer archer drives the player's side too.
    bool autoplay = false;
    /// The world whose background is shown (AnimatedBackgroundController::ShowBackground).
    int world = 0;
    /// The player's items; none: the equipped ones from the inventory.
    std::optional<PracticeLoadout> loadout;
    /// Game seconds after which the round ends by itself; 0 runs until the player finishes it.
    int roundSeconds = 0;

    /// The settings by name, as a replay keeps them, and back.
    MatchSettings ToMatch() const;
    static PracticeSettings FromMatch(const MatchSettings& match);
};

/// The practice range: the player's equipped loadout (from the inventory, or the loadout the
/// settings name) on the left against one computer archer on the right. A moment after a
/// fighter dies a fresh one takes its place (the player keeps the statistics of the fight so
/// far), so the range runs until the player finishes the round (or its time is up): then it
/// ends in PostGame, where the practice result offers the fight report and the replay.
/// Practice pays nothing and changes no save: the mana potion is free here.
///
/// With --frames N the range prints, as the last line of the run, a one-line digest of the
/// fighters' health, kills and arrow counts and a hash of the scene's bodies, so two runs with
/// the same seed can be compared.
class PracticeGame : public Game {
public:
    PracticeSettings settings;
    /// Seconds from a death to the fighter that replaces it.
    float replaceDelay = 1.5f;

    /// The fighters now on the range (null between a death's clean-up and the new spawn).
    engine::Ref<Stickman> player;
    engine::Ref<Stickman> opponent;
    engine::Ref<PlayerController> controller;
    /// Computer archers beaten, and fighters spawned on the right so far.
    std::int32_t opponentsDefeated = 0;
    std::int32_t opponentsSpawned = 0;
    std::int32_t playerDeaths = 0;

    /// "practice frame=… left hp=… kills=… headshots=… arrows=… | right#… hp=… kills=… arrows=…
    /// | beaten=… deaths=… flying=… | state=…" — the state is a hash of every fighter's bone
    /// poses and every arrow's position.
    std::string Digest() const;

    /// Ends the round: the archers lower their bows and the match goes to PostGame. Only while
    /// the round runs.
    void EndRound();

    void Start() override;
    void Update() override;
    void LateUpdate() override;

protected:
    void StickmanDie(Stickman* s, Stickman* k, bool headshot) override;

private:
    Stickman* SpawnPlayer();
    Stickman* SpawnOpponent();
    void WireComputer(Stickman* fighter, Stickman* target);
    engine::Routine ReplaceOpponent(engine::Ref<Stickman> dead);
    engine::Routine ReplacePlayer(engine::Ref<Stickman> dead);
    bool digestPrinted_ = false;
};

/// Builds the "practice" scene: camera, the world's background, spawn grid and screen walls, the effect
/// controllers, the practice frame, the aiming input and the HUD (health and mana bars, the four
/// skill buttons and the mana potion).
void BuildPracticeScene(const PracticeSettings& settings);
/// The same with the settings given to SetNextPracticeSettings, or else read from the running
/// app's command line.
void BuildPracticeSceneFromOptions();
/// The settings the next "practice" scene is built with (the menu's practice setup), used once.
void SetNextPracticeSettings(const PracticeSettings& settings);

}  // namespace fw
