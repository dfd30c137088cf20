/*
 * Checks how scenes.json text becomes a SceneConfig, and what a caller gets when it does not.
 * Parse takes the text, a config to fill and an error string, and returns whether it worked. Load
 * does the same for the shipped file and makes the result available through Current. The failing
 * cases compare the error's path into the document and confirm that the config passed in keeps its
 * earlier values.
 */
#include "menu/scene_config.h"

#include <string>

#include <gtest/gtest.h>

namespace fw {
namespace {

// A valid text with one unknown key, "extra", which must be ignored. Its GameplayCountShowRate is
// 4, where the shipped file has 5, so a value left at the shipped setting would show up.
const std::string kGood = R"({"splash": {"seconds": 8},
  "loader": {"tips": ["first", "second", "third"]},
  "shop": {"RateGameType": 1, "GameplayCountShowRate": 4}, "extra": [1, 2]})";

TEST(SceneConfig, ReadsEveryValueAndIgnoresUnknownKeys) {
    SceneConfig c;
    std::string error;
    ASSERT_TRUE(SceneConfig::Parse(kGood, c, error)) << error;
    EXPECT_FLOAT_EQ(c.splashSeconds, 8.0f);
    EXPECT_EQ(c.tipPool, (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_EQ(c.RateGameType, 1);
    EXPECT_EQ(c.GameplayCountShowRate, 4);
}

TEST(SceneConfig, TextThatIsNotJsonSaysWhereItStopped) {
    // Each text fails before any field is looked at: empty, cut off in the middle, arrays nested
    // 200 deep, and a number too large for a double.
    for (const std::string& text :
         {std::string(), std::string("{\"splash\": "), std::string(200, '[') + std::string(200, ']'),
          std::string("{\"splash\": {\"seconds\": 1e999}}")}) {
        SCOPED_TRACE(text.substr(0, 40));
        SceneConfig config;
        std::string error;
        EXPECT_FALSE(SceneConfig::Parse(text, config, error));
        // rfind with start position 0 can match only at the beginning, so a result of 0 means the
        // message starts with this prefix.
        EXPECT_EQ(error.rfind("scenes.json: /", 0), 0u) << error;
        // The prefix alone is not enough: at least five more characters must follow, which leaves
        // room for a position and a reason.
        EXPECT_GT(error.size(), std::string("scenes.json: /").size() + 4) << "and why";
    }
}

// Load must come first, since the values are read from Current afterwards.
TEST(SceneConfig, TheShippedFileHasRealTipsAndTheDefaults) {
    std::string error;
    ASSERT_TRUE(SceneConfig::Load(error)) << error;
    const SceneConfig& c = SceneConfig::Current();
    EXPECT_GE(c.tipPool.size(), 7u) << "entry 0 and at least six to draw at random";
    EXPECT_FLOAT_EQ(c.splashSeconds, 8.0f);
    EXPECT_EQ(c.GameplayCountShowRate, 5);
}

TEST(SceneConfig, BadFilesNameThePathAndLeaveTheOldValues) {
    struct Case {
        std::string text;
        std::string error;
    };
    // One byte over the longest tip allowed, to test the upper edge of the length check.
    const std::string longTip(SceneConfig::MaxTipBytes + 1, 'x');
    // The first problem met is the one reported, in the order splash, loader, shop. Several cases
    // have an empty shop, which is also invalid, yet the error names the splash or the tips. The
    // rate 18446744073709551615 is the largest unsigned 64-bit value, so it must be refused by
    // range and not wrap to a small or negative number.
    const std::vector<Case> cases = {
        {"[]", "scenes.json: /: expected object"},
        {R"({"loader": {"tips": ["a", "b"]}, "shop": {"RateGameType": 0, "GameplayCountShowRate": 5}})",
         "scenes.json: /splash: missing"},
        {R"({"splash": {"seconds": -1}, "loader": {"tips": ["a", "b"]}, "shop": {}})",
         "scenes.json: /splash/seconds: expected a number of seconds from 0 to 60"},
        {R"({"splash": {"seconds": "8"}, "loader": {"tips": ["a", "b"]}, "shop": {}})",
         "scenes.json: /splash/seconds: expected a number of seconds from 0 to 60"},
        {R"({"splash": {"seconds": 8}, "loader": {"tips": ["only one"]}, "shop": {}})",
         "scenes.json: /loader/tips: expected 2 to 64 tips (entry 0 and at least one to draw at random)"},
        {R"({"splash": {"seconds": 8}, "loader": {"tips": "a, b"}, "shop": {}})",
         "scenes.json: /loader/tips: expected array"},
        {R"({"splash": {"seconds": 8}, "loader": {"tips": ["a", ""]}, "shop": {}})",
         "scenes.json: /loader/tips/1: expected a tip: a one-line text of 1 to 200 bytes"},
        {R"({"splash": {"seconds": 8}, "loader": {"tips": ["a", "two\nlines"]}, "shop": {}})",
         "scenes.json: /loader/tips/1: expected a tip: a one-line text of 1 to 200 bytes"},
        {R"({"splash": {"seconds": 8}, "loader": {"tips": ["a", 7]}, "shop": {}})",
         "scenes.json: /loader/tips/1: expected a tip: a one-line text of 1 to 200 bytes"},
        {R"({"splash": {"seconds": 8}, "loader": {"tips": ["a", ")" + longTip + R"("]}, "shop": {}})",
         "scenes.json: /loader/tips/1: expected a tip: a one-line text of 1 to 200 bytes"},
        {R"({"splash": {"seconds": 8}, "loader": {"tips": ["a", "b"]}, "shop": {"RateGameType": 3,
            "GameplayCountShowRate": 5}})",
         "scenes.json: /shop/RateGameType: expected an integer from 0 to 2"},
        {R"({"splash": {"seconds": 8}, "loader": {"tips": ["a", "b"]}, "shop": {"RateGameType": 0,
            "GameplayCountShowRate": 0}})",
         "scenes.json: /shop/GameplayCountShowRate: expected an integer from 1 to 1000"},
        {R"({"splash": {"seconds": 8}, "loader": {"tips": ["a", "b"]}, "shop": {"RateGameType": 0,
            "GameplayCountShowRate": 18446744073709551615}})",
         "scenes.json: /shop/GameplayCountShowRate: expected an integer from 1 to 1000"},
        {R"({"splash": {"seconds": 8}, "loader": {"tips": ["a", "b"]}, "shop": {"RateGameType": 0}})",
         "scenes.json: /shop/GameplayCountShowRate: missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SceneConfig config;
        // A marker that valid input would replace. The shop cases carry good tips "a" and "b" and
        // fail later, so finding "kept" afterwards proves that nothing is stored until the whole
        // text has passed.
        config.tipPool = {"kept"};
        std::string error;
        EXPECT_FALSE(SceneConfig::Parse(c.text, config, error));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(config.tipPool, std::vector<std::string>{"kept"});
    }
}

}  // namespace
}  // namespace fw
