/*
 * Turns the command line into an AppOptions and prints the matching help text. ParseCommandLine
 * looks up each flag among the engine's own and the caller's, settles whether it takes a value,
 * then stores it: a game flag as text in the `game` map, an engine flag in its typed field. Get
 * and GetInt read that map later. Parsing stops at the first error, and the options filled up to
 * then stay in the result.
 */
#include "engine/app/options.h"

#include <charconv>
#include <limits>
#include <sstream>

namespace fw::engine {

namespace {

// Succeeds only when the whole string is a number: from_chars fails on an empty string, a leading
// space or a '+', and the end check refuses "12x". In that last case `out` has already been set to
// 12, so use it only after a true result.
bool ParseInt64(const std::string& s, std::int64_t& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// "1280x720" splits at the first x into "1280" and "720"; "1x2x3" fails because "2x3" is not a
// number. `w` and `h` are written only once both sides pass, so a failure leaves the caller's size
// as it was.
bool ParseSize(const std::string& s, int& w, int& h) {
    auto x = s.find_first_of("xX");
    if (x == std::string::npos) return false;
    std::int64_t a = 0, b = 0;
    if (!ParseInt64(s.substr(0, x), a) || !ParseInt64(s.substr(x + 1), b)) return false;
    if (a < 64 || b < 64 || a > 16384 || b > 16384) return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

// An empty `valueName` marks a flag without a value; the parser relies on this as well as the help
// text.
struct EngineFlag {
    const char* name;
    const char* valueName;
    const char* help;
};

// Both the parser's lookup and Usage read this table. A new entry also needs a branch in
// ParseCommandLine, or the flag is accepted and has no effect.
constexpr EngineFlag kEngineFlags[] = {
    {"help", "", "show this help and exit"},
    {"version", "", "print the version and exit"},
    {"headless", "", "run without a window or audio device"},
    {"frames", "N", "stop after N frames"},
    {"screenshot", "FILE", "write the last frame to FILE as PNG"},
    {"seed", "N", "seed the random source (repeatable runs)"},
    {"data-dir", "DIR", "keep saves, the log and screenshots in DIR"},
    {"assets", "DIR", "read the game's data files from DIR"},
    {"scene", "NAME", "start the scene NAME"},
    {"dev", "", "turn on the developer keys and scenes"},
    {"fullscreen", "", "start in fullscreen (F11 toggles)"},
    {"size", "WxH", "window size in pixels (default 1280x720)"},
    {"mute", "", "no sound"},
    {"offline", "", "behave as if there were no internet connection"},
};

}  // namespace

std::string AppOptions::Get(const std::string& gameFlag, const std::string& fallback) const {
    // A flag given without a value is stored as "", so it yields "" here and not the fallback.
    auto it = game.find(gameFlag);
    return it == game.end() ? fallback : it->second;
}

int AppOptions::GetInt(const std::string& gameFlag, int fallback) const {
    std::int64_t v = 0;
    auto it = game.find(gameFlag);
    if (it == game.end() || !ParseInt64(it->second, v)) return fallback;
    // 3000000000 parses as 64 bits but exceeds the int maximum of 2147483647, so it gives the
    // fallback instead of a wrapped number.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return fallback;
    return static_cast<int>(v);
}

ParseResult ParseCommandLine(int argc, const char* const* argv, const std::vector<GameFlag>& gameFlags) {
    ParseResult r;
    AppOptions& o = r.options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg.rfind("--", 0) != 0) {
            r.error = "unexpected argument '" + arg + "'";
            return r;
        }
        std::string name = arg.substr(2), value;
        bool inlineValue = false;
        // Only the first '=' splits, so "--scene=a=b" has the value "a=b". `inlineValue` tells
        // "--scene=" (an empty value) from "--scene" (value in the next argument).
        if (auto eq = name.find('='); eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            inlineValue = true;
        }
        // Stays null for an unknown flag, while "" means a known flag that takes no value.
        const char* valueName = nullptr;
        for (const EngineFlag& f : kEngineFlags)
            if (name == f.name) valueName = f.valueName;
        const GameFlag* gameFlag = nullptr;
        // Searched after the engine's table, so a game flag of the same name wins: its value goes
        // to the `game` map and the engine's field is not set.
        for (const GameFlag& f : gameFlags)
            if (name == f.name) {
                gameFlag = &f;
                valueName = f.valueName.c_str();
            }
        if (!valueName) {
            r.error = "unknown flag '" + arg + "'";
            return r;
        }
        bool takesValue = *valueName != '\0';
        if (takesValue && !inlineValue) {
            if (i + 1 >= argc) {
                r.error = "--" + name + " needs a value (" + valueName + ")";
                return r;
            }
            // The next argument is taken whatever it looks like, so a negative number such as -5
            // can be a value. The increment keeps the loop from reading it again as a flag.
            value = argv[++i];
        } else if (!takesValue && inlineValue) {
            r.error = "--" + name + " takes no value";
            return r;
        }
        if (gameFlag) {
            // The range is only checked here; the value is still kept as text and GetInt parses it
            // again.
            if (const auto& range = gameFlag->range) {
                std::int64_t n = 0;
                if (!ParseInt64(value, n) || n < range->min || n > range->max) {
                    r.error = "--" + name + " needs a whole number from " + std::to_string(range->min) + " to " +
                              std::to_string(range->max) + ", not '" + value + "'";
                    return r;
                }
            }
            // A repeated flag keeps its last value. A flag without a value stores "", which is
            // enough for Has to find it.
            o.game[name] = value;
            continue;
        }
        std::int64_t n = 0;
        if (name == "help")
            o.help = true;
        else if (name == "version")
            o.version = true;
        else if (name == "headless")
            o.headless = true;
        else if (name == "dev")
            o.dev = true;
        else if (name == "fullscreen")
            o.fullscreen = true;
        else if (name == "mute")
            o.mute = true;
        else if (name == "offline")
            o.offline = true;
        else if (name == "screenshot")
            o.screenshot = value;
        else if (name == "data-dir")
            o.dataDir = value;
        else if (name == "assets")
            o.assetsDir = value;
        else if (name == "scene")
            o.scene = value;
        else if (name == "frames") {
            // The upper bound also keeps the cast to int below from overflowing.
            if (!ParseInt64(value, n) || n < 1 || n > 100000000) {
                r.error = "--frames needs a whole number of at least 1, not '" + value + "'";
                return r;
            }
            o.frames = static_cast<int>(n);
        } else if (name == "seed") {
            if (!ParseInt64(value, n) || n < 0) {
                r.error = "--seed needs a whole number of at least 0, not '" + value + "'";
                return r;
            }
            o.seed = static_cast<std::uint64_t>(n);
        } else if (name == "size") {
            if (!ParseSize(value, o.width, o.height)) {
                r.error = "--size needs WIDTHxHEIGHT between 64 and 16384, not '" + value + "'";
                return r;
            }
        }
    }
    return r;
}

std::string Usage(const std::string& program, const std::vector<GameFlag>& gameFlags) {
    std::ostringstream out;
    out << "Usage: " << program << " [flags]\n\nFlags:\n";
    // Pads the flag column to 24 characters plus one space: "  --frames N" is 12 long and gets 12
    // spaces of padding. A longer flag is not cut, and its help follows after a single space.
    auto line = [&](const std::string& name, const std::string& value, const std::string& help) {
        std::string left = "  --" + name + (value.empty() ? "" : " " + value);
        out << left;
        for (std::size_t i = left.size(); i < 24; ++i) out << ' ';
        out << ' ' << help << '\n';
    };
    for (const EngineFlag& f : kEngineFlags) line(f.name, f.valueName, f.help);
    for (const GameFlag& f : gameFlags) line(f.name, f.valueName, f.help);
    return out.str();
}

}  // namespace fw::engine
