#include "modes/campaign_settlement.h"

#include <cmath>

#include "combat/game.h"
#include "combat/stickman.h"
#include "data/game_utils.h"
#include "data/player_data.h"
#include "engine/core/random.h"

namespace fw {

std::int64_t RoundHalfEven(double v) {
    // Written out: nearbyint would follow whatever rounding mode the process is in.
    const double whole = std::floor(v);
    const double frac = v - whole;
    if (frac > 0.5) return static_cast<std::int64_t>(whole) + 1;
    if (frac < 0.5) return static_cast<std::int64_t>(whole);
    const auto w = static_cast<std::int64_t>(whole);
    return (w % 2 == 0) ? w : w + 1;
}

MatchCounters MatchCounters::Of(const Stickman& s) {
    return {.kills = s.kills,
            .headshots = s.headshots,
            .arrows = s.arrows,
            .time = s.time,
            .streaks = s.streaks,
            .skill_use = s.skill_use,
            .skill_kill = s.skill_kill,
            .damage_dealt = s.damage_dealt};
}

std::int64_t MatchCounters::MissionValue(Campaign_Mission_Type type) const {
    switch (type) {
        case Campaign_Mission_Type::Kill:
            return kills;
        case Campaign_Mission_Type::Headshot:
            return headshots;
        case Campaign_Mission_Type::Arrow:
            return arrows;
        case Campaign_Mission_Type::Time:
            return RoundHalfEven(time);
        case Campaign_Mission_Type::KillStreak:
            return streaks;
        case Campaign_Mission_Type::Skill_Use:
            return skill_use;
        case Campaign_Mission_Type::Skill_Kill:
            return skill_kill;
    }
    return 0;
}

SettlementResult RunCampaignSettlement(const SettlementInput& in) {
    SettlementResult r;
    const int world = GameUtils::GetWordID(in.campaign);
    const int level = GameUtils::GetLevelID(in.campaign);
    r.previousStars = PlayerData::GetCampaignStar(world, level);
    r.replay = r.previousStars > 0;
    const MatchCounters& c = in.counters;
    const Game::ShopHooks& shop = Game::shopHooks;

    // 1-2. A win opens the holiday box or the victory spin, gives energy back and pays the
    // headshots in diamonds.
    if (in.win) {
        if (PlayerData::IsHollidayActive() == 1) {
            if (in.hollidayBoxCount > 0 && shop.showHollidayBox) shop.showHollidayBox(in.hollidayBoxCount, level);
        } else if (shop.showVictorySpin) {
            shop.showVictorySpin(world <= 3 ? level : level + 20);
        }
        PlayerData::SetEnergy(PlayerData::Energy() + 2);
        r.totalDiamondWin = c.headshots;
        PlayerData::SetPlayerTotalWins(PlayerData::PlayerTotalWins() + 1);
    }
    // 3. Lifetime totals.
    PlayerData::SetPlayerTotalKills(PlayerData::PlayerTotalKills() + c.kills);
    PlayerData::SetPlayerTotalHeadshots(PlayerData::PlayerTotalHeadshots() + c.headshots);

    // 4. Each mission met on a win pays its reward and earns a star.
    if (in.level && in.win) {
        for (const CampaignMission& m : in.level->missionList) {
            if (!m.IsMissionCompleted(c.MissionValue(m.cType))) continue;
            if (m.rType == ItemType::Gold) r.totalGoldWin += m.rAmount;
            if (m.rType == ItemType::Diamond) r.totalDiamondWin += m.rAmount;
            ++r.starCount;
        }
    }
    // 5. A loss pays consolation gold below the first mission's reward.
    if (!in.win && in.level && !in.level->missionList.empty())
        r.totalGoldWin = engine::Random::Range(50, in.level->missionList.front().rAmount);

    // 6-7. The outfit's gold bonus, then the replay cut; diamonds are never cut.
    r.totalGoldWin = static_cast<std::int32_t>(RoundHalfEven(in.bonusGold * static_cast<float>(r.totalGoldWin)));
    if (r.replay)
        r.totalGoldWin = static_cast<std::int32_t>(RoundHalfEven(static_cast<float>(r.totalGoldWin) * ReplayGoldShare));

    // 8. The factor of the extra-coin offer, and the payment.
    r.multiple = engine::Random::Range(3, 11);
    PlayerData::SetCoin(PlayerData::Coin() + r.totalGoldWin);
    PlayerData::SetDiamond(PlayerData::Diamond() + r.totalDiamondWin);

    // 9. Progress.
    int nextWorld = world, nextLevel = level;
    const bool hasNext = GameUtils::GetNextWorld(nextWorld, nextLevel);
    if (in.win) {
        // A level won without being unlocked (started from the command line) is unlocked
        // first, so its stars are recorded rather than dropped by the unlock.
        if (!PlayerData::IsCampaignUnlocked(world, level)) PlayerData::UpdateCampaignProgress(world, level, 0);
        PlayerData::UpdateCampaignProgress(world, level, r.starCount);
        if (hasNext) PlayerData::UpdateCampaignProgress(nextWorld, nextLevel, 0);
        r.nextLevelShown = hasNext;
    } else {
        r.nextLevelShown = hasNext && PlayerData::IsCampaignUnlocked(nextWorld, nextLevel);
    }
    return r;
}

}  // namespace fw
