/*
 * Checks how the ten-tile reward ring is built from a level, where a spin lands, and how a reward
 * is paid out to the player. A level selects a bracket, the bracket and level fix the tiles, a
 * draw picks a start and a step count, and GrantChestReward turns a reward into stored currency or
 * an inventory item. Random draws come from a seeded generator, so the tests can replay a sequence
 * exactly. The item storages hold one entry per rank, which lets a drawn id be traced back to its
 * rank.
 */
#include "data/reward_ring.h"

#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "data/game_data.h"
#include "data/inventory_system.h"
#include "data/player_data.h"
#include "engine/core/random.h"
#include "engine/prefs/prefs.h"

namespace fw {
namespace {

using engine::Prefs;

// One template serves bows, outfits and jewels because each type has these three fields.
template <typename T>
T Item(int id, int rank) {
    T t;
    t.ID = id;
    t.Rank = rank;
    t.AvailableInChest = true;
    return t;
}

class RewardRingTest : public ::testing::Test {
protected:
    void SetUp() override {
        Prefs::UseMemory();
        // The replay in the spin test seeds with the same 9, so the two values must stay equal.
        engine::Random::InitState(9);
        for (int rank = 1; rank <= 5; ++rank) {
            data.bowStorage.push_back(Item<BowItem>(rank, rank));
            data.stickStorageBlue.push_back(Item<OutfitItem>(rank, rank));
            // Red ids start at 101, so an outfit drawn from the wrong set cannot be found among
            // the blue ones.
            data.stickStorageRed.push_back(Item<OutfitItem>(100 + rank, rank));
            data.jewelStorage.push_back(Item<Jewel>(rank, rank));
        }
    }
    GameData data;
};

// The spin changes bracket at 20 and 60, the holiday box at 40 and 60. Levels 20 to 39 are where
// they disagree.
TEST_F(RewardRingTest, BracketsOfTheSpinAndTheHolidayBoxDiffer) {
    struct Case {
        int level, spin, holiday;
    };
    for (const Case& c : {Case{0, 0, 0}, Case{19, 0, 0}, Case{20, 1, 0}, Case{39, 1, 0}, Case{40, 1, 1}, Case{59, 1, 1},
                          Case{60, 2, 2}, Case{200, 2, 2}}) {
        EXPECT_EQ(RewardRing::SpinBracket(c.level), c.spin) << c.level;
        EXPECT_EQ(RewardRing::HolidayBracket(c.level), c.holiday) << c.level;
    }
}

TEST_F(RewardRingTest, TilesFollowTheBracketAndTheLevel) {
    struct Case {
        int bracket, level;
        std::int32_t coins[3], potions[3], diamonds;
    };
    // Coins grow with the level plus one: level 19 in bracket 0 gives 20 times 30, 40 and 50, and
    // level 60 in bracket 2 gives 61 times 50, 60 and 70. Potions and diamonds follow the bracket
    // alone, as levels 5 and 19 show.
    for (const Case& c :
         {Case{0, 19, {600, 800, 1000}, {1, 2, 3}, 5}, Case{1, 20, {840, 1050, 1260}, {2, 4, 6}, 10},
          Case{2, 60, {3050, 3660, 4270}, {10, 15, 20}, 15}, Case{0, 5, {180, 240, 300}, {1, 2, 3}, 5}}) {
        const RewardRing::Tiles t = RewardRing::Build(c.bracket, c.level, data);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(t[i], (ChestReward{0, 0, c.coins[i]})) << c.level << " tile " << i;
            EXPECT_EQ(t[3 + i], (ChestReward{2, 0, c.potions[i]})) << c.level << " tile " << 3 + i;
        }
        EXPECT_EQ(t[6], (ChestReward{1, 0, c.diamonds}));
        // The item tiles are drawn at random, so only their type is fixed here.
        EXPECT_EQ(t[7].Type(), ItemType::Bow);
        EXPECT_EQ(t[8].Type(), ItemType::Outfit);
        EXPECT_EQ(t[9].Type(), ItemType::Jewel);
    }
}

TEST_F(RewardRingTest, ItemRanksAreExactlyOneThenUpToTwoThenUpToThree) {
    // Brackets 0, 1 and 2 allow ranks up to 1, 2 and 3. Comparing whole sets over 200 builds
    // catches both a rank that is too high and one that is not reached.
    for (int bracket = 0; bracket < 3; ++bracket) {
        std::set<int> bows, outfits, jewels;
        for (int i = 0; i < 200; ++i) {
            const RewardRing::Tiles t = RewardRing::Build(bracket, 10, data);
            bows.insert(data.GetBowPrefab(t[7].id)->Rank);
            ASSERT_NE(data.GetStickmanPrefab(t[8].id, true), nullptr) << "outfits come from the blue set";
            outfits.insert(data.GetStickmanPrefab(t[8].id, true)->Rank);
            jewels.insert(data.GetJewelPrefab(t[9].id)->Rank);
        }
        std::set<int> expected;
        for (int r = 1; r <= (bracket == 0 ? 1 : bracket + 1); ++r) expected.insert(r);
        EXPECT_EQ(bows, expected) << bracket;
        EXPECT_EQ(outfits, expected) << bracket;
        EXPECT_EQ(jewels, expected) << bracket;
    }
}

TEST_F(RewardRingTest, SpinLandingWrapsAndTheSecondPrizeNeverRepeatsTheFirst) {
    EXPECT_EQ(RewardRing::Advance(9, 20), 9);
    EXPECT_EQ(RewardRing::Advance(0, 29), 9);
    EXPECT_EQ(RewardRing::Advance(9, 1), 0);
    EXPECT_EQ(RewardRing::SecondPrize(9, 9), 0);
    EXPECT_EQ(RewardRing::SecondPrize(4, 4), 5);
    // The landing tile comes first and the tile already won second. Only a clash moves the prize,
    // to the next tile, with 9 wrapping to 0.
    EXPECT_EQ(RewardRing::SecondPrize(3, 4), 3);
    for (int first = 0; first < 10; ++first)
        for (int landing = 0; landing < 10; ++landing) EXPECT_NE(RewardRing::SecondPrize(landing, first), first);
}

TEST_F(RewardRingTest, ASpinDrawStaysInItsRangesReachesEveryTileAndRepeatsForASeed) {
    std::set<int> landings;
    std::vector<int> first;
    for (int i = 0; i < 400; ++i) {
        const RewardRing::SpinDraw d = RewardRing::DrawSpin();
        // 20 to 29 steps are ten consecutive counts, so from any start each of the ten tiles can
        // be reached, after at least two full turns.
        ASSERT_GE(d.steps, 20);
        ASSERT_LE(d.steps, 29);
        ASSERT_GE(d.start, 0);
        ASSERT_LT(d.start, RewardRing::TileCount);
        EXPECT_EQ(d.Landing(), RewardRing::Advance(d.start, d.steps));
        landings.insert(d.Landing());
        if (i < 20) first.push_back(d.Landing());
    }
    EXPECT_EQ(landings.size(), static_cast<std::size_t>(RewardRing::TileCount));
    // Seeding again restarts the sequence from the state SetUp left, which works because nothing
    // was drawn before the loop above.
    engine::Random::InitState(9);
    for (int landing : first) EXPECT_EQ(RewardRing::DrawSpin().Landing(), landing);
}

TEST_F(RewardRingTest, GrantingAddsCurrenciesAndItemsAtLevelZero) {
    // The inventory and its id counter are static and not part of the memory store, so they are
    // set by hand. Starting at 3 makes the new item's id predictable.
    InventorySystem::inventory.clear();
    InventorySystem::NextUniqueID = 3;
    EXPECT_TRUE(GrantChestReward({0, 0, 600}));
    EXPECT_TRUE(GrantChestReward({1, 0, 5}));
    EXPECT_TRUE(GrantChestReward({2, 0, 3}));
    EXPECT_TRUE(GrantChestReward({4, 2, 0}));
    EXPECT_EQ(PlayerData::Coin(), 600);
    EXPECT_EQ(PlayerData::Diamond(), 5);
    EXPECT_EQ(PlayerData::ManaPotion(), 3);
    // Three currency rewards came first, so a size of 1 also shows that they add no inventory
    // entry.
    ASSERT_EQ(InventorySystem::GetInventorySize(), 1);
    EXPECT_EQ(InventorySystem::inventory[0], InventoryItem(3, ItemType::Bow, 2, 0));
    // A reward whose draw found nothing, a negative amount and an unknown type give nothing.
    EXPECT_FALSE(GrantChestReward({5, -1, 0}));
    EXPECT_FALSE(GrantChestReward({0, 0, -10}));
    EXPECT_FALSE(GrantChestReward({9, 0, 10}));
    EXPECT_EQ(PlayerData::Coin(), 600);
    EXPECT_EQ(InventorySystem::GetInventorySize(), 1);
    InventorySystem::inventory.clear();
}

}  // namespace
}  // namespace fw
