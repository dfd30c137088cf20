/*
 * Checks how the service settings are read from services.json and what happens when that file is
 * absent, partial or bad. A fixture test plants a file in a folder of its own, loads the settings
 * from there and looks at both the returned values and the files left behind. Whole settings are
 * compared through their JSON text. The last test calls the parser directly, without a folder.
 */
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "services/services_settings.h"
#include "support/log_capture.h"

using namespace fw;
namespace fs = std::filesystem;

namespace {

class ServicesSettingsFile : public ::testing::Test {
protected:
    // The test's name and the process id keep parallel runs apart. Clearing the folder first
    // matters because process ids come round again and old files would change which names the
    // loader picks.
    ServicesSettingsFile() {
        dir = fs::path(::testing::TempDir()) /
              ("fw_settings_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
               std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    // Replaces any earlier content, and the temporary stream closes at the end of the statement,
    // so a load that follows sees the full text.
    void Write(const std::string& text, const char* name = "services.json") { std::ofstream(dir / name) << text; }
    std::string Read(const char* name) const {
        std::ifstream in(dir / name);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path dir;
};

}  // namespace

TEST_F(ServicesSettingsFile, AFirstRunWritesTheDefaultsAndTheyReadBackTheSame) {
    const ServicesSettings loaded = LoadServicesSettings(dir.string());
    ASSERT_TRUE(fs::exists(dir / "services.json"));
    EXPECT_EQ(Read("services.json"), ServicesSettingsToJson(ServicesSettings{}));
    ServicesSettings again;
    // Starting from a value other than the default makes the last check prove that the parser set
    // it.
    again.online = false;  // overwritten by the file
    std::string error;
    ASSERT_TRUE(ParseServicesSettings(Read("services.json"), again, error)) << error;
    EXPECT_EQ(ServicesSettingsToJson(again), ServicesSettingsToJson(loaded));
    EXPECT_TRUE(again.online);
}

TEST_F(ServicesSettingsFile, ValuesOfTheFileWinAndMissingKeysKeepTheirDefaults) {
    // The tier names map to indexes, with high at 2 and low at 0.
    Write(R"({"online": false, "primary": {"tiers": {"high": {"fillRate": 0.25, "loadDelay": 3}},
              "units": {"rewarded": ["r0", "", "r2"]}}, "mediation": {"revenue": 0.5},
              "consent": {"required": true, "testDeviceIds": ["abc"]}, "testAds": {"rewardedSeconds": 2}})");
    const ServicesSettings s = LoadServicesSettings(dir.string());
    const ServicesSettings d;
    EXPECT_FALSE(s.online);
    EXPECT_DOUBLE_EQ(s.primaryTiers[2].fillRate, 0.25);
    EXPECT_DOUBLE_EQ(s.primaryTiers[2].loadDelay, 3.0);
    // The file names this tier but not this key, so defaults are kept key by key and not dropped
    // for the whole object.
    EXPECT_EQ(s.primaryTiers[2].valueMicros, d.primaryTiers[2].valueMicros);
    EXPECT_DOUBLE_EQ(s.primaryTiers[0].fillRate, d.primaryTiers[0].fillRate);
    // The empty middle id must survive, because the position in the list is the tier: removing it
    // would turn the high unit into the medium one.
    EXPECT_EQ(s.units.rewarded, (std::vector<std::string>{"r0", "", "r2"}));
    EXPECT_EQ(s.units.interstitial, d.units.interstitial);
    EXPECT_DOUBLE_EQ(s.mediation.revenue, 0.5);
    EXPECT_TRUE(s.consentRequired);
    EXPECT_EQ(s.consentTestDeviceIds, std::vector<std::string>{"abc"});
    EXPECT_DOUBLE_EQ(s.rewardedSeconds, 2.0);
    EXPECT_EQ(s.storePageUrl, d.storePageUrl);
    EXPECT_FALSE(fs::exists(dir / "services.json.bad")) << "a good file stays as it is";
}

TEST_F(ServicesSettingsFile, AFileThatDoesNotParseIsKeptAsBadAndReplacedByTheDefaults) {
    struct Case {
        const char* text;
        const char* problem;
    };
    // Each problem is a part of the logged message. In the banner rows, the 2 in ["a", 2] is
    // reported as element 1, counting from zero, and four ids are refused because three is the
    // limit.
    const Case cases[] = {
        {"{ \"online\": tru", "not valid JSON"},
        {"[1, 2]", "/: expected an object"},
        {R"({"online": "yes"})", "/online: expected true or false"},
        {R"({"primary": {"tiers": {"low": {"fillRate": 1.5}}}})",
         "/primary/tiers/low/fillRate: expected a number from 0 to 1"},
        {R"({"primary": {"units": {"banner": ["a", 2]}}})", "/primary/units/banner/1: expected a text"},
        {R"({"primary": {"units": {"banner": ["a", "b", "c", "d"]}}})", "/primary/units/banner: expected at most 3"},
        {R"({"primary": {"tiers": {"high": {"valueMicros": -1}}}})",
         "/primary/tiers/high/valueMicros: expected a whole number"},
        {R"({"testAds": {"rewardedSeconds": 0}})", "/testAds/rewardedSeconds"},
        {R"({"mediation": []})", "/mediation: expected an object"},
    };
    // Also the number in the expected name of the kept file: case 0 gives services.json.bad, case
    // 3 gives services.json.bad.3. The folder is therefore not cleared between cases.
    int n = 0;
    for (const Case& c : cases) {
        Write(c.text);
        // A new capture for each case keeps a message from an earlier one from satisfying the
        // check.
        fw::test::LogCapture log;
        const ServicesSettings s = LoadServicesSettings(dir.string());
        EXPECT_TRUE(log.Contains(c.problem)) << c.text << "\n" << (log.lines.empty() ? "" : log.lines[0]);
        EXPECT_EQ(ServicesSettingsToJson(s), ServicesSettingsToJson(ServicesSettings{})) << c.text;
        // The defaults are on disk again at this point; the next case overwrites them with its own
        // text.
        EXPECT_EQ(Read("services.json"), ServicesSettingsToJson(ServicesSettings{}));
        // Nothing is lost: every bad file is kept under its own name.
        const std::string bad = n == 0 ? "services.json.bad" : "services.json.bad." + std::to_string(n);
        EXPECT_EQ(Read(bad.c_str()), c.text) << bad;
        ++n;
    }
}

TEST(ServicesSettingsText, ARefusedTextLeavesTheSettingsAlone) {
    ServicesSettings s;
    s.storePageUrl = "https://example.org/kept";
    std::string error;
    // The storePageUrl here is valid and only online is wrong, so this shows that parsing takes
    // over the whole text or nothing of it.
    EXPECT_FALSE(ParseServicesSettings(R"({"storePageUrl": "https://x.example", "online": 3})", s, error));
    EXPECT_EQ(s.storePageUrl, "https://example.org/kept");
    EXPECT_EQ(error, "/online: expected true or false");
}
