#pragma once

#include <cstdint>

namespace fw {

/// The numbers of the survival ladder: what one rung (the survival level L, from 0) asks and
/// pays. Plain functions of the level; the draws they need come from engine::Random.
namespace survival {

/// The tuning values of the survival scene (its serialized settings), with their defaults.
struct Tuning {
    /// Base of the level-point target curve from level 13.
    float startPoint = 100.0f;
    /// Level points for a body kill and for a headshot kill.
    float killReward = 125.0f;
    float headshotReward = 250.0f;
    /// Base of the gold reward.
    float levelReward = 160.0f;
};

/// Level points the match must earn before the clearing and the boss: 3125 in the free trial;
/// 125 below level 2, 250 for 2–3, 375 for 4–6, 500 for 7–9, 625 for 10–12; from 13
/// 1.08^(L − 10) × startPoint + 1000, held to [0, 1500] (about 1126 at 13, the cap from 31 with
/// the default startPoint).
float LevelTarget(int level, bool freeTrial, float startPoint);

/// Enemies on the field at the start, for a uniform draw `r` in [0, 100]: 3 in the free trial;
/// 1 below 10; 2 if r < 15 else 1 for 10–24; 3 if r < 20 else 2 for 25–79; 4 if r < 25 else 3
/// from 80.
int NumEnemiesStart(int level, bool freeTrial, float r);

/// The rank of the regular enemies' bow: 3 below 40, 4 for 40–59, 5 from 60.
int BotRank(int level);
/// The rank of all the boss's items: 3 below 60, 4 for 60–79, 5 from 80.
int BossRank(int level);

/// Percent chance that a fighter bobs up and down: 0 below 10, 15 for 10–29, 25 for 30–69,
/// 35 from 70.
float MoveChance(int level);
/// Percent chance of the moving bar: 0 below 5, 10 for 5–9, 20 for 10–39, 30 from 40.
float BarChance(int level);
/// A chance of `percent` succeeds when a uniform draw in [0, 100] is below it.
bool Roll(float percent);

/// The levels of the enemies of one spawn, from two draws: a in [max(L − 6, 0), max(L − 4, 0))
/// and b in [max(L − 4, 0), max(L − 2, 0)) (upper bounds excluded, an empty range gives its
/// lower bound). Regular enemies are at a, or 0 in the free trial and below level 10; the boss
/// is at b, or 0 in the free trial.
struct EnemyLevels {
    int regular = 0;
    int boss = 0;
};
EnemyLevels DrawEnemyLevels(int level, bool freeTrial);

/// The gold of a match: levelReward × 1.05^L × bonusGold, plus on a win levelReward × 1.1^kills
/// + levelReward × 1.05^headshots, truncated toward zero (single precision). Held to the range
/// of a 64-bit amount, so a ladder climbed absurdly high pays the most there is, not nonsense.
std::int64_t GoldReward(int level, float levelReward, float bonusGold, bool win, std::int32_t kills,
                        std::int32_t headshots);

}  // namespace survival
}  // namespace fw
