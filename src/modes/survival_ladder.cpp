/*
 * Holds the survival ladder's difficulty and reward formulas as free functions of the level. They
 * keep no state of their own; Roll and DrawEnemyLevels draw from the engine's random generator,
 * while NumEnemiesStart is given its roll.
 */
#include "modes/survival_ladder.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/random.h"

namespace fw::survival {

float LevelTarget(int level, bool freeTrial, float startPoint) {
    // The free trial's target ignores the level and lies above the 1500 cap of the curve below.
    if (freeTrial) return 3125.0f;
    if (level < 2) return 125.0f;
    if (level < 4) return 250.0f;
    if (level < 7) return 375.0f;
    if (level < 10) return 500.0f;
    if (level < 13) return 625.0f;
    // With `startPoint` 100, level 20 gives about 1216 and the cap is reached at level 31. An
    // infinite power times a `startPoint` of 0 is NaN, which clamp cannot bound.
    const float curve = std::pow(1.08f, static_cast<float>(level - 10)) * startPoint + 1000.0f;
    // A curve that overflows is past the cap all the same.
    if (std::isnan(curve)) return 0.0f;
    return std::clamp(curve, 0.0f, 1500.0f);
}

int NumEnemiesStart(int level, bool freeTrial, float r) {
    if (freeTrial) return 3;
    if (level < 10) return 1;
    // The comparison is strict: at level 20 a roll of 14.9 gives two enemies and 15 gives one.
    if (level <= 24) return r < 15.0f ? 2 : 1;
    if (level <= 79) return r < 20.0f ? 3 : 2;
    return r < 25.0f ? 4 : 3;
}

int BotRank(int level) {
    if (level < 40) return 3;
    if (level < 60) return 4;
    return 5;
}

// Bosses step up 20 levels later than BotRank: level 50 gives 4 there but 3 here.
int BossRank(int level) {
    if (level < 60) return 3;
    if (level < 80) return 4;
    return 5;
}

float MoveChance(int level) {
    if (level < 10) return 0.0f;
    if (level < 30) return 15.0f;
    if (level < 70) return 25.0f;
    return 35.0f;
}

float BarChance(int level) {
    if (level < 5) return 0.0f;
    if (level < 10) return 10.0f;
    if (level < 40) return 20.0f;
    return 30.0f;
}

bool Roll(float percent) { return engine::Random::Range(0.0f, 100.0f) < percent; }

EnemyLevels DrawEnemyLevels(int level, bool freeTrial) {
    // Computed in 64 bits: a level near the int limit must not wrap below zero.
    auto floor0 = [level](int less) {
        return static_cast<int>(std::max<std::int64_t>(static_cast<std::int64_t>(level) - less, 0));
    };
    // Both draws are made even if the result discards them, so each call uses the same number of
    // random draws. At level 20 the bounds are 14 and 16 here, 16 and 18 below.
    const int a = engine::Random::Range(floor0(6), floor0(4));
    const int b = engine::Random::Range(floor0(4), floor0(2));
    return {freeTrial || level < 10 ? 0 : a, freeTrial ? 0 : b};
}

std::int64_t GoldReward(int level, float levelReward, float bonusGold, bool win, std::int32_t kills,
                        std::int32_t headshots) {
    // The bonus multiplies just this level part, not the win part. With reward 10, level 0, bonus
    // 1, two kills and one headshot, a win gives 10 + 12.1 + 10.5, paid as 32.
    float g = levelReward * std::pow(1.05f, static_cast<float>(level)) * bonusGold;
    if (win)
        g += levelReward * std::pow(1.1f, static_cast<float>(kills)) +
             levelReward * std::pow(1.05f, static_cast<float>(headshots));
    // Written as a negation so that NaN also pays 0.
    if (!(g > 0.0f)) return 0;
    // 2^63 is the first float past the range; anything at or beyond it pays the most there is.
    if (g >= 9.223372e18f) return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(g);
}

}  // namespace fw::survival
