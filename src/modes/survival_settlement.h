#pragma once

#include <cstdint>

namespace fw {

/// What the survival settlement is told about the match.
struct SurvivalSettlementInput {
    /// The survival level played (the match's currentLevel).
    std::int32_t level = 0;
    bool freeTrial = false;
    bool win = false;
    /// The player fighter's counters.
    std::int32_t kills = 0;
    std::int32_t headshots = 0;
    /// The player's gold multiplier (Stickman::GetBonusGoldAmount).
    float bonusGold = 1.0f;
    /// Base of the gold reward (SurvivalMode::levelReward).
    float levelReward = 160.0f;
    /// Holiday boxes collected in the match.
    std::int32_t hollidayBoxCount = 0;
};

/// What the settlement decided; the post-game screen shows it.
struct SurvivalSettlementResult {
    std::int64_t totalGoldWin = 0;
    std::int32_t totalDiamondWin = 0;
    /// The factor of the extra-coin offer, 3 to 10.
    std::int32_t multiple = 1;
};

/// The end-of-match settlement of a survival match, once, in its five steps: the gold
/// (survival::GoldReward); on a win the holiday box or the victory spin (with the survival level
/// before any raise, through Game::shopHooks), 2 energy back, the headshots in diamonds, the
/// ladder one up unless in the free trial, a win counted; the lifetime kills and headshots; the
/// extra-coin factor; the coins and diamonds paid. No missions and no stars; a loss pays the
/// base gold only. Writes the profile; draws from engine::Random.
SurvivalSettlementResult RunSurvivalSettlement(const SurvivalSettlementInput& in);

/// a + b held to the range of a 64-bit amount (a paid amount never wraps a balance around).
std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b);

}  // namespace fw
