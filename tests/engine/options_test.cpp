#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/options.h"

using namespace fw::engine;

namespace {
ParseResult Parse(std::vector<std::string> args, const std::vector<GameFlag>& game = {}) {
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
    EXPECT_EQ(r.options.GetInt("ai-level", 5), 9);
    EXPECT_TRUE(r.options.Has("autoplay"));
    EXPECT_FALSE(r.options.Has("missing"));
    EXPECT_TRUE(r.options.offline);
    EXPECT_FALSE(Parse({"--headless"}).options.offline);
}

TEST(Options, RefusesBadInput) {
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"},        {"--frames"},          {"--frames", "0"},    {"--frames", "ten"},
        {"--size", "800"},  {"--size", "10x10"},   {"--seed", "-1"},     {"--headless=yes"},
        {"--offline=1"},
        {"stray"},
    };
    for (const auto& args : bad) {
        auto r = Parse(args);
        EXPECT_FALSE(r.ok()) << args[0];
        EXPECT_FALSE(r.error.empty());
    }
}
