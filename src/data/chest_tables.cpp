/*
 * Holds the chest definitions as constants and turns random draws into rewards. RollChest drives
 * an opening: it looks up the kind and its table, draws the number of slots, then fills each slot
 * from GuaranteedItem or GetOneChestReward. Both of those end in RewardOfRow, which reads a
 * currency row as an amount and an item row as a rank to be resolved to an id through
 * GameData::instance. No state is kept between openings.
 */
#include "data/chest_tables.h"

#include "data/game_data.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

namespace fw {

namespace {

// Rows and rewards carry their type as a plain integer, so the enum values are converted once
// here; RewardOfRow casts back to ItemType for its switch.
constexpr std::int32_t kGold = static_cast<std::int32_t>(ItemType::Gold);
constexpr std::int32_t kDiamond = static_cast<std::int32_t>(ItemType::Diamond);
constexpr std::int32_t kMana = static_cast<std::int32_t>(ItemType::ManaPotion);
constexpr std::int32_t kOutfit = static_cast<std::int32_t>(ItemType::Outfit);
constexpr std::int32_t kBow = static_cast<std::int32_t>(ItemType::Bow);
constexpr std::int32_t kJewel = static_cast<std::int32_t>(ItemType::Jewel);

}  // namespace

// In each kind minRewards is one above guaranteedItems (1 over 0, 2 over 1, 3 over 2), so at least
// one slot is left for a table roll.
std::optional<ChestKind> ChestTables::Kind(std::int32_t id) {
    switch (id) {
        case Common:
            return ChestKind{.id = Common,
                             .minRewards = 1,
                             .maxRewards = 3,
                             .guaranteedItems = 0,
                             .priceType = ItemType::Gold,
                             .price = 2000,
                             .freeDays = 1,
                             .analyticsEvent = "open_chest_common"};
        case Rare:
            return ChestKind{.id = Rare,
                             .minRewards = 2,
                             .maxRewards = 4,
                             .guaranteedItems = 1,
                             .priceType = ItemType::Diamond,
                             .price = 80,
                             .freeDays = 3,
                             .analyticsEvent = "open_chest_rare"};
        case Epic:
            return ChestKind{.id = Epic,
                             .minRewards = 3,
                             .maxRewards = 5,
                             .guaranteedItems = 2,
                             .priceType = ItemType::Diamond,
                             .price = 150,
                             .freeDays = 7,
                             .analyticsEvent = "open_chest_epic"};
        default:
            return std::nullopt;
    }
}

std::vector<ChestOpenItem> ChestTables::CommonRate() {
    // Columns are type, amount, chance; for bows, outfits and jewels the amount is a rank. Here
    // 640 of the 1000 chances go to gold and 120 to each item kind.
    return {{kGold, 100, 300}, {kGold, 200, 200}, {kGold, 300, 100}, {kGold, 400, 40}, {kBow, 1, 80},
            {kBow, 2, 40},     {kOutfit, 1, 80},  {kOutfit, 2, 40},  {kJewel, 1, 80},  {kJewel, 2, 40}};
}

std::vector<ChestOpenItem> ChestTables::RareRate() {
    return {{kGold, 400, 300}, {kMana, 2, 200}, {kGold, 1000, 100}, {kDiamond, 20, 40}, {kBow, 2, 60},
            {kBow, 3, 40},     {kBow, 4, 20},   {kOutfit, 2, 60},   {kOutfit, 3, 40},   {kOutfit, 4, 20},
            {kJewel, 2, 60},   {kJewel, 3, 40}, {kJewel, 4, 20}};
}

std::vector<ChestOpenItem> ChestTables::EpicRate() {
    return {{kGold, 800, 250}, {kMana, 5, 200}, {kGold, 2100, 110}, {kDiamond, 40, 50}, {kBow, 3, 85},
            {kBow, 4, 40},     {kBow, 5, 5},    {kOutfit, 3, 85},   {kOutfit, 4, 40},   {kOutfit, 5, 5},
            {kJewel, 3, 85},   {kJewel, 4, 40}, {kJewel, 5, 5}};
}

std::vector<ChestOpenItem> ChestTables::RateOf(std::int32_t id) {
    switch (id) {
        case Common:
            return CommonRate();
        case Rare:
            return RareRate();
        case Epic:
            return EpicRate();
        default:
            return {};
    }
}

std::optional<std::size_t> ChestTables::RowForRoll(std::span<const ChestOpenItem> table, std::int32_t r) {
    if (r < 0) return std::nullopt;
    std::int32_t sum = 0;
    // With the common table the sums run 300, 500, 600, 640, 720, so a roll of 650 stops at index
    // 4, a rank 1 bow. The strict comparison gives a row exactly as many rolls as its chance.
    for (std::size_t i = 0; i < table.size(); ++i) {
        sum += table[i].chance;
        if (r < sum) return i;
    }
    return std::nullopt;
}

ChestReward ChestTables::RewardOfRow(const ChestOpenItem& row) {
    ChestReward reward{.type = row.type, .id = 0, .amount = 0};
    // Without a GameData instance an item row gets id -1, which RollChest filters out. Currency
    // rows do not need the instance.
    const GameData* data = GameData::instance;
    switch (static_cast<ItemType>(row.type)) {
        case ItemType::Outfit:
            reward.id = data ? data->GetRandomStickmanIDByRank(row.amount, true) : -1;
            break;
        case ItemType::Bow:
            reward.id = data ? data->GetRandomBowIDByRank(row.amount) : -1;
            break;
        case ItemType::Jewel:
            reward.id = data ? data->GetRandomJewelIDByRank(row.amount) : -1;
            break;
        default:
            reward.amount = row.amount;
            break;
    }
    return reward;
}

ChestReward ChestTables::GetOneChestReward(std::span<const ChestOpenItem> table) {
    const std::int32_t r = engine::Random::Range(0, 1000);
    const auto row = RowForRoll(table, r);
    if (!row) {
        engine::Log::Error("Chest: a drop table ran out of chances before the roll " + std::to_string(r));
        return ChestReward{.type = kGold, .id = 0, .amount = 0};
    }
    return RewardOfRow(table[*row]);
}

ChestReward ChestTables::GuaranteedItem() {
    static constexpr std::int32_t kKinds[] = {kBow, kOutfit, kJewel};
    const std::int32_t kind = kKinds[engine::Random::Range(0, 3)];
    // Builds a row by hand so that rank 3 goes through the same lookup as table rows. The chance
    // is not read by RewardOfRow.
    return RewardOfRow(ChestOpenItem{.type = kind, .amount = 3, .chance = 0});
}

std::vector<ChestReward> ChestTables::RollChest(std::int32_t id) {
    const auto kind = Kind(id);
    if (!kind) return {};
    const std::vector<ChestOpenItem> table = RateOf(id);
    // The upper bound of Range is exclusive, hence the + 1: an epic chest draws from 3, 4 and 5.
    const std::int32_t n = engine::Random::Range(kind->minRewards, kind->maxRewards + 1);
    std::vector<ChestReward> rewards;
    rewards.reserve(static_cast<std::size_t>(n));
    for (std::int32_t slot = 0; slot < n; ++slot) {
        // A skipped item is not rerolled, so the result can hold fewer than minRewards entries.
        const ChestReward r = slot < kind->guaranteedItems ? GuaranteedItem() : GetOneChestReward(table);
        // An item the catalogue could not supply (GameData logged it) is nothing to show or grant.
        if (r.IsItem() && r.id < 0) continue;
        rewards.push_back(r);
    }
    return rewards;
}

}  // namespace fw
