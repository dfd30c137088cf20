#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "data/game_utils.h"

namespace fw {

/// The daily reward's stored record (the profile's "DailyReward", default "2017:12:20:0"): the
/// year, month and day of the last claim and the cycle position of the next claim, four decimal
/// integers joined by ':'.
struct DailyRewardRecord {
    std::int32_t year = 2017, month = 12, day = 20;
    /// Position of the next claim in the cycle, from 0.
    std::int32_t order = 0;

    /// Nullopt unless the text is exactly four decimal integers, the first three a valid date
    /// and the fourth not negative.
    static std::optional<DailyRewardRecord> Parse(std::string_view text);
    /// "2024:3:7:4": plain decimals.
    std::string ToString() const;
    DateTime Date() const { return DateTime::FromDate(year, month, day); }

    bool operator==(const DailyRewardRecord&) const = default;
};

/// The seven-day reward: which tile is today's, whether it is due, and the claim.
///
/// Prizes are one int per tile: a positive value is that many coins, a negative value that many
/// diamonds (its absolute value), 0 a chest. The cycle length is the number of tiles; the
/// position wraps to 0 after the last and moves only on a claim, so a missed day just delays the
/// next tile.
class DailyReward {
public:
    /// The stored record. A text that does not read is reported once, copied whole under
    /// "DailyReward.bad" and read as the first-run record (due, position 0).
    static DailyRewardRecord Record();
    /// True when today is later than the record's date.
    static bool IsDue();
    /// The record's position, held to the cycle: one at or past `cycleLength` (a cycle that got
    /// shorter) starts again at 0.
    static std::int32_t CheckOrder(std::int32_t cycleLength);

    /// The tile label: "+" and the prize's absolute value.
    static std::string PrizeText(std::int32_t prize);

    /// Opens a chest of this kind (1 rare, 2 epic) and says whether it opened.
    using ChestOpener = std::function<bool(int chestId)>;

    /// Grants today's prize `factor` times (1 for the claim, 2 after the video) and moves the
    /// cycle on:
    /// 1. prize 0: a chest, rare for factor 1, epic otherwise, through `openChest`;
    ///    prize < 0: Diamond += factor × −prize; prize > 0: Coin += factor × prize;
    /// 2. Energy = 60 (capped at MaxEnergy by the setter); NumVideoCoinLeft and
    ///    NumVideoDiamondLeft = 5;
    /// 3. `checkOrder` + 1, back to 0 at the cycle's end;
    /// 4. the record = today and the new position.
    /// Returns false and changes nothing when there are no prizes, when `checkOrder` is outside
    /// them, or when the chest does not open (no chest panel): the day's claim is kept.
    static bool Grant(std::span<const std::int32_t> prizes, std::int32_t& checkOrder, std::int32_t factor,
                      const ChestOpener& openChest);
};

}  // namespace fw
