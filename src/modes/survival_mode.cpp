/*
 * Runs one survival match, from the choice of world to the fall of the boss. StartGame fixes the
 * level and puts the fighters on the field; after that an enemy's death comes in through
 * EnemyDied, which adds the points and starts a CSpawnEnemy routine for the fallen fighter. That
 * routine decides what follows: a replacement, the boss, the win or nothing. It branches on the
 * points, bossSpawned and bossKilled, so these must be current before it reads them. A replay
 * restores the random source, so the number and order of draws matter too.
 */
#include "modes/survival_mode.h"

#include <cmath>

#include "combat/stickman_ai.h"
#include "data/game_data.h"
#include "data/player_data.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "modes/animated_background_controller.h"
#include "modes/match_services.h"
#include "modes/replay_session.h"
#include "modes/survival_postgame_ui.h"
#include "modes/survival_screens.h"

namespace fw {

using engine::Random;
using engine::Vec2;

namespace {

// A catalogue draw that found nothing (−1, already in the log) falls back to the first item.
int OrFirst(int id) { return id < 0 ? 0 : id; }

}  // namespace

// --- the ladder's numbers -------------------------------------------------------------------------

bool SurvivalMode::IsFreeTrial() { return GameData::instance && GameData::instance->IsFreeTrial; }

// Stores before raising the event, so a listener that reads the points back sees the new value.
// The event is raised even when the value is unchanged.
void SurvivalMode::SetCurrentLevelPoint(float value) {
    currentLevelPoint = value;
    OnLevelPointChange.Invoke(currentLevelPoint, GetLevelTarget());
}

float SurvivalMode::GetLevelTarget() const { return survival::LevelTarget(currentLevel, IsFreeTrial(), startPoint); }

// Reaching the target exactly is enough: at level 0 one body kill (125 by default) meets the 125
// asked.
bool SurvivalMode::IsCompleted() const { return CurrentLevelPoint() >= GetLevelTarget(); }

// Without a player the kills and headshots count as 0, which still leaves both win terms at
// levelReward, as x^0 is 1. With the defaults, level 0, a bonus of 1 and a win with one body kill
// pay 160 + 176 + 160 = 496.
std::int64_t SurvivalMode::GetGoldReward() const {
    const Stickman* p = Player();
    return survival::GoldReward(currentLevel, levelReward, BonusGold(), IsGameWin, p ? p->kills : 0,
                                p ? p->headshots : 0);
}

// StartGame asks again before each spawn. The two possible counts of a level differ by one, so
// only the last check hangs on its draw: at level 30 two enemies are certain and a third comes
// when the third draw is below 20.
int SurvivalMode::NumEnemiesStart() const {
    return survival::NumEnemiesStart(currentLevel, IsFreeTrial(), Random::Range(0.0f, 100.0f));
}

// Rolled anew on each call, and used for enemies as well as the player, so each fighter bobs or
// stands still independently of the others.
bool SurvivalMode::canMovePlayer() const { return survival::Roll(survival::MoveChance(currentLevel)); }
bool SurvivalMode::canHaveThanhLenXuong() const { return survival::Roll(survival::BarChance(currentLevel)); }

MatchIngameUI* SurvivalMode::IngameScreen() const { return ingame.Get(); }

std::string SurvivalMode::LevelTitle() const {
    const GameData* data = GameData::instance;
    const bool known = data && currentWorld >= 0 && currentWorld < data->GetWorldCount();
    std::string title = known ? data->worldList[static_cast<std::size_t>(currentWorld)].name
                              : "World " + std::to_string(currentWorld + 1);
    title += " - Level ";
    // Widened before adding 1, so the highest 32-bit level cannot overflow.
    title += std::to_string(static_cast<std::int64_t>(PlayerData::LevelSurvival()) + 1);
    return title;
}

std::string SurvivalMode::ProgressText() const {
    // Both numbers are floored for display only; IsCompleted compares the exact values. Level 13
    // with the default tuning asks about 1125.97 and shows 1125.
    std::string text = std::to_string(static_cast<std::int64_t>(std::floor(CurrentLevelPoint())));
    text += " / ";
    text += std::to_string(static_cast<std::int64_t>(std::floor(GetLevelTarget())));
    return text;
}

// --- set-up ----------------------------------------------------------------------------------------

void SurvivalMode::Start() {
    engine::Ref<SurvivalMode> self(this);
    stateListener_ = OnGameStateChange.Add([self](Gameplay_State s) {
        if (SurvivalMode* m = self.Get()) m->OnStateChanged(s);
    });
    // Comes after the listener is added, so that the change to Pregame reaches OnStateChanged and
    // opens the pregame screen.
    PrepareGame();
}

void SurvivalMode::PrepareGame() {
    const int worlds = GameData::instance ? GameData::instance->GetWorldCount() : 0;
    currentWorld = Random::Range(0, worlds);
    AnimatedBackgroundController::Ensure()->ShowBackground(currentWorld);
    currentLevel = PlayerData::LevelSurvival();
    // Last, because the pregame screen reads the world and the level's target when it opens.
    Game::PrepareGame();
}

void SurvivalMode::OnStateChanged(Gameplay_State state) {
    SwitchScreens(state, pregame.Get(), ingame.Get(), postgame.Get(), pausegame.Get());
}

// --- the match -------------------------------------------------------------------------------------

void SurvivalMode::StartGame() {
    // A second press of the start button finds the state already moved on and spawns nothing more.
    if (GameState() != Gameplay_State::Pregame) return;
    bossSpawned = false;
    currentLevel = PlayerData::LevelSurvival();
    SpawnPlayer();
    // The count is drawn again before every spawn.
    for (int i = 0; i < NumEnemiesStart(); ++i) SpawnEnemy(false);
    IsGameWin = false;
    SetupLenXuong(canHaveThanhLenXuong());
    Game::StartGame();
    MatchServices::LogEvent("play_survival");
}

Stickman* SurvivalMode::SpawnPlayer() {
    PlayerLoadout loadout;
    if (IsFreeTrial()) {
        // Needs no null check: IsFreeTrial is true only when the instance exists.
        const GameData* data = GameData::instance;
        loadout.outfitid = data->TryOutfit();
        loadout.bowid = data->TryBow();
        loadout.outfitlevel = loadout.bowlevel = currentLevel;
    } else {
        loadout = PlayerLoadout::Equipped("Survival");
    }
    const Vec2 position = PlayerSpawnPosition();
    return SpawnPlayerWith(loadout, position, canMovePlayer());
}

Stickman* SurvivalMode::SpawnEnemy(bool boss) {
    const GameData* data = GameData::instance;
    if (!data) return nullptr;
    const int L = currentLevel;
    const bool trial = IsFreeTrial();
    const Vec2 position = GetSpawnPosition(false, {0.0f, 0.0f});
    // Both levels are drawn whichever kind is spawned. At level 20 a regular enemy gets 14 or 15
    // and the boss 16 or 17.
    const survival::EnemyLevels levels = survival::DrawEnemyLevels(L, trial);
    StickmanSpawnDef def{.position = position, .side = Player_Side::Right, .team = 1};
    int level = 0;
    if (boss) {
        const int rank = bossRank();
        def.outfitid = OrFirst(data->GetRandomStickmanIDByRankEqualOrLower(rank, false, L < 20));
        def.bowid = OrFirst(data->GetRandomBowIDByRankEqualOrLower(rank, L < 20));
        def.jewelid = OrFirst(data->GetRandomJewelIDByRankEqualOrLower(rank, L < 20));
        def.name = "Boss" + std::to_string(enemyCount);
        level = levels.boss;
    } else {
        // A regular enemy is given only a bow; its outfit and jewel ids stay at the defaults of
        // the spawn definition.
        def.bowid = OrFirst(data->GetRandomBowIDByRankEqualOrLower(botRank(), L < 30));
        def.name = "Enemy" + std::to_string(enemyCount);
        level = levels.regular;
    }
    def.playerlevel = def.outfitlevel = def.bowlevel = def.jewellevel = level;
    def.move = canMovePlayer();
    Stickman* s = SpawnStickman(def);
    if (!s) return nullptr;
    s->PlayShowAudio();
    // Counted only after a successful spawn, so a failed one leaves its number to the next enemy.
    ++enemyCount;
    // The boss's computer plays at the full ladder level, above its items: at level 20 it gets 20
    // while the items are at 16 or 17.
    WakeEnemy(s, boss, boss ? L : level);
    // Survival's archers hit a little softer than their level says.
    s->PlayerDamage *= 0.85f;
    return s;
}

void SurvivalMode::EnemyDie(bool headshot) {
    SetCurrentLevelPoint(CurrentLevelPoint() + (headshot ? headshotReward : killReward));
}

void SurvivalMode::EnemyDied(Stickman* s, bool headshot) {
    if (headshot && s->spine) IncreaseHollidayCount(s->spine->transform.Position());
    // Set before the routine starts, since CSpawnEnemy decides the win by it.
    if (const auto* ai = s->gameObject->GetComponent<StickmanAI>(); ai && ai->boss) bossKilled = true;
    EnemyDie(headshot);
    StartRoutine(CSpawnEnemy(s));
    if (MatchIngameUI* ui = IngameScreen()) {
        const float target = GetLevelTarget();
        // The share can pass 1: a headshot at level 0 gives 250 / 125 = 2. A target of 0 would
        // divide by zero, so it counts as full progress.
        ui->ShowGameProgress(target > 0.0f ? CurrentLevelPoint() / target : 1.0f);
    }
}

engine::Routine SurvivalMode::CSpawnEnemy(engine::Ref<Stickman> s) {
    if (CurrentLevelPoint() < GetLevelTarget()) {
        co_await engine::WaitSeconds(NextEnemyDelay);
        SpawnEnemy(false);
    } else {
        std::size_t listed = 0;
        // Emptied references stay in the list and are not counted. The fallen fighter still is,
        // because RemoveFallen runs only at the end.
        for (const engine::Ref<Stickman>& r : sticks) listed += r ? 1 : 0;
        // Only the player's fighter and the one that just fell: the field is clear.
        if (listed == 2) {
            // The same count of two is met twice: first when the last regular enemy falls, which
            // brings the boss, then when the boss falls, which brings the win.
            if (!bossSpawned) {
                SetShown(bossFight, true);
                co_await engine::WaitSeconds(BossDelay);
                bossSpawned = true;
                SpawnEnemy(true);
            } else if (bossKilled) {
                IsGameWin = true;
                // While the in-game screen counts down to a respawn the match is not ended here;
                // IsGameWin is already set, so EndsOnRespawn reports true when the player returns.
                const MatchIngameUI* ui = IngameScreen();
                if (!ui || !ui->countingSurvive) Endgame();
            }
        }
    }
    // Must stay last: removing the fighter earlier would leave one listed instead of two, and the
    // boss would not come.
    RemoveFallen(s);
}

void SurvivalMode::OnDestroy() {
    OnGameStateChange.Remove(stateListener_);
    SoloMode::OnDestroy();
}

}  // namespace fw
