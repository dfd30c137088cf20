#pragma once

#include <cstdint>
#include <string>

#include "data/inventory_item.h"

namespace fw {

/// Kinds of campaign mission. The values are stored in the level map: keep them fixed.
enum class Campaign_Mission_Type : std::int32_t {
    Kill = 0,
    Headshot = 1,
    Arrow = 2,
    Time = 3,
    KillStreak = 4,
    Skill_Use = 5,
    Skill_Kill = 6,
};

/// One mission of a campaign level: a goal on one of the player fighter's counters and the
/// reward paid when it is met on a won match.
struct CampaignMission {
    /// May hold a value outside 0 to 6 when the map says so (see Description and
    /// IsMissionCompleted).
    Campaign_Mission_Type cType = Campaign_Mission_Type::Kill;
    /// The goal.
    std::int32_t mAmount = 0;
    /// The reward kind: Gold pays coins, Diamond pays diamonds, any other kind pays nothing.
    ItemType rType = ItemType::Gold;
    std::int32_t rAmount = 0;

    /// The mission's text with mAmount in decimal, e.g. "Kill 5 enemies"; "" for a kind outside
    /// 0 to 6.
    std::string Description() const;

    /// Whether `played` (the counter of the mission's kind: kills, headshots, arrows, time in
    /// whole seconds, streaks, skill uses, skill kills) meets the goal: at least mAmount for most
    /// kinds, at most mAmount for Arrow and Time, and at most mAmount for a kind outside 0 to 6.
    bool IsMissionCompleted(std::int64_t played) const;
};

}  // namespace fw
