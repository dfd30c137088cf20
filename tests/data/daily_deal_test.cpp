/*
 * Exercises the daily deal, a bow and an outfit sold together once a day, against a small
 * catalogue built by hand. The fixture fixes the clock, the seed and an in-memory prefs store,
 * then loads the starting inventory. The deal itself lives in a stored text record of date, two
 * item ids and a purchase flag. Drawing writes that record, buying sets its flag, and the date
 * check decides when it is replaced, so tests can either draw a deal or write a record directly.
 */
#include "data/daily_deal.h"

#include <set>

#include <gtest/gtest.h>

#include "data/game_data.h"
#include "data/inventory_system.h"
#include "data/player_data.h"
#include "engine/core/random.h"
#include "engine/prefs/prefs.h"
#include "support/log_capture.h"

namespace fw {
namespace {

using engine::Prefs;

// Works for any item type with these four fields, which lets bows, outfits and jewels share one
// builder.
template <typename T>
T Item(int id, int rank, int price) {
    T t;
    t.ID = id;
    t.Rank = rank;
    t.basePrice = price;
    t.AvailableInChest = true;
    return t;
}

class DailyDealTest : public ::testing::Test {
protected:
    // The in-memory prefs have to be in place before InventorySystem::Load, so that the load does
    // not start from previously saved items. The clock stands at 23:00 on 7 March 2024, one hour
    // before the date turns.
    void SetUp() override {
        Prefs::UseMemory();
        GameUtils::SetNowOverride(DateTime::FromDate(2024, 3, 7).Ticks + 23 * DateTime::TicksPerHour);
        engine::Random::InitState(3);
        // Ids are rank × 10 (+ a second item of each rank); id 0 is the starting rank-1 item.
        for (int rank = 1; rank <= 5; ++rank) {
            data.bowStorage.push_back(Item<BowItem>(rank * 10, rank, 100 * rank));
            data.bowStorage.push_back(Item<BowItem>(rank * 10 + 1, rank, 100 * rank));
            data.stickStorageBlue.push_back(Item<OutfitItem>(rank * 10, rank, 60 * rank));
        }
        // The id 0 pair costs 500 + 300 = 800 before the deal's factor, which gives the 4000 coins
        // used by the purchase tests.
        data.bowStorage.push_back(Item<BowItem>(0, 1, 500));
        data.stickStorageBlue.push_back(Item<OutfitItem>(0, 1, 300));
        data.jewelStorage.push_back(Item<Jewel>(0, 1, 10));
        InventorySystem::inventory.clear();
        InventorySystem::Load();
    }
    void TearDown() override {
        GameUtils::SetNowOverride(std::nullopt);
        InventorySystem::inventory.clear();
    }

    // Draws repeatedly and collects the distinct ranks, so a test can compare the exact set that
    // is reachable. With five equally likely ranks, the chance of missing a given one in 200 draws
    // would be 0.8^200, about 4e-20. EXPECT is used because ASSERT cannot appear in a function
    // that returns a value.
    std::set<int> Ranks(bool bows, int draws = 200) {
        std::set<int> ranks;
        for (int i = 0; i < draws; ++i) {
            EXPECT_TRUE(DailyDeal::LoadNewDeal(data));
            const DailyDealRecord r = DailyDeal::Record();
            ranks.insert(bows ? data.GetBowPrefab(r.bowID)->Rank : data.GetStickmanPrefab(r.outfitID, true)->Rank);
        }
        return ranks;
    }

    GameData data;
};

TEST_F(DailyDealTest, RanksReachOneAboveTheBestOwned) {
    // Only the rank-1 starting items: rank 1 or 2.
    EXPECT_EQ(Ranks(true), (std::set<int>{1, 2}));
    EXPECT_EQ(Ranks(false), (std::set<int>{1, 2}));
    // A rank-5 bow: any bow rank, while the outfits stay at 1 or 2.
    ASSERT_TRUE(InventorySystem::AddItem(ItemType::Bow, 50, 0));
    // One above rank 5 does not exist, so the range ends at 5. Bows and outfits are limited
    // separately: the new bow does not widen the outfit range.
    EXPECT_EQ(Ranks(true), (std::set<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(Ranks(false), (std::set<int>{1, 2}));
    // Outfit 30 has rank 3, which opens rank 4 but not rank 5.
    ASSERT_TRUE(InventorySystem::AddItem(ItemType::Outfit, 30, 0));
    EXPECT_EQ(Ranks(false), (std::set<int>{1, 2, 3, 4}));
}

TEST_F(DailyDealTest, PriceIsFiveTimesBothBasePrices) {
    EXPECT_EQ(DailyDeal::Price(data, 0, 0), 4000);  // outfit 300 + bow 500
    EXPECT_EQ(DailyDeal::Price(data, 50, 50), (500 + 300) * 5);
    // An id missing from the catalogue, on either side, yields no price at all rather than the
    // price of the other item.
    EXPECT_FALSE(DailyDeal::Price(data, 99, 0));
    EXPECT_FALSE(DailyDeal::Price(data, 0, 99));
}

TEST_F(DailyDealTest, BuyingTakesThePriceGivesBothItemsAndOnlyOnce) {
    // Writes a known deal for today: both ids are 0 and the last field, the purchase flag, is 0.
    // That fixes the price at 4000, so 3999 is one coin short and 5000 leaves 1000.
    DailyDeal::SetLastDealDate("2024:3:7:0:0:0");
    EXPECT_FALSE(DailyDeal::IsDealPurchased());
    PlayerData::SetCoin(3999);
    EXPECT_EQ(DailyDeal::Buy(data, {}), DailyDeal::BuyResult::NotEnoughCoins);
    EXPECT_EQ(PlayerData::Coin(), 3999);
    PlayerData::SetCoin(5000);
    const int before = InventorySystem::GetInventorySize();
    EXPECT_EQ(DailyDeal::Buy(data, {}), DailyDeal::BuyResult::Bought);
    EXPECT_EQ(PlayerData::Coin(), 1000);
    ASSERT_EQ(InventorySystem::GetInventorySize(), before + 2);
    // Bought items are appended, bow first, so the old size is the position of the bow.
    const auto bow = InventorySystem::GetInventoryItemByOrder(before);
    const auto outfit = InventorySystem::GetInventoryItemByOrder(before + 1);
    EXPECT_EQ(bow->type, ItemType::Bow);
    EXPECT_EQ(outfit->type, ItemType::Outfit);
    EXPECT_EQ(bow->level, 0);
    EXPECT_TRUE(DailyDeal::IsDealPurchased());
    EXPECT_EQ(DailyDeal::LastDealDate(), "2024:3:7:0:0:1");
    // Only 1000 coins are left, less than the price. The answer is still AlreadyBought, so the
    // purchase flag is tested before the coins.
    EXPECT_EQ(DailyDeal::Buy(data, {}), DailyDeal::BuyResult::AlreadyBought);
    EXPECT_EQ(PlayerData::Coin(), 1000);
}

TEST_F(DailyDealTest, AFullInventoryIsRefusedBeforeAnythingIsSpent) {
    DailyDeal::SetLastDealDate("2024:3:7:0:0:0");
    // Leaves a single free place while the deal needs two. Each filler takes a fresh unique id, as
    // items in the list are told apart by it.
    while (InventorySystem::GetInventorySize() < InventorySystem::MaxInventorySize - 1)
        InventorySystem::inventory.push_back(InventoryItem(InventorySystem::NextUniqueID++, ItemType::Jewel, 0, 0));
    PlayerData::SetCoin(10'000);
    bool asked = false;
    const auto check = [&asked](std::int64_t) {
        asked = true;
        return true;
    };
    // The refusal comes before the callback is asked and before coins move. Removing one filler
    // makes room for both items, and the same call then succeeds.
    EXPECT_EQ(DailyDeal::Buy(data, check), DailyDeal::BuyResult::InventoryFull);
    EXPECT_FALSE(asked);
    EXPECT_EQ(PlayerData::Coin(), 10'000);
    EXPECT_FALSE(DailyDeal::IsDealPurchased());
    InventorySystem::inventory.pop_back();
    EXPECT_EQ(DailyDeal::Buy(data, check), DailyDeal::BuyResult::Bought);
    EXPECT_TRUE(asked);
}

TEST_F(DailyDealTest, BoughtAt2359TheNextDayDrawsANewUnboughtDeal) {
    // Nothing is stored yet, so the default date of 2017 is older than today and a deal is drawn.
    // No pair in this catalogue costs more than 4000, so the coins below always suffice.
    DailyDeal::CheckToLoadNewDeal(data);
    PlayerData::SetCoin(1'000'000);
    GameUtils::SetNowOverride(DateTime::FromDate(2024, 3, 7).Ticks + 23 * DateTime::TicksPerHour +
                              59 * DateTime::TicksPerMinute);
    ASSERT_EQ(DailyDeal::Buy(data, {}), DailyDeal::BuyResult::Bought);
    EXPECT_FALSE(DailyDeal::CheckToLoadNewDeal(data));
    GameUtils::SetNowOverride(DateTime::FromDate(2024, 3, 8).Ticks + DateTime::TicksPerMinute);
    EXPECT_TRUE(DailyDeal::CheckToLoadNewDeal(data));
    EXPECT_FALSE(DailyDeal::IsDealPurchased());
    EXPECT_EQ(DailyDeal::Record().Date(), DateTime::FromDate(2024, 3, 8));
}

TEST_F(DailyDealTest, RecordsThatDoNotReadDrawANewDeal) {
    // In order: empty text, a missing field, a flag other than 0 or 1, a negative id, a day that
    // does not exist, and one field too many.
    for (const char* bad :
         {"", "2024:3:7:1:1", "2024:3:7:1:1:2", "2024:3:7:-1:1:0", "2024:3:32:1:1:0", "2024:3:7:1:1:0:0"})
        EXPECT_FALSE(DailyDealRecord::Parse(bad)) << bad;
    EXPECT_EQ(DailyDeal::LastDealDate(), "2017:12:20:1:1:0");
    // Text that cannot be parsed is copied to a key ending in .bad before a new deal overwrites
    // it, so the old value can still be inspected.
    DailyDeal::SetLastDealDate("garbage");
    test::LogCapture log;
    EXPECT_TRUE(DailyDeal::CheckToLoadNewDeal(data));
    EXPECT_EQ(Prefs::GetString("LastDealDate.bad"), "garbage");
    EXPECT_EQ(DailyDeal::Record().Date(), DateTime::FromDate(2024, 3, 7));
}

}  // namespace
}  // namespace fw
