#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "data/chest_reward.h"
#include "engine/core/event.h"

namespace fw {

/// One of the four packs sold for real money: what it grants, in order, and the profile flag it
/// sets once bought.
struct PackContents {
    std::string_view sku;
    std::string_view title;
    std::string_view subtitle;
    /// Items (type and catalogue id), added to the inventory at level 0 in this order.
    std::vector<ChestReward> items;
    std::int64_t diamonds = 0;
    std::int64_t coins = 0;
    std::int64_t manaPotions = 0;
    /// What the pack panel shows: the items, then the currencies.
    std::vector<ChestReward> Shown() const;
};

/// The packs and their grants.
class ShopPacks {
public:
    /// The pack sold under `sku`; null for any other id.
    static const PackContents* Find(std::string_view sku);
    /// True when the pack's items fit in the inventory now (false for an id that is no pack).
    static bool Fits(std::string_view sku);
    /// Grants the pack's row: its items first, then its currencies, then its flag, all in one
    /// save transaction (joining one already open, as a purchase's is). Returns false, granting
    /// nothing, for an id that names no pack or when its items do not fit; inside an open
    /// transaction that refusal also makes the open transaction fail to commit.
    static bool Grant(std::string_view sku);
    /// Whether the pack was bought (its flag).
    static bool Bought(std::string_view sku);
    /// Raised after a pack was granted (the front screen hides its icon).
    static inline engine::Event<> OnGranted;
};

}  // namespace fw
