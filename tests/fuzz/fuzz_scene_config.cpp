// scenes.json as the game reads it: any text is accepted or refused with a reason naming the
// file, never crashes, and what is accepted holds only values within the checked ranges.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "menu/scene_config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using fw::SceneConfig;
    fw::fuzz::QuietLog();
    SceneConfig config;
    config.tipPool = {"kept"};
    std::string error;
    if (!SceneConfig::Parse(fw::fuzz::Text(data, size), config, error)) {
        fw::fuzz::Check(error.rfind("scenes.json: /", 0) == 0, "a refusal names the file and the path", error);
        fw::fuzz::Check(config.tipPool.size() == 1 && config.tipPool[0] == "kept", "a refusal changes nothing");
        return 0;
    }
    fw::fuzz::Check(config.splashSeconds >= 0.0f && config.splashSeconds <= SceneConfig::MaxSplashSeconds,
                    "splash seconds in range");
    fw::fuzz::Check(config.tipPool.size() >= SceneConfig::MinTips && config.tipPool.size() <= SceneConfig::MaxTips,
                    "tip count in range");
    for (const std::string& tip : config.tipPool) {
        fw::fuzz::Check(!tip.empty() && tip.size() <= SceneConfig::MaxTipBytes, "tip length", tip);
        for (const unsigned char c : tip) fw::fuzz::Check(c >= 0x20 && c != 0x7F, "tip on one line", tip);
    }
    fw::fuzz::Check(config.RateGameType >= 0 && config.RateGameType <= 2, "rate prompt kind");
    fw::fuzz::Check(
        config.GameplayCountShowRate >= 1 && config.GameplayCountShowRate <= SceneConfig::MaxGameplayCountShowRate,
        "rate prompt count");
    return 0;
}
