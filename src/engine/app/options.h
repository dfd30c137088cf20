#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace fw::engine {

/// The command line of the game.
struct AppOptions {
    bool help = false;
    bool version = false;
    bool headless = false;   ///< no window, no audio device
    int frames = -1;         ///< stop after this many frames (-1: run until closed)
    std::string screenshot;  ///< write the last frame as PNG
    std::optional<std::uint64_t> seed;
    std::string dataDir;    ///< saves, log, screenshots ("" : the platform's folder)
    std::string assetsDir;  ///< data files ("" : found near the executable)
    std::string scene;      ///< start this scene instead of the first one
    bool dev = false;       ///< developer keys and scenes
    bool fullscreen = false;
    int width = 1280, height = 720;
    bool mute = false;
    bool offline = false;  ///< the platform reports no internet connection
    /// Flags the game adds with AddGameFlag, by name without dashes: "" for a flag without
    /// a value when given, the value otherwise.
    std::map<std::string, std::string> game;

    bool Has(const std::string& gameFlag) const { return game.count(gameFlag) > 0; }
    std::string Get(const std::string& gameFlag, const std::string& fallback = "") const;
    /// The flag's value as a whole number; `fallback` when it is absent or not a whole number of
    /// the int range (a flag with a `range` was checked by the parser already).
    int GetInt(const std::string& gameFlag, int fallback) const;
};

/// The whole numbers a flag accepts, both ends included.
struct FlagRange {
    std::int64_t min = 0;
    std::int64_t max = 0;
};

/// A flag of the game's own, parsed with the engine's flags.
struct GameFlag {
    std::string name;       ///< without the leading dashes
    std::string valueName;  ///< "" when the flag takes no value, e.g. "N"
    std::string help;
    /// For a flag whose value is a whole number: the parser refuses anything else, or a number
    /// outside the range, with a clear error, as it does for the engine's own flags.
    std::optional<FlagRange> range;
};

/// Parses argv. On an error, `error` names the problem and the caller prints the usage.
struct ParseResult {
    AppOptions options;
    std::string error;
    bool ok() const { return error.empty(); }
};
ParseResult ParseCommandLine(int argc, const char* const* argv, const std::vector<GameFlag>& gameFlags);
std::string Usage(const std::string& program, const std::vector<GameFlag>& gameFlags);

}  // namespace fw::engine
