/*
 * Checks how remote texts become tuning values: through the reader alone, through the JSON parser,
 * and from a file on disk to the running game. The reader takes its keys in a fixed order and
 * stops at the first text that does not parse, so earlier values apply and later ones keep what
 * they had, while a missing key is only skipped. The file tests replace the fake config with a
 * file-backed one, write the file before the fetch that should see it, and wait for the fetch to
 * be logged.
 */
#include <filesystem>
#include <fstream>
#include <map>

#include <gtest/gtest.h>
#include <unistd.h>

#include "data/player_data.h"
#include "services/remote_tuning.h"
#include "services/sandbox/file_remote_config.h"
#include "services/services_fixture.h"
#include "support/log_capture.h"

using namespace fw;
using namespace fw::test;

namespace {

// Serves the reader from a map. A missing key becomes nullopt, which is not the same as an empty
// text: the empty user_rate_gameplay in the cases below stops the reading, a missing one does not.
RemoteTuning Read(const std::map<std::string, std::string>& values) {
    return ReadRemoteTuning([&](std::string_view key) -> std::optional<std::string> {
        auto it = values.find(std::string(key));
        if (it == values.end()) return std::nullopt;
        return it->second;
    });
}

// Seven keys feed eight steps, because game_time_show_ad sets the primary interval first and the
// mediation interval last. The spaces in " 7 " and the sign in "-1" must both be accepted.
const std::map<std::string, std::string> kAllGood = {
    {"game_time_show_ad", "30"}, {"user_rate_gameplay", "1"}, {"gameplay_count_show_rate", " 7 "},
    {"show_iap_package", "3"},   {"game_max_energy", "80"},   {"game_holliday_active", "1"},
    {"game_xmas_active", "-1"},
};

}  // namespace

TEST(RemoteTuning, AValueThatDoesNotParseStopsTheReadingThere) {
    const RemoteTuning all = Read(kAllGood);
    EXPECT_EQ(all.timeShowAds, 30.0f);
    EXPECT_EQ(all.rateGameType, 1);
    EXPECT_EQ(all.gameplayCountShowRate, 7);
    EXPECT_EQ(all.showIAPPackage, 3);
    EXPECT_EQ(all.maxEnergy, 80);
    EXPECT_EQ(all.isHollidayActive, 1);
    EXPECT_EQ(all.isXmasActive, -1);
    EXPECT_EQ(all.mediationTimeShowAds, 30.0f);
    EXPECT_TRUE(all.stoppedAt.empty());

    // In apply order, how many of the eight steps take effect when the key at `bad` is broken.
    struct Case {
        const char* key;
        const char* value;
        // The number of leading steps that hold a value. With show_iap_package broken it is 3: the
        // interval, the rate type and the gameplay count are set, and nothing from the package on.
        int applied;
    };
    // The bad texts cover words, a fraction, an empty text, a number too large for 32 bits,
    // trailing text and hexadecimal. "1.5" is refused although the interval is kept as a float,
    // since the text must be a whole number.
    const Case cases[] = {
        {"game_time_show_ad", "soon", 0},       {"game_time_show_ad", "1.5", 0},
        {"user_rate_gameplay", "", 1},          {"gameplay_count_show_rate", "five", 2},
        {"show_iap_package", "99999999999", 3}, {"game_max_energy", "60 energy", 4},
        {"game_holliday_active", "true", 5},    {"game_xmas_active", "0x1", 6},
    };
    for (const Case& c : cases) {
        auto values = kAllGood;
        values[c.key] = c.value;
        const RemoteTuning t = Read(values);
        EXPECT_EQ(t.stoppedAt, c.key) << c.value;
        // Must stay in apply order, because the loop compares positions with c.applied. For
        // game_xmas_active that is 6, so entries 6 and 7 must be empty: the mediation interval is
        // lost too, although its own key parses.
        const bool got[] = {
            t.timeShowAds.has_value(),    t.rateGameType.has_value(),        t.gameplayCountShowRate.has_value(),
            t.showIAPPackage.has_value(), t.maxEnergy.has_value(),           t.isHollidayActive.has_value(),
            t.isXmasActive.has_value(),   t.mediationTimeShowAds.has_value()};
        for (int i = 0; i < 8; ++i) EXPECT_EQ(got[i], i < c.applied) << c.key << " step " << i;
    }
}

TEST(RemoteTuning, AMissingKeyChangesNothingAndTheReadingGoesOn) {
    auto values = kAllGood;
    values.erase("user_rate_gameplay");
    values.erase("game_max_energy");
    const RemoteTuning t = Read(values);
    EXPECT_FALSE(t.rateGameType);
    EXPECT_FALSE(t.maxEnergy);
    EXPECT_EQ(t.isXmasActive, -1);
    EXPECT_EQ(t.mediationTimeShowAds, 30.0f);
    const RemoteTuning none = Read({});
    EXPECT_FALSE(none.timeShowAds);
    // With no keys at all nothing is set, yet stoppedAt stays empty, as absence is not a parse
    // failure.
    EXPECT_TRUE(none.stoppedAt.empty());
    // A 64-bit interval is fine; a 32-bit key refuses what does not fit.
    EXPECT_EQ(Read({{"game_time_show_ad", "5000000000"}}).timeShowAds, 5e9f);
    EXPECT_EQ(Read({{"game_max_energy", "5000000000"}}).stoppedAt, "game_max_energy");
}

TEST(RemoteConfigFile, KeepsTextsAndWritesOtherValuesAsJson) {
    std::map<std::string, std::string> v;
    std::string error;
    // A JSON string loses its quotes and other values keep their JSON spelling, so "12" and 12 in
    // a file give the reader the same text.
    ASSERT_TRUE(ParseRemoteConfig(R"({"a": "12", "b": 7, "c": 1.5, "d": true, "e": null, "f": [1]})", v, error));
    EXPECT_EQ(v, (std::map<std::string, std::string>{
                     {"a", "12"}, {"b", "7"}, {"c", "1.5"}, {"d", "true"}, {"e", "null"}, {"f", "[1]"}}));
    // Empty input, valid JSON that is not an object, a cut-off object and text after the object
    // are all refused. The map starts with one entry so that clearing or partly filling it before
    // the failure would show.
    for (const char* bad : {"", "[1, 2]", "\"text\"", "{\"a\": ", "{} trailing"}) {
        std::map<std::string, std::string> kept{{"x", "1"}};
        EXPECT_FALSE(ParseRemoteConfig(bad, kept, error)) << bad;
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(kept.size(), 1u) << "left alone";
    }
}

namespace {

class RemoteConfigFromFile : public ServicesTest {
protected:
    RemoteConfigFromFile() {
        // The test name and process id keep parallel runs out of each other's folder, and
        // remove_all clears what an earlier run with the same id may have left.
        dir = std::filesystem::path(::testing::TempDir()) /
              ("fw_remote_config_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
               "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // Done in the constructor so that the file-backed config is in place before a test calls
        // Start.
        fakes.platform->remoteConfig = std::make_unique<FileRemoteConfig>((dir / "remote_config.json").string(), true);
        // The platform no longer holds the fake, so the shortcut to it is cleared as well.
        fakes.remoteConfig = nullptr;
    }
    // The temporary stream closes at the end of the statement, so the whole text is written,
    // replacing the old file, before a fetch can read it.
    void Write(const std::string& text) { std::ofstream(dir / "remote_config.json") << text; }
    // True for a success and for an error alike, so callers must check the log for which one came.
    // The log has to be fresh for each fetch, or an earlier message ends the wait at once.
    bool Fetched(LogCapture& log) {
        return StepUntil(host, [&] {
            return log.Contains("Fetch completed successfully!") || log.Contains("Fetch encountered an error.");
        });
    }
    std::filesystem::path dir;
};

}  // namespace

TEST_F(RemoteConfigFromFile, IsAppliedInOrderUpToTheFirstValueThatDoesNotParse) {
    Write(R"({"game_time_show_ad": 20, "user_rate_gameplay": "2", "gameplay_count_show_rate": "lots",
              "show_iap_package": "1", "game_max_energy": "90"})");
    LogCapture log;
    Start();
    ASSERT_TRUE(Fetched(log));
    EXPECT_TRUE(log.Contains("Fetching data..."));
    EXPECT_TRUE(log.Contains("Fetch completed successfully!"));
    EXPECT_FLOAT_EQ(OrvaneBridge::TimeShowAds(), 20.0f);
    EXPECT_EQ(AnalyticsManager::instance->RateGameType, 2);
    EXPECT_FALSE(AnalyticsManager::instance->GameplayCountShowRate);
    EXPECT_EQ(PlayerData::ShowIAPPackage(), 0) << "after the bad value: kept";
    EXPECT_EQ(PlayerData::MaxEnergy(), 60);
    EXPECT_FLOAT_EQ(MediationBridge::TimeShowAds(), 45.0f) << "the mediation interval comes last: kept";
    EXPECT_TRUE(log.Contains("\"gameplay_count_show_rate\" is not a whole number"));
    // The raw text can still be read through the bridge even though the tuning refused it.
    EXPECT_EQ(Bridge().GetConfig("gameplay_count_show_rate"), "lots");
}

TEST_F(RemoteConfigFromFile, EveryKeyReachesItsPlace) {
    Write(R"({"game_time_show_ad": "15", "user_rate_gameplay": "1", "gameplay_count_show_rate": "3",
              "show_iap_package": "2", "game_max_energy": "40", "game_holliday_active": "1",
              "game_xmas_active": "1"})");
    // Above the coming cap of 40, so that reading 40 at the end shows the stored energy being
    // limited.
    PlayerData::SetEnergy(60);
    LogCapture log;
    Start();
    ASSERT_TRUE(Fetched(log));
    EXPECT_FLOAT_EQ(OrvaneBridge::TimeShowAds(), 15.0f);
    EXPECT_FLOAT_EQ(MediationBridge::TimeShowAds(), 15.0f);
    EXPECT_EQ(AnalyticsManager::instance->RateGameType, 1);
    EXPECT_EQ(AnalyticsManager::instance->GameplayCountShowRate, 3);
    EXPECT_EQ(PlayerData::ShowIAPPackage(), 2);
    EXPECT_EQ(PlayerData::MaxEnergy(), 40);
    EXPECT_EQ(PlayerData::Energy(), 40) << "the energy cap applies from the next read";
    EXPECT_EQ(PlayerData::IsHollidayActive(), 1);
    EXPECT_EQ(PlayerData::IsXmasActive(), 1);
}

TEST_F(RemoteConfigFromFile, AMissingFileKeepsTheDefaultsAndABrokenOneIsReported) {
    {
        // The block ends this capture before the second fetch, which gets a log of its own.
        LogCapture log;
        Start();
        ASSERT_TRUE(Fetched(log));
        EXPECT_TRUE(log.Contains("Fetch completed successfully!"));
        EXPECT_FLOAT_EQ(OrvaneBridge::TimeShowAds(), 45.0f);
        EXPECT_EQ(PlayerData::MaxEnergy(), 60);
    }
    Write("{ not json");
    LogCapture log;
    AnalyticsManager::instance->FetchRemoteConfig();
    ASSERT_TRUE(Fetched(log));
    EXPECT_TRUE(log.Contains("Fetch encountered an error."));
    EXPECT_TRUE(log.Contains("Fetch failed for unknown reason"));
    // The detailed message has its own wait, so the test does not rely on it being logged before
    // the fetch error.
    EXPECT_TRUE(StepUntil(host, [&] { return log.Contains("remote_config.json is not used: not valid JSON"); }));
    EXPECT_FLOAT_EQ(OrvaneBridge::TimeShowAds(), 45.0f);
}
