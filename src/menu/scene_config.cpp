/*
 * Reads the scene settings from a JSON asset, checks them and keeps one copy for the whole
 * program. Load fetches the text and Parse turns it into a SceneConfig through Read, whose helpers
 * throw Bad at the first problem; Parse catches that and writes it as file, JSON path and problem.
 * The shared copy is replaced only after the whole text has passed, so a failed Load leaves
 * Current as it was.
 */
#include "menu/scene_config.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "data/json_reader.h"
#include "engine/core/paths.h"

namespace fw {

namespace {

using nlohmann::json;

// Thrown by Read and its helpers and caught in Parse, so it does not leave this code. An empty
// `path` means the root and is printed as "/".
struct Bad {
    std::string path;
    std::string problem;
};

// The returned reference points into `node`, so the parsed root must outlive it. A node that is
// not an object is reported under its own path, a missing member under the path it would have had,
// such as "/shop/RateGameType: missing".
const json& Key(const json& node, const std::string& path, const char* key) {
    if (!node.is_object()) throw Bad{path, "expected object"};
    auto it = node.find(key);
    if (it == node.end()) throw Bad{path + "/" + key, "missing"};
    return *it;
}

// Both limits are included, and `high` must not be negative because it is cast to unsigned. A
// value written as 2.0 is refused, since it is not stored as an integer.
std::int32_t IntIn(const json& node, const std::string& path, std::int32_t low, std::int32_t high) {
    const std::string problem = "expected an integer from " + std::to_string(low) + " to " + std::to_string(high);
    if (!node.is_number_integer()) throw Bad{path, problem};
    // Large unsigned values are compared before any signed conversion: 18446744073709551615 read
    // as signed would turn into -1 and be judged by the wrong limit. Past the first test the value
    // is no greater than `high`, so the casts lose nothing.
    if (node.is_number_unsigned()) {
        const auto v = node.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(high)) throw Bad{path, problem};
        if (static_cast<std::int64_t>(v) < low) throw Bad{path, problem};
        return static_cast<std::int32_t>(v);
    }
    const auto v = node.get<std::int64_t>();
    if (v < low || v > high) throw Bad{path, problem};
    return static_cast<std::int32_t>(v);
}

// A tip is shown on one line of the loading panel: no line breaks or other control bytes.
bool PlainLine(const std::string& s) {
    // The bytes are taken as unsigned so that UTF-8 bytes from 0x80 up are not seen as negative
    // and refused as control bytes.
    for (const unsigned char c : s)
        if (c < 0x20 || c == 0x7F) return false;
    return true;
}

SceneConfig Read(const json& root) {
    SceneConfig c;
    {
        const json& splash = Key(root, "", "splash");
        const json& seconds = Key(splash, "/splash", "seconds");
        const std::string problem =
            "expected a number of seconds from 0 to " + std::to_string(static_cast<int>(SceneConfig::MaxSplashSeconds));
        if (!seconds.is_number()) throw Bad{"/splash/seconds", problem};
        const double v = seconds.get<double>();
        // Written as a negated range so that a NaN, which fails each comparison, would be refused
        // too.
        if (!(v >= 0.0 && v <= SceneConfig::MaxSplashSeconds)) throw Bad{"/splash/seconds", problem};
        c.splashSeconds = static_cast<float>(v);
    }
    {
        const json& tips = Key(Key(root, "", "loader"), "/loader", "tips");
        if (!tips.is_array()) throw Bad{"/loader/tips", "expected array"};
        if (tips.size() < SceneConfig::MinTips || tips.size() > SceneConfig::MaxTips)
            throw Bad{"/loader/tips", "expected " + std::to_string(SceneConfig::MinTips) + " to " +
                                          std::to_string(SceneConfig::MaxTips) +
                                          " tips (entry 0 and at least one to draw at random)"};
        for (std::size_t i = 0; i < tips.size(); ++i) {
            const std::string path = "/loader/tips/" + std::to_string(i);
            const std::string problem =
                "expected a tip: a one-line text of 1 to " + std::to_string(SceneConfig::MaxTipBytes) + " bytes";
            if (!tips[i].is_string()) throw Bad{path, problem};
            std::string tip = tips[i].get<std::string>();
            // The limit counts bytes and not characters, so a letter that takes two bytes in UTF-8
            // uses up two.
            if (tip.empty() || tip.size() > SceneConfig::MaxTipBytes || !PlainLine(tip)) throw Bad{path, problem};
            c.tipPool.push_back(std::move(tip));
        }
    }
    {
        const json& shop = Key(root, "", "shop");
        c.RateGameType = IntIn(Key(shop, "/shop", "RateGameType"), "/shop/RateGameType", 0, 2);
        c.GameplayCountShowRate = IntIn(Key(shop, "/shop", "GameplayCountShowRate"), "/shop/GameplayCountShowRate", 1,
                                        SceneConfig::MaxGameplayCountShowRate);
    }
    return c;
}

// Built on first use, so Current returns the default values of SceneConfig until a Load or
// SetCurrent has succeeded.
SceneConfig& Loaded() {
    static SceneConfig config;
    return config;
}

}  // namespace

// `out` is assigned only after Read has returned, so on failure it keeps its old contents. On
// success `error` is not cleared; go by the return value.
bool SceneConfig::Parse(std::string_view text, SceneConfig& out, std::string& error) {
    const std::string file(File);
    json root;
    std::string path, problem;
    if (!JsonReader::Parse(text, root, path, problem)) {
        error = file + ": " + (path.empty() ? "/" : path) + ": " + problem;
        return false;
    }
    try {
        out = Read(root);
        return true;
    } catch (const Bad& bad) {
        error = file + ": " + (bad.path.empty() ? "/" : bad.path) + ": " + bad.problem;
        return false;
    }
}

bool SceneConfig::Load(std::string& error) {
    const std::string path = engine::Paths::Asset(std::string(File));
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = std::string(File) + ": cannot read " + path;
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // Parsed into a local first, so the shared settings are never half replaced.
    SceneConfig config;
    if (!Parse(text.str(), config, error)) return false;
    Loaded() = std::move(config);
    return true;
}

// The reference is to the shared object itself, so a later Load or SetCurrent changes what its
// holder sees. SetCurrent stores its argument without the range checks made by Read.
const SceneConfig& SceneConfig::Current() { return Loaded(); }
void SceneConfig::SetCurrent(SceneConfig config) { Loaded() = std::move(config); }

}  // namespace fw
