#pragma once

#include <cstdint>
#include <vector>

#include "data/campaign_mission.h"

namespace fw {

/// One campaign level as the level map gives it.
struct Level {
    /// Lower bound of the regular enemies' level and of every enemy's AI level.
    std::int32_t minDifficulty = 0;
    /// Upper bound of those; also the level of the boss and of its items.
    std::int32_t maxDifficulty = 0;
    /// Enemies on the field when the match starts.
    std::int32_t startEnemies = 0;
    /// The last enemy of the level is a boss.
    bool hasBoss = false;
    /// Catalogue ids of the boss's items (kept even when hasBoss is false).
    std::int32_t bossOutfit = 0;
    std::int32_t bossBow = 0;
    std::int32_t bossJewel = 0;
    /// The missions in display order. The first one's mAmount is the level's enemy count (the
    /// kill target) and its rAmount bounds the consolation gold of a lost match.
    std::vector<CampaignMission> missionList;

    /// A random level in [minDifficulty, maxDifficulty), upper bound excluded; minDifficulty
    /// when the range is empty.
    std::int32_t botDifficulty() const;
};

}  // namespace fw
