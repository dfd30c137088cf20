#pragma once

#include <cstdint>
#include <string>

#include "combat/game.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace fw {

class PlayerController;
class TwoPlayersPregameUI;
class TwoPlayersIngameUI;
class TwoPlayersPauseUI;
class TwoPlayersPostGameUI;

/// How the duel scene is run (from the command line).
struct TwoPlayersSettings {
    /// Computer archers play both sides, and the screens' buttons are pressed for them.
    bool autoplay = false;
    /// The level of those computer archers.
    int aiLevel = 5;
};

/// The match controller of the two-player scene: two people on one device, left against right,
/// for 60 seconds. A fallen fighter comes back at once; each side scores kills and headshots.
/// When the clock runs out the side with more kills wins, headshots break a tie, and equal
/// headshots make a draw. The duel costs no energy, pays nothing and changes no progress; only
/// the base Endgame's play count for the rate prompt moves.
///
/// Each side has its own aiming input (controllerLeft, controllerRight), fed by a drag on its
/// half of the screen, a game controller and, for the right side, the keyboard (the scene wires
/// them). Deaths after the clock has run out (an arrow still in the air) score nothing.
class TwoPlayersMode : public Game {
public:
    /// Length of a duel in seconds.
    static constexpr std::int32_t MatchSeconds = 60;
    /// Game seconds a fallen fighter's body stays.
    static constexpr float BodyLifetime = 5.0f;

    TwoPlayersSettings settings;

    /// One aiming input per side; each drives its `archer`.
    engine::Ref<PlayerController> controllerLeft, controllerRight;
    /// Seconds left; MatchSeconds when built and at every start.
    std::int32_t playTime = MatchSeconds;
    std::int32_t leftKill = 0, leftHeadshot = 0;
    std::int32_t rightKill = 0, rightHeadshot = 0;
    /// Catalogue ids of each side's outfit and bow (scene settings; never changed in play).
    std::int32_t leftOutfit = 0, leftBow = 0, rightOutfit = 0, rightBow = 0;
    /// World index of the battlefield (background and name).
    std::int32_t currentWorld = 0;
    /// The result: 1 left wins, 2 right wins, 0 draw.
    std::int32_t winSide = 0;
    engine::Ref<TwoPlayersPregameUI> pregame;
    engine::Ref<TwoPlayersIngameUI> ingame;
    engine::Ref<TwoPlayersPostGameUI> postgame;
    engine::Ref<TwoPlayersPauseUI> pausegame;

    /// Raised once when the result is decided, with the line the command line prints
    /// ("duel result=left|right|draw winSide=… left kills=… headshots=… right kills=…
    /// headshots=… time=…").
    engine::Event<const std::string&> OnResult;

    /// 1 when the left side scored more kills, 2 when the right did; on equal kills the same by
    /// headshots; 0 when those are equal too.
    static std::int32_t DecideWinSide(std::int32_t leftKill, std::int32_t rightKill, std::int32_t leftHeadshot,
                                      std::int32_t rightHeadshot);
    /// "Player 1 Wins", "Player 2 Wins" or "DRAW!".
    static std::string ResultText(std::int32_t winSide);
    /// The fighters on the field now (null before the start).
    Stickman* LeftFighter() const { return left_.Get(); }
    Stickman* RightFighter() const { return right_.Get(); }
    std::string ResultLine() const;

    /// The background of currentWorld, the counters at 0, a fighter on each side, the clock,
    /// then Ingame. Called by the pregame screen's start button.
    void StartGame() override;
    void SpawnPlayerLeft();
    void SpawnPlayerRight();

    void Start() override;
    void OnDestroy() override;

protected:
    /// The base only: Pregame.
    void PrepareGame() override;
    /// The result, the base Endgame (PostGame) and the end-of-match interstitial. No slow motion.
    void Endgame() override;
    void StickmanDie(Stickman* s, Stickman* k, bool headshot) override;

private:
    Stickman* SpawnSide(bool left);
    void WireComputers();
    void OnStateChanged(Gameplay_State state);
    engine::Routine clockTickTick();

    engine::Ref<Stickman> left_, right_;
    engine::ListenerId stateListener_ = 0;
};

}  // namespace fw
