/*
 * Checks the player's saved state through the static accessors of PlayerData, with an in-memory
 * store, a pinned clock and a captured log in place of the real ones. Values go in either through
 * a setter or straight into Prefs under the raw key, and the tests then compare the getter, the
 * stored form, the raised events and the log lines. The raw writes matter because they imitate old
 * or damaged saves that the setters would not produce. Damaged values follow a common pattern: a
 * read returns something usable, leaves the key alone, copies the text to a ".bad" key and logs
 * once. Store, clock, log sink and event lists are global, so the fixture sets up the first three
 * before each test and detaches the sink, clock and handlers afterwards.
 */
#include "data/player_data.h"

#include <climits>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "data/game_utils.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "support/failing_prefs_store.h"

namespace fw {
namespace {

using engine::Prefs;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using P = PlayerData;

// 2024-03-01 10:00 local, in seconds from year 1.
const std::int64_t kNowSeconds = DateTime::FromDate(2024, 3, 1).Ticks / DateTime::TicksPerSecond + 10 * 3600;

class PlayerDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A new empty store for each test, so a key written by one test cannot hide a missing
        // default in the next.
        Prefs::UseMemory();
        SetNow(kNowSeconds);
        // The sink takes a plain function pointer, so the lambda captures nothing and gets the
        // fixture back through the void pointer. Lines are copied into strings because a
        // string_view does not own its text.
        engine::Log::SetSink(
            [](std::string_view line, void* self) { static_cast<PlayerDataTest*>(self)->logLines.emplace_back(line); },
            this);
    }
    void TearDown() override {
        // The sink holds a raw pointer to this fixture, which is destroyed after the test. Left in
        // place, a later log line would write into freed memory.
        engine::Log::SetSink(nullptr, nullptr);
        GameUtils::SetNowOverride(std::nullopt);
        // The event lists are static and outlive the test, while the handlers capture the test's
        // local vectors by reference. Without clearing, a setter called in a later test would run
        // them on dead objects.
        P::OnCoinChange.Clear();
        P::OnDiamondChange.Clear();
        P::OnEnergyChange.Clear();
        P::OnMusicChange.Clear();
        P::OnSoundChange.Clear();
    }
    // The override is in ticks, but the energy stamps are in seconds, so tests work in seconds and
    // convert only here.
    static void SetNow(std::int64_t seconds) { GameUtils::SetNowOverride(seconds * DateTime::TicksPerSecond); }

    std::vector<std::string> logLines;
};

TEST_F(PlayerDataTest, FreshStoreReadsDefaults) {
    EXPECT_EQ(P::Energy(), 60);
    EXPECT_EQ(P::MaxEnergy(), 60);
    EXPECT_EQ(P::Blood(), 2);
    EXPECT_EQ(P::Sound(), 1);
    EXPECT_EQ(P::Music(), 1);
    EXPECT_EQ(P::Coin(), 0);
    EXPECT_EQ(P::Diamond(), 0);
    EXPECT_EQ(P::UnlockedCampaign(), "0:0");
    EXPECT_EQ(P::DailyReward(), "2017:12:20:0");
    // -1 stands for "no stamp stored", which is a different state from a stamp of any real time.
    EXPECT_EQ(P::LastTimeChangeEnergy(), -1);
    // The default progress "0:0" is one entry, level id 0 with 0 stars, so the first level is open
    // and its neighbour is not.
    EXPECT_TRUE(P::IsCampaignUnlocked(0, 0));
    EXPECT_FALSE(P::IsCampaignUnlocked(0, 1));
    // Falling back to a default for a missing key is normal and must not be reported like a
    // damaged value.
    EXPECT_TRUE(logLines.empty());
}

// Every int property: its key, its default, and that its setter stores an int under that key.
struct IntProperty {
    std::string key;
    std::int32_t (*get)();
    void (*set)(std::int32_t);
    std::int32_t defaultValue;
};

// The key strings are the save format: renaming one would make existing saves read as defaults.
// The table pairs each key with its getter and setter, so a setter that writes to another
// property's key is caught.
TEST_F(PlayerDataTest, IntPropertiesUseTheirKeysAsInts) {
    const std::vector<IntProperty> properties = {
        {"CharacterLevel", P::PlayerLevel, P::SetPlayerLevel, 0},
        {"UsingBowID", P::UsingBowUniqueID, P::SetUsingBowUniqueID, 0},
        {"UsingOutfitID", P::UsingOutfitUniqueID, P::SetUsingOutfitUniqueID, 0},
        {"UsingJewelID", P::UsingJewelUniqueID, P::SetUsingJewelUniqueID, 0},
        {"LevelSurvival", P::LevelSurvival, P::SetLevelSurvival, 0},
        {"LastPlayedCampaign", P::LastPlayedCampaign, P::SetLastPlayedCampaign, 0},
        {"Sound", P::Sound, P::SetSound, 1},
        {"Music", P::Music, P::SetMusic, 1},
        {"Language", P::Language, P::SetLanguage, 0},
        {"Blood", P::Blood, P::SetBlood, 2},
        {"WinCount", P::WinCount, P::SetWinCount, 0},
        {"IsBuyStarterPack", P::IsBuyStarterPack, P::SetIsBuyStarterPack, 0},
        {"IsBuyFirstTimePack", P::IsBuyFirstTimePack, P::SetIsBuyFirstTimePack, 0},
        {"IsBuyChristmasPack", P::IsBuyChristmasPack, P::SetIsBuyChristmasPack, 0},
        {"IsBuyEternalWar", P::IsBuyEternalWar, P::SetIsBuyEternalWar, 0},
        {"IsXmasActive", P::IsXmasActive, P::SetIsXmasActive, 0},
        {"IsHollidayActive", P::IsHollidayActive, P::SetIsHollidayActive, 0},
        {"PlayerRateGame", P::PlayerRateGame, P::SetPlayerRateGame, 0},
        {"PlayCount", P::PlayCount, P::SetPlayCount, 0},
        {"ShowIAPPackage", P::ShowIAPPackage, P::SetShowIAPPackage, 0},
        {"LastSeenArmoryCount", P::LastSeenArmoryCount, P::SetLastSeenArmoryCount, 0},
        {"NumVideoCoinLeft", P::NumVideoCoinLeft, P::SetNumVideoCoinLeft, 0},
        {"NumVideoDiamondLeft", P::NumVideoDiamondLeft, P::SetNumVideoDiamondLeft, 0},
    };
    for (const auto& p : properties) {
        SCOPED_TRACE(p.key);
        EXPECT_EQ(p.get(), p.defaultValue);
        p.set(1234);
        // The fallback -99 is never written here, so getting it back would mean the key is missing
        // or not held as an int.
        EXPECT_EQ(Prefs::GetInt(p.key, -99), 1234);
        EXPECT_EQ(p.get(), 1234);
        Prefs::SetInt(p.key, -7);  // an existing store's value is read as is
        EXPECT_EQ(p.get(), -7);
    }
    // Energy and its maximum are ints too; energy is capped by the maximum.
    EXPECT_EQ(P::MaxEnergy(), 60);
    // The maximum has to go up before larger energy values can be stored. Lowering it to 10 later
    // leaves the energy of -3 alone, and the following request for 40 is then cut to 10.
    P::SetMaxEnergy(1234);
    EXPECT_EQ(Prefs::GetInt("MaxEnergy", -99), 1234);
    P::SetEnergy(-3);
    EXPECT_EQ(Prefs::GetInt("Energy", 99), -3);
    P::SetMaxEnergy(10);
    P::SetEnergy(40);
    EXPECT_EQ(Prefs::GetInt("Energy", 99), 10);
}

// Like IntProperty, but the interface is 64-bit while the stored value is a float, so what is read
// back may differ from what was set.
struct AmountProperty {
    std::string key;
    std::int64_t (*get)();
    void (*set)(std::int64_t);
};

TEST_F(PlayerDataTest, AmountsAreStoredAsFloatsAndTruncated) {
    const std::vector<AmountProperty> properties = {
        {"Coin", P::Coin, P::SetCoin},
        {"Diamond", P::Diamond, P::SetDiamond},
        {"ManaPotion", P::ManaPotion, P::SetManaPotion},
        {"PlayerTotalKills", P::PlayerTotalKills, P::SetPlayerTotalKills},
        {"PlayerTotalHeadshots", P::PlayerTotalHeadshots, P::SetPlayerTotalHeadshots},
        {"PlayerTotalWins", P::PlayerTotalWins, P::SetPlayerTotalWins},
    };
    // A float has 24 significant bits, so above 16,777,216 whole numbers start to be skipped.
    // 16,777,217 lies halfway between two floats and goes to the even one, 16,777,216. Near 123
    // billion the step is 8192, which turns 123,456,789,012 into 123,456,790,528.
    const std::vector<std::pair<std::int64_t, std::int64_t>> written = {
        {0, 0},
        {16'777'216, 16'777'216},
        {16'777'217, 16'777'216},
        {20'000'001, 20'000'000},
        {-20'000'001, -20'000'000},
        {123'456'789'012, 123'456'790'528},
    };
    for (const auto& p : properties) {
        SCOPED_TRACE(p.key);
        EXPECT_EQ(p.get(), 0);
        for (const auto& [value, readBack] : written) {
            p.set(value);
            EXPECT_EQ(p.get(), readBack) << value;
        }
        p.set(5);
        // Reading with GetFloat pins the stored type; an int under the same key would break saves
        // that hold floats.
        EXPECT_EQ(Prefs::GetFloat(p.key, -1.0f), 5.0f);
        // Stored fractions, from older saves or hand edits, truncate toward zero.
        Prefs::SetFloat(p.key, 12.9f);
        EXPECT_EQ(p.get(), 12);
        Prefs::SetFloat(p.key, -12.9f);
        EXPECT_EQ(p.get(), -12);
        // 1e30 is far outside the 64-bit range, where a bare cast from float is undefined in C++.
        // The getter is expected to stop at the largest value instead.
        Prefs::SetFloat(p.key, 1e30f);
        EXPECT_EQ(p.get(), INT64_MAX);
    }
}

TEST_F(PlayerDataTest, CurrencyEventsCarryTheChange) {
    // Each pair is the new value and the difference from the old one: going from 500 to 120
    // reports 120 and -380.
    std::vector<std::pair<std::int64_t, std::int64_t>> coins, diamonds;
    P::OnCoinChange.Add([&](std::int64_t v, std::int64_t d) { coins.emplace_back(v, d); });
    P::OnDiamondChange.Add([&](std::int64_t v, std::int64_t d) { diamonds.emplace_back(v, d); });
    P::SetCoin(500);
    P::SetCoin(120);
    P::SetDiamond(7);
    P::SetManaPotion(3);  // no event
    EXPECT_THAT(coins, ElementsAre(std::pair<std::int64_t, std::int64_t>{500, 500},
                                   std::pair<std::int64_t, std::int64_t>{120, -380}));
    EXPECT_THAT(diamonds, ElementsAre(std::pair<std::int64_t, std::int64_t>{7, 7}));
}

TEST_F(PlayerDataTest, EnergyIsCappedAndStamped) {
    std::vector<std::pair<int, int>> changes;
    P::OnEnergyChange.Add([&](int v, int d) { changes.emplace_back(v, d); });
    // Energy starts at its default of 60, so this first change is reported as -10.
    P::SetEnergy(50);
    EXPECT_EQ(P::LastTimeChangeEnergy(), kNowSeconds);
    // The stamp is kept as decimal text. Seconds counted from year 1 are around 64 billion, too
    // large for the 32-bit int that Prefs stores.
    EXPECT_EQ(Prefs::GetString("LastTimeChangeEnergy"), std::to_string(kNowSeconds));

    // The clock moves so that the second stamp can be told apart from the first.
    SetNow(kNowSeconds + 77);
    P::SetEnergy(75);
    EXPECT_EQ(P::Energy(), 60);
    EXPECT_EQ(P::LastTimeChangeEnergy(), kNowSeconds + 77);
    P::SetEnergy(-5);  // no lower bound
    EXPECT_EQ(P::Energy(), -5);
    // The event carries the change after the cap. Asking for 75 from 50 reports 60 and +10, not
    // +25.
    EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{50, -10}, {60, 10}, {-5, -65}}));
}

TEST_F(PlayerDataTest, LoweringMaxEnergyLowersEnergy) {
    std::vector<std::pair<int, int>> changes;
    P::OnEnergyChange.Add([&](int v, int d) { changes.emplace_back(v, d); });
    P::SetMaxEnergy(60);  // unchanged maximum: nothing happens
    // The missing stamp shows that setting the same maximum does not go on to write energy.
    EXPECT_EQ(P::LastTimeChangeEnergy(), -1);
    P::SetMaxEnergy(80);  // raising leaves energy alone
    EXPECT_EQ(P::Energy(), 60);
    P::SetMaxEnergy(40);
    EXPECT_EQ(P::MaxEnergy(), 40);
    EXPECT_EQ(P::Energy(), 40);
    P::SetMaxEnergy(50);
    EXPECT_EQ(P::Energy(), 40);
    // One event for four calls: only the drop to 40 changes energy, from 60, by -20. Raising the
    // maximum to 50 afterwards gives nothing back.
    EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{40, -20}}));
}

TEST_F(PlayerDataTest, MusicRaisesItsEvent) {
    std::vector<bool> seen;
    P::OnMusicChange.Add([&](bool on) { seen.push_back(on); });
    P::SetMusic(0);
    P::SetMusic(1);
    P::SetMusic(2);
    // The event's flag is true only for the value 1. A 2 is stored unchanged but announced as off.
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(P::Music(), 2);
}

TEST_F(PlayerDataTest, SoundRaisesItsEventAndLeavesMusicQuiet) {
    std::vector<bool> sound, music;
    P::OnSoundChange.Add([&](bool on) { sound.push_back(on); });
    P::OnMusicChange.Add([&](bool on) { music.push_back(on); });
    P::SetSound(0);
    P::SetSound(1);
    P::SetSound(2);
    EXPECT_EQ(sound, (std::vector<bool>{false, true, false}));
    // Both settings follow the same pattern, so this guards against the sound setter raising the
    // music event.
    EXPECT_TRUE(music.empty());
    EXPECT_EQ(P::Sound(), 2);
}

struct RestoreCase {
    std::int64_t away;  // seconds since the last energy change
    int energy;         // before the restore
    int expected;
};

class EnergyRestoreTest : public PlayerDataTest, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(EnergyRestoreTest, OnePointPerMinuteRoundedToEven) {
    const auto& c = GetParam();
    P::SetEnergy(c.energy);  // stamps kNowSeconds
    SetNow(kNowSeconds + c.away);
    P::CheckRestoreEnergyOffline();
    EXPECT_EQ(P::Energy(), c.expected);
    // The stamp moves to now even when nothing was gained, as after 29 seconds, so the leftover
    // seconds do not count toward the next restore.
    EXPECT_EQ(P::LastTimeChangeEnergy(), kNowSeconds + c.away);
}

// An hour would add 60 to 10, but the maximum stops it at 60. A clock ten minutes back gives -10
// points, so 30 becomes 20. The 400-year case is about 12.6 billion seconds, which overflows 32
// bits; its LL suffix keeps the product in 64 bits.
INSTANTIATE_TEST_SUITE_P(Away, EnergyRestoreTest,
                         ::testing::Values(RestoreCase{89, 10, 11}, RestoreCase{90, 10, 12}, RestoreCase{150, 10, 12},
                                           RestoreCase{29, 10, 10}, RestoreCase{0, 10, 10}, RestoreCase{3600, 10, 60},
                                           RestoreCase{-600, 30, 20},  // clock set back
                                           RestoreCase{400LL * 365 * 86400, 10, 60}));

// Without a stamp there is no time span to convert, so the first call only starts the clock. The
// fallback of -1 shows that the energy key is still absent and the 60 is the default.
TEST_F(PlayerDataTest, RestoreWithNoRecordOnlyStamps) {
    P::CheckRestoreEnergyOffline();
    EXPECT_EQ(P::Energy(), 60);
    EXPECT_EQ(P::LastTimeChangeEnergy(), kNowSeconds);
    EXPECT_EQ(Prefs::GetInt("Energy", -1), -1) << "energy itself was not written";
}

TEST_F(PlayerDataTest, BadEnergyTimeIsKeptAsideAndTreatedAsNeverSet) {
    Prefs::SetString("LastTimeChangeEnergy", "12:30");
    EXPECT_EQ(P::LastTimeChangeEnergy(), -1);
    // The second read is deliberate: it must give the same answer without a second log line or
    // another copy.
    EXPECT_EQ(P::LastTimeChangeEnergy(), -1);
    EXPECT_EQ(Prefs::GetString("LastTimeChangeEnergy"), "12:30") << "not overwritten by a read";
    EXPECT_EQ(Prefs::GetString("LastTimeChangeEnergy.bad"), "12:30");
    ASSERT_EQ(logLines.size(), 1u) << "reported once";
    EXPECT_THAT(logLines[0], HasSubstr("\"LastTimeChangeEnergy\""));
    EXPECT_THAT(logLines[0], HasSubstr("12:30"));

    P::CheckRestoreEnergyOffline();
    EXPECT_EQ(P::LastTimeChangeEnergy(), kNowSeconds);
    EXPECT_EQ(P::Energy(), 60);
    // A valid stamp now replaces the bad text under the main key, while the copy keeps the
    // original for inspection.
    EXPECT_EQ(Prefs::GetString("LastTimeChangeEnergy.bad"), "12:30");
}

// A stamp a little ahead is a clock set back and takes energy away (never below 0); one more
// than a day ahead is damage: reported, kept aside, read as never set.
struct StampCase {
    std::string stored;
    bool usable;
    int energyAfter;  // energy 60 before the restore
};

class FutureStampTest : public PlayerDataTest, public ::testing::WithParamInterface<StampCase> {};

TEST_P(FutureStampTest, IsAClockSetBackOrDamage) {
    const auto& c = GetParam();
    P::SetEnergy(60);
    // Written after SetEnergy, which stamps the current time and would otherwise replace the text
    // under test.
    Prefs::SetString("LastTimeChangeEnergy", c.stored);
    logLines.clear();
    EXPECT_EQ(P::LastTimeChangeEnergy(), c.usable ? std::stoll(c.stored) : -1);
    P::CheckRestoreEnergyOffline();
    EXPECT_EQ(P::Energy(), c.energyAfter);
    EXPECT_EQ(P::LastTimeChangeEnergy(), kNowSeconds) << "the restore stamps now either way";
    if (c.usable) {
        EXPECT_TRUE(logLines.empty());
        EXPECT_FALSE(Prefs::HasKey("LastTimeChangeEnergy.bad"));
    } else {
        EXPECT_EQ(Prefs::GetString("LastTimeChangeEnergy.bad"), c.stored);
        // The damaged stamp is read directly and again by the restore, yet only one line is
        // logged.
        ASSERT_EQ(logLines.size(), 1u);
        EXPECT_THAT(logLines[0], HasSubstr("more than a day in the future"));
    }
}

// 30 minutes ahead costs 30 points, so 60 becomes 30. Exactly 86400 seconds ahead is still usable
// and would cost 1440, which stops at 0. One second more counts as damage and costs nothing.
INSTANTIATE_TEST_SUITE_P(Stamps, FutureStampTest,
                         ::testing::Values(StampCase{std::to_string(kNowSeconds + 30 * 60), true, 30},
                                           StampCase{std::to_string(kNowSeconds + 86400), true, 0},
                                           StampCase{std::to_string(kNowSeconds + 86401), false, 60},
                                           StampCase{"9223372036854775807", false, 60}));

// Two hours back is -120 points, far more than any of these starting values. The floor belongs to
// the restore and not to SetEnergy, which accepts negatives, so even a stored -50 comes up to 0.
TEST_F(PlayerDataTest, OfflineRestoreNeverLeavesEnergyBelowZero) {
    for (const int start : {10, 0, -50}) {
        Prefs::SetInt("Energy", start);
        // The clock went back two hours since the last change.
        P::SetLastTimeChangeEnergy(kNowSeconds + 2 * 3600);
        P::CheckRestoreEnergyOffline();
        EXPECT_EQ(P::Energy(), 0) << start;
    }
}

TEST_F(PlayerDataTest, MaximumEnergyIsHeldToASaneRange) {
    struct Case {
        int stored;
        int cap;
    };
    for (const Case c : {Case{INT32_MIN, 3}, Case{-1, 3}, Case{0, 3}, Case{INT32_MAX, 10000}}) {
        SCOPED_TRACE(c.stored);
        // A new store and an empty log for each case keep the previous ".bad" copy and report from
        // affecting the count.
        Prefs::UseMemory();
        logLines.clear();
        Prefs::SetInt("MaxEnergy", c.stored);
        EXPECT_EQ(P::MaxEnergy(), c.cap);
        P::SetEnergy(60);
        // The cap in force is the corrected one: 60 becomes 3 under the low cases and stays 60
        // under the cap of 10000.
        EXPECT_EQ(P::Energy(), std::min(60, c.cap));
        EXPECT_EQ(Prefs::GetInt("MaxEnergy"), c.stored) << "left as it is";
        EXPECT_EQ(Prefs::GetString("MaxEnergy.bad"), std::to_string(c.stored));
        ASSERT_EQ(logLines.size(), 1u) << "reported once";
        EXPECT_THAT(logLines[0], HasSubstr("\"MaxEnergy\""));
    }
    // The remote configuration writes through the setter: the same range holds there.
    Prefs::UseMemory();
    logLines.clear();
    P::SetMaxEnergy(-5);
    // Unlike a read, the setter stores the corrected value. The default energy of 60 is then
    // lowered to the new maximum of 3.
    EXPECT_EQ(Prefs::GetInt("MaxEnergy"), 3);
    EXPECT_EQ(P::Energy(), 3);
    EXPECT_EQ(logLines.size(), 1u);
}

TEST_F(PlayerDataTest, ALongBinaryValueIsLoggedShortAndKeptWhole) {
    std::string garbage(1 << 20, '\0');
    // 167 is odd, so the pattern runs through all 256 byte values, zeros included. A copy that
    // stopped at the first zero byte would fail the comparison below.
    for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>(i * 167 + 13);
    Prefs::SetString("LastTimeChangeEnergy", garbage);
    EXPECT_EQ(P::LastTimeChangeEnergy(), -1);
    EXPECT_EQ(Prefs::GetString("LastTimeChangeEnergy.bad"), garbage);
    ASSERT_EQ(logLines.size(), 1u);
    const std::string& line = logLines[0];
    EXPECT_LT(line.size(), 500u);
    // Whether char is signed or not, a byte of 0x80 or more fails one of the two bounds.
    for (const char c : line) EXPECT_TRUE(c >= 0x20 && c < 0x7F) << "raw byte " << int(c) << " in the log";
    EXPECT_THAT(line, HasSubstr("(1048576 bytes)"));
}

TEST_F(PlayerDataTest, AFailedCopyIsNotClaimedInTheLog) {
    // The store is replaced before anything is written, so the attempt to save the ".bad" copy is
    // the one that fails. The read must still return -1.
    Prefs::Use(std::make_unique<test::FailingPrefsStore>(test::FailsBadCopies));
    Prefs::SetString("LastTimeChangeEnergy", "12:30");
    EXPECT_EQ(P::LastTimeChangeEnergy(), -1);
    EXPECT_FALSE(Prefs::HasKey("LastTimeChangeEnergy.bad"));
    ASSERT_FALSE(logLines.empty());
    EXPECT_THAT(logLines[0], Not(HasSubstr("kept as")));
    EXPECT_THAT(logLines[0], HasSubstr("\"LastTimeChangeEnergy.bad\" could not be written"));
}

// Progress is text of "id:stars" entries joined by '-', where the id is the first argument times
// 100 plus the second, so (1, 0) is 100. New levels are appended, known ones are updated in place,
// and a lower star count is ignored: 2 after 3 keeps 3.
TEST_F(PlayerDataTest, CampaignProgressSequence) {
    P::UpdateCampaignProgress(0, 0, 3);
    EXPECT_EQ(P::UnlockedCampaign(), "0:3");
    P::UpdateCampaignProgress(0, 1, 0);
    EXPECT_EQ(P::UnlockedCampaign(), "0:3-1:0");
    P::UpdateCampaignProgress(0, 0, 2);
    EXPECT_EQ(P::UnlockedCampaign(), "0:3-1:0");
    // -1 means locked, which keeps it apart from an unlocked level with 0 stars.
    EXPECT_EQ(P::GetCampaignStar(0, 5), -1);
    P::UpdateCampaignProgress(0, 2, 3);  // locked: unlocked with 0 stars, the 3 is not recorded
    EXPECT_EQ(P::UnlockedCampaign(), "0:3-1:0-2:0");
    P::UpdateCampaignProgress(1, 0, 0);
    P::UpdateCampaignProgress(0, 1, 2);
    EXPECT_EQ(P::UnlockedCampaign(), "0:3-1:2-2:0-100:0");
    EXPECT_THAT(P::GetCampaignUnlocked(), ElementsAre(0, 1, 2, 100));
    EXPECT_EQ(P::GetCampaignStar(0, 1), 2);
    EXPECT_TRUE(P::IsCampaignUnlocked(1, 0));
    EXPECT_FALSE(P::IsCampaignUnlocked(1, 1));
    EXPECT_TRUE(logLines.empty());
}

TEST_F(PlayerDataTest, CampaignDuplicatesAreAllRaised) {
    Prefs::SetString("UnlockedCampaign", "0:1-5:0-0:3");
    EXPECT_EQ(P::GetCampaignStar(0, 0), 1) << "the first entry counts";
    P::UpdateCampaignProgress(0, 0, 2);
    // The first entry for level 0 rises from 1 to 2. The later one already has 3, and stars are
    // not lowered, so it stays.
    EXPECT_EQ(P::UnlockedCampaign(), "0:2-5:0-0:3");
}

struct BadCampaignCase {
    std::string stored;
    std::vector<std::int32_t> ids;  // as recovered
    std::string afterUnlockingLevel3;
};

class BadCampaignTest : public PlayerDataTest, public ::testing::WithParamInterface<BadCampaignCase> {};

// Entries that do not parse are dropped and the rest keep their order. Level 0 is put in front
// when it is missing: "1:2:3-4:1" loses its first entry for having three fields and becomes levels
// 0 and 4.
TEST_P(BadCampaignTest, KeepsWhatParses) {
    const auto& c = GetParam();
    Prefs::SetString("UnlockedCampaign", c.stored);
    EXPECT_EQ(P::GetCampaignUnlocked(), c.ids);
    EXPECT_TRUE(P::IsCampaignUnlocked(0, 0));
    EXPECT_EQ(P::UnlockedCampaign(), c.stored) << "reads never rewrite the key";
    EXPECT_EQ(Prefs::GetString("UnlockedCampaign.bad"), c.stored);
    // Several reads came before this, but only one report is expected for the same stored text.
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_THAT(logLines[0], HasSubstr("\"UnlockedCampaign\""));

    // The first update writes the recovered entries plus the new one, so the main key becomes well
    // formed while the copy keeps the damaged text.
    P::UpdateCampaignProgress(0, 3, 0);
    EXPECT_EQ(P::UnlockedCampaign(), c.afterUnlockingLevel3);
    EXPECT_EQ(Prefs::GetString("UnlockedCampaign.bad"), c.stored);
}

INSTANTIATE_TEST_SUITE_P(Texts, BadCampaignTest,
                         ::testing::Values(BadCampaignCase{"0:3-x:1-2:2", {0, 2}, "0:3-2:2-3:0"},
                                           BadCampaignCase{"1:2-0:1-", {1, 0}, "1:2-0:1-3:0"},
                                           BadCampaignCase{"garbage", {0}, "0:0-3:0"},
                                           BadCampaignCase{"", {0}, "0:0-3:0"},
                                           BadCampaignCase{"1:2:3-4:1", {0, 4}, "0:0-4:1-3:0"}));

// The setter is stricter than a read. "0:3-oops" has one good entry, but the text is refused as a
// whole and the earlier progress stays.
TEST_F(PlayerDataTest, MalformedProgressIsNotStored) {
    P::SetUnlockedCampaign("0:3-1:1");
    P::SetUnlockedCampaign("0:3-oops");
    EXPECT_EQ(P::UnlockedCampaign(), "0:3-1:1");
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_THAT(logLines[0], HasSubstr("0:3-oops"));
}

// The reward is due at two wins. Three additions leave the counter at 2, so extra wins are not
// carried past the reset.
TEST_F(PlayerDataTest, GiftCounterStopsAtTwo) {
    EXPECT_FALSE(P::IsRewardedHere());
    P::AddWinCount();
    EXPECT_FALSE(P::IsRewardedHere());
    P::AddWinCount();
    P::AddWinCount();
    EXPECT_EQ(P::WinCount(), 2);
    EXPECT_TRUE(P::IsRewardedHere());
    P::ResetWinCount();
    EXPECT_EQ(P::WinCount(), 0);
}

}  // namespace
}  // namespace fw
