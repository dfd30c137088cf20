/*
 * Checks how chests are drawn, timed, recorded and granted. The table tests turn a roll from 0 to
 * 999 into a row and a row into a reward, and the opening tests roll whole chests against a loaded
 * catalogue. The clock tests fix the current time and step it to see when a free chest comes due.
 * The grant tests put chests on a saved record and hand out the oldest one. Prefs, the random
 * generator and the time override are shared state, so fixtures and tests set them before use.
 */
#include <numeric>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/chest_clock.h"
#include "data/chest_opening.h"
#include "data/chest_tables.h"
#include "data/game_data.h"
#include "data/inventory_system.h"
#include "data/player_data.h"
#include "engine/core/random.h"
#include "engine/prefs/prefs.h"
#include "support/log_capture.h"

namespace fw {
namespace {

using engine::Prefs;

// These numbers fill the first field of a table row and the type of a reward, and the saved text
// writes them as they are, so renumbering one would change what a saved record means.
constexpr std::int32_t kGold = 0, kDiamond = 1, kMana = 2, kOutfit = 3, kBow = 4, kJewel = 5;

TEST(ChestTables, EachTableAddsUpToAThousandInItsRows) {
    struct Case {
        std::int32_t id;
        std::size_t rows;
    };
    for (const Case c : {Case{0, 10}, Case{1, 13}, Case{2, 13}}) {
        const auto table = ChestTables::RateOf(c.id);
        EXPECT_EQ(table.size(), c.rows) << c.id;
        // Rolls run from 0 to 999, so a smaller sum would leave the high rolls without a row and a
        // larger one would put part of the table out of reach.
        EXPECT_EQ(std::accumulate(table.begin(), table.end(), 0,
                                  [](int sum, const ChestOpenItem& r) { return sum + r.chance; }),
                  1000)
            << c.id;
    }
    EXPECT_TRUE(ChestTables::RateOf(3).empty());
}

// The draw r picks the first row whose running sum of chances is above r.
TEST(ChestTables, RollsAtTheRowBoundaries) {
    struct Case {
        std::int32_t chest;
        std::int32_t roll;
        ChestOpenItem row;
    };
    // Chest 0 begins with chances 300, 200 and 100, so its running sums are 300, 500 and 600: roll
    // 299 is still row 0, 300 and 499 are row 1, and 500 is row 2. The last row of chest 2 has a
    // chance of 5 and takes just 995 to 999.
    const Case cases[] = {
        {0, 0, {kGold, 100, 300}},    {0, 299, {kGold, 100, 300}},  {0, 300, {kGold, 200, 200}},
        {0, 499, {kGold, 200, 200}},  {0, 500, {kGold, 300, 100}},  {0, 640, {kBow, 1, 80}},
        {0, 999, {kJewel, 2, 40}},    {1, 0, {kGold, 400, 300}},    {1, 300, {kMana, 2, 200}},
        {1, 639, {kDiamond, 20, 40}}, {1, 999, {kJewel, 4, 20}},    {2, 994, {kJewel, 4, 40}},
        {2, 995, {kJewel, 5, 5}},     {2, 999, {kJewel, 5, 5}},     {2, 560, {kDiamond, 40, 50}},
        {2, 610, {kBow, 3, 85}},      {2, 559, {kGold, 2100, 110}},
    };
    for (const Case& c : cases) {
        const auto table = ChestTables::RateOf(c.chest);
        const auto row = ChestTables::RowForRoll(table, c.roll);
        ASSERT_TRUE(row.has_value()) << c.chest << " " << c.roll;
        EXPECT_EQ(table[*row], c.row) << c.chest << " " << c.roll;
    }
    // No running sum is above 1000. The first sum is above -1, yet that roll is refused too, so
    // the lower bound is a rule of its own.
    EXPECT_FALSE(ChestTables::RowForRoll(ChestTables::CommonRate(), 1000).has_value());
    EXPECT_FALSE(ChestTables::RowForRoll(ChestTables::CommonRate(), -1).has_value());
}

class ChestWithCatalogue : public ::testing::Test {
protected:
    void SetUp() override {
        // Prefs move to memory first, so what the later steps read or write through them stays out
        // of a stored profile.
        Prefs::UseMemory();
        ASSERT_TRUE(data.LoadContent());
        InventorySystem::Load();
    }
    GameData data;
};

TEST_F(ChestWithCatalogue, ItemRowsGiveAChestItemOfTheirRankAndCurrencyRowsTheirAmount) {
    engine::Random::InitState(3);
    for (std::int32_t rank = 1; rank <= 5; ++rank) {
        for (const std::int32_t kind : {kOutfit, kBow, kJewel}) {
            // The row is already chosen here, so its chance can be 0. For an item kind the second
            // field is the rank to draw from.
            const ChestReward r = ChestTables::RewardOfRow({kind, rank, 0});
            EXPECT_EQ(r.type, kind);
            EXPECT_EQ(r.amount, 0);
            // An id has meaning only within the storage of its kind. The lookups return different
            // pointer types, so each is cast to the shared base to give the conditional one type.
            const Equipment* item = kind == kOutfit ? static_cast<const Equipment*>(data.GetStickmanPrefab(r.id, true))
                                    : kind == kBow  ? static_cast<const Equipment*>(data.GetBowPrefab(r.id))
                                                    : static_cast<const Equipment*>(data.GetJewelPrefab(r.id));
            ASSERT_NE(item, nullptr) << kind << " rank " << rank;
            EXPECT_EQ(item->Rank, rank);
            EXPECT_TRUE(item->AvailableInChest);
        }
    }
    // For a currency the second field is the amount: {kMana, 5, 200} becomes id 0 and amount 5,
    // and the chance of 200 is dropped.
    EXPECT_EQ(ChestTables::RewardOfRow({kMana, 5, 200}), (ChestReward{kMana, 0, 5}));
}

TEST_F(ChestWithCatalogue, OpeningsHoldTheirCountAndGuaranteedItemsFirst) {
    struct Case {
        std::int32_t id;
        std::size_t min, max, guaranteed;
    };
    for (const Case c : {Case{0, 1, 3, 0}, Case{1, 2, 4, 1}, Case{2, 3, 5, 2}}) {
        // Indexed by reward count. Six slots serve counts 0 to 5, and the ASSERT_LE below ends the
        // test before a larger count could index past them.
        std::vector<bool> seen(6, false);
        // The count is random, so many seeds are needed to meet each possible one; fixed seeds
        // make every run repeat the same draws.
        for (std::uint64_t seed = 1; seed <= 300; ++seed) {
            engine::Random::InitState(seed);
            const auto rewards = ChestTables::RollChest(c.id);
            ASSERT_GE(rewards.size(), c.min);
            ASSERT_LE(rewards.size(), c.max);
            seen[rewards.size()] = true;
            // Chest 2 promises items of rank 3 at indexes 0 and 1; what follows the promised items
            // is not checked here.
            for (std::size_t i = 0; i < c.guaranteed; ++i) {
                ASSERT_TRUE(rewards[i].IsItem()) << "chest " << c.id << " seed " << seed;
                const Equipment* item = rewards[i].type == kOutfit
                                            ? static_cast<const Equipment*>(data.GetStickmanPrefab(rewards[i].id, true))
                                        : rewards[i].type == kBow
                                            ? static_cast<const Equipment*>(data.GetBowPrefab(rewards[i].id))
                                            : static_cast<const Equipment*>(data.GetJewelPrefab(rewards[i].id));
                ASSERT_NE(item, nullptr);
                EXPECT_EQ(item->Rank, 3);
            }
        }
        for (std::size_t n = c.min; n <= c.max; ++n) EXPECT_TRUE(seen[n]) << "chest " << c.id << " never gave " << n;
    }
    EXPECT_TRUE(ChestTables::RollChest(3).empty());
    EXPECT_TRUE(ChestTables::RollChest(-1).empty());
}

// --- the free-chest clocks ------------------------------------------------------------------

class ChestClock : public ::testing::Test {
protected:
    void SetUp() override {
        Prefs::UseMemory();
        GameUtils::SetNowOverride(kStart);
    }
    // The override is static state, so leaving it set would freeze the time for tests that run
    // afterwards.
    void TearDown() override { GameUtils::SetNowOverride(std::nullopt); }
    static void At(std::int64_t ticks) { GameUtils::SetNowOverride(ticks); }
    // The expectations are built from offsets to this instant, so its own value plays no part.
    static constexpr std::int64_t kStart = 638000000000000000;
    static constexpr std::int64_t kDay = DateTime::TicksPerDay;
    static constexpr std::int64_t kSecond = DateTime::TicksPerSecond;
};

TEST_F(ChestClock, AFreshProfileWaitsOneThreeAndSevenDays) {
    for (std::int32_t id = 0; id < 3; ++id) EXPECT_LT(FreeOpenChestCounter::GetTimeLeftChest(id), 0);  // never set
    FreeOpenChestCounter::SetTimeForFirstTime();
    for (std::int32_t id = 0; id < 3; ++id) EXPECT_GT(FreeOpenChestCounter::GetTimeLeftChest(id), 0);
    EXPECT_EQ(FreeOpenChestCounter::LastTimeCommonChest(), std::to_string(kStart));

    // One tick before the day is over, one tick is left.
    At(kStart + kDay - 1);
    EXPECT_EQ(FreeOpenChestCounter::GetTimeLeftChest(0), 1);
    At(kStart + kDay);
    EXPECT_EQ(FreeOpenChestCounter::GetTimeLeftChest(0), 0);  // zero is ready
    EXPECT_EQ(FreeOpenChestCounter::GetTimeLeftChest(1), 2 * kDay);
    At(kStart + 7 * kDay);
    EXPECT_EQ(FreeOpenChestCounter::GetTimeLeftChest(2), 0);
    EXPECT_EQ(FreeOpenChestCounter::GetTimeLeftChest(9), 0);  // any other id is the epic clock

    // A second start leaves clocks that are set.
    At(kStart + 9 * kDay);
    FreeOpenChestCounter::SetTimeForFirstTime();
    EXPECT_EQ(FreeOpenChestCounter::LastTimeRareChest(), std::to_string(kStart));
}

TEST_F(ChestClock, ClaimingResetsOnlyItsClockAndTheLabelCountsDown) {
    FreeOpenChestCounter::SetTimeForFirstTime();
    At(kStart + 10 * kDay);
    // Clocks 0 and 2 restart at day 10. Clock 1 keeps its stamp from the start, so its three days
    // are long over below.
    FreeOpenChestCounter::SetNewTimeChest(0);
    FreeOpenChestCounter::SetNewTimeChest(2);
    FreeOpenChestCounter::SetNewTimeChest(3);  // no such chest: nothing
    At(kStart + 10 * kDay + kSecond);
    EXPECT_EQ(FreeOpenChestCounter::FormatTimeLeft(FreeOpenChestCounter::GetTimeLeftChest(0)),
              "Free chest in: 23:59:59");
    // Seven days are 168 hours, less the one second that has passed; hours are not folded into
    // days.
    EXPECT_EQ(FreeOpenChestCounter::FormatTimeLeft(FreeOpenChestCounter::GetTimeLeftChest(2)),
              "Free chest in: 167:59:59");
    EXPECT_EQ(FreeOpenChestCounter::FormatTimeLeft(FreeOpenChestCounter::GetTimeLeftChest(1)), "Free Chest Ready!");
    EXPECT_EQ(FreeOpenChestCounter::FormatTimeLeft(0), "Free Chest Ready!");
    EXPECT_EQ(FreeOpenChestCounter::FormatTimeLeft(61 * kSecond), "Free chest in: 00:01:01");
}

TEST_F(ChestClock, AStoredTimeThatDoesNotReadIsReportedKeptAndRestarted) {
    test::LogCapture log;
    // Reading this text gives a negative time, as for a clock never set, and also logs the key
    // with its text and copies the text to the .bad key.
    Prefs::SetString("LastTimeRareChest", "soon");
    EXPECT_LT(FreeOpenChestCounter::GetTimeLeftChest(1), 0);
    EXPECT_TRUE(log.Contains("\"LastTimeRareChest\" does not parse: \"soon\""));
    EXPECT_EQ(Prefs::GetString("LastTimeRareChest.bad"), "soon");
    // After the failed read the clock counts as unset, so this call stamps it and the full three
    // days begin.
    FreeOpenChestCounter::SetTimeForFirstTime();
    EXPECT_EQ(FreeOpenChestCounter::GetTimeLeftChest(1), 3 * kDay);
}

// --- chests waiting for Continue -------------------------------------------------------------

TEST(ChestOpenings, SavedTextRoundTripsAndDamageIsRefused) {
    const std::vector<ChestOpening> chests = {{0, {{kGold, 0, 200}}},
                                              {2, {{kBow, 13, 0}, {kOutfit, 22, 0}, {kMana, 0, 5}}}};
    const std::string text = ChestOpenings::ToText(chests);
    // Chests are joined by '|'. Within one, the chest id comes first and each reward follows a ';'
    // as type:id:amount, so 4:13:0 is bow 13 and 2:0:5 is an amount of 5 of kMana.
    EXPECT_EQ(text, "0;0:0:200|2;4:13:0;3:22:0;2:0:5");
    EXPECT_EQ(ChestOpenings::Parse(text), chests);
    // Empty text is a valid record of no chests, while damaged text gives no value at all.
    EXPECT_EQ(ChestOpenings::Parse(""), std::vector<ChestOpening>{});
    // Refused are, among others, a chest without rewards, chest id 3, a currency with an id or no
    // amount, an item with an amount, kind 6, a trailing '|', six rewards in one chest, and
    // numbers with a plus sign, an exponent or a size beyond 32 bits.
    for (const char* bad : {"0", "3;0:0:200", "0;0:0:0", "0;0:1:200", "0;4:-1:0", "0;4:3:2", "0;6:0:1", "0;0:0",
                            "0;0:0:200|", "x;0:0:200", "0;0:0:+200", "0;0:0:2e2",
                            "1;0:0:1;0:0:1;0:0:1;0:0:1;0:0:1;0:0:1", "0; 0:0:200", "0;0:0:99999999999"})
        EXPECT_FALSE(ChestOpenings::Parse(bad).has_value()) << bad;
    std::string many;
    // The bound is inclusive, so the text holds one chest more than MaxWaiting.
    for (std::size_t i = 0; i <= ChestOpenings::MaxWaiting; ++i) many += (i ? "|" : "") + std::string("0;0:0:100");
    EXPECT_FALSE(ChestOpenings::Parse(many).has_value());
}

class ChestGrant : public ChestWithCatalogue {};

TEST_F(ChestGrant, ContinueGrantsInOrderAndTakesTheChestOffTheRecord) {
    PlayerData::SetCoin(10);
    const std::vector<ChestReward> first = {{kGold, 0, 200}, {kBow, 13, 0}, {kDiamond, 0, 20}, {kMana, 0, 2}};
    ASSERT_TRUE(ChestOpenings::Add({1, first}));
    ASSERT_TRUE(ChestOpenings::Add({0, {{kGold, 0, 100}}}));
    // New items go to the end, so the old size is the position of the item granted next.
    const std::int32_t before = InventorySystem::GetInventorySize();

    // The call is given the rewards of the chest added first. Its 200 gold comes on top of the 10
    // already held.
    ASSERT_TRUE(ChestOpenings::GrantOldest(first));
    EXPECT_EQ(PlayerData::Coin(), 210);
    EXPECT_EQ(PlayerData::Diamond(), 20);
    EXPECT_EQ(PlayerData::ManaPotion(), 2);
    ASSERT_EQ(InventorySystem::GetInventorySize(), before + 1);
    EXPECT_EQ(InventorySystem::GetInventoryItemByOrder(before)->itemID, 13);
    EXPECT_EQ(InventorySystem::GetInventoryItemByOrder(before)->level, 0);
    ASSERT_EQ(ChestOpenings::Waiting().size(), 1u);
    EXPECT_EQ(ChestOpenings::Waiting()[0].chestId, 0);
}

TEST_F(ChestGrant, AFullInventoryDropsTheItemsAndStillGrantsTheCurrencies) {
    while (!InventorySystem::IsInventoryFull()) InventorySystem::AddItem(ItemType::Jewel, 0, 0);
    // A full inventory still has room for zero items, so a chest of currencies alone passes this
    // check.
    EXPECT_FALSE(ChestOpenings::HasRoomFor(1));
    EXPECT_TRUE(ChestOpenings::HasRoomFor(0));
    const std::vector<ChestReward> rewards = {{kOutfit, 3, 0}, {kGold, 0, 400}};
    ASSERT_TRUE(ChestOpenings::Add({0, rewards}));
    // The outfit comes first and finds no room, but the grant goes on to the gold and still
    // reports success.
    ASSERT_TRUE(ChestOpenings::GrantOldest(rewards));
    EXPECT_EQ(PlayerData::Coin(), 400);
    EXPECT_EQ(InventorySystem::GetInventorySize(), InventorySystem::MaxInventorySize);
    EXPECT_EQ(ChestOpenings::ItemCount(rewards), 1);
}

TEST_F(ChestGrant, ADamagedRecordIsKeptAsideAndNoChestWaits) {
    test::LogCapture log;
    // The reward 4:13 lacks its amount, so the record does not parse. Reading it moves the text to
    // the .bad key and removes the original, so a later read finds no record.
    Prefs::SetString("PendingChests", "2;4:13");
    EXPECT_TRUE(ChestOpenings::Waiting().empty());
    EXPECT_EQ(Prefs::GetString("PendingChests.bad"), "2;4:13");
    EXPECT_FALSE(Prefs::HasKey("PendingChests"));
    EXPECT_TRUE(log.Contains("PendingChests"));
}

}  // namespace
}  // namespace fw
