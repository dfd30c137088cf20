/*
 * Reads and writes services.json, the settings of the outside services. Loading parses the text
 * into a JSON tree, and Reader objects walk it section by section, checking the kind and range of
 * each known key and throwing Refused at the first bad one. Parsing works on a copy, so the
 * caller's settings change completely or not at all. A file that does not parse is renamed and
 * defaults take its place. ServicesSettingsToJson writes the same keys that ParseServicesSettings
 * reads, so a new setting has to be added to both.
 */
#include "services/services_settings.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace fw {

namespace {

using nlohmann::json;

// The position is the index into primaryTiers, for reading and writing alike, so reordering the
// names would swap the tiers' values.
constexpr const char* kTierNames[3] = {"low", "medium", "high"};

// Thrown by Reader and caught in ParseServicesSettings, which joins the two parts into its error
// text.
struct Refused {
    std::string path;
    std::string problem;
};

// Reads optional keys of one JSON object; a key that is present must have the right kind.
class Reader {
public:
    // Checking here lets Find assume an object. The reader keeps a reference to the JSON, which
    // must outlive it.
    Reader(const json& object, std::string path) : object_(object), path_(std::move(path)) {
        if (!object_.is_object()) throw Refused{path_.empty() ? "/" : path_, "expected an object"};
    }

    const json* Find(const char* key) const {
        auto it = object_.find(key);
        return it == object_.end() ? nullptr : &*it;
    }
    std::string PathOf(const char* key) const { return path_ + "/" + key; }

    Reader Object(const char* key) const {
        // A missing section reads as an empty object, so its settings keep their values. It is
        // static because the returned Reader refers to it after this call ends. A section that is
        // present but null is refused.
        static const json empty = json::object();
        const json* v = Find(key);
        return Reader(v ? *v : empty, PathOf(key));
    }

    void Bool(const char* key, bool& out) const {
        if (const json* v = Find(key)) {
            if (!v->is_boolean()) throw Refused{PathOf(key), "expected true or false"};
            out = v->get<bool>();
        }
    }

    void String(const char* key, std::string& out) const {
        if (const json* v = Find(key)) {
            if (!v->is_string()) throw Refused{PathOf(key), "expected a text"};
            out = v->get<std::string>();
        }
    }

    void Strings(const char* key, std::vector<std::string>& out, std::size_t maxCount) const {
        const json* v = Find(key);
        if (!v) return;
        if (!v->is_array()) throw Refused{PathOf(key), "expected an array of texts"};
        if (v->size() > maxCount)
            throw Refused{PathOf(key), "expected at most " + std::to_string(maxCount) + " entries"};
        // Collected aside, so out is replaced only by a complete list. The file's list replaces
        // the old one and is not merged with it; an empty array clears it. A number as the third
        // banner unit is reported as /primary/units/banner/2.
        std::vector<std::string> list;
        for (std::size_t i = 0; i < v->size(); ++i) {
            if (!(*v)[i].is_string()) throw Refused{PathOf(key) + "/" + std::to_string(i), "expected a text"};
            list.push_back((*v)[i].get<std::string>());
        }
        out = std::move(list);
    }

    void Number(const char* key, double& out, double low, double high) const {
        const json* v = Find(key);
        if (!v) return;
        if (!v->is_number()) throw Refused{PathOf(key), "expected a number"};
        const double d = v->get<double>();
        // Both bounds are allowed. NaN needs the separate test because it compares false with
        // either bound and would pass.
        if (!std::isfinite(d) || d < low || d > high) {
            std::ostringstream range;
            range << "expected a number from " << low << " to " << high;
            throw Refused{PathOf(key), range.str()};
        }
        out = d;
    }

    void Integer(const char* key, std::int64_t& out, std::int64_t low, std::int64_t high) const {
        const json* v = Find(key);
        if (!v) return;
        // Goes by how the number is written: 5 is accepted, while 5.0 is stored as a
        // floating-point value and refused.
        if (!v->is_number_integer()) throw Refused{PathOf(key), "expected a whole number"};
        // The parser stores non-negative numbers as unsigned. Comparing them unsigned catches
        // values too big for int64: 18446744073709551615 would turn into -1 if converted first.
        const bool fits = v->is_number_unsigned() ? v->get<std::uint64_t>() <= static_cast<std::uint64_t>(high)
                                                  : v->get<std::int64_t>() >= low && v->get<std::int64_t>() <= high;
        if (!fits)
            throw Refused{PathOf(key),
                          "expected a whole number from " + std::to_string(low) + " to " + std::to_string(high)};
        out = v->get<std::int64_t>();
    }

private:
    const json& object_;
    std::string path_;
};

// Shared by the primary tiers, mediation and audio ads, so these limits hold for all of them.
void ReadFill(const Reader& r, SandboxFill& fill) {
    r.Number("fillRate", fill.fillRate, 0.0, 1.0);
    r.Number("loadDelay", fill.loadDelay, 0.0, 600.0);
}

json FillJson(const SandboxFill& f) { return json{{"fillRate", f.fillRate}, {"loadDelay", f.loadDelay}}; }

}  // namespace

// Keys absent from the text keep the value they have in out, so a short file overrides just what
// it names. Unknown keys are ignored. On failure out is untouched.
bool ParseServicesSettings(std::string_view text, ServicesSettings& out, std::string& error) {
    // The final false turns parse exceptions off; broken text gives a discarded value instead.
    json root = json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded()) {
        error = "not valid JSON";
        return false;
    }
    ServicesSettings s = out;
    try {
        Reader r(root, "");
        r.Bool("online", s.online);
        r.String("storePageUrl", s.storePageUrl);
        r.String("connectivityTestUrl", s.connectivityTestUrl);

        Reader ads = r.Object("testAds");
        ads.Number("rewardedSeconds", s.rewardedSeconds, 0.5, 600.0);
        ads.Number("interstitialSeconds", s.interstitialSeconds, 0.5, 600.0);
        ads.Number("audioSeconds", s.audioSeconds, 0.5, 600.0);

        Reader primary = r.Object("primary");
        primary.String("appId", s.primaryAppId);
        primary.String("keyword", s.primaryKeyword);
        primary.String("appOpenUnit", s.appOpenUnit);
        Reader units = primary.Object("units");
        units.Strings("banner", s.units.banner, 3);
        units.Strings("interstitial", s.units.interstitial, 3);
        units.Strings("rewarded", s.units.rewarded, 3);
        units.Strings("appOpen", s.units.appOpen, 3);
        units.Strings("collapsibleBanner", s.units.collapsibleBanner, 3);
        Reader tiers = primary.Object("tiers");
        for (int t = 0; t < 3; ++t) {
            Reader tier = tiers.Object(kTierNames[t]);
            ReadFill(tier, s.primaryTiers[t]);
            tier.Integer("valueMicros", s.primaryTiers[t].valueMicros, 0, 1'000'000'000);
        }

        Reader mediation = r.Object("mediation");
        mediation.String("appKey", s.mediationAppKey);
        mediation.String("bannerId", s.mediationBannerId);
        mediation.String("interstitialId", s.mediationInterstitialId);
        mediation.String("rewardedId", s.mediationRewardedId);
        ReadFill(mediation, s.mediation);
        mediation.Number("revenue", s.mediation.revenue, 0.0, 1000.0);

        Reader audio = r.Object("audioAds");
        audio.String("appKey", s.audioAppKey);
        audio.String("placementId", s.audioPlacementId);
        ReadFill(audio, s.audio);

        Reader consent = r.Object("consent");
        consent.Bool("required", s.consentRequired);
        consent.Strings("testDeviceIds", s.consentTestDeviceIds, 64);

        r.Object("revenueAnalytics").String("appKey", s.revenueAppKey);

        Reader purchases = r.Object("purchases");
        purchases.String("publicKey", s.purchasePublicKey);
        purchases.String("packageName", s.purchasePackageName);
        purchases.Strings("sandboxMissingProducts", s.sandboxMissingProducts, 64);
        purchases.Bool("sandboxStoreAvailable", s.sandboxStoreAvailable);
    } catch (const Refused& refused) {
        // Only the first problem is reported. An audioSeconds of 0 gives "/testAds/audioSeconds:
        // expected a number from 0.5 to 600".
        error = refused.path + ": " + refused.problem;
        return false;
    }
    out = std::move(s);
    return true;
}

std::string ServicesSettingsToJson(const ServicesSettings& s) {
    json tiers = json::object();
    for (int t = 0; t < 3; ++t) {
        json tier = FillJson(s.primaryTiers[t]);
        tier["valueMicros"] = s.primaryTiers[t].valueMicros;
        tiers[kTierNames[t]] = tier;
    }
    json mediation = FillJson(s.mediation);
    mediation["appKey"] = s.mediationAppKey;
    mediation["bannerId"] = s.mediationBannerId;
    mediation["interstitialId"] = s.mediationInterstitialId;
    mediation["rewardedId"] = s.mediationRewardedId;
    mediation["revenue"] = s.mediation.revenue;
    json audio = FillJson(s.audio);
    audio["appKey"] = s.audioAppKey;
    audio["placementId"] = s.audioPlacementId;

    // A list of name and value pairs becomes an object. That is why a section with a single key
    // still needs double braces: with one pair it would be an array of two texts.
    json root = {
        {"online", s.online},
        {"storePageUrl", s.storePageUrl},
        {"connectivityTestUrl", s.connectivityTestUrl},
        {"testAds",
         {{"rewardedSeconds", s.rewardedSeconds},
          {"interstitialSeconds", s.interstitialSeconds},
          {"audioSeconds", s.audioSeconds}}},
        {"primary",
         {{"appId", s.primaryAppId},
          {"keyword", s.primaryKeyword},
          {"appOpenUnit", s.appOpenUnit},
          {"units",
           {{"banner", s.units.banner},
            {"interstitial", s.units.interstitial},
            {"rewarded", s.units.rewarded},
            {"appOpen", s.units.appOpen},
            {"collapsibleBanner", s.units.collapsibleBanner}}},
          {"tiers", tiers}}},
        {"mediation", mediation},
        {"audioAds", audio},
        {"consent", {{"required", s.consentRequired}, {"testDeviceIds", s.consentTestDeviceIds}}},
        {"revenueAnalytics", {{"appKey", s.revenueAppKey}}},
        {"purchases",
         {{"publicKey", s.purchasePublicKey},
          {"packageName", s.purchasePackageName},
          {"sandboxMissingProducts", s.sandboxMissingProducts},
          {"sandboxStoreAvailable", s.sandboxStoreAvailable}}},
    };
    return root.dump(2) + "\n";
}

namespace {

bool WriteWhole(const std::filesystem::path& path, const std::string& text) {
    // Written beside and renamed over, so a crash mid-write never leaves half a file.
    std::filesystem::path temp = path;
    temp += ".tmp";
    {
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        if (!file) return false;
        file << text;
        // Flushed before the check, so a write error such as a full disk shows up while the old
        // file is still in place. The stream closes at the end of this block, before the rename,
        // as Windows needs.
        file.flush();
        if (!file) return false;
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) std::filesystem::remove(temp, ec);
    return !ec;
}

std::filesystem::path FreeBadName(const std::filesystem::path& file) {
    std::filesystem::path bad = file;
    bad += ".bad";
    std::error_code ec;
    // Finds a name not yet taken, so earlier refused files are kept: services.json.bad, then
    // services.json.bad.1, then .bad.2. If the check itself fails, exists returns false and the
    // loop ends.
    for (int n = 1; std::filesystem::exists(bad, ec); ++n) {
        bad = file;
        bad += ".bad." + std::to_string(n);
    }
    return bad;
}

}  // namespace

// Ranges are not checked here. A value outside the parser's limits is written as it is, and the
// next load then refuses the whole file.
bool SaveServicesSettings(const std::string& dir, const ServicesSettings& settings) {
    const std::filesystem::path path = std::filesystem::path(dir) / "services.json";
    if (WriteWhole(path, ServicesSettingsToJson(settings))) return true;
    engine::Log::Error("Cannot write the services settings to " + path.string());
    return false;
}

// Gives usable settings in every case: the file's values over the defaults, or the plain defaults.
// A file that parses is not rewritten, so keys it leaves out stay left out.
ServicesSettings LoadServicesSettings(const std::string& dir) {
    namespace fs = std::filesystem;
    const fs::path path = fs::path(dir) / "services.json";
    ServicesSettings settings;
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        // The defaults are written out so that there is a file with all the keys to edit. Failing
        // to write them is only a warning, as the settings in memory are good.
        if (!WriteWhole(path, ServicesSettingsToJson(settings)))
            engine::Log::Warning("Cannot write the default services settings to " + path.string());
        return settings;
    }

    std::string text, error;
    {
        std::ifstream file(path, std::ios::binary);
        std::ostringstream buffer;
        buffer << file.rdbuf();
        // Catches a file that could not be opened. An empty file gets past this and is refused by
        // the parser as not valid JSON.
        if (!file.good() && !file.eof()) error = "cannot be read";
        text = buffer.str();
    }
    if (error.empty() && ParseServicesSettings(text, settings, error)) return settings;

    const fs::path bad = FreeBadName(path);
    // The reading stream was closed with its block above; Windows would not normally rename a file
    // that is still open.
    fs::rename(path, bad, ec);
    if (ec) {
        engine::Log::Error(path.string() + " is not usable (" + error + ") and could not be moved aside (" +
                           ec.message() + "); using the default services settings");
        // Returns without writing the defaults, since that would overwrite the refused file, of
        // which no copy was kept. The next load tries again.
        return ServicesSettings{};
    }
    engine::Log::Error(path.string() + " is not usable (" + error + "); kept as " + bad.filename().string() +
                       ", replaced by the defaults");
    settings = ServicesSettings{};
    if (!WriteWhole(path, ServicesSettingsToJson(settings)))
        engine::Log::Warning("Cannot write the default services settings to " + path.string());
    return settings;
}

}  // namespace fw
