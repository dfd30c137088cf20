#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

/// The values the game's scenes are configured with, read from assets/scenes.json: the splash
/// wait, the loading panel's tips and the rate prompt's settings.
///
///     {"splash": {"seconds": 8},
///      "loader": {"tips": ["shown to players who ...", "any tip", ...]},
///      "shop": {"RateGameType": 0, "GameplayCountShowRate": 5}}
///
/// Every key is required; keys the game does not know are ignored. A file that does not read
/// stops the game at start-up with one message naming the file, the JSON path and the problem.
struct SceneConfig {
    static constexpr std::string_view File = "scenes.json";
    /// Bounds the checks hold the file to.
    static constexpr float MaxSplashSeconds = 60.0f;
    static constexpr std::size_t MinTips = 2;  // entry 0 is special; a random tip needs one more
    static constexpr std::size_t MaxTips = 64;
    static constexpr std::size_t MaxTipBytes = 200;
    static constexpr std::int32_t MaxGameplayCountShowRate = 1000;

    /// Seconds the splash shows the title art before the loader, 0 to MaxSplashSeconds.
    float splashSeconds = 8.0f;
    /// The loading panel's tips: entry 0 is shown only to players the loader picks for it, the
    /// rest at random. MinTips to MaxTips non-empty single-line texts of at most MaxTipBytes.
    std::vector<std::string> tipPool;
    /// 0 normal rate prompt, 1 prompt with a coin reward, 2 never prompt.
    std::int32_t RateGameType = 0;
    /// The rate prompt may appear every this many finished matches, 1 to MaxGameplayCountShowRate.
    std::int32_t GameplayCountShowRate = 5;

    /// Parses and checks the text. On failure `error` reads "scenes.json: <path>: <problem>"
    /// and `out` is left as it was.
    static bool Parse(std::string_view text, SceneConfig& out, std::string& error);
    /// Reads and checks scenes.json from the assets folder into Current(). On failure the
    /// message goes to `error` and Current() is left as it was.
    static bool Load(std::string& error);

    /// The loaded configuration (the built-in values above, with no tips, before any Load).
    static const SceneConfig& Current();
    /// Replaces the loaded configuration (tests).
    static void SetCurrent(SceneConfig config);
};

}  // namespace fw
