/*
 * Tests the game-data object piece by piece: reading the level map, finding worlds and levels,
 * drawing random items by rank, item templates, stat curves, interface sounds and the daily trial.
 * The fixture holds the object as a plain member outside a world, so tests fill its storages and
 * call single steps themselves. Draws are checked by seeding the random generator and collecting
 * the ids that come up. The trial tests add a pinned clock and compare the stored record, which
 * reads year:month:day:count:outfit:bow:claim. The last tests cover missions, bot difficulty and
 * the shared instance pointer.
 */
#include "data/game_data.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/player_data.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/prefs/prefs.h"
#include "support/log_capture.h"

namespace fw {
namespace {

using engine::Prefs;

using fw::test::LogCapture;

// Works for bows, jewels and outfits alike, as it touches just the fields they have in common.
template <typename T>
T Item(int id, int rank, bool chest = true) {
    T t;
    t.ID = id;
    t.Rank = rank;
    t.AvailableInChest = chest;
    return t;
}

BowItem MakeBow(int id, int rank, int numArrow, bool chest = true) {
    BowItem b = Item<BowItem>(id, rank, chest);
    b.numArrow = numArrow;
    return b;
}

// Takes the item by value and hands back the changed copy, so calls can be nested around Item.
template <typename T>
T Hurting(T t) {
    t.eEffects.push_back({Equipment_Effect_Type::Damage_Attacker, 10});
    return t;
}

// Draws many times and returns every id seen.
template <typename Draw>
std::set<int> Seen(Draw draw, int times = 400) {
    // The fixed seed makes each run repeat the same draws. With the handful of candidates used
    // here, 400 draws make it next to impossible that a permitted id stays unseen.
    engine::Random::InitState(7);
    std::set<int> ids;
    for (int i = 0; i < times; ++i) ids.insert(draw());
    return ids;
}

class GameDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The store is replaced for each test, so records and settings from one cannot reach the
        // next.
        Prefs::UseMemory();
        GameUtils::SetNowOverride(std::nullopt);
    }
    void TearDown() override { GameUtils::SetNowOverride(std::nullopt); }

    // A map of `worlds` worlds with `levels` levels each.
    static std::string MapText(int worlds, int levels) {
        std::string text = "[";
        for (int w = 0; w < worlds; ++w) {
            // The comma goes before each entry except the first. One operand must be a
            // std::string, because two plain literals cannot be added.
            text += (w ? "," : "") + std::string("{\"id\":") + std::to_string(w) + ",\"ten\":\"W" + std::to_string(w) +
                    "\",\"gia\":0,\"levels\":[";
            for (int l = 0; l < levels; ++l) {
                // The difficulty text carries the position, so world 1, level 2 reads "1-2". The
                // lower number may come second, as in "2-0", and the loader takes that too.
                text += (l ? "," : "") + std::string("{\"do_kho\":\"") + std::to_string(w) + "-" + std::to_string(l) +
                        "\",\"bat_dau\":1,\"boss\":\"0-0-0-0\",\"nhiem_vu\":"
                        "[{\"noi_dung\":\"0-3\",\"phan_thuong\":\"0-100\"}]}";
            }
            text += "]}";
        }
        return text + "]";
    }

    GameData data;
};

TEST_F(GameDataTest, LoadGameDataReadsLevelRecords) {
    // Number pairs are packed into text with dashes. A difficulty of "1-3" is minimum and maximum,
    // a boss of "1-4-7-2" is flag, bow, outfit and jewel, and a mission is kind and amount, with a
    // reward of the same shape.
    data.LevelMap = R"([{"id": 4, "ten": "Meadow", "gia": 250, "levels": [
        {"do_kho": "1-3", "bat_dau": 2, "boss": "1-4-7-2",
         "nhiem_vu": [{"noi_dung": "0-5", "phan_thuong": "0-200"},
                      {"noi_dung": "3-60", "phan_thuong": "1-5"}]},
        {"do_kho": "2-6", "bat_dau": 1, "boss": "0-4-7-2", "nhiem_vu": []},
        {"do_kho": "0-0", "bat_dau": 1, "boss": "2-1-1-1", "nhiem_vu": []}]}])";
    ASSERT_TRUE(data.LoadGameData());
    ASSERT_EQ(data.GetWorldCount(), 1);
    const World& world = data.worldList[0];
    EXPECT_EQ(world.id, 4);
    EXPECT_EQ(world.name, "Meadow");
    EXPECT_EQ(world.price, 250);
    ASSERT_EQ(world.LevelCount(), 3);

    const Level& first = world.levelList[0];
    EXPECT_EQ(first.minDifficulty, 1);
    EXPECT_EQ(first.maxDifficulty, 3);
    EXPECT_EQ(first.startEnemies, 2);
    EXPECT_TRUE(first.hasBoss);
    EXPECT_EQ(first.bossBow, 4);
    EXPECT_EQ(first.bossOutfit, 7);
    EXPECT_EQ(first.bossJewel, 2);
    ASSERT_EQ(first.missionList.size(), 2u);
    // "0-5" is kind 0, Kill, with amount 5, and the reward "0-200" is 200 gold. In the second
    // mission kind 3 is Time and reward type 1 is diamonds.
    EXPECT_EQ(first.missionList[0].cType, Campaign_Mission_Type::Kill);
    EXPECT_EQ(first.missionList[0].mAmount, 5);
    EXPECT_EQ(first.missionList[0].rType, ItemType::Gold);
    EXPECT_EQ(first.missionList[0].rAmount, 200);
    EXPECT_EQ(first.missionList[1].cType, Campaign_Mission_Type::Time);
    EXPECT_EQ(first.missionList[1].rType, ItemType::Diamond);

    // Only a first part of 1 means a boss; the ids are kept either way.
    const Level& noBoss = world.levelList[1];
    EXPECT_FALSE(noBoss.hasBoss);
    EXPECT_EQ(noBoss.bossBow, 4);
    EXPECT_EQ(noBoss.bossOutfit, 7);
    EXPECT_EQ(noBoss.bossJewel, 2);
    EXPECT_TRUE(noBoss.missionList.empty());
    // A flag of 2 is not a boss either, so a test for non-zero would be wrong here.
    EXPECT_FALSE(world.levelList[2].hasBoss);
}

TEST_F(GameDataTest, BadMapKeepsThePreviousWorldList) {
    data.LevelMap = MapText(2, 3);
    ASSERT_TRUE(data.LoadGameData());
    LogCapture log;
    // The second half of the difficulty is not a number, which must fail the whole map.
    data.LevelMap = R"([{"id": 0, "ten": "A", "gia": 0, "levels": [{"do_kho": "1-x"}]}])";
    EXPECT_FALSE(data.LoadGameData());
    // The two worlds loaded before are still there, so a new list may replace the old one only
    // after it has been read in full.
    EXPECT_EQ(data.GetWorldCount(), 2);
    EXPECT_TRUE(log.Contains("levelmap.json: /0/levels/0/do_kho"));
}

TEST_F(GameDataTest, LevelsAreNamedByCampaignId) {
    data.LevelMap = MapText(3, 8);
    ASSERT_TRUE(data.LoadGameData());
    // The id is world × 100 + level, both counted from 0: 207 is world 2, level 7.
    const Level* level = data.GetLevel(207);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level, &data.worldList[2].levelList[7]);
    EXPECT_EQ(data.GetWorld(1), &data.worldList[1]);

    LogCapture log;
    // With three worlds of eight levels, 208 is one past the last level of world 2, 300 names a
    // world that does not exist, and -1 is below the range.
    for (int outside : {208, 300, -1}) EXPECT_EQ(data.GetLevel(outside), nullptr) << outside;
    EXPECT_EQ(data.GetWorld(3), nullptr);
    EXPECT_TRUE(log.Contains("no level 208"));
}

TEST_F(GameDataTest, NextWorldCrossesWorldsAndStopsAtTheEnd) {
    data.LevelMap = MapText(2, 4);
    ASSERT_TRUE(data.LoadGameData());
    struct Case {
        int world, level;
        bool found;
        int nextWorld, nextLevel;
    };
    // World and level are passed by reference and moved on in place. From 0/1 the next is 0/2,
    // from 0/3 the first level of world 1, and from 1/3, the very last, the call returns false and
    // leaves both numbers alone.
    for (const Case c : {Case{0, 1, true, 0, 2}, Case{0, 3, true, 1, 0}, Case{1, 3, false, 1, 3}}) {
        int w = c.world, l = c.level;
        EXPECT_EQ(data.GetNextWorld(w, l), c.found) << c.world << "/" << c.level;
        EXPECT_EQ(w, c.nextWorld);
        EXPECT_EQ(l, c.nextLevel);
    }
}

TEST_F(GameDataTest, EqualOrLowerBowDrawHonoursEveryFilter) {
    data.bowStorage = {MakeBow(1, 1, 1), MakeBow(2, 3, 1),        MakeBow(3, 3, 2), MakeBow(4, 4, 1),
                       MakeBow(5, 0, 1), MakeBow(6, 2, 1, false), MakeBow(7, 2, 3), MakeBow(8, 2, 1)};
    // With the flag set, bows 3 and 7 drop out because they shoot more than one arrow. In both
    // calls bow 4 is above the rank, bow 5 has rank 0 and bow 6 is kept out of chests.
    EXPECT_EQ(Seen([&] { return data.GetRandomBowIDByRankEqualOrLower(3, true); }), (std::set<int>{1, 2, 8}));
    EXPECT_EQ(Seen([&] { return data.GetRandomBowIDByRankEqualOrLower(3, false); }), (std::set<int>{1, 2, 3, 7, 8}));
}

TEST_F(GameDataTest, ExactRankDrawsIncludeRankZeroAndSkipHiddenItems) {
    data.bowStorage = {MakeBow(1, 0, 1), MakeBow(2, 0, 1, false), MakeBow(3, 1, 1)};
    data.jewelStorage = {Item<Jewel>(10, 2), Item<Jewel>(11, 2), Item<Jewel>(12, 3)};
    data.stickStorageBlue = {Item<OutfitItem>(20, 5), Item<OutfitItem>(21, 4)};
    data.stickStorageRed = {Item<OutfitItem>(30, 5), Item<OutfitItem>(31, 5, false)};
    EXPECT_EQ(Seen([&] { return data.GetRandomBowIDByRank(0); }), (std::set<int>{1}));
    // Rank 0 is drawn when asked for by exact rank, but the "equal or lower" draw starts at rank
    // 1, so bow 1 is missing here.
    EXPECT_EQ(Seen([&] { return data.GetRandomBowIDByRankEqualOrLower(5, false); }), (std::set<int>{3}));
    EXPECT_EQ(Seen([&] { return data.GetRandomJewelIDByRank(2); }), (std::set<int>{10, 11}));
    // True selects the blue storage and false the red one. Outfit 31 has the right rank but is not
    // available in chests.
    EXPECT_EQ(Seen([&] { return data.GetRandomStickmanIDByRank(5, true); }), (std::set<int>{20}));
    EXPECT_EQ(Seen([&] { return data.GetRandomStickmanIDByRank(5, false); }), (std::set<int>{30}));
}

TEST_F(GameDataTest, NoDamageAttackerSkipsItemsThatHurtTheirAttacker) {
    data.stickStorageRed = {Item<OutfitItem>(1, 1), Hurting(Item<OutfitItem>(2, 2))};
    data.jewelStorage = {Hurting(Item<Jewel>(3, 1)), Item<Jewel>(4, 3)};
    // The last argument asks for items without a Damage_Attacker effect. Outfit 2 is within the
    // rank limit and is left out for that effect alone, as the next call shows.
    EXPECT_EQ(Seen([&] { return data.GetRandomStickmanIDByRankEqualOrLower(3, false, true); }), (std::set<int>{1}));
    EXPECT_EQ(Seen([&] { return data.GetRandomStickmanIDByRankEqualOrLower(3, false, false); }), (std::set<int>{1, 2}));
    EXPECT_EQ(Seen([&] { return data.GetRandomJewelIDByRankEqualOrLower(5, true); }), (std::set<int>{4}));
}

// The draw picks among list entries, not among distinct ids, so repeating a template raises its
// odds.
TEST_F(GameDataTest, TemplateListedTwiceIsDrawnTwiceAsOften) {
    data.bowStorage = {MakeBow(1, 2, 1), MakeBow(1, 2, 1), MakeBow(2, 2, 1)};
    engine::Random::InitState(11);
    int ones = 0;
    for (int i = 0; i < 3000; ++i) ones += data.GetRandomBowIDByRank(2) == 1;
    // Two of three entries have id 1, so 2000 of 3000 draws are expected. The standard deviation
    // is about 26, which makes the margin of 150 nearly six times as wide.
    EXPECT_NEAR(ones, 2000, 150);
}

TEST_F(GameDataTest, DrawWithoutCandidateGivesMinusOneAndLogs) {
    data.bowStorage = {MakeBow(1, 2, 1, false)};
    LogCapture log;
    // The one bow has the right rank but is hidden, so the pool is empty. The next call meets an
    // empty storage and gives the same -1, so callers must check for it before looking an item up.
    EXPECT_EQ(data.GetRandomBowIDByRank(2), -1);
    EXPECT_EQ(data.GetRandomStickmanIDByRankEqualOrLower(5, true, false), -1);
    EXPECT_TRUE(log.Contains("no bow of rank 2"));
}

// Ids are unique neither across the two sides nor within one list. The side picks the list, and
// the earliest entry with the id wins.
TEST_F(GameDataTest, PrefabLookupTakesTheFirstMatchOfTheSide) {
    OutfitItem blue = Item<OutfitItem>(3, 1);
    blue.EquipmentName = "blue";
    OutfitItem red = Item<OutfitItem>(3, 1);
    red.EquipmentName = "red";
    OutfitItem second = red;
    second.EquipmentName = "second";
    data.stickStorageBlue = {blue};
    data.stickStorageRed = {red, second};
    ASSERT_NE(data.GetStickmanPrefab(3, true), nullptr);
    EXPECT_EQ(data.GetStickmanPrefab(3, true)->EquipmentName, "blue");
    EXPECT_EQ(data.GetStickmanPrefab(3, false)->EquipmentName, "red");
    EXPECT_EQ(data.GetStickmanPrefab(4, true), nullptr);
    EXPECT_EQ(data.GetBowPrefab(0), nullptr);
}

TEST_F(GameDataTest, TheArmoryWritesTemplateLevelsThroughTheSameTemplates) {
    data.stickStorageBlue = {Item<OutfitItem>(3, 1)};
    data.stickStorageRed = {Item<OutfitItem>(3, 1)};
    data.bowStorage = {MakeBow(5, 2, 1), MakeBow(5, 3, 1)};
    data.jewelStorage = {Item<Jewel>(6, 1)};
    data.bowStorage[0].basePrice = 100;

    ASSERT_NE(data.MutableBow(5), nullptr);
    // Written through the mutable pointer and read back through the lookup below. Both must lead
    // to the same object, or a new level would never show in prices and stats.
    data.MutableBow(5)->Level = 2;
    EXPECT_EQ(data.GetBowPrefab(5), data.MutableBow(5)) << "the first template with the id";
    // 100 × 1.05 × 1.05 is 110.25, cut to 110.
    EXPECT_EQ(data.GetBowPrefab(5)->Price(), 110);
    EXPECT_EQ(data.bowStorage[1].Level, 0);

    data.MutableOutfit(3, true)->Level = 4;
    EXPECT_EQ(data.GetStickmanPrefab(3, true)->Level, 4);
    EXPECT_EQ(data.GetStickmanPrefab(3, false)->Level, 0) << "each side keeps its own template";
    EXPECT_EQ(data.MutableJewel(6), data.GetJewelPrefab(6));
    EXPECT_EQ(data.MutableJewel(7), nullptr);
    EXPECT_EQ(data.MutableOutfit(4, false), nullptr);
}

TEST_F(GameDataTest, HealthAndManaCurves) {
    EXPECT_FLOAT_EQ(data.GetPlayerHealth(0), 100.0f);
    // Health grows by 8 percent a level, compounded: 100 × 1.08^10 is about 215.89.
    EXPECT_NEAR(data.GetPlayerHealth(10), 215.89f, 0.01f);
    EXPECT_FLOAT_EQ(data.GetPlayerMana(0), 50.0f);
    data.PlayerBaseMana = 80;
    // The same growth applies to mana, 1.08^3 being 1.259712. The base is a field that can be
    // changed, and the curve follows it.
    EXPECT_NEAR(data.GetPlayerMana(3), 80.0f * 1.259712f, 0.001f);
}

TEST_F(GameDataTest, InterfaceSoundsFollowTheSoundSetting) {
    std::vector<int> clicks, fx;
    // The listeners hold references to vectors local to this test, while the object belongs to the
    // fixture and lives longer. No sound may be played on it once the test body has ended.
    data.SourceButtonClick.OnPlayOneShot.Add([&](int c) { clicks.push_back(c); });
    data.SourceAudioFX.OnPlayOneShot.Add([&](int c) { fx.push_back(c); });

    PlayerData::SetSound(0);
    data.PlayClickButtonSound();
    data.PlayUISoundFx(AudioFx::MatchWin);
    EXPECT_TRUE(clicks.empty());
    EXPECT_TRUE(fx.empty());

    PlayerData::SetSound(1);
    data.PlayClickButtonSound();
    data.PlayUISoundFx(AudioFx::MatchWin);
    EXPECT_EQ(clicks, std::vector<int>{AudioFx::ButtonClick});
    EXPECT_EQ(fx, std::vector<int>{AudioFx::MatchWin});

    LogCapture log;
    // Count is one past the last valid sound, so it must be logged and play nothing.
    data.PlayUISoundFx(AudioFx::Count);
    EXPECT_EQ(fx.size(), 1u);
    EXPECT_TRUE(log.Contains("no sound effect 14"));

    data.MuteAudioWhenPlayAds(true);
    EXPECT_EQ(data.SourceButtonClick.volume, 0.0f);
    EXPECT_EQ(data.SourceAudioFX.volume, 0.0f);
    // Unmuting brings the effects volume back to 0.5, not to 1.
    data.MuteAudioWhenPlayAds(false);
    EXPECT_EQ(data.SourceAudioFX.volume, 0.5f);
}

// --- daily trial -------------------------------------------------------------------------------

class DailyTrialTest : public GameDataTest {
protected:
    // The base set-up goes first because it renews the store and clears the clock. Outfit 60 is
    // hidden and bow 61 has rank 3, so neither may turn up as a trial, which draws from ranks 4
    // and 5.
    void SetUp() override {
        GameDataTest::SetUp();
        data.stickStorageBlue = {Item<OutfitItem>(40, 4), Item<OutfitItem>(50, 5), Item<OutfitItem>(60, 5, false)};
        data.bowStorage = {MakeBow(41, 4, 1), MakeBow(51, 5, 1), MakeBow(61, 3, 1)};
    }
    static void SetToday(int y, int m, int d) {
        // Ten in the morning rather than midnight, so the stored date has to come out right with a
        // time of day attached.
        GameUtils::SetNowOverride(DateTime::FromDate(y, m, d).Ticks + 10 * DateTime::TicksPerHour);
    }
};

TEST_F(DailyTrialTest, FirstRunDrawsTodaysTrialAndASecondStartKeepsIt) {
    // The default record when nothing is stored: an old date, with count, items and claim all 0.
    EXPECT_EQ(data.LastTryData(), "2019:10:8:0:0:0:0");
    SetToday(2024, 3, 5);
    data.CheckAndSetupNewTodayTry();
    EXPECT_EQ(data.TryDate(), DateTime::FromDate(2024, 3, 5));
    EXPECT_TRUE(data.TryOutfit() == 40 || data.TryOutfit() == 50) << data.LastTryData();
    EXPECT_TRUE(data.TryBow() == 41 || data.TryBow() == 51) << data.LastTryData();
    EXPECT_EQ(data.TryCount(), 0);
    EXPECT_EQ(data.TryClaim(), 0);

    data.ModifyTryDate(2, 1);
    const std::string kept = data.LastTryData();
    EXPECT_EQ(data.TryCount(), 2);
    EXPECT_EQ(data.TryClaim(), 1);
    // The second start on the same day must neither draw again nor reset the count and claim just
    // set.
    data.CheckAndSetupNewTodayTry();
    EXPECT_EQ(data.LastTryData(), kept);

    SetToday(2024, 3, 6);
    data.CheckAndSetupNewTodayTry();
    EXPECT_EQ(data.TryDate(), DateTime::FromDate(2024, 3, 6));
    EXPECT_EQ(data.TryCount(), 0);
}

TEST_F(DailyTrialTest, BothRanksOfTheCoinFlipAppear) {
    std::set<int> outfits, bows;
    for (int seed = 0; seed < 40; ++seed) {
        // Without a new store the second round would find today's record and keep it, and 39 of
        // the 40 seeds would test nothing.
        Prefs::UseMemory();
        engine::Random::InitState(static_cast<std::uint64_t>(seed));
        SetToday(2024, 3, 5);
        data.CheckAndSetupNewTodayTry();
        outfits.insert(data.TryOutfit());
        bows.insert(data.TryBow());
    }
    EXPECT_EQ(outfits, (std::set<int>{40, 50}));
    EXPECT_EQ(bows, (std::set<int>{41, 51}));
}

// The stored date lies four days ahead of the clock. A new trial needs a date later than the
// stored one, so winding the clock back and forth earns no extra trials.
TEST_F(DailyTrialTest, ClockSetBackStartsNoTrial) {
    data.SetLastTryData("2024:3:9:1:40:41:0");
    SetToday(2024, 3, 5);
    data.CheckAndSetupNewTodayTry();
    EXPECT_EQ(data.LastTryData(), "2024:3:9:1:40:41:0");
}

TEST_F(DailyTrialTest, ModifyTryDateKeepsDateAndItems) {
    data.SetLastTryData("2024:12:31:0:50:41:0");
    // The arguments are the count and the claim. The other five parts come from the stored record.
    data.ModifyTryDate(3, 1);
    EXPECT_EQ(data.LastTryData(), "2024:12:31:3:50:41:1");
}

TEST_F(DailyTrialTest, ModifyTryDateRefusesAnythingButSevenIntegers) {
    data.SetLastTryData("2024:12:31:0:50:41:0");
    LogCapture log;
    const std::vector<std::vector<std::string>> bad = {
        {"2024", "12", "31", "0", "50", "41"},
        {"2024", "12", "31", "0", "50", "41", "x"},
        {"2024", "12", "31", "0", "50", "41", "0", "9"},
    };
    // Six parts, a part that is not a number, and eight parts: each must leave the stored record
    // exactly as it was.
    for (const auto& input : bad) {
        data.ModifyTryDate(input);
        EXPECT_EQ(data.LastTryData(), "2024:12:31:0:50:41:0");
    }
    EXPECT_TRUE(log.Contains("not seven decimal integers"));
    // Parts are read as numbers and written anew, so "03" is stored as 3.
    data.ModifyTryDate(std::vector<std::string>{"2025", "1", "2", "03", "4", "5", "6"});
    EXPECT_EQ(data.LastTryData(), "2025:1:2:3:4:5:6");
}

TEST_F(DailyTrialTest, UnreadableRecordIsKeptAsideAndRepaired) {
    struct Case {
        const char* stored;
        bool newTrial;         // the date did not read, so today's trial is drawn
        const char* repaired;  // otherwise the record after start-up
    };
    // What matters is whether the date part reads. If it does and is today, the trial stays and
    // just the damaged part becomes 0, such as the "x" or the missing claim. If it does not, as
    // with month 13, the whole record is replaced by a new draw.
    const Case cases[] = {
        {"garbage", true, ""},
        {"2024:3:5:x:40:41:0", false, "2024:3:5:0:40:41:0"},
        {"2024:3:5:1:40:41", false, "2024:3:5:1:40:41:0"},
        {"2024:13:5:1:40:41:1", true, ""},
    };
    for (const Case& c : cases) {
        Prefs::UseMemory();
        data.SetLastTryData(c.stored);
        SetToday(2024, 3, 5);
        LogCapture log;
        data.CheckAndSetupNewTodayTry();
        // The original text is saved under a second key before the repair overwrites it.
        EXPECT_EQ(Prefs::GetString("TodayTryData.bad"), c.stored);
        EXPECT_TRUE(log.Contains("TodayTryData")) << c.stored;
        EXPECT_TRUE(log.Contains(c.stored));
        if (c.newTrial) {
            EXPECT_EQ(data.TryDate(), DateTime::FromDate(2024, 3, 5)) << c.stored;
            // Id 0 is what the default record holds, so anything else shows that an item was
            // drawn.
            EXPECT_NE(data.TryOutfit(), 0) << c.stored;
        } else {
            EXPECT_EQ(data.LastTryData(), c.repaired);
        }
    }
}

TEST(CampaignMissionTest, DescriptionAndCompletionFollowTheKind) {
    struct Case {
        int kind;
        const char* text;
        std::int64_t met, missed;  // a played value that completes the mission, and one that does not
    };
    // Kinds 2 and 3 set an upper limit and the other named kinds a lower one, with the amount
    // itself counting as met both ways. The unknown kinds 7 and -1 have no text and behave like an
    // upper limit: 10 passes and 11 fails. Texts are compared to the letter.
    const Case cases[] = {
        {0, "Kill 10 enemies", 10, 9},
        {1, "Headshot 10 enemies", 11, 0},
        {2, "Shoot less than 10 arrows", 10, 11},
        {3, "Completed level in 10 seconds", 10, 11},
        {4, "Make 10-emeies killstreak", 10, 9},
        {5, "Use skills 10 times", 12, 9},
        {6, "Use skills to kill 10 enemies", 10, 9},
        {7, "", 10, 11},
        {-1, "", 3, 11},
    };
    for (const Case& c : cases) {
        CampaignMission m;
        m.cType = static_cast<Campaign_Mission_Type>(c.kind);
        m.mAmount = 10;
        EXPECT_EQ(m.Description(), c.text) << c.kind;
        EXPECT_TRUE(m.IsMissionCompleted(c.met)) << c.kind;
        EXPECT_FALSE(m.IsMissionCompleted(c.missed)) << c.kind;
    }
}

TEST(LevelTest, BotDifficultyExcludesTheUpperBound) {
    Level level;
    level.minDifficulty = 3;
    level.maxDifficulty = 6;
    // The upper bound is never drawn, so 3 to 6 gives 3, 4 or 5.
    EXPECT_EQ(Seen([&] { return level.botDifficulty(); }), (std::set<int>{3, 4, 5}));
    level.maxDifficulty = 3;
    // Equal bounds leave an empty range, and the minimum comes back.
    EXPECT_EQ(level.botDifficulty(), 3);
}

TEST(GameDataInstance, FirstObjectIsTheInstanceUntilItGoes) {
    // Holds only if no other game-data object is alive. Fixtures in this program must therefore
    // destroy theirs before the next test starts.
    ASSERT_EQ(GameData::instance, nullptr);
    {
        // The first object claims the pointer and the second leaves it alone. Locals are destroyed
        // in reverse order, so the second goes first and the pointer is cleared by the time both
        // are gone.
        GameData first;
        GameData second;
        EXPECT_EQ(GameData::instance, &first);
    }
    EXPECT_EQ(GameData::instance, nullptr);
}

}  // namespace
}  // namespace fw
