#pragma once

#include <cstdint>
#include <string>

#include "combat/game.h"
#include "data/level.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "modes/replay_session.h"

namespace fw::engine {
class GameObject;
}

namespace fw {

class PlayerController;
class CampaignPregameUI;
class CampaignIngameUI;
class CampaignPauseUI;
class CampaignPostGameUI;

/// How the campaign scene is run (from the command line).
struct CampaignSettings {
    /// A computer archer plays the player's side, presses the screens' buttons and takes the
    /// respawn offer.
    bool autoplay = false;
    /// The level of that computer archer.
    int aiLevel = 5;
    /// The developer keys work (K: the player's fighter falls, credited to nobody).
    bool devKeys = false;

    /// The settings by name, as a replay keeps them, and back.
    MatchSettings ToMatch() const;
    static CampaignSettings FromMatch(const MatchSettings& match);
};

/// The match controller of the campaign scene: plays one level of the level map.
///
/// It spawns the player's fighter with the equipped items and computer archers whose strength
/// comes from the level record, brings in the boss as the last enemy, decides the result,
/// offers one respawn per match for a rewarded ad, runs the slow-motion end, and hands over to
/// the post-game screen, which runs the settlement. The level is PlayerData::LastPlayedCampaign
/// (world × 100 + level), set when the level was started through GameData::LoadGame.
///
/// Result flags: IsGameWin turns true only when all enemies of the level were spawned and the
/// player's kills reach the first mission's goal; a second death or a refused respawn makes it
/// false. A death of the player after the win is ignored. While the respawn offer is open
/// (the in-game screen's countingSurvive) or the end sequence runs (waittoend), Endgame does
/// nothing.
class CampaignMode : public Game {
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

    CampaignSettings settings;

    /// The aiming input; its archer is the player's fighter.
    engine::Ref<PlayerController> controller;
    /// Enemies spawned so far in this match (the boss included).
    std::int32_t enemyCount = 0;
    bool IsGameWin = false;
    bool bossSpawned = false;
    /// The level being played (a copy of the map's record).
    Level playingLevel;
    engine::Ref<CampaignPregameUI> pregame;
    engine::Ref<CampaignIngameUI> ingame;
    engine::Ref<CampaignPostGameUI> postgame;
    engine::Ref<CampaignPauseUI> pausegame;
    /// The win and loss overlays and the boss warning banner.
    engine::Ref<engine::GameObject> winEffect, loseEffect, bossFight;
    /// The end sequence is running.
    bool waittoend = false;
    /// The player's fighter has died once in this match.
    bool IsCallRespawn = false;

    /// Raised once per match, after the settlement, with the line the command line prints
    /// ("campaign level=… result=win|loss stars=… kills=… time=… coins=… diamonds=…").
    engine::Event<const std::string&> OnResult;

    /// The chance in percent that a fighter of level `campaign` bobs up and down: 0 below 10,
    /// 5 for 10–109, 10 for 110–209, 15 from 210.
    static float MoveChance(int campaign);
    /// The chance in percent of the moving bar: 0 below 5, 5 for 5–14, 10 for 15–109, 15 from 110.
    static float BarChance(int campaign);

    PlayerController* PController() const { return controller.Get(); }
    /// The player's fighter now (the respawned one after a respawn); null before the start.
    Stickman* Player() const;
    /// The catalogue id of the player's outfit (0 without a fighter).
    int PlayerOutfit() const;
    /// The player's gold multiplier (1 + Bonus_Gold / 100; 1 without a fighter).
    float BonusGold() const;
    /// Fresh random draws against MoveChance / BarChance of the level being played.
    bool canMovePlayer() const;
    bool canHaveThanhLenXuong() const;
    /// The first mission's goal: the number of enemies of the level.
    std::int32_t KillTarget() const;
    /// The level being played, world × 100 + level.
    int Campaign() const { return campaign_; }

    /// Spawns the player's fighter and the level's first enemies, then Ingame. Called by the
    /// pregame screen's start button.
    void StartGame() override;
    /// The respawn offer was paid: a new player's fighter where the old one fell, with its
    /// counters; the enemies aim at it; a win decided meanwhile ends the match.
    void RespawnPlayer();
    void CallEndgame() { Endgame(); }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

protected:
    /// The level record from LastPlayedCampaign and its world's background, then Pregame.
    void PrepareGame() override;
    /// Starts the end sequence unless the respawn offer is open or it already runs.
    void Endgame() override;
    void StickmanDie(Stickman* s, Stickman* k, bool headshot) override;

private:
    Stickman* SpawnPlayer();
    Stickman* SpawnPlayerAt(engine::Vec2 position, bool move);
    void SpawnRegularEnemy();
    void SpawnBoss();
    Stickman* SpawnEnemy(bool boss, int sticklevel, int outfitid, int outfitlevel, int bowid, int bowlevel,
                         int jewelid, int jewellevel);
    void WireDisplays(Stickman* fighter);
    void OnStateChanged(Gameplay_State state);
    engine::Routine CSpawnEnemy(engine::Ref<Stickman> s);
    engine::Routine cRespawn();
    engine::Routine WaitThenEnd();

    engine::Ref<Stickman> player_;
    int campaign_ = 0;
    bool levelKnown_ = false;
    engine::ListenerId stateListener_ = 0;
    engine::ListenerId potionListener_ = 0;
};

}  // namespace fw
