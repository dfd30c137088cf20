#pragma once

#include <cstdint>

#include "data/inventory_item.h"

namespace fw {

/// One row of a drop table: what it gives and how often. Shared by the chests, the victory spin
/// and the holiday box.
struct ChestOpenItem {
    /// An ItemType.
    std::int32_t type = 0;
    /// The quantity for Gold, Diamond and ManaPotion; the item rank (1 to 5) for Outfit, Bow and
    /// Jewel.
    std::int32_t amount = 0;
    /// Thousandths; the rows of a table add up to 1000.
    std::int32_t chance = 0;

    bool operator==(const ChestOpenItem&) const = default;
};

/// One concrete reward, rolled from a table and granted later.
struct ChestReward {
    /// An ItemType.
    std::int32_t type = 0;
    /// Catalogue id of an Outfit, Bow or Jewel; 0 for currencies.
    std::int32_t id = 0;
    /// The quantity of a currency; 0 for items.
    std::int32_t amount = 0;

    ItemType Type() const { return static_cast<ItemType>(type); }
    /// An outfit, bow or jewel (it takes an inventory slot).
    bool IsItem() const { return type >= 3 && type <= 5; }
    bool operator==(const ChestReward&) const = default;
};

}  // namespace fw
