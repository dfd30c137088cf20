#pragma once

#include <cstdint>
#include <string>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "modes/solo_mode.h"
#include "modes/survival_ladder.h"

namespace fw {

class SurvivalPregameUI;
class SurvivalIngameUI;
class SurvivalPauseUI;
class SurvivalPostGameUI;

/// How the survival scene is run (from the command line).
using SurvivalSettings = SoloSettings;

/// The match controller of the survival scene: one rung of an endless ladder. The player's
/// survival level (PlayerData::LevelSurvival) sets how many enemies there are, how strong,
/// how many level points the match must earn, and the gold paid (survival_ladder.h).
///
/// A match goes through three phases: collecting points (each enemy death brings a replacement
/// 0.25 s later), clearing (the target is reached: deaths bring no replacements), and the boss
/// (announced by bossFight when the last regular enemy falls, 1 s later). Killing the boss wins,
/// and the settlement of a won regular match moves the ladder up by one.
///
/// The same scene plays the free trial (GameData::IsFreeTrial, set when the trial offer loads
/// the scene): the day's trial outfit and bow at the level's item level, a target of 3125,
/// three enemies at the start, every enemy but the boss's computer at level 0, no ladder move;
/// a respawn comes back in the player's own equipped items.
class SurvivalMode : public SoloMode {
public:
    /// World index whose background and title the match uses (a random world at set-up).
    std::int32_t currentWorld = 0;
    /// The serialized tuning of the scene.
    float startPoint = survival::Tuning{}.startPoint;
    float killReward = survival::Tuning{}.killReward;
    float headshotReward = survival::Tuning{}.headshotReward;
    float levelReward = survival::Tuning{}.levelReward;
    /// The survival level being played (LevelSurvival when the match started).
    std::int32_t currentLevel = 0;
    float currentLevelPoint = 0.0f;
    bool bossKilled = false;
    engine::Ref<SurvivalPregameUI> pregame;
    engine::Ref<SurvivalIngameUI> ingame;
    engine::Ref<SurvivalPostGameUI> postgame;
    engine::Ref<SurvivalPauseUI> pausegame;

    /// Raised with (points, target) whenever CurrentLevelPoint is set.
    engine::Event<float, float> OnLevelPointChange;

    float CurrentLevelPoint() const { return currentLevelPoint; }
    void SetCurrentLevelPoint(float value);
    /// True while the scene plays the free trial.
    static bool IsFreeTrial();

    /// The level-point target of currentLevel (survival::LevelTarget).
    float GetLevelTarget() const;
    /// CurrentLevelPoint ≥ GetLevelTarget().
    bool IsCompleted() const;
    /// The match's gold (survival::GoldReward) with the player's gold bonus and counters.
    std::int64_t GetGoldReward() const;
    /// The number of enemies at the start, with a fresh draw each time it is asked.
    int NumEnemiesStart() const;
    int bossRank() const { return survival::BossRank(currentLevel); }
    int botRank() const { return survival::BotRank(currentLevel); }
    bool canMovePlayer() const override;
    bool canHaveThanhLenXuong() const;

    MatchIngameUI* IngameScreen() const override;
    /// The world's name, " - Level " and LevelSurvival + 1.
    std::string LevelTitle() const override;
    /// The points earned over the target, in whole points.
    std::string ProgressText() const override;

    /// Spawns the player's fighter and the first enemies, then Ingame. Called by the pregame
    /// screen's start button.
    void StartGame() override;
    /// One enemy on the right: a regular one, or the boss with items of bossRank.
    Stickman* SpawnEnemy(bool boss);
    /// The points of an enemy death: headshotReward for a headshot, killReward otherwise.
    void EnemyDie(bool headshot);

    void Start() override;
    void OnDestroy() override;

protected:
    /// A random world and its background, then Pregame.
    void PrepareGame() override;
    void EnemyDied(Stickman* s, bool headshot) override;
    DailyMissionType PlayKind() const override { return DailyMissionType::PlaySurvival; }
    /// The boss banner stays as it is when the match ends.
    bool HidesBossFightAtEnd() const override { return false; }
    /// A win decided, or the boss fallen, while the player was down.
    bool EndsOnRespawn() const override { return IsGameWin || bossKilled; }

private:
    Stickman* SpawnPlayer();
    void OnStateChanged(Gameplay_State state);
    engine::Routine CSpawnEnemy(engine::Ref<Stickman> s);

    engine::ListenerId stateListener_ = 0;
};

}  // namespace fw
