#pragma once

#include <cstdint>
#include <string>

#include "data/level.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "modes/solo_mode.h"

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
using CampaignSettings = SoloSettings;

/// The match controller of the campaign scene: plays one level of the level map (the shared
/// one-player match, respawn offer and end sequence are SoloMode's).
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
class CampaignMode : public SoloMode {
public:
    /// The level being played (a copy of the map's record).
    Level playingLevel;
    engine::Ref<CampaignPregameUI> pregame;
    engine::Ref<CampaignIngameUI> ingame;
    engine::Ref<CampaignPostGameUI> postgame;
    engine::Ref<CampaignPauseUI> pausegame;

    /// The chance in percent that a fighter of level `campaign` bobs up and down: 0 below 10,
    /// 5 for 10–109, 10 for 110–209, 15 from 210.
    static float MoveChance(int campaign);
    /// The chance in percent of the moving bar: 0 below 5, 5 for 5–14, 10 for 15–109, 15 from 110.
    static float BarChance(int campaign);

    /// Fresh random draws against MoveChance / BarChance of the level being played.
    bool canMovePlayer() const override;
    bool canHaveThanhLenXuong() const;
    /// The first mission's goal: the number of enemies of the level.
    std::int32_t KillTarget() const;
    /// The level being played, world × 100 + level.
    int Campaign() const { return campaign_; }

    MatchIngameUI* IngameScreen() const override;
    /// The world's name, " - Level " and the level's number.
    std::string LevelTitle() const override;
    /// The player's kills over the kill target.
    std::string ProgressText() const override;

    /// Spawns the player's fighter and the level's first enemies, then Ingame. Called by the
    /// pregame screen's start button. The result line ("campaign level=… result=win|loss
    /// stars=… kills=… time=… coins=… diamonds=…") is raised by the post-game screen.
    void StartGame() override;

    void Start() override;
    void OnDestroy() override;

protected:
    /// The level record from LastPlayedCampaign and its world's background, then Pregame.
    void PrepareGame() override;
    void EnemyDied(Stickman* s, bool headshot) override;
    DailyMissionType PlayKind() const override { return DailyMissionType::PlayCampaign; }

private:
    void SpawnRegularEnemy();
    void SpawnBoss();
    Stickman* SpawnEnemy(bool boss, int sticklevel, int outfitid, int outfitlevel, int bowid, int bowlevel, int jewelid,
                         int jewellevel);
    void OnStateChanged(Gameplay_State state);
    engine::Routine CSpawnEnemy(engine::Ref<Stickman> s);

    int campaign_ = 0;
    bool levelKnown_ = false;
    engine::ListenerId stateListener_ = 0;
};

}  // namespace fw
