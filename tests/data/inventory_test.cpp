/*
 * Drives InventorySystem mostly through its save text: a text is put under the prefs key, loaded,
 * and the list, the next id and the text written back are compared. A text is the next unique id
 * followed by "-id:kind:itemID:level" fields, with kinds 0 bow, 1 outfit and 2 jewel. A text that
 * needs repair is kept under a second key, reported in the log, and must load silently the next
 * time. The inventory, prefs and data folder are process-wide, so the fixtures reset them. The
 * forge tests add a small catalogue and seeded random draws.
 */
#include <climits>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "data/game_data.h"
#include "data/inventory_system.h"
#include "data/item_level.h"
#include "data/player_data.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/random.h"
#include "engine/prefs/prefs.h"
#include "support/failing_prefs_store.h"
#include "support/log_capture.h"

namespace fw {
namespace {

using engine::Prefs;
namespace fs = std::filesystem;

using fw::test::LogCapture;

// Builds a catalogue entry with just an id and a rank, leaving its other fields at their defaults.
template <typename T>
T Template(int id, int rank) {
    T t;
    t.ID = id;
    t.Rank = rank;
    return t;
}

// Each test gets a fresh store and its own empty data folder, so no legacy file is around
// unless the test writes one.
class InventoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        Prefs::UseMemory();
        // The process id and test name keep test processes running side by side out of each
        // other's folders.
        dir = fs::temp_directory_path() / ("fw_inventory_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was cut short may have left a folder with the same name, and a save file in
        // it would be picked up as a legacy save.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The data folder is a global setting, so the old one is remembered here and put back in
        // TearDown.
        oldDataDir = engine::Paths::DataDir();
        engine::Paths::SetDataDir(dir.string());
        // These statics keep the previous test's items and id counter unless they are reset.
        InventorySystem::inventory.clear();
        InventorySystem::NextUniqueID = 0;
    }
    void TearDown() override {
        engine::Paths::SetDataDir(oldDataDir);
        fs::remove_all(dir);
    }

    // Acts like a game start on an existing save: the text goes under the key first, then Load
    // reads it.
    static void LoadFrom(const std::string& stored) {
        InventorySystem::SetPlayerInventory(stored);
        InventorySystem::Load();
    }

    fs::path dir;
    std::string oldDataDir;
};

TEST_F(InventoryTest, FirstStartGivesTheStartingLoadout) {
    // A stale equipped id shows that a first start also points the equipment at the new items.
    PlayerData::SetUsingBowUniqueID(9);
    InventorySystem::Load();
    EXPECT_EQ(InventorySystem::inventory,
              (std::vector<InventoryItem>{
                  {0, ItemType::Bow, 0, 0}, {1, ItemType::Outfit, 0, 0}, {2, ItemType::Jewel, 0, 0}}));
    EXPECT_EQ(InventorySystem::NextUniqueID, 3);
    EXPECT_EQ(PlayerData::UsingBowUniqueID(), 0);
    EXPECT_EQ(PlayerData::UsingOutfitUniqueID(), 1);
    EXPECT_EQ(PlayerData::UsingJewelUniqueID(), 2);
    // The leading 3 is the next free id, not a count of items, though the two agree here.
    EXPECT_EQ(InventorySystem::PlayerInventory(), "3-0:0:0:0-1:1:0:0-2:2:0:0");
    EXPECT_FALSE(InventorySystem::fromPersistentPath);
    // The path is set even though no file exists there.
    EXPECT_EQ(InventorySystem::dataPath, (dir / "PlayerSave.txt").string());
}

// A text that needs no repair must be written back exactly, with no log line and no copy set
// aside. Gaps in the ids are normal, as is a next id well above the last one: the second text
// jumps from 2 to 5 and from 7 to 9.
TEST_F(InventoryTest, WellFormedTextsLoadAsWritten) {
    struct Case {
        const char* stored;
        std::int32_t next;
        std::vector<InventoryItem> items;
    };
    const Case cases[] = {
        {"3-0:0:0:0-1:1:0:0-2:2:0:0",
         3,
         {{0, ItemType::Bow, 0, 0}, {1, ItemType::Outfit, 0, 0}, {2, ItemType::Jewel, 0, 0}}},
        {"9-0:0:0:0-1:1:0:0-2:2:0:0-5:1:3:7-6:2:4:0-7:0:9:500",
         9,
         {{0, ItemType::Bow, 0, 0},
          {1, ItemType::Outfit, 0, 0},
          {2, ItemType::Jewel, 0, 0},
          {5, ItemType::Outfit, 3, 7},
          {6, ItemType::Jewel, 4, 0},
          {7, ItemType::Bow, 9, 500}}},
    };
    // One capture covers all the cases, so a line logged by either of them fails the check after
    // the loop.
    LogCapture log;
    for (const Case& c : cases) {
        // A new store for each case, so a copy set aside by one text cannot be mistaken for the
        // next one's.
        Prefs::UseMemory();
        LoadFrom(c.stored);
        EXPECT_EQ(InventorySystem::NextUniqueID, c.next) << c.stored;
        EXPECT_EQ(InventorySystem::inventory, c.items) << c.stored;
        EXPECT_EQ(InventorySystem::PlayerInventory(), c.stored);
        EXPECT_FALSE(Prefs::HasKey("MyItemInventory.bad"));
    }
    EXPECT_TRUE(log.lines.empty());
}

// With no text under the key, Load falls back to the file and stores what it read under the key.
TEST_F(InventoryTest, LegacyFileIsCarriedOverAndLeftAlone) {
    const std::string legacy = "5-0:0:0:2-1:1:0:0-2:2:0:0-3:0:7:1-4:2:3:0\n";
    std::ofstream(dir / "PlayerSave.txt") << legacy;
    InventorySystem::Load();
    EXPECT_TRUE(InventorySystem::fromPersistentPath);
    EXPECT_EQ(InventorySystem::GetInventorySize(), 5);
    EXPECT_EQ(InventorySystem::NextUniqueID, 5);
    // The line break at the end of the file is not carried into the key.
    EXPECT_EQ(InventorySystem::PlayerInventory(), "5-0:0:0:2-1:1:0:0-2:2:0:0-3:0:7:1-4:2:3:0");
    std::ifstream in(dir / "PlayerSave.txt");
    // The comparison includes the line break, so even a rewrite with the same items would be
    // noticed.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), legacy);

    // Once the key holds a text, the file is no longer read.
    InventorySystem::SetPlayerInventory("3-0:0:0:0-1:1:0:0-2:2:0:0");
    // The key now has three items and the file five, so the size tells which one was read.
    InventorySystem::Load();
    EXPECT_FALSE(InventorySystem::fromPersistentPath);
    EXPECT_EQ(InventorySystem::GetInventorySize(), 3);
}

// Covers negative levels, negative item ids and kinds that are not equipment. A refusal must not
// use up a unique id either, or the saved text would change.
TEST_F(InventoryTest, RefusedAdditionsChangeNothing) {
    InventorySystem::Load();
    const std::string before = InventorySystem::PlayerInventory();
    struct Case {
        ItemType type;
        std::int32_t itemID, level;
    };
    for (const Case c : {Case{ItemType::Bow, 5, -1}, Case{ItemType::Gold, 5, 0}, Case{ItemType::ManaPotion, 5, 0},
                         Case{ItemType::Bow, -1, 0}, Case{ItemType::Jewel, 5, -4}}) {
        EXPECT_FALSE(InventorySystem::AddItem(c.type, c.itemID, c.level).has_value());
    }
    EXPECT_EQ(InventorySystem::NextUniqueID, 3);
    EXPECT_EQ(InventorySystem::GetInventorySize(), 3);
    EXPECT_EQ(InventorySystem::PlayerInventory(), before);
}

// There is no separate save step: the stored text is compared straight after the calls that change
// the list.
TEST_F(InventoryTest, AddModifyRemoveSaveAtOnce) {
    InventorySystem::Load();
    const auto added = InventorySystem::AddItem(ItemType::Outfit, 14, 0);
    ASSERT_TRUE(added.has_value());
    EXPECT_EQ(*added, InventoryItem(3, ItemType::Outfit, 14, 0));
    EXPECT_EQ(InventorySystem::PlayerInventory(), "4-0:0:0:0-1:1:0:0-2:2:0:0-3:1:14:0");

    InventorySystem::ModifyItem(3, 6);
    InventorySystem::ModifyItem(0, 2);
    // No item has this id, so the call does nothing and the text below shows just the two earlier
    // changes.
    InventorySystem::ModifyItem(99, 1);
    EXPECT_EQ(InventorySystem::PlayerInventory(), "4-0:0:0:2-1:1:0:0-2:2:0:0-3:1:14:6");

    LogCapture log;
    // A negative level is refused and the old level stays, not clamped to 0.
    InventorySystem::ModifyItem(3, -2);
    EXPECT_EQ(InventorySystem::GetInventoryItemByID(3)->level, 6);

    InventorySystem::RemoveItem(3);
    EXPECT_FALSE(InventorySystem::GetInventoryItemByID(3).has_value());
    // The leading 4 does not drop when the newest item goes, which is what keeps id 3 from being
    // given out again.
    EXPECT_EQ(InventorySystem::PlayerInventory(), "4-0:0:0:2-1:1:0:0-2:2:0:0");
    // Ids are never reused.
    EXPECT_EQ(InventorySystem::AddItem(ItemType::Bow, 1, 0)->uniqueID, 4);
}

// Ids 0 to 2 are the fallback when an equipped item is lost, so removal refuses them and logs one
// line.
TEST_F(InventoryTest, StartingItemsCannotBeRemoved) {
    InventorySystem::Load();
    LogCapture log;
    InventorySystem::RemoveItem(2);
    EXPECT_TRUE(InventorySystem::GetInventoryItemByID(2).has_value());
    EXPECT_EQ(log.lines, std::vector<std::string>{"cannot remove default loadout"});
}

TEST_F(InventoryTest, LookupsByOrderAndId) {
    InventorySystem::Load();
    InventorySystem::AddItem(ItemType::Jewel, 4, 1);
    // Positions count from 0, so 3 is the item just added after the three starting ones.
    EXPECT_EQ(InventorySystem::GetInventoryItemByOrder(3)->itemID, 4);
    LogCapture log;
    EXPECT_FALSE(InventorySystem::GetInventoryItemByOrder(4).has_value());
    EXPECT_FALSE(InventorySystem::GetInventoryItemByOrder(-1).has_value());
    EXPECT_TRUE(log.Contains("no item at position 4"));
    // A unique id that no item has gives an empty result, so callers must test it before use.
    EXPECT_FALSE(InventorySystem::GetInventoryItemByID(77).has_value());
}

TEST_F(InventoryTest, FullInventoryRefusesMore) {
    InventorySystem::Load();
    while (!InventorySystem::IsInventoryFull()) ASSERT_TRUE(InventorySystem::AddItem(ItemType::Bow, 1, 0));
    EXPECT_EQ(InventorySystem::GetInventorySize(), InventorySystem::MaxInventorySize);
    // Taken at full capacity, to show that the refused addition below does not move the counter.
    const std::int32_t next = InventorySystem::NextUniqueID;
    EXPECT_FALSE(InventorySystem::AddItem(ItemType::Bow, 1, 0).has_value());
    EXPECT_EQ(InventorySystem::NextUniqueID, next);
}

// Just the list in memory is cleared. The stored text still has the starting items, so a later
// Load brings them back.
TEST_F(InventoryTest, DeleteInventoryEmptiesTheListWithoutWriting) {
    InventorySystem::Load();
    InventorySystem::DeleteInventory();
    EXPECT_EQ(InventorySystem::GetInventorySize(), 0);
    EXPECT_EQ(InventorySystem::PlayerInventory(), "3-0:0:0:0-1:1:0:0-2:2:0:0");
}

// In the first text "junk" and the two-part "5:2" are dropped, the starting items are put in
// front, and the readable next id 9 is kept. In the second the next id is unreadable, so it
// becomes the highest kept id plus one, 6 + 1 = 7.
TEST_F(InventoryTest, DamagedSaveKeepsWhatReads) {
    struct Case {
        const char* stored;
        std::int32_t next;
        std::vector<InventoryItem> items;
    };
    const Case cases[] = {
        // A bad field between good ones; the missing starting items come back.
        {"9-3:0:4:1-junk-4:1:2:0-5:2",
         9,
         {{0, ItemType::Bow, 0, 0},
          {1, ItemType::Outfit, 0, 0},
          {2, ItemType::Jewel, 0, 0},
          {3, ItemType::Bow, 4, 1},
          {4, ItemType::Outfit, 2, 0}}},
        // An unreadable count: the next id goes above every kept id.
        {"x-0:0:0:3-1:1:0:0-2:2:0:0-6:2:5:2",
         7,
         {{0, ItemType::Bow, 0, 3},
          {1, ItemType::Outfit, 0, 0},
          {2, ItemType::Jewel, 0, 0},
          {6, ItemType::Jewel, 5, 2}}},
        // Nothing reads: a fresh start.
        {"not an inventory", 3, {{0, ItemType::Bow, 0, 0}, {1, ItemType::Outfit, 0, 0}, {2, ItemType::Jewel, 0, 0}}},
    };
    for (const Case& c : cases) {
        Prefs::UseMemory();
        LogCapture log;
        LoadFrom(c.stored);
        EXPECT_EQ(InventorySystem::inventory, c.items) << c.stored;
        EXPECT_EQ(InventorySystem::NextUniqueID, c.next) << c.stored;
        // The copy holds the text exactly as it was before the repair.
        EXPECT_EQ(Prefs::GetString("MyItemInventory.bad"), c.stored);
        EXPECT_TRUE(log.Contains("MyItemInventory")) << c.stored;
        EXPECT_TRUE(log.Contains(c.stored));
        // The repaired list is what the key holds now.
        const std::string saved = InventorySystem::PlayerInventory();
        // A second load must change nothing; otherwise the save would drift a little at each
        // start.
        InventorySystem::Load();
        EXPECT_EQ(InventorySystem::inventory, c.items);
        EXPECT_EQ(InventorySystem::PlayerInventory(), saved);
    }
}

TEST_F(InventoryTest, DamagedSavePointsLostEquippedItemsAtTheStarters) {
    // The equipped ids are set before loading because the check against the repaired list happens
    // during Load.
    PlayerData::SetUsingBowUniqueID(3);     // kept, still a bow
    PlayerData::SetUsingOutfitUniqueID(4);  // its field is damaged
    PlayerData::SetUsingJewelUniqueID(3);   // names a bow
    // Item 4 is lost to its unreadable item id, so ids 0 to 3 remain. An equipped id must exist
    // and also be of the right kind to be kept.
    LoadFrom("6-0:0:0:0-1:1:0:0-2:2:0:0-3:0:8:2-4:1:?:0");
    EXPECT_EQ(PlayerData::UsingBowUniqueID(), 3);
    EXPECT_EQ(PlayerData::UsingOutfitUniqueID(), 1);
    EXPECT_EQ(PlayerData::UsingJewelUniqueID(), 2);
}

// Texts that read but describe an inventory the game could never have written. Each is repaired
// like a damaged text: reported, kept aside, every possible item kept, and the repair is stable.
struct ImpossibleCase {
    // Becomes the suffix of the test name, so it has to be unique and made of letters and digits.
    const char* name;
    std::string stored;
    std::int32_t next;
    std::vector<InventoryItem> items;
    const char* problem;  // part of the log line
};

// These three are defined above the table because it copies them during start-up, and objects in
// one source file are initialised in order of definition.
const InventoryItem kBow0{0, ItemType::Bow, 0, 0};
const InventoryItem kOutfit1{1, ItemType::Outfit, 0, 0};
const InventoryItem kJewel2{2, ItemType::Jewel, 0, 0};

// Levels above 500 are cut to 500, and an unknown kind code reads as a bow. Of two items with id 3
// the first keeps it and the second takes the next id, 5, which moves the counter to 6. An outfit
// holding id 0 is moved to id 3 and the starting bow returns. An item id missing from the
// catalogue is dropped without lowering the next id. A next id of 3 beside an item 7 becomes 8.
const ImpossibleCase kImpossible[] = {
    {"LevelsBeyondTheHighest",
     "4-0:0:0:1819-1:1:0:1100-2:2:0:0-3:1:5:2147483647",
     4,
     {{0, ItemType::Bow, 0, 500}, {1, ItemType::Outfit, 0, 500}, kJewel2, {3, ItemType::Outfit, 5, 500}},
     "3 above the highest level 500"},
    {"KindCodeNine",
     "4-0:0:0:0-1:1:0:0-2:2:0:0-3:9:5:2",
     4,
     {kBow0, kOutfit1, kJewel2, {3, ItemType::Bow, 5, 2}},
     "kind code other than 0, 1 or 2"},
    {"RepeatedIds",
     "5-0:0:0:0-1:1:0:0-2:2:0:0-3:0:5:1-3:2:5:4",
     6,
     {kBow0, kOutfit1, kJewel2, {3, ItemType::Bow, 5, 1}, {5, ItemType::Jewel, 5, 4}},
     "repeated or misplaced id"},
    {"StartingIdOfAnotherKind",
     "3-0:1:5:0-1:1:0:0-2:2:0:0",
     4,
     {kBow0, {3, ItemType::Outfit, 5, 0}, kOutfit1, kJewel2},
     "repeated or misplaced id"},
    {"UnknownCatalogueId",
     "5-0:0:0:0-1:1:0:0-2:2:0:0-3:0:999:0-4:2:5:0",
     5,
     {kBow0, kOutfit1, kJewel2, {4, ItemType::Jewel, 5, 0}},
     "1 not in the catalogue"},
    {"MissingStartingItems",
     "4-3:7:5:1",
     4,
     {kBow0, kOutfit1, kJewel2, {3, ItemType::Bow, 5, 1}},
     "3 starting items missing"},
    {"OnlyACount", "12", 12, {kBow0, kOutfit1, kJewel2}, "3 starting items missing"},
    {"NextIdNotAboveTheIds",
     "3-0:0:0:0-1:1:0:0-2:2:0:0-7:0:5:0",
     8,
     {kBow0, kOutfit1, kJewel2, {7, ItemType::Bow, 5, 0}},
     "the next id 3 is not above"},
};

// InventoryTest takes no parameter, so the parameter interface is added here beside it.
class ImpossibleInventoryTest : public InventoryTest, public ::testing::WithParamInterface<ImpossibleCase> {
protected:
    void SetUp() override {
        // The base set-up has to run first: it gives the empty store and list that the repair
        // starts from.
        InventoryTest::SetUp();
        // Catalogue ids 0 and 5 of every kind exist.
        data.bowStorage = {Template<BowItem>(0, 1), Template<BowItem>(5, 2)};
        data.stickStorageBlue = {Template<OutfitItem>(0, 1), Template<OutfitItem>(5, 2)};
        data.jewelStorage = {Template<Jewel>(0, 1), Template<Jewel>(5, 2)};
    }
    // This object is never passed to InventorySystem; its being alive is what makes the catalogue
    // visible. It is therefore a member that lasts for the whole test, not a local of SetUp.
    GameData data;
};

TEST_P(ImpossibleInventoryTest, IsRepairedLikeADamagedText) {
    const ImpossibleCase& c = GetParam();
    LogCapture log;
    // Load runs here with a catalogue present, which is what lets item id 999 be recognised as
    // unknown.
    LoadFrom(c.stored);
    EXPECT_EQ(InventorySystem::inventory, c.items);
    EXPECT_EQ(InventorySystem::NextUniqueID, c.next);
    EXPECT_EQ(Prefs::GetString("MyItemInventory.bad"), c.stored);
    // Asserted, not just expected, because the next lines index the first entry. All the problems
    // of a text share one line.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_THAT(log.lines[0], ::testing::HasSubstr(c.problem));
    EXPECT_THAT(log.lines[0], ::testing::HasSubstr("(kept as \"MyItemInventory.bad\")"));

    // What was saved is a possible inventory: it loads as it is, silently.
    const std::string saved = InventorySystem::PlayerInventory();
    // A separate capture, so the line from the repair is not counted against the second load.
    LogCapture again;
    InventorySystem::Load();
    EXPECT_EQ(InventorySystem::inventory, c.items);
    EXPECT_EQ(InventorySystem::PlayerInventory(), saved);
    // The message is built when the check fails, and then a first line exists.
    EXPECT_TRUE(again.lines.empty()) << again.lines[0];
}

// Names each run after its table entry instead of a number.
INSTANTIATE_TEST_SUITE_P(Texts, ImpossibleInventoryTest, ::testing::ValuesIn(kImpossible),
                         [](const auto& tp) { return std::string(tp.param.name); });

// The text has 100,000 bows with ids 3 to 100002 and no starting items. With those three restored
// there are 100,003 items for 1000 places, so 99,003 are dropped.
TEST_F(InventoryTest, MoreItemsThanTheCapacityKeepTheFirstOnes) {
    std::string stored = "100003";
    for (int id = 3; id < 100003; ++id) {
        stored += '-';
        stored += std::to_string(id);
        stored += ":0:0:0";
    }
    LogCapture log;
    LoadFrom(stored);
    // Asserted because the checks below index into the list.
    ASSERT_EQ(InventorySystem::GetInventorySize(), InventorySystem::MaxInventorySize);
    // The starting items came back first; after them the first items of the text.
    EXPECT_EQ(InventorySystem::inventory[0], kBow0);
    EXPECT_EQ(InventorySystem::inventory[2], kJewel2);
    EXPECT_EQ(InventorySystem::inventory[3], InventoryItem(3, ItemType::Bow, 0, 0));
    // Three starting items and 997 from the text fill the list, so the last id kept is 999.
    EXPECT_EQ(InventorySystem::inventory.back(), InventoryItem(999, ItemType::Bow, 0, 0));
    // The next id stays above the dropped items too, so their ids are not given out again.
    EXPECT_EQ(InventorySystem::NextUniqueID, 100003);
    EXPECT_EQ(Prefs::GetString("MyItemInventory.bad"), stored);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_THAT(log.lines[0], ::testing::HasSubstr("99003 items beyond the capacity of 1000"));
    EXPECT_LT(log.lines[0].size(), 1000u) << "the 1.2 MB text is not copied into the log";
}

// The item with id INT32_MAX would need a next id one higher, which does not fit. The unreadable
// "zz" at the end forces the repair, and the counter must stop at INT32_MAX.
TEST_F(InventoryTest, AnIdAtTheIntegerLimitDoesNotOverflowTheRepair) {
    LogCapture log;
    LoadFrom("3-0:0:0:0-1:1:0:0-2:2:0:0-2147483647:0:0:0-zz");
    EXPECT_EQ(InventorySystem::GetInventorySize(), 4);
    EXPECT_EQ(InventorySystem::NextUniqueID, INT32_MAX);
    EXPECT_TRUE(log.Contains("some fields do not parse"));
    // No id is left: additions are refused and say so, and the save still reads.
    EXPECT_FALSE(InventorySystem::AddItem(ItemType::Bow, 0, 0).has_value());
    EXPECT_TRUE(log.Contains("every unique id up to 2147483647 is used"));
    const std::string saved = InventorySystem::PlayerInventory();
    // A next id equal to the highest item id would normally need repair; at the integer limit it
    // has to be accepted, or each start would report it again.
    LogCapture again;
    InventorySystem::Load();
    EXPECT_EQ(InventorySystem::PlayerInventory(), saved);
    EXPECT_TRUE(again.lines.empty());
}

// Starts one below the limit and at the limit.
TEST_F(InventoryTest, AddingAtTheLastIdKeepsTheSaveReadable) {
    for (const char* stored : {"2147483646-0:0:0:0-1:1:0:0-2:2:0:0", "2147483647-0:0:0:0-1:1:0:0-2:2:0:0"}) {
        SCOPED_TRACE(stored);
        Prefs::UseMemory();
        LoadFrom(stored);
        LogCapture log;
        // Runs until an addition is refused. At most two ids are left, so it stops for lack of ids
        // long before the capacity of 1000 is reached.
        while (InventorySystem::AddItem(ItemType::Bow, 0, 0)) {
        }
        EXPECT_EQ(InventorySystem::NextUniqueID, INT32_MAX) << "never wraps";
        EXPECT_TRUE(log.Contains("every unique id up to 2147483647 is used"));
        const std::string saved = InventorySystem::PlayerInventory();
        // Copied, because Load replaces the list it is compared with.
        const auto items = InventorySystem::inventory;
        LogCapture again;
        InventorySystem::Load();
        EXPECT_EQ(InventorySystem::inventory, items);
        EXPECT_EQ(InventorySystem::PlayerInventory(), saved);
        EXPECT_TRUE(again.lines.empty()) << "the game reads back what it wrote";
    }
}

// The highest level itself is allowed and one above it is not, both when adding and when
// modifying.
TEST_F(InventoryTest, LevelsAboveTheHighestAreRefused) {
    InventorySystem::Load();
    LogCapture log;
    EXPECT_FALSE(InventorySystem::AddItem(ItemType::Bow, 0, MaxItemLevel + 1).has_value());
    ASSERT_TRUE(InventorySystem::AddItem(ItemType::Bow, 0, MaxItemLevel).has_value());
    InventorySystem::ModifyItem(0, MaxItemLevel);
    InventorySystem::ModifyItem(0, MaxItemLevel + 1);
    InventorySystem::ModifyItem(0, INT32_MAX);
    EXPECT_EQ(InventorySystem::GetInventoryItemByID(0)->level, MaxItemLevel);
    // One refused addition and two refused changes; the two accepted calls log nothing.
    EXPECT_EQ(log.lines.size(), 3u);
}

TEST_F(InventoryTest, AFailedCopyIsNotClaimedInTheLog) {
    // Installed after SetUp, which would otherwise put the plain memory store back. Prefs takes
    // ownership of the store.
    Prefs::Use(std::make_unique<test::FailingPrefsStore>(test::FailsBadCopies));
    LogCapture log;
    LoadFrom("9-0:0:0:0-junk");
    ASSERT_EQ(log.lines.size(), 1u);
    // A log that names a copy which was never written would send someone looking for a save that
    // is gone.
    EXPECT_THAT(log.lines[0], ::testing::Not(::testing::HasSubstr("kept as")));
    EXPECT_THAT(log.lines[0], ::testing::HasSubstr("could not be written"));
}

// The expected values fit the average rank over the highest, times each rank over the highest. For
// 1, 2, 2 with highest 2 that is (5/3)/2 = 5/6, times 1/2 * 1 * 1, giving 5/12 or 0.416667. An
// empty list or all-zero ranks would divide by zero, so they give 0.
TEST(ForgeChance, FollowsTheRanks) {
    struct Case {
        std::vector<std::int32_t> ranks;
        std::int32_t maxIn, maxOut;
        float chance;
    };
    const Case cases[] = {
        {{3, 3, 3}, 0, 3, 1.0f},       {{1, 2, 2}, 0, 2, 0.416667f}, {{1, 1, 2}, 0, 2, 0.166667f},
        {{1, 1, 3}, 0, 3, 0.0617284f}, {{2, 2, 2}, 4, 4, 0.0625f},   {{}, 0, 0, 0.0f},
        {{0, 0, 0}, 0, 0, 0.0f},
    };
    for (const Case& c : cases) {
        // The argument goes in and comes out: it is raised to the highest rank found but never
        // lowered. The row with 4 and three rank 2 items keeps 4.
        std::int32_t maxRank = c.maxIn;
        EXPECT_NEAR(InventorySystem::GetChanceToGetHigherItem(c.ranks, maxRank), c.chance, 1e-5f);
        EXPECT_EQ(maxRank, c.maxOut);
    }
}

class ForgeTest : public InventoryTest {
protected:
    void SetUp() override {
        InventoryTest::SetUp();
        // Ids 30, 40 and 20 are out of rank order, so the forge has to search by rank and not by
        // position. With one bow for each rank, the item it must give is certain.
        data.bowStorage = {Template<BowItem>(0, 1), Template<BowItem>(30, 3), Template<BowItem>(40, 4),
                           Template<BowItem>(20, 2)};
        data.jewelStorage = {Template<Jewel>(0, 1)};
        data.stickStorageBlue = {Template<OutfitItem>(0, 1), Template<OutfitItem>(50, 5)};
        // Loaded after the catalogue is filled, so the list holds the three starting items before
        // a test adds its own.
        InventorySystem::Load();
    }

    // Returns the unique ids in the order given. The results are used unchecked, so the list must
    // have room and the levels must be in range.
    std::vector<std::int32_t> AddBows(std::initializer_list<std::pair<int, int>> idAndLevel) {
        std::vector<std::int32_t> ids;
        for (auto [itemID, level] : idAndLevel)
            ids.push_back(InventorySystem::AddItem(ItemType::Bow, itemID, level)->uniqueID);
        return ids;
    }

    // A seed whose first integer draw in [0, 100) is `roll`.
    static std::uint64_t SeedForRoll(int roll) {
        for (std::uint64_t seed = 1;; ++seed) {
            engine::Random::InitState(seed);
            // The matching draw has already been taken at this point, so the caller must seed
            // again with the result to get the same roll.
            if (engine::Random::Range(0, 100) == roll) return seed;
        }
    }

    GameData data;
};

TEST_F(ForgeTest, CertainForgeGivesTheNextRankAtTheBestLevel) {
    const auto inputs = AddBows({{30, 0}, {30, 4}, {30, 2}});
    // Read before the forge. The inputs take ids 3 to 5, so the new item must get 6.
    const std::int32_t expectedID = InventorySystem::NextUniqueID;
    bool success = false;
    const auto made = InventorySystem::GetNewItemWithCraft(inputs, 100.0f, 4, ItemType::Bow, success);
    ASSERT_TRUE(made.has_value());
    EXPECT_TRUE(success);
    // Three rank 3 bows give the rank 4 one, and the level is the highest of 0, 4 and 2.
    EXPECT_EQ(*made, InventoryItem(expectedID, ItemType::Bow, 40, 4));
    for (std::int32_t id : inputs) EXPECT_FALSE(InventorySystem::GetInventoryItemByID(id).has_value());
    // The three starting items and the new one; the inputs are used up.
    EXPECT_EQ(InventorySystem::GetInventorySize(), 4);
    EXPECT_EQ(InventorySystem::BestRankWeapon(), 4);
    EXPECT_EQ(InventorySystem::BestRankOutfit(), 1);
}

// The chance is the one for ranks 1, 2 and 2, as a percentage. A roll succeeds when it is below
// 41.6667, so 41 gives the rank 3 bow and 42 the rank 2 bow, one below the rank asked for.
TEST_F(ForgeTest, RollDecidesBetweenTheTwoRanks) {
    struct Case {
        int roll;
        bool success;
        int itemID;
    };
    for (const Case c : {Case{0, true, 30}, Case{41, true, 30}, Case{42, false, 20}, Case{99, false, 20}}) {
        // Added anew on each pass, because the forge before has used up its inputs.
        const auto inputs = AddBows({{0, 0}, {20, 1}, {20, 0}});
        // Seeding again puts the wanted roll back as the next draw.
        engine::Random::InitState(SeedForRoll(c.roll));
        // Starts as the opposite of the expected answer, so a forge that forgot to set it would
        // fail.
        bool success = !c.success;
        const auto made = InventorySystem::GetNewItemWithCraft(inputs, 41.6667f, 3, ItemType::Bow, success);
        ASSERT_TRUE(made.has_value()) << c.roll;
        EXPECT_EQ(success, c.success) << c.roll;
        EXPECT_EQ(made->itemID, c.itemID) << c.roll;
        EXPECT_EQ(made->level, 1);
    }
}

// The catalogue has no rank 5 bow, and gold is not a kind that can be forged. Both must be noticed
// before the inputs are removed, or the player would lose three items for nothing.
TEST_F(ForgeTest, ForgeWithNothingToDrawKeepsTheInputs) {
    const auto inputs = AddBows({{40, 0}, {40, 3}, {40, 1}});
    const std::string before = InventorySystem::PlayerInventory();
    LogCapture log;
    for (ItemType kind : {ItemType::Bow, ItemType::Gold}) {
        bool success = true;
        EXPECT_FALSE(InventorySystem::GetNewItemWithCraft(inputs, 100.0f, 5, kind, success).has_value());
        EXPECT_FALSE(success);
    }
    // The stored text is compared too, so inputs removed and put back in another order would also
    // fail.
    EXPECT_EQ(InventorySystem::PlayerInventory(), before);
    EXPECT_TRUE(log.Contains("the items are kept"));
}

TEST_F(ForgeTest, BestRanksIgnoreUnknownTemplates) {
    InventorySystem::AddItem(ItemType::Outfit, 50, 0);
    // Adding does not consult the catalogue, so an item without a template can be in the list. It
    // has no rank and leaves the starting bow's 1 as the best.
    InventorySystem::AddItem(ItemType::Bow, 999, 0);
    EXPECT_EQ(InventorySystem::BestRankOutfit(), 5);
    EXPECT_EQ(InventorySystem::BestRankWeapon(), 1);
    InventorySystem::inventory.clear();
    // With no items left the best rank is 0, below the ranks used in this catalogue.
    EXPECT_EQ(InventorySystem::BestRankWeapon(), 0);
}

}  // namespace
}  // namespace fw
