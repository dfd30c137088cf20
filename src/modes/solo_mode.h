#pragma once

#include <cstdint>
#include <string>

#include "combat/game.h"
#include "data/daily_mission_progress.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/vec2.h"
#include "modes/replay_session.h"

namespace fw::engine {
class Component;
class GameObject;
}  // namespace fw::engine

namespace fw {

class PlayerController;
class MatchIngameUI;

/// How a one-player match scene is run (from the command line).
struct SoloSettings {
    /// A computer archer plays the player's side, presses the screens' buttons and takes the
    /// respawn offer.
    bool autoplay = false;
    /// The level of that computer archer.
    int aiLevel = 5;
    /// The developer keys work (K: the player's fighter falls, credited to nobody).
    bool devKeys = false;

    /// The settings by name, as a replay keeps them, and back.
    MatchSettings ToMatch() const;
    static SoloSettings FromMatch(const MatchSettings& match);
};

/// The outfit, bow and jewel a player's fighter wears, by catalogue id, with their levels.
struct PlayerLoadout {
    int outfitid = 0, outfitlevel = 0;
    int bowid = 0, bowlevel = 0;
    int jewelid = 0, jewellevel = 0;

    /// The three equipped inventory items with their levels; a record that is gone is replaced
    /// by the starting item, with a warning in the log naming `mode`.
    static PlayerLoadout Equipped(const char* mode);
};

/// What the campaign and the survival ladder share: one player's fighter (aimed by
/// `controller`) against computer archers, one respawn per match for a rewarded ad, and the
/// slow-motion end sequence that hands over to the post-game screen.
///
/// Result flags: IsGameWin is decided by the mode; a second death or a refused respawn makes
/// it false, and a death of the player after the win is ignored. While the respawn offer is
/// open (the in-game screen's countingSurvive) or the end sequence runs (waittoend), Endgame
/// does nothing.
class SoloMode : public Game {
public:
    /// Game seconds from an enemy's death to the next regular enemy, and to the boss.
    static constexpr float NextEnemyDelay = 0.25f;
    static constexpr float BossDelay = 1.0f;
    /// Game seconds a fallen enemy's body stays.
    static constexpr float BodyLifetime = 5.0f;
    /// Game seconds from the player's first death to the respawn offer.
    static constexpr float RespawnOfferDelay = 0.5f;
    /// The end sequence: its time scale and physics step, and its two waits (game seconds).
    static constexpr float SlowTimeScale = 0.5f;
    static constexpr float SlowFixedDeltaTime = 0.008333334f;
    static constexpr float NormalFixedDeltaTime = 0.016666668f;
    static constexpr float EndFirstWait = 0.5f;
    static constexpr float EndResultWait = 2.0f;
    /// Damage of the developer's K key.
    static constexpr float SelfKillDamage = 100000.0f;

    SoloSettings settings;

    /// The aiming input; its archer is the player's fighter.
    engine::Ref<PlayerController> controller;
    /// Enemies spawned so far in this match (the boss included).
    std::int32_t enemyCount = 0;
    bool IsGameWin = false;
    bool bossSpawned = false;
    /// The win and loss overlays and the boss warning banner.
    engine::Ref<engine::GameObject> winEffect, loseEffect, bossFight;
    /// The end sequence is running.
    bool waittoend = false;
    /// The player's fighter has died once in this match.
    bool IsCallRespawn = false;

    /// Raised once per match, after the settlement, with the line the command line prints.
    engine::Event<const std::string&> OnResult;

    PlayerController* PController() const { return controller.Get(); }
    /// The player's fighter now (the respawned one after a respawn); null before the start.
    Stickman* Player() const { return player_.Get(); }
    /// The catalogue id of the player's outfit (0 without a fighter).
    int PlayerOutfit() const;
    /// The player's gold multiplier (1 + Bonus_Gold / 100; 1 without a fighter).
    float BonusGold() const;

    /// The in-game screen, which owns the respawn offer.
    virtual MatchIngameUI* IngameScreen() const = 0;
    /// The in-game title: the world's name, " - Level " and the level's number.
    virtual std::string LevelTitle() const = 0;
    /// The line over the progress bar ("3 / 5").
    virtual std::string ProgressText() const = 0;

    /// The respawn offer was paid: a new player's fighter where the old one fell, in the
    /// equipped items, with the old one's counters; the enemies aim at it; a win decided
    /// meanwhile (EndsOnRespawn) ends the match.
    void RespawnPlayer();
    void CallEndgame() { Endgame(); }

    void Update() override;
    void OnDestroy() override;

protected:
    /// Starts the end sequence unless the respawn offer is open or it already runs.
    void Endgame() override;
    /// An enemy's death goes to EnemyDied; the player's first death opens the respawn offer,
    /// the second ends the match as a loss, one after the win is ignored.
    void StickmanDie(Stickman* s, Stickman* k, bool headshot) override;
    virtual void EnemyDied(Stickman* s, bool headshot) = 0;
    /// The daily-mission kind the end sequence counts a play of (PlayCampaign, PlaySurvival).
    virtual DailyMissionType PlayKind() const = 0;
    /// Whether the end sequence hides the boss banner with the result overlays.
    virtual bool HidesBossFightAtEnd() const { return true; }
    /// Whether a respawn ends the match at once (a win decided while the player was down).
    virtual bool EndsOnRespawn() const { return IsGameWin; }
    /// Whether the fighters bob up and down (a fresh draw each time it is asked).
    virtual bool canMovePlayer() const = 0;

    /// Spawns the player's fighter in `loadout` at `position`, named "Player" on the left at
    /// the profile's level: it becomes the controller's archer and the player; the in-game
    /// screen's bars and potion count follow it; with autoplay a computer archer drives it.
    Stickman* SpawnPlayerWith(const PlayerLoadout& loadout, engine::Vec2 position, bool move);
    /// Where a player's fighter stands at the start: a free point in the left box.
    engine::Vec2 PlayerSpawnPosition() const;
    /// Switches on the computer archer of a new enemy: boss flag, level, aiming at the player,
    /// with its appearance sound and effect (removed after BodyLifetime).
    void WakeEnemy(Stickman* s, bool boss, int aiLevel);
    /// Takes a fallen enemy out of `sticks` and its body away after BodyLifetime.
    void RemoveFallen(const engine::Ref<Stickman>& s);
    /// Shows or hides an overlay object.
    static void SetShown(const engine::Ref<engine::GameObject>& obj, bool shown);
    /// Shows or hides the object a screen component sits on (nothing when it is null).
    static void SetScreenShown(engine::Component* screen, bool shown);
    /// The four match screens on a change of state: the pregame, in-game and result screens
    /// open alone in their states; the pause panel shows over the in-game screen. A replayed
    /// match ends on the replay's own panel, so the result screen does not open then (it was
    /// settled and paid once, when played). Any screen may be null.
    template <class Pre, class In, class Post, class Pause>
    static void SwitchScreens(Gameplay_State state, Pre* pre, In* in, Post* post, Pause* pause) {
        switch (state) {
            case Gameplay_State::Pregame:
                if (pre) pre->Open();
                SetScreenShown(in, false), SetScreenShown(post, false), SetScreenShown(pause, false);
                break;
            case Gameplay_State::Ingame:
                SetScreenShown(pre, false);
                if (in) in->Open();
                SetScreenShown(post, false), SetScreenShown(pause, false);
                break;
            case Gameplay_State::Pause:
                SetScreenShown(pause, true);
                break;
            case Gameplay_State::PostGame:
                SetScreenShown(pre, false), SetScreenShown(in, false);
                if (post && !ReplaySession::Replaying()) post->Open();
                SetScreenShown(pause, false);
                break;
            case Gameplay_State::None:
                break;
        }
    }

private:
    void WireDisplays(Stickman* fighter);
    engine::Routine cRespawn();
    engine::Routine WaitThenEnd();

    engine::Ref<Stickman> player_;
    engine::ListenerId potionListener_ = 0;
};

}  // namespace fw
