#pragma once

#include <cstdint>

#include "data/campaign_mission.h"
#include "data/level.h"

namespace fw {

class Stickman;

/// The player fighter's counters at the end of a match, as the missions read them.
struct MatchCounters {
    std::int32_t kills = 0;
    std::int32_t headshots = 0;
    std::int32_t arrows = 0;
    /// Seconds alive.
    float time = 0.0f;
    std::int32_t streaks = 0;
    std::int32_t skill_use = 0;
    std::int32_t skill_kill = 0;
    float damage_dealt = 0.0f;

    static MatchCounters Of(const Stickman& s);
    /// The counter a mission of `type` compares: time in whole seconds rounded to the nearest
    /// (halves to even: 30.5 s is 30, 31.5 s is 32); 0 for a kind outside 0 to 6.
    std::int64_t MissionValue(Campaign_Mission_Type type) const;
};

/// What the settlement is told about the match.
struct SettlementInput {
    /// world × 100 + level of the level played.
    int campaign = 0;
    const Level* level = nullptr;
    MatchCounters counters;
    bool win = false;
    /// The player's gold multiplier (Stickman::GetBonusGoldAmount).
    float bonusGold = 1.0f;
    /// Holiday boxes collected in the match.
    int hollidayBoxCount = 0;
};

/// What the settlement decided; the post-game screen shows it.
struct SettlementResult {
    /// Paid, after the bonus and the replay cut.
    std::int32_t totalGoldWin = 0;
    std::int32_t totalDiamondWin = 0;
    /// Missions met on a win.
    std::int32_t starCount = 0;
    /// The factor of the extra-coin offer, 3 to 10.
    std::int32_t multiple = 1;
    bool nextLevelShown = false;
    /// Stars of the level before this match (−1: it was not unlocked).
    std::int32_t previousStars = -1;
    /// The level had stars before (prizes pay 40 % of their gold).
    bool replay = false;
};

/// The end-of-match settlement of a campaign level, in its nine steps: the victory spin or the
/// holiday box on a win (through Game::shopHooks), energy back, the diamonds of the headshots,
/// the totals in the profile, the missions and their stars, the consolation gold of a loss, the
/// gold multiplier, 40 % of the gold on a replay, the coins and diamonds paid, and the progress
/// (the level's stars, the next level unlocked). Writes the profile; draws from engine::Random.
SettlementResult RunCampaignSettlement(const SettlementInput& in);

/// Share of the gold a replayed level pays.
inline constexpr float ReplayGoldShare = 0.4f;

/// The nearest whole number, halves to even (2.5 is 2, 3.5 is 4).
std::int64_t RoundHalfEven(double v);

}  // namespace fw
