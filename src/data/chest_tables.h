#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "data/chest_reward.h"

namespace fw {

/// The three chest kinds by id: 0 common, 1 rare, 2 epic.
struct ChestKind {
    std::int32_t id = 0;
    /// Rewards per opening, drawn uniformly from min to max inclusive.
    std::int32_t minRewards = 1;
    std::int32_t maxRewards = 3;
    /// Leading slots that hold a rank-3 item of a random kind (the count equals the chest id).
    std::int32_t guaranteedItems = 0;
    /// Shop price: coins for the common chest, diamonds for the others.
    ItemType priceType = ItemType::Gold;
    std::int64_t price = 0;
    /// Days between two free copies.
    std::int32_t freeDays = 1;
    /// Analytics event sent when one is opened.
    std::string_view analyticsEvent;
};

/// The chest kinds and their drop tables, the roll of one reward and the roll of a whole chest.
///
/// A roll draws r uniformly from 0 to 999 and walks the rows in order, adding up their chances;
/// the first row whose running sum is above r gives the reward. Item rows give a random
/// chest-available item of their rank (outfits from the blue set), through GameData.
class ChestTables {
public:
    static constexpr std::int32_t Common = 0;
    static constexpr std::int32_t Rare = 1;
    static constexpr std::int32_t Epic = 2;
    /// The most rewards one opening can give (an epic chest).
    static constexpr std::int32_t MaxRewards = 5;

    /// The kind of chest `id`; nullopt for an id other than 0, 1, 2.
    static std::optional<ChestKind> Kind(std::int32_t id);

    /// The drop tables, in roll order (10, 13 and 13 rows, each adding up to 1000).
    static std::vector<ChestOpenItem> CommonRate();
    static std::vector<ChestOpenItem> RareRate();
    static std::vector<ChestOpenItem> EpicRate();
    /// The table of chest `id` (common for 0, rare for 1, epic for 2); empty for other ids.
    static std::vector<ChestOpenItem> RateOf(std::int32_t id);

    /// The row a draw `r` (0 to 999) picks; nullopt when the chances run out before r (a table
    /// adding up to less than 1000, or r outside 0..999).
    static std::optional<std::size_t> RowForRoll(std::span<const ChestOpenItem> table, std::int32_t r);
    /// The reward of row `row`: its amount for a currency, a random item of its rank for an
    /// item (type and id; id −1 when the catalogue has none, which GameData reports).
    static ChestReward RewardOfRow(const ChestOpenItem& row);
    /// One roll on `table` with engine::Random. A table whose chances run out before the draw
    /// gives a Gold reward of amount 0, with an error in the log.
    static ChestReward GetOneChestReward(std::span<const ChestOpenItem> table);
    /// A random rank-3 item whose kind (bow, outfit, jewel) is drawn uniformly.
    static ChestReward GuaranteedItem();

    /// The rewards of one opening of chest `id`: n drawn from the kind's range, the guaranteed
    /// rank-3 items first, then one roll each for the remaining slots. Items the catalogue
    /// cannot supply are left out. Empty for an id other than 0, 1, 2.
    static std::vector<ChestReward> RollChest(std::int32_t id);
};

}  // namespace fw
