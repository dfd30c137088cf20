#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "data/daily_mission_progress.h"

namespace fw {

/// One of the day's missions. It keeps nothing but its slot and kind: progress, target, kind and
/// the collected mark live in the preference store under keys made of a prefix and the slot
/// number ("DailyMissionProgress2" is slot 2's progress), so every read is the saved value.
///
/// | property        | key                          | stored as | default |
/// |-----------------|------------------------------|-----------|---------|
/// | CurrentProgress | "DailyMissionProgress" + slot | float     | 0       |
/// | Amount (target) | "DailyMissionAmount" + slot   | float     | 0       |
/// | IntType         | "DailyMissionType" + slot     | int       | 0       |
/// | Collected       | "DailyMissionCollect" + slot  | int       | 0       |
class DailyMission {
public:
    /// The kinds there are (one mission of each at most per day).
    static constexpr int KindCount = 7;

    /// The slot, from 0.
    std::int32_t missionOrder = 0;
    DailyMissionType type = DailyMissionType::Kill;

    /// A new mission in slot `missionOrder`: stores progress 0, the kind, a fresh random target
    /// (TargetRange) and collected 0. A kind outside the table stores no target.
    DailyMission(std::int32_t missionOrder, DailyMissionType type);
    /// The mission stored in slot `missionOrder` (its kind read from the type key).
    explicit DailyMission(std::int32_t missionOrder);

    std::string PrefKeyProgress() const;
    std::string PrefKeyAmount() const;
    std::string PrefKeyType() const;
    std::string PrefKeyCollect() const;

    float CurrentProgress() const;
    void SetCurrentProgress(float v);
    /// The target.
    float Amount() const;
    void SetAmount(float v);
    std::int32_t IntType() const;
    void SetIntType(std::int32_t v);
    bool Collected() const;
    /// False always stores 0; true stores 1 only when IsDone and is ignored otherwise.
    void SetCollected(bool v);

    /// CurrentProgress >= Amount.
    bool IsDone() const;
    /// Coins paid on claiming: target × the kind's factor in single precision, rounded to the
    /// nearest whole number (halves to even); 0 for a kind outside the table.
    std::int64_t Reward() const;
    /// "Kill 20 enemies" and so on; "" for a kind outside the table.
    std::string Description() const;
    /// The row's icon sprite ("killlll" ...); "" for a kind outside the table.
    std::string IconName() const;

    /// The range a new target is drawn from: a uniform integer from `low` to `high` inclusive,
    /// times `step`. Nothing for a kind outside the table.
    struct TargetRange {
        std::int32_t low = 0, high = 0, step = 1;
    };
    static std::optional<TargetRange> TargetOf(DailyMissionType type);
    /// Coins per unit of target; 0 for a kind outside the table.
    static float RewardFactor(DailyMissionType type);
    /// The description with `target` in it; "" for a kind outside the table.
    static std::string DescriptionOf(DailyMissionType type, float target);
    static std::string IconOf(DailyMissionType type);
    /// `target` × RewardFactor(type) in single precision, rounded half to even.
    static std::int64_t RewardOf(DailyMissionType type, float target);
};

/// x rounded to the nearest whole number, halves to the even neighbour (2.5 is 2, 3.5 is 4), as
/// every number the player is shown. Written out rather than left to the process's rounding mode.
std::int64_t RoundToEven(double x);

}  // namespace fw
