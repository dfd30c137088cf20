#pragma once

#include <cstdint>

#include "engine/core/event.h"

namespace fw {

/// Kinds of daily mission. The values are stored with the day's missions: keep them fixed.
enum class DailyMissionType : std::int32_t {
    Kill = 0,
    Shoot = 1,
    Win = 2,
    DealDamage = 3,
    PlaySurvival = 4,
    PlayCampaign = 5,
    Headshot = 6,
};

/// Where the matches report what counts toward the day's missions. The daily missions listen
/// to OnAdd (they add the amount to the first unfinished mission of that kind); with no
/// listener the progress goes nowhere.
struct DailyMissionProgress {
    /// Raised synchronously with (kind, amount) by Add.
    static inline engine::Event<DailyMissionType, float> OnAdd;
    static void Add(DailyMissionType type, float amount) { OnAdd.Invoke(type, amount); }
};

}  // namespace fw
