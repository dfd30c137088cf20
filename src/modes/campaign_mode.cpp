/*
 * Runs one campaign level from loading its record to recording the win. Start subscribes to state
 * changes and calls PrepareGame, which copies the level; StartGame then spawns the player and the
 * first enemies. Each enemy death goes through EnemyDied to the CSpawnEnemy routine, which brings
 * in a replacement, the boss or the end of the match. enemyCount, the number of spawns so far, and
 * the player's kills are both measured against KillTarget, and together they decide which of these
 * happens.
 */
#include "modes/campaign_mode.h"

#include <algorithm>

#include "combat/particles_controller.h"
#include "combat/player_controller.h"
#include "combat/stickman_ai.h"
#include "data/audio_fx.h"
#include "data/daily_mission_progress.h"
#include "data/game_data.h"
#include "data/game_utils.h"
#include "data/inventory_system.h"
#include "data/player_data.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/tween_kinds.h"
#include "modes/animated_background_controller.h"
#include "modes/campaign_ingame_ui.h"
#include "modes/campaign_postgame_ui.h"
#include "modes/campaign_screens.h"
#include "modes/match_services.h"
#include "modes/replay_session.h"

namespace fw {

using engine::GameObject;
using engine::Random;
using engine::Vec2;

// --- chances and properties ------------------------------------------------------------------------

float CampaignMode::MoveChance(int campaign) {
    if (campaign < 10) return 0.0f;
    if (campaign < 110) return 5.0f;
    if (campaign < 210) return 10.0f;
    return 15.0f;
}

float CampaignMode::BarChance(int campaign) {
    if (campaign < 5) return 0.0f;
    if (campaign < 15) return 5.0f;
    if (campaign < 110) return 10.0f;
    return 15.0f;
}

// The strict comparison makes a chance of 0 impossible to hit. At level 50 the chance is 5, so a
// draw of 3.2 passes and 5.0 does not. StartGame draws for the player and SpawnEnemy draws again
// for every enemy.
bool CampaignMode::canMovePlayer() const { return Random::Range(0.0f, 100.0f) < MoveChance(campaign_); }
bool CampaignMode::canHaveThanhLenXuong() const { return Random::Range(0.0f, 100.0f) < BarChance(campaign_); }

std::int32_t CampaignMode::KillTarget() const {
    // A level without missions has a target of 0, which EnemyDied checks before dividing by it.
    return playingLevel.missionList.empty() ? 0 : playingLevel.missionList.front().mAmount;
}

MatchIngameUI* CampaignMode::IngameScreen() const { return ingame.Get(); }

std::string CampaignMode::LevelTitle() const {
    // Both ids count from 0 and are shown from 1. Campaign 203 is world 2, level 3, and without a
    // world record reads "World 3 - Level 4".
    const int world = GameUtils::GetWordID(campaign_);
    const int level = GameUtils::GetLevelID(campaign_);
    const World* w = GameData::instance ? GameData::instance->GetWorld(world) : nullptr;
    return (w ? w->name : std::string("World ") + std::to_string(world + 1)) + " - Level " + std::to_string(level + 1);
}

std::string CampaignMode::ProgressText() const {
    const Stickman* p = Player();
    std::string text = std::to_string(p ? p->kills : 0);
    text += " / ";
    text += std::to_string(KillTarget());
    return text;
}

// --- set-up --------------------------------------------------------------------------------------

void CampaignMode::Start() {
    // The listener holds a Ref and checks it, so a late event does not reach a destroyed mode. It
    // is added before PrepareGame so that the change to Pregame already switches the screens.
    engine::Ref<CampaignMode> self(this);
    stateListener_ = OnGameStateChange.Add([self](Gameplay_State s) {
        if (CampaignMode* m = self.Get()) m->OnStateChanged(s);
    });
    PrepareGame();
}

void CampaignMode::PrepareGame() {
    campaign_ = PlayerData::LastPlayedCampaign();
    const GameData* data = GameData::instance;
    const Level* level = data ? data->GetLevel(campaign_) : nullptr;
    // Returning here skips the base set-up and leaves levelKnown_ false, which makes StartGame do
    // nothing while the menu loads.
    if (!level) {
        engine::Log::Error("Campaign: level " + std::to_string(campaign_) +
                           " is not in the level map; back to the menu");
        if (GameData* d = GameData::instance) d->LoadMenu();
        return;
    }
    playingLevel = *level;
    levelKnown_ = true;
    if (const World* world = data->GetWorld(GameUtils::GetWordID(campaign_)))
        AnimatedBackgroundController::Ensure()->ShowBackground(world->id);
    Game::PrepareGame();
}

void CampaignMode::OnStateChanged(Gameplay_State state) {
    SwitchScreens(state, pregame.Get(), ingame.Get(), postgame.Get(), pausegame.Get());
}

// --- the match -----------------------------------------------------------------------------------

void CampaignMode::StartGame() {
    if (!levelKnown_) return;
    waittoend = false;
    // Must be reset before the first spawns, because SpawnEnemy names fighters from this count and
    // the starting enemies count toward the kill target.
    enemyCount = 0;
    SpawnPlayerWith(PlayerLoadout::Equipped("Campaign"), PlayerSpawnPosition(), canMovePlayer());
    for (int i = 0; i < playingLevel.startEnemies; ++i) SpawnRegularEnemy();
    IsGameWin = false;
    bossSpawned = false;
    SetupLenXuong(canHaveThanhLenXuong());
    Game::StartGame();
    MatchServices::LogEvent("play_campaign");
}

void CampaignMode::SpawnRegularEnemy() {
    const int world = GameUtils::GetWordID(campaign_);
    // Enemies of the first world stay at level 0 whatever the record's difficulty says. The one
    // drawn number serves as the level of the fighter, outfit, bow and jewel alike, with item ids
    // of 0.
    const int level = world == 0 ? 0 : Random::Range(playingLevel.minDifficulty, playingLevel.maxDifficulty);
    SpawnEnemy(false, level, 0, level, 0, level, 0, level);
}

void CampaignMode::SpawnBoss() {
    bossSpawned = true;
    const int m = playingLevel.maxDifficulty;
    // The boss takes no random draw: the fighter and its three items get the level's maximum
    // difficulty, and the items come from the level record.
    SpawnEnemy(true, m, playingLevel.bossOutfit, m, playingLevel.bossBow, m, playingLevel.bossJewel, m);
}

Stickman* CampaignMode::SpawnEnemy(bool boss, int sticklevel, int outfitid, int outfitlevel, int bowid, int bowlevel,
                                   int jewelid, int jewellevel) {
    const Vec2 position = GetSpawnPosition(false, {0.0f, 0.0f});
    Stickman* s = SpawnStickman({.name = "Enemy" + std::to_string(enemyCount),
                                 .position = position,
                                 .side = Player_Side::Right,
                                 .team = 1,
                                 .playerlevel = sticklevel,
                                 .outfitid = outfitid,
                                 .outfitlevel = outfitlevel,
                                 .bowid = bowid,
                                 .bowlevel = bowlevel,
                                 .jewelid = jewelid,
                                 .jewellevel = jewellevel,
                                 .move = canMovePlayer()});
    ++enemyCount;
    if (!s) return nullptr;
    s->PlayShowAudio();
    // This difficulty is drawn separately from the fighter's level, so in the first world a level
    // 0 enemy can still be woken with a higher value.
    WakeEnemy(s, boss, Random::Range(playingLevel.minDifficulty, playingLevel.maxDifficulty + 1));
    return s;
}

void CampaignMode::EnemyDied(Stickman* s, bool headshot) {
    if (headshot && s->spine) IncreaseHollidayCount(s->spine->transform.Position());
    StartRoutine(CSpawnEnemy(s));
    const std::int32_t target = KillTarget();
    if (CampaignIngameUI* ui = ingame.Get(); ui && target > 0)
        if (const Stickman* p = Player())
            ui->ShowGameProgress(static_cast<float>(p->kills) / static_cast<float>(target));
}

engine::Routine CampaignMode::CSpawnEnemy(engine::Ref<Stickman> s) {
    const std::int32_t target = KillTarget();
    // With a target of 5 and 2 starting enemies, the first two deaths bring the count to 3 and 4.
    // The third death finds 4 == 5 - 1 and brings the boss if the level has one, or another
    // regular enemy. Later deaths find 5 and take the else branch.
    if (enemyCount < target) {
        if (enemyCount == target - 1 && playingLevel.hasBoss) {
            SetShown(bossFight, true);
            co_await engine::WaitSeconds(BossDelay);
            SpawnBoss();
        } else {
            co_await engine::WaitSeconds(NextEnemyDelay);
            SpawnRegularEnemy();
        }
    } else {
        const Stickman* p = Player();
        // All enemies being spawned is not enough, since others may still be standing; the
        // player's kills must reach the target too.
        if (p && p->kills >= target) {
            IsGameWin = true;
            const CampaignIngameUI* ui = ingame.Get();
            // The win is recorded even while the respawn offer is counting down, but the match is
            // not ended from here until that offer is closed.
            if (!ui || !ui->countingSurvive) Endgame();
        }
    }
    // Reached after the waits above, so the fallen fighter stays through the delay before its
    // replacement. The Ref parameter is there because the fighter may be gone by the time the
    // routine resumes.
    RemoveFallen(s);
}

void CampaignMode::OnDestroy() {
    OnGameStateChange.Remove(stateListener_);
    SoloMode::OnDestroy();
}

}  // namespace fw
