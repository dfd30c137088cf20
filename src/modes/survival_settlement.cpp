#include "modes/survival_settlement.h"

#include <limits>

#include "combat/game.h"
#include "data/player_data.h"
#include "engine/core/random.h"
#include "modes/survival_ladder.h"

namespace fw {

std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

SurvivalSettlementResult RunSurvivalSettlement(const SurvivalSettlementInput& in) {
    SurvivalSettlementResult r;
    // 1. The gold of the match.
    r.totalGoldWin = survival::GoldReward(in.level, in.levelReward, in.bonusGold, in.win, in.kills, in.headshots);

    // 2. A win opens the holiday box or the victory spin with the level as it was, gives energy
    // back, pays the headshots in diamonds and moves the ladder (not in the free trial).
    if (in.win) {
        const Game::ShopHooks& shop = Game::shopHooks;
        const std::int32_t level = PlayerData::LevelSurvival();
        if (PlayerData::IsHollidayActive() == 1) {
            if (in.hollidayBoxCount > 0 && shop.showHollidayBox) shop.showHollidayBox(in.hollidayBoxCount, level);
        } else if (shop.showVictorySpin) {
            shop.showVictorySpin(level);
        }
        PlayerData::SetEnergy(PlayerData::Energy() + 2);
        r.totalDiamondWin = in.headshots;
        if (!in.freeTrial && level < std::numeric_limits<std::int32_t>::max()) PlayerData::SetLevelSurvival(level + 1);
        PlayerData::SetPlayerTotalWins(PlayerData::PlayerTotalWins() + 1);
    }
    // 3. Lifetime totals.
    PlayerData::SetPlayerTotalKills(PlayerData::PlayerTotalKills() + in.kills);
    PlayerData::SetPlayerTotalHeadshots(PlayerData::PlayerTotalHeadshots() + in.headshots);

    // 4-5. The factor of the extra-coin offer, and the payment.
    r.multiple = engine::Random::Range(3, 11);
    PlayerData::SetCoin(SaturatingAdd(PlayerData::Coin(), r.totalGoldWin));
    PlayerData::SetDiamond(SaturatingAdd(PlayerData::Diamond(), r.totalDiamondWin));
    return r;
}

}  // namespace fw
