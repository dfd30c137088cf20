/*
 * Checks the content the game ships and the errors its loader gives for bad content. The first
 * suite loads the source assets once and tests what the game relies on, such as level counts,
 * rising difficulty, missions and item ids. The other tests build a small valid map and catalogue
 * as JSON, damage one place, and send the text through ParseLevelMap, ParseItems and CheckContent
 * to compare the message. The last test goes through GameData with files in a temporary directory.
 * The assets directory is a process-wide setting and must be set before a load.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "data/content_loader.h"
#include "data/game_data.h"
#include "engine/core/paths.h"

namespace fw {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// --- the shipped content -----------------------------------------------------------------------

class ShippedContentTest : public ::testing::Test {
protected:
    // Runs once for the suite, since the tests read data without changing it. The assets directory
    // comes first because LoadContent takes its files from there. A failed load is recorded here,
    // and SetUp turns it into a failure of each test with the loader's message.
    static void SetUpTestSuite() {
        engine::Paths::SetAssetsDir(FW_SOURCE_ASSETS);
        data = new GameData;
        std::string error;
        loaded = data->LoadContent(&error);
        loadError = error;
    }
    // Clearing the pointer keeps a repeated run of the suite in the same process from seeing freed
    // data.
    static void TearDownTestSuite() {
        delete data;
        data = nullptr;
    }
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the bodies can use data
    // without checking it.
    void SetUp() override { ASSERT_TRUE(loaded) << loadError; }

    // Static because the suite's setup runs before any test object exists.
    static inline GameData* data = nullptr;
    static inline bool loaded = false;
    static inline std::string loadError;
};

TEST_F(ShippedContentTest, MapHasEnoughWorldsAndLevels) {
    ASSERT_GE(data->GetWorldCount(), 5);
    // A set drops repeats, so its size equals the world count only if no two worlds share a name.
    std::set<std::string> names;
    for (const World& w : data->worldList) {
        EXPECT_GE(w.LevelCount(), 20) << w.name;
        EXPECT_LE(w.LevelCount(), 100) << w.name;
        EXPECT_FALSE(w.name.empty());
        names.insert(w.name);
    }
    EXPECT_EQ(names.size(), data->worldList.size());
    EXPECT_EQ(data->LevelMap.empty(), false);
}

TEST_F(ShippedContentTest, DifficultyRisesFromATutorialToAHardFinish) {
    // Within a world the enemies only get stronger; a new world opens below the last one's
    // finish (a breather after its final boss) but above the last one's start.
    int previousWorldStart = 0;
    for (const World& w : data->worldList) {
        ASSERT_FALSE(w.levelList.empty()) << w.name;
        // Between worlds just the starts are compared. If one world starts at 5 and ends at 12,
        // the next may start at 5 or 8 but not at 4.
        EXPECT_GE(w.levelList.front().minDifficulty, previousWorldStart) << w.name;
        previousWorldStart = w.levelList.front().minDifficulty;
        // Reset for each world, so the drop after a world's last level does not count as a step
        // down. Minimum and maximum are each compared with their own predecessor, and equal
        // neighbours pass.
        int previousMin = 0, previousMax = 0;
        for (const Level& level : w.levelList) {
            EXPECT_GE(level.minDifficulty, previousMin) << w.name;
            EXPECT_GE(level.maxDifficulty, previousMax) << w.name;
            previousMin = level.minDifficulty;
            previousMax = level.maxDifficulty;
        }
    }
    // The opening level pins the easy end of the curve; the checks after it pin the finish of the
    // first world and of the last.
    const Level& first = data->worldList.front().levelList.front();
    EXPECT_LE(first.maxDifficulty, 1);
    EXPECT_EQ(first.startEnemies, 1);
    EXPECT_LE(data->worldList.front().levelList.back().maxDifficulty, 3);
    // Enemy health grows faster with the level than the player's upgrades do, so the finish is
    // hard but not a sponge: the balance runs keep the last boss's matches near two minutes.
    EXPECT_GE(data->worldList.back().levelList.back().maxDifficulty, 36);
}

TEST_F(ShippedContentTest, EveryMissionKindIsUsedAndRewardsPay) {
    // Gathered over all worlds, so a kind may be absent from one world as long as another uses it.
    std::set<Campaign_Mission_Type> kinds;
    for (const World& w : data->worldList) {
        for (const Level& level : w.levelList) {
            // The first mission doubles as the enemy count: its mAmount is the number of enemies
            // in the level. CheckContent refuses a level whose first mission is of another kind.
            const CampaignMission& kill = level.missionList.front();
            EXPECT_EQ(kill.cType, Campaign_Mission_Type::Kill);
            EXPECT_EQ(kill.rType, ItemType::Gold);
            // The consolation gold of a loss is drawn from [50, this).
            EXPECT_GT(kill.rAmount, 50);
            // The boss must be the last enemy, so someone is still to come after the start.
            EXPECT_LT(level.startEnemies, kill.mAmount);
            for (const CampaignMission& m : level.missionList) {
                kinds.insert(m.cType);
                // The loader accepts reward kinds 0 to 5, but shipped levels keep to these two.
                EXPECT_TRUE(m.rType == ItemType::Gold || m.rType == ItemType::Diamond);
                EXPECT_GT(m.rAmount, 0);
                EXPECT_FALSE(m.Description().empty());
            }
        }
    }
    // Mission kinds run from 0 to 6, so seven distinct values mean that none is left out.
    EXPECT_EQ(kinds.size(), 7u);
}

TEST_F(ShippedContentTest, EveryWorldEndsWithABossAndHasMore) {
    for (const World& w : data->worldList) {
        EXPECT_TRUE(w.levelList.back().hasBoss) << w.name;
        // The range stops before the last level, which is checked above, so a world needs at least
        // three boss levels in total.
        const auto bosses =
            std::count_if(w.levelList.begin(), w.levelList.end() - 1, [](const Level& l) { return l.hasBoss; });
        EXPECT_GE(bosses, 2) << w.name;
    }
}

TEST_F(ShippedContentTest, ShopPackItemsArePresent) {
    // These ids are fixed: renumbering or dropping one of the items in the assets fails here.
    // Outfits are looked up with both flag values because each side has its own storage.
    for (int id : {10, 19, 20, 21, 23}) {
        EXPECT_NE(data->GetStickmanPrefab(id, true), nullptr) << "outfit " << id;
        EXPECT_NE(data->GetStickmanPrefab(id, false), nullptr) << "outfit " << id;
    }
    for (int id : {13, 29, 30, 31, 33}) EXPECT_NE(data->GetBowPrefab(id), nullptr) << "bow " << id;
    EXPECT_NE(data->GetJewelPrefab(7), nullptr);
}

TEST_F(ShippedContentTest, BothSidesHoldTheSameOutfits) {
    ASSERT_EQ(data->stickStorageBlue.size(), data->stickStorageRed.size());
    // The storages are compared by position, so an outfit added or moved on one side must be added
    // or moved in the same place on the other. ID, rank and effects must match, while the body
    // colour is each team's own.
    for (std::size_t i = 0; i < data->stickStorageBlue.size(); ++i) {
        const OutfitItem& blue = data->stickStorageBlue[i];
        const OutfitItem& red = data->stickStorageRed[i];
        EXPECT_EQ(blue.ID, red.ID);
        EXPECT_EQ(blue.Rank, red.Rank);
        EXPECT_EQ(blue.eEffects, red.eEffects);
        EXPECT_EQ(blue.look.bodyColor, GameUtils::BlueTeam);
        EXPECT_NEAR(red.look.bodyColor.r, GameUtils::RedTeam.r, 1e-6f);
    }
}

TEST_F(ShippedContentTest, EveryChestAndSurvivalDrawFindsAnItem) {
    // The lookups answer -1 when no item fits. Chest rows ask for an exact rank from 1 to 5, so a
    // single empty rank in one storage would leave such a row without an item.
    for (int rank = 1; rank <= 5; ++rank) {
        EXPECT_NE(data->GetRandomBowIDByRank(rank), -1) << rank;
        EXPECT_NE(data->GetRandomJewelIDByRank(rank), -1) << rank;
        EXPECT_NE(data->GetRandomStickmanIDByRank(rank, true), -1) << rank;
    }
    // These draws accept the given rank or a lower one. Both values of gentle are tried because
    // either could narrow the choice to nothing.
    for (int rank = 3; rank <= 5; ++rank) {
        for (bool gentle : {true, false}) {
            EXPECT_NE(data->GetRandomStickmanIDByRankEqualOrLower(rank, false, gentle), -1);
            EXPECT_NE(data->GetRandomBowIDByRankEqualOrLower(rank, gentle), -1);
            EXPECT_NE(data->GetRandomJewelIDByRankEqualOrLower(rank, gentle), -1);
        }
    }
}

TEST_F(ShippedContentTest, ItemsAreNamedAndBowsShootWithinLimits) {
    std::set<std::string> names;
    // The second part of insert's result is false when the name is already in the set, so a
    // repeated name fails and is printed.
    const auto named = [&](const Equipment& e) {
        EXPECT_FALSE(e.EquipmentName.empty()) << e.ID;
        EXPECT_TRUE(names.insert(e.EquipmentName).second) << e.EquipmentName;
    };
    for (const BowItem& b : data->bowStorage) {
        named(b);
        EXPECT_LT(b.bowMaxVelocity, 110.0f);
        // A bow needs a shoot position for each of its numArrow arrows, and spare ones are
        // allowed. The cast avoids comparing a signed number with an unsigned one.
        EXPECT_GE(static_cast<int>(b.shootPositions.size()), b.numArrow);
    }
    for (const Jewel& j : data->jewelStorage) named(j);
    // Bows and jewels share one set of names, and outfits start a new one, so an outfit may be
    // called the same as a bow. Red outfits are left out because names shared with the blue side
    // would be reported as repeats.
    names.clear();
    for (const OutfitItem& s : data->stickStorageBlue) named(s);
}

// --- bad files ---------------------------------------------------------------------------------

json Effect(const char* kind, int amount) { return {{"eType", kind}, {"Effect_Amount", amount}}; }

// The fields common to the four storages; a jewel is this and nothing more. Cases reach the single
// effect at index 0 or add others after it. The levelMultiple of 1.05 lies inside the accepted
// range of 1 to 1.1.
json BaseItem(int id, int rank) {
    return {{"EquipmentName", "Item " + std::to_string(id)},
            {"ID", id},
            {"Rank", rank},
            {"AvailableInChest", true},
            {"basePrice", 100},
            {"baseDamage", 10},
            {"baseHealth", 0},
            {"baseMana", 0},
            {"levelMultiple", 1.05},
            {"rankMultiple", 1.1},
            {"eEffects", json::array({Effect("Critical", 5)})}};
}

json OutfitJson(int id, int rank) {
    json o = BaseItem(id, rank);
    o["healthManaCost"] = 35;
    o["shieldManaCost"] = 20;
    o["arrowRainManaCost"] = 45;
    o["flashManaCost"] = 15;
    o["streakTimeMax"] = 3.0;
    // The cape colour has eight digits to cover the alpha part, while the other colours have six.
    // ValidPairLoads reads the CC back as 204 / 255, which is 0.8.
    o["look"] = {
        {"bodyColor", "#132EA3"}, {"accentColor", "#8A8F98"}, {"headgear", "hat"}, {"headgearColor", "#112233"},
        {"cape", true},           {"capeColor", "#445566CC"}, {"wings", "none"},   {"wingsColor", "#FFFFFF"},
        {"glow", false}};
    return o;
}

// One arrow with one shoot point is the smallest bow that passes, so raising numArrow to 2 alone
// is enough to break it.
json BowJson(int id, int rank) {
    json b = BaseItem(id, rank);
    b["numArrow"] = 1;
    b["repeatArrow"] = 1;
    b["aimRange"] = 5;
    b["bowMaxVelocity"] = 70.0;
    // The array call is written out at both levels so that a list with one point stays a list
    // holding a point.
    b["shootPositions"] = json::array({json::array({0.9, 0.0})});
    b["look"] = {{"arcSize", 2.2}, {"arcColor", "#8B5A2B"}, {"stringColor", "#F0F0F0"}, {"glow", false}};
    b["arrowSkin"] = {{"shaftColor", "#C8A070"}, {"headColor", "#9A9A9A"}, {"trail", "fire"}};
    return b;
}

// A small catalogue that passes every check: ids 0 to 4 of ranks 1 to 5 in every storage.
json ValidItems() {
    json items = {{"bowStorage", json::array()},
                  {"stickStorageBlue", json::array()},
                  {"stickStorageRed", json::array()},
                  {"jewelStorage", json::array()}};
    // The rank is one above the id, so each storage has a single item of each rank: id 2 is the
    // only one of rank 3. Taking one item out of the chests therefore empties its rank. Id 0 must
    // exist among the bows, as it is the starting bow.
    for (int id = 0; id < 5; ++id) {
        items["bowStorage"].push_back(BowJson(id, id + 1));
        items["stickStorageBlue"].push_back(OutfitJson(id, id + 1));
        items["stickStorageRed"].push_back(OutfitJson(id, id + 1));
        items["jewelStorage"].push_back(BaseItem(id, id + 1));
    }
    return items;
}

// Numbers that belong together are text joined by '-'. In do_kho, 1-3 is the minimum and maximum
// difficulty. In boss, 1-4-3-2 names the bow second and the outfit third. Mission 0-5 is kind 0, a
// Kill, of 5 enemies, and reward 0-200 is reward kind 0 with an amount of 200.
json ValidMap() {
    json level = {{"do_kho", "1-3"},
                  {"bat_dau", 1},
                  {"boss", "1-4-3-2"},
                  {"nhiem_vu", json::array({{{"noi_dung", "0-5"}, {"phan_thuong", "0-200"}},
                                            {{"noi_dung", "2-12"}, {"phan_thuong", "1-5"}}})}};
    // Doubling the level and the world gives cases a second entry to spoil, such as /1/levels/1.
    // It also shows that the loader accepts repeated world ids and names.
    json world = {{"id", 0}, {"ten", "Meadow"}, {"gia", 0}, {"levels", json::array({level, level})}};
    return json::array({world, world});
}

// One way to break a valid pair. The name becomes part of the test's name, so it must be unique
// and keep to letters, digits and underscores.
struct BadCase {
    const char* name;
    // Gets both documents by reference and changes them in place; a case touches just the one it
    // needs, so the other stays valid.
    std::function<void(json& map, json& items)> spoil;
    const char* error;  // the exact message
};

class BadContentTest : public ::testing::TestWithParam<BadCase> {};

// The text of a spoiled file: its JSON, or the raw text a case put in {"raw": true, "text": ...}.
std::string TextOf(const json& file) {
    // A json number cannot hold 1e400, so a case that needs it carries the file's text as a
    // string. A valid map is an array, and the empty object of RootNotArray lacks the marker, so
    // both are dumped as they are.
    if (file.is_object() && file.contains("raw")) return file["text"].get<std::string>();
    return file.dump();
}

// Parses and checks the spoiled pair the way the game does at start.
std::string LoadError(const json& map, const json& items) {
    std::vector<World> worlds;
    ItemCatalogue catalogue;
    std::string error;
    // The map is parsed before the items, and the checks across both run last because they need
    // two parsed results. The && stops at the first stage that fails, so the message is from that
    // stage even if a later one would fail too.
    if (ContentLoader::ParseLevelMap(TextOf(map), worlds, error) &&
        ContentLoader::ParseItems(TextOf(items), catalogue, error) &&
        ContentLoader::CheckContent(worlds, catalogue, error))
        return "";
    return error;
}

TEST(ContentLoaderTest, ValidPairLoads) {
    EXPECT_EQ(LoadError(ValidMap(), ValidItems()), "");
    ItemCatalogue catalogue;
    std::string error;
    // LoadError discards what it parsed, so the items are parsed again to look at single values.
    ASSERT_TRUE(ContentLoader::ParseItems(ValidItems().dump(), catalogue, error)) << error;
    // Index 2 holds id 2, whose rank is 3.
    const OutfitItem& s = catalogue.stickStorageRed[2];
    EXPECT_EQ(s.Rank, 3);
    EXPECT_EQ(s.look.headgear, Headgear::Hat);
    EXPECT_NEAR(s.look.capeColor.a, 0xCC / 255.0f, 1e-6f);
    EXPECT_EQ(s.eEffects, (std::vector<Equipment_Effect>{{Equipment_Effect_Type::Critical, 5}}));
    EXPECT_EQ(catalogue.bowStorage[0].arrowSkin.trail, ArrowTrail::Fire);
    EXPECT_EQ(catalogue.bowStorage[0].shootPositions, (std::vector<engine::Vec2>{{0.9f, 0.0f}}));
}

TEST_P(BadContentTest, NamesTheFileAndPath) {
    json map = ValidMap();
    json items = ValidItems();
    // The documents are built anew for each case, so damage does not carry over to the next one.
    GetParam().spoil(map, items);
    // The whole message is compared, so a change of wording in the loader needs the same change in
    // the table below.
    EXPECT_EQ(LoadError(map, items), GetParam().error);
}

// Paths count array entries from 0: /0/levels/1/boss is the boss of the second level in the first
// world. The cases cover wrong types, malformed text, values out of range, too many entries, and
// conflicts between places that are well formed on their own, such as a boss bow that is not in
// the catalogue. Several limits are tried just outside: 110 for a velocity that must stay below
// 110, a difficulty of 501 against 500, and 101 levels against 100.
const BadCase kBadCases[] = {
    {"RootNotArray", [](json& m, json&) { m = json::object(); }, "levelmap.json: /: expected array"},
    {"MissingName", [](json& m, json&) { m[1].erase("ten"); }, "levelmap.json: /1/ten: missing"},
    {"PriceAsText", [](json& m, json&) { m[0]["gia"] = "0"; }, "levelmap.json: /0/gia: expected integer"},
    {"StartAsFraction", [](json& m, json&) { m[0]["levels"][1]["bat_dau"] = 1.5; },
     "levelmap.json: /0/levels/1/bat_dau: expected integer"},
    {"RewardAsNumber", [](json& m, json&) { m[1]["levels"][1]["nhiem_vu"][0]["phan_thuong"] = 200; },
     "levelmap.json: /1/levels/1/nhiem_vu/0/phan_thuong: expected string"},
    {"RewardNotDecimal", [](json& m, json&) { m[0]["levels"][0]["nhiem_vu"][1]["phan_thuong"] = "1-x"; },
     "levelmap.json: /0/levels/0/nhiem_vu/1/phan_thuong: expected two decimal integers joined by '-'"},
    {"BossShort", [](json& m, json&) { m[0]["levels"][1]["boss"] = "1-4-3"; },
     "levelmap.json: /0/levels/1/boss: expected four decimal integers joined by '-'"},
    {"DifficultySigned", [](json& m, json&) { m[0]["levels"][0]["do_kho"] = "+1-3"; },
     "levelmap.json: /0/levels/0/do_kho: expected two decimal integers joined by '-'"},
    {"LevelsNotArray", [](json& m, json&) { m[0]["levels"] = json::object(); },
     "levelmap.json: /0/levels: expected array"},
    {"VelocityTooHigh", [](json&, json& i) { i["bowStorage"][3]["bowMaxVelocity"] = 110; },
     "items.json: /bowStorage/3/bowMaxVelocity: expected a number above 0 and below 110"},
    {"FourArrows", [](json&, json& i) { i["bowStorage"][0]["numArrow"] = 4; },
     "items.json: /bowStorage/0/numArrow: expected an integer from 1 to 3"},
    {"TooFewShootPoints", [](json&, json& i) { i["bowStorage"][1]["numArrow"] = 2; },
     "items.json: /bowStorage/1/shootPositions: expected at least numArrow (2) points"},
    {"ShootPointAtCentre",
     [](json&, json& i) {
         // A point is refused when both coordinates are 0; the valid bow's {0.9, 0.0} has one zero
         // and passes.
         i["bowStorage"][1]["shootPositions"][0] = {0, 0};
     },
     "items.json: /bowStorage/1/shootPositions/0: expected a point away from the bow's centre"},
    {"UnknownEffect", [](json&, json& i) { i["jewelStorage"][2]["eEffects"][0]["eType"] = "Vampire"; },
     "items.json: /jewelStorage/2/eEffects/0/eType: expected one of Life_Steal, Mana_Steal, "
     "Critical, Lethal, Freeze, Burn, Poison, Damage_Reduce, Dodge, Life_Regen, Mana_Regen, "
     "Mana_Cost_Reduce, Damage_Attacker, Resist_Fire, Resist_Poison, Cant_Be_Frozen, "
     "Immunue_Lethal, Immortal, Bonus_Gold"},
    {"EffectNumberOutOfRange", [](json&, json& i) { i["jewelStorage"][2]["eEffects"][0]["eType"] = 19; },
     "items.json: /jewelStorage/2/eEffects/0/eType: expected an integer from 0 to 18"},
    {"BadColour", [](json&, json& i) { i["stickStorageBlue"][4]["look"]["capeColor"] = "#12345"; },
     "items.json: /stickStorageBlue/4/look/capeColor: expected a colour \"#RRGGBB\" or \"#RRGGBBAA\""},
    {"UnknownWings", [](json&, json& i) { i["stickStorageRed"][0]["look"]["wings"] = "jet"; },
     "items.json: /stickStorageRed/0/look/wings: expected one of none, feather, bat, ember, crystal"},
    {"MissingStorage", [](json&, json& i) { i.erase("stickStorageRed"); }, "items.json: /stickStorageRed: missing"},
    {"NegativeId", [](json&, json& i) { i["jewelStorage"][1]["ID"] = -3; },
     "items.json: /jewelStorage/1/ID: expected an integer from 0 to 99999"},
    // Values that read but make no sense.
    {"NegativeDamage", [](json&, json& i) { i["bowStorage"][2]["baseDamage"] = -50; },
     "items.json: /bowStorage/2/baseDamage: expected an integer from 0 to 100000"},
    {"NegativeHealth", [](json&, json& i) { i["jewelStorage"][0]["baseHealth"] = -1; },
     "items.json: /jewelStorage/0/baseHealth: expected an integer from 0 to 100000"},
    {"NegativeWorldPrice", [](json& m, json&) { m[1]["gia"] = -500; },
     "levelmap.json: /1/gia: expected an integer from 0 to 100000000"},
    {"MissionKind99", [](json& m, json&) { m[0]["levels"][1]["nhiem_vu"][1]["noi_dung"] = "99-5"; },
     "levelmap.json: /0/levels/1/nhiem_vu/1/noi_dung: expected a mission kind from 0 to 6, not 99"},
    {"RewardKind9", [](json& m, json&) { m[0]["levels"][0]["nhiem_vu"][1]["phan_thuong"] = "9-5"; },
     "levelmap.json: /0/levels/0/nhiem_vu/1/phan_thuong: expected a reward kind from 0 to 5, not 9"},
    {"DifficultyBeyondTheHighestLevel", [](json& m, json&) { m[1]["levels"][0]["do_kho"] = "1-501"; },
     "levelmap.json: /1/levels/0/do_kho: expected difficulties from 0 to 500, not 501"},
    {"BossItemIdTooLarge", [](json& m, json&) { m[0]["levels"][0]["boss"] = "0-1-2-1000000"; },
     "levelmap.json: /0/levels/0/boss: expected item ids from 0 to 99999, not 1000000"},
    {"SteepLevelGrowth", [](json&, json& i) { i["stickStorageBlue"][1]["levelMultiple"] = 1.5; },
     "items.json: /stickStorageBlue/1/levelMultiple: expected a number from 1 to 1.1"},
    {"EffectAbove100", [](json&, json& i) { i["jewelStorage"][2]["eEffects"][0]["Effect_Amount"] = 250; },
     "items.json: /jewelStorage/2/eEffects/0/Effect_Amount: expected an integer from 0 to 100"},
    {"ShootPointFarAway",
     [](json&, json& i) {
         // 0.5 is within range and 1e6 is not, so the path goes one step deeper than the point and
         // names coordinate 1.
         i["bowStorage"][0]["shootPositions"][0] = {0.5, 1e6};
     },
     "items.json: /bowStorage/0/shootPositions/0/1: expected a number from -10 to 10"},
    {"TooManyLevels",
     [](json& m, json&) {
         while (m[0]["levels"].size() <= 100) m[0]["levels"].push_back(m[0]["levels"][0]);
     },
     "levelmap.json: /0/levels: expected at most 100 entries, not 101"},
    {"TooManyEffects",
     [](json&, json& i) {
         // BaseItem already gives one effect, so 20 more make the 21 in the message, above the
         // limit of 19.
         for (int k = 0; k < 20; ++k) i["bowStorage"][1]["eEffects"].push_back(Effect("Dodge", 1));
     },
     "items.json: /bowStorage/1/eEffects: expected at most 19 entries, not 21"},
    {"TooManyJewels",
     [](json&, json& i) {
         while (i["jewelStorage"].size() <= 1000) i["jewelStorage"].push_back(BaseItem(7, 1));
     },
     "items.json: /jewelStorage: expected at most 1000 entries, not 1001"},
    // Numbers beyond the double range fail inside the JSON reader, and still name the place.
    {"NumberBeyondDoubleInMap",
     [](json& m, json&) {
         // dump writes no space after a colon, so the search text below matches. The first match
         // lies in the first level of the first world, which is the place the expected path names.
         std::string text = m.dump();
         // 11 is the length of the text taken out, quotes and colon included. The edit is made on
         // text because 1e400 does not fit a double.
         text.replace(text.find("\"bat_dau\":1"), 11, "\"bat_dau\":1e400");
         // From here m is the marker object that TextOf looks for and no longer the map, so the
         // map's text has to be taken before this line.
         m = json::parse(R"({"raw": true})");
         m["text"] = text;
     },
     "levelmap.json: /0/levels/0/bat_dau: not valid JSON: number overflow parsing '1e400'"},
    {"BossOutfitMissingInRed", [](json& m, json&) { m[1]["levels"][0]["boss"] = "1-4-9-2"; },
     "levelmap.json: /1/levels/0/boss: outfit 9 is not in the red outfit storage"},
    {"BossBowMissing", [](json& m, json&) { m[0]["levels"][1]["boss"] = "1-8-3-2"; },
     "levelmap.json: /0/levels/1/boss: bow 8 is not in the catalogue"},
    {"FirstMissionNotKill", [](json& m, json&) { m[0]["levels"][1]["nhiem_vu"][0]["noi_dung"] = "3-5"; },
     "levelmap.json: /0/levels/1/nhiem_vu/0/noi_dung: the first mission must be a Kill mission of 1 "
     "or more (the level's enemy count)"},
    {"NoMission", [](json& m, json&) { m[1]["levels"][1]["nhiem_vu"] = json::array(); },
     "levelmap.json: /1/levels/1/nhiem_vu: expected at least one mission"},
    {"NoStartEnemy", [](json& m, json&) { m[0]["levels"][0]["bat_dau"] = 0; },
     "levelmap.json: /0/levels/0/bat_dau: expected 1 or more enemies at the start"},
    {"DifficultyBackwards", [](json& m, json&) { m[0]["levels"][0]["do_kho"] = "4-3"; },
     "levelmap.json: /0/levels/0/do_kho: minimum above maximum"},
    {"NoChestJewelOfRank3", [](json&, json& i) { i["jewelStorage"][2]["AvailableInChest"] = false; },
     "items.json: /jewelStorage: no jewel of rank 3 is available in chests"},
    {"NoStartingBow", [](json&, json& i) { i["bowStorage"][0]["ID"] = 7; },
     "items.json: /bowStorage: the starting bow 0 is missing"},
    {"OnlyHurtingRedOutfits",
     [](json&, json& i) {
         // The effect joins Critical on all five outfits. They keep their ranks and stay available
         // in chests, so the rule about Damage_Attacker is the one that breaks.
         for (auto& o : i["stickStorageRed"]) o["eEffects"].push_back(Effect("Damage_Attacker", 5));
     },
     "items.json: /stickStorageRed: no outfit of rank 1 to 3 without Damage_Attacker is available "
     "in chests"},
    {"EmptyMap", [](json& m, json&) { m = json::array(); }, "levelmap.json: /: expected at least one world"},
};

// The lambda names each test after its case, such as
// Cases/BadContentTest.NamesTheFileAndPath/BossShort, where GoogleTest would otherwise use the
// bare index.
INSTANTIATE_TEST_SUITE_P(Cases, BadContentTest, ::testing::ValuesIn(kBadCases),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST(ContentLoaderTest, TextThatIsNotJsonIsReportedWithThePlaceItStopped) {
    struct Case {
        const char* text;
        const char* start;  // the message starts so; the reader's own words follow
    };
    // The path shows how far reading got. Text that ends inside the first object gives /0, an
    // overflowing number is placed at its key, and the x is entry 2. Empty text, and text after a
    // finished document, give the root.
    const Case cases[] = {
        {"[{\"id\": 0,", "levelmap.json: /0: not valid JSON: "},
        {"[{\"id\": 0, \"gia\": 1e400}]", "levelmap.json: /0/gia: not valid JSON: number overflow"},
        {"[{\"id\": -1e999999}]", "levelmap.json: /0/id: not valid JSON: number overflow"},
        {"", "levelmap.json: /: not valid JSON: "},
        {"[1, 2, x]", "levelmap.json: /2: not valid JSON: "},
        {"[] []", "levelmap.json: /: not valid JSON: "},
    };
    for (const Case& c : cases) {
        std::vector<World> worlds;
        std::string error;
        EXPECT_FALSE(ContentLoader::ParseLevelMap(c.text, worlds, error));
        // A search from the back that starts at position 0 can match only there, which makes this
        // a prefix test.
        EXPECT_EQ(error.rfind(c.start, 0), 0u) << c.text << " gave " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
    }
    // Nesting far deeper than any content file is refused before it costs anything.
    std::vector<World> worlds;
    std::string error;
    // Nesting of 100000 could exhaust the stack of code that recurses into it, so the limit of 64
    // has to act while the text is being read.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    EXPECT_FALSE(ContentLoader::ParseLevelMap(deep, worlds, error));
    // Each array entered adds a /0 to the path, so the path is long and just its beginning is
    // compared.
    EXPECT_THAT(error, ::testing::StartsWith("levelmap.json: /0/0/0/"));
    EXPECT_THAT(error, ::testing::HasSubstr("nested deeper than 64 levels"));
}

TEST(ContentLoaderTest, FailedLoadLeavesTheGameDataAsItWas) {
    // The process id keeps test processes that run side by side out of each other's directory.
    const fs::path dir = fs::temp_directory_path() / ("fw_content_loader_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    json map = ValidMap();
    // A reward needs two numbers, so a lone 0 fails the parse of the map while items.json stays
    // valid.
    map[0]["levels"][1]["nhiem_vu"][0]["phan_thuong"] = "0";
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before LoadContent reads it.
    std::ofstream(dir / "levelmap.json") << map.dump();
    std::ofstream(dir / "items.json") << ValidItems().dump();
    // The setting outlives this test, so the old value is kept and put back before the directory
    // is removed.
    const std::string oldAssets = engine::Paths::AssetsDir();
    engine::Paths::SetAssetsDir(dir.string());

    GameData data;
    // Marks that tell the outcomes apart: the files hold two worlds and five bows and a fresh
    // GameData holds none, so one world and two bows can only be what was set here.
    data.LevelMap = "kept";
    data.worldList.resize(1);
    data.bowStorage.resize(2);
    std::string error;
    EXPECT_FALSE(data.LoadContent(&error));
    EXPECT_EQ(error,
              "levelmap.json: /0/levels/1/nhiem_vu/0/phan_thuong: expected two decimal integers "
              "joined by '-'");
    // LoadContent must parse and check both files before it stores anything; storing as it goes
    // could leave a new map beside old items after a failure.
    EXPECT_EQ(data.LevelMap, "kept");
    EXPECT_EQ(data.worldList.size(), 1u);
    EXPECT_EQ(data.bowStorage.size(), 2u);

    // levelmap.json is still spoiled, yet the missing items.json is what gets reported, so both
    // files are read before the map is parsed.
    fs::remove(dir / "items.json");
    EXPECT_FALSE(data.LoadContent(&error));
    EXPECT_EQ(error, "items.json: cannot read " + (dir / "items.json").string());

    engine::Paths::SetAssetsDir(oldAssets);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace fw
