/*
 * Turns a level into a bracket, and a bracket into ten rewards, and pays one reward out. A caller
 * picks the bracket with SpinBracket or HolidayBracket, hands it to Build with the same level, and
 * lands on a tile through a SpinDraw. The tile's reward then goes to GrantChestReward, which
 * writes to the player's profile or the inventory. Build changes no player data, so a ring can be
 * shown before anything is granted.
 */
#include "data/reward_ring.h"

#include <algorithm>

#include "data/game_data.h"
#include "data/inventory_system.h"
#include "data/player_data.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

namespace fw {

// The two brackets differ below level 40: level 25 is bracket 1 here but bracket 0 in
// HolidayBracket, since 25 / 20 is 1. Levels below zero fall into bracket 0 in both.
int RewardRing::SpinBracket(int level) {
    if (level < 20) return 0;
    return level < 60 ? 1 : 2;
}

int RewardRing::HolidayBracket(int level) {
    const int c = level / 20;
    if (c < 2) return 0;
    return c == 2 ? 1 : 2;
}

// With start 7 and steps 25 the landing tile is (7 + 25) % 10 = 2. Swapping the two draws would
// give a seeded random sequence other spins.
RewardRing::SpinDraw RewardRing::DrawSpin() {
    SpinDraw d;
    d.steps = engine::Random::Range(20, 30);
    d.start = engine::Random::Range(0, TileCount);
    return d;
}

RewardRing::Tiles RewardRing::Build(int bracket, int level, const GameData& data) {
    struct Row {
        std::int32_t coins[3];
        std::int32_t potions[3];
        std::int32_t diamonds;
    };
    static constexpr Row kRows[3] = {
        {{30, 40, 50}, {1, 2, 3}, 5},
        {{40, 50, 60}, {2, 4, 6}, 10},
        {{50, 60, 70}, {10, 15, 20}, 15},
    };
    const int b = std::clamp(bracket, 0, 2);
    const Row& row = kRows[b];
    // Level 0 still pays the base amounts. At level 24 in bracket 1, L is 25 and tile 0 holds 40 ×
    // 25 = 1000 coins; potions and diamonds do not scale with L.
    const std::int32_t L = level + 1;
    const auto gold = static_cast<std::int32_t>(ItemType::Gold);
    const auto mana = static_cast<std::int32_t>(ItemType::ManaPotion);
    Tiles t{};
    for (int i = 0; i < 3; ++i) t[static_cast<std::size_t>(i)] = {gold, 0, row.coins[i] * L};
    for (int i = 0; i < 3; ++i) t[static_cast<std::size_t>(3 + i)] = {mana, 0, row.potions[i]};
    t[6] = {static_cast<std::int32_t>(ItemType::Diamond), 0, row.diamonds};
    if (b == 0) {
        t[7] = {static_cast<std::int32_t>(ItemType::Bow), data.GetRandomBowIDByRank(1), 0};
        t[8] = {static_cast<std::int32_t>(ItemType::Outfit), data.GetRandomStickmanIDByRank(1, true), 0};
        t[9] = {static_cast<std::int32_t>(ItemType::Jewel), data.GetRandomJewelIDByRank(1), 0};
    } else {
        // Bracket 1 draws up to rank 2 and bracket 2 up to rank 3.
        const int rank = b + 1;
        t[7] = {static_cast<std::int32_t>(ItemType::Bow), data.GetRandomBowIDByRankEqualOrLower(rank, false), 0};
        t[8] = {static_cast<std::int32_t>(ItemType::Outfit),
                data.GetRandomStickmanIDByRankEqualOrLower(rank, true, false), 0};
        t[9] = {static_cast<std::int32_t>(ItemType::Jewel), data.GetRandomJewelIDByRankEqualOrLower(rank, false), 0};
    }
    return t;
}

bool GrantChestReward(const ChestReward& reward) {
    switch (reward.Type()) {
        case ItemType::Gold:
        case ItemType::Diamond:
        case ItemType::ManaPotion:
            // Checked before any setter runs, so a negative amount cannot lower a balance; the
            // break leads to the error below. Zero passes and counts as granted.
            if (reward.amount < 0) break;
            if (reward.Type() == ItemType::Gold) PlayerData::SetCoin(PlayerData::Coin() + reward.amount);
            if (reward.Type() == ItemType::Diamond) PlayerData::SetDiamond(PlayerData::Diamond() + reward.amount);
            if (reward.Type() == ItemType::ManaPotion)
                PlayerData::SetManaPotion(PlayerData::ManaPotion() + reward.amount);
            return true;
        case ItemType::Outfit:
        case ItemType::Bow:
        case ItemType::Jewel:
            if (InventorySystem::AddItem(reward.Type(), reward.id, 0)) return true;
            engine::Log::Warning("Rewards: item " + std::to_string(reward.id) + " of kind " +
                                 std::to_string(reward.type) + " was not added (inventory full or no such item)");
            return false;
    }
    engine::Log::Error("Rewards: no reward of type " + std::to_string(reward.type));
    return false;
}

}  // namespace fw
