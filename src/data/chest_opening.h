#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/chest_reward.h"

namespace fw {

/// One chest that has been rolled and not yet granted: its kind and its rewards in order.
struct ChestOpening {
    std::int32_t chestId = 0;
    std::vector<ChestReward> rewards;

    bool operator==(const ChestOpening&) const = default;
};

/// The chests rolled and waiting for the player's Continue, kept in the save so that a chest
/// paid for (or earned) is never lost to a crash or a closed window: the price and the record
/// are written in one transaction, and the grant and the record's removal in another. A chest
/// still waiting when the game starts again is shown again.
///
/// Saved text (key "PendingChests"): the chests in the order they were opened, joined by '|';
/// a chest is its id and its rewards joined by ';', a reward "type:id:amount", all in plain
/// decimal, e.g. "0;0:0:200|2;4:13:0;3:22:0;2:0:5". A text that does not read is reported in
/// the log, kept once under "PendingChests.bad" and removed.
class ChestOpenings {
public:
    static constexpr std::string_view Key = "PendingChests";
    /// At most this many chests wait at once; an opening beyond them is granted at once.
    static constexpr std::size_t MaxWaiting = 32;

    /// The record as saved text ("" for none).
    static std::string ToText(const std::vector<ChestOpening>& chests);
    /// Reads a saved text: nullopt when it does not read (a field that is not a decimal number,
    /// a chest id other than 0 to 2, no rewards or more than ChestTables::MaxRewards, a type
    /// outside 0 to 5, an item with a negative id or an amount, a currency with an id or an
    /// amount that is not positive, more than MaxWaiting chests). "" reads as no chest.
    static std::optional<std::vector<ChestOpening>> Parse(std::string_view text);

    /// The chests waiting, oldest first.
    static std::vector<ChestOpening> Waiting();
    /// Adds a chest at the end. False when MaxWaiting chests wait already (nothing is stored).
    static bool Add(const ChestOpening& chest);
    /// Removes the oldest chest. Nothing when none waits.
    static void RemoveFirst();

    /// Grants `rewards` in order (coins, diamonds and mana potions to the profile; outfits,
    /// bows and jewels to the inventory at level 0, where a full inventory drops them) and
    /// removes the oldest waiting chest, in one transaction. Returns whether it was stored;
    /// when not, nothing is granted and the inventory list is read back from the save.
    static bool GrantOldest(const std::vector<ChestReward>& rewards);
    /// Adds one reward to the profile or the inventory.
    static void GrantReward(const ChestReward& reward);

    /// How many of `rewards` take an inventory slot.
    static std::int32_t ItemCount(const std::vector<ChestReward>& rewards);
    /// True when `items` more items fit in the inventory.
    static bool HasRoomFor(std::int32_t items);

private:
    static void Store(const std::vector<ChestOpening>& chests);
};

}  // namespace fw
