/*
 * Feeds argument lists to the command-line parser and checks the options or the error it gives
 * back. The Parse helper builds the argv array and hands over the game's own flags beside it, so
 * one call covers engine and game flags. Refused input must come back as a result that is not ok
 * and carries an error text.
 */
#include "engine/app/options.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace fw::engine;

namespace {
ParseResult Parse(std::vector<std::string> args, const std::vector<GameFlag>& game = {}) {
    // Slot 0 stands for the program name and is not read as a flag. The other pointers borrow from
    // args, which lives until Parse returns.
    std::vector<const char*> argv{"fletchwar"};
    for (auto& a : args) argv.push_back(a.c_str());
    return ParseCommandLine(static_cast<int>(argv.size()), argv.data(), game);
}
}  // namespace

TEST(Options, ParsesEngineAndGameFlags) {
    auto r = Parse({"--headless", "--frames", "120", "--screenshot=out.png", "--seed", "7", "--size", "800x600",
                    "--scene", "practice", "--ai-level", "9", "--autoplay", "--offline"},
                   {{"ai-level", "N", ""}, {"autoplay", "", ""}});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.frames, 120);
    EXPECT_EQ(r.options.screenshot, "out.png");
    EXPECT_EQ(r.options.seed, 7u);
    EXPECT_EQ(r.options.width, 800);
    EXPECT_EQ(r.options.height, 600);
    EXPECT_EQ(r.options.scene, "practice");
    // The fallback 5 differs from the 9 given, so a lost value would show.
    EXPECT_EQ(r.options.GetInt("ai-level", 5), 9);
    EXPECT_TRUE(r.options.Has("autoplay"));
    EXPECT_FALSE(r.options.Has("missing"));
    EXPECT_TRUE(r.options.offline);
    EXPECT_FALSE(Parse({"--headless"}).options.offline);
}

TEST(Options, RefusesBadInput) {
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"},         {"--frames"},     {"--frames", "0"},  {"--frames", "ten"}, {"--size", "800"},
        {"--size", "10x10"}, {"--seed", "-1"}, {"--headless=yes"}, {"--offline=1"},     {"stray"},
    };
    // Each list goes through its own parse, so one refusal cannot hide another.
    for (const auto& args : bad) {
        auto r = Parse(args);
        EXPECT_FALSE(r.ok()) << args[0];
        EXPECT_FALSE(r.error.empty());
    }
}

TEST(Options, GameFlagsWithARangeTakeOnlyWholeNumbersInIt) {
    const std::vector<GameFlag> game = {{"ai-level", "N", "", FlagRange{0, 1000}}, {"name", "TEXT", ""}};
    for (const char* good : {"0", "5", "1000"}) {
        auto r = Parse({"--ai-level", good}, game);
        ASSERT_TRUE(r.ok()) << good << ": " << r.error;
        // The fallback -1 lies outside the range, so it cannot pass for a good value.
        EXPECT_EQ(r.options.GetInt("ai-level", -1), std::stoi(good));
    }
    for (const char* bad : {"abc", "99999999999", "-1", "1001", "", "5x", " 5", "+5", "0x10"}) {
        auto r = Parse({"--ai-level", bad}, game);
        EXPECT_FALSE(r.ok()) << "'" << bad << "' was taken";
        EXPECT_EQ(r.error, "--ai-level needs a whole number from 0 to 1000, not '" + std::string(bad) + "'");
    }
    EXPECT_FALSE(Parse({"--ai-level=abc"}, game).ok());
    // A flag without a range keeps its text; GetInt never truncates a wide number.
    auto r = Parse({"--name", "99999999999"}, game);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.options.Get("name"), "99999999999");
    // 99999999999 does not fit a 32-bit int, so GetInt gives the fallback 7 and not the low bits
    // of the number.
    EXPECT_EQ(r.options.GetInt("name", 7), 7);
}
