/*
 * Writes the player's stored preferences out as a JSON save file and reads such a file back in.
 * Export lets ToJson collect the stored values that pass the schema's checks, then puts the text
 * in place by a rename. Import reads the file, has Parse check the whole of it, backs up the
 * current store, merges the purchase record and replaces the schema's keys in one call. The store
 * stays untouched until that call, so a refused file changes nothing. Both directions share the
 * schema, which fixes the known keys, their kinds and their order.
 */
#include "data/save_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "data/content_loader.h"
#include "data/game_data.h"
#include "data/game_settings.h"
#include "data/inventory_system.h"
#include "data/json_reader.h"
#include "data/player_data.h"
#include "data/save_schema.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/prefs/prefs_backups.h"

namespace fw {

namespace {

using engine::Log;
using engine::PrefsEntry;
using engine::PrefsValue;
using Kind = PrefsValue::Kind;
namespace fs = std::filesystem;

// The size is asked for first, so an oversized file is refused before any of it is loaded. On
// failure `out` keeps its old value and `error` says why.
bool ReadFile(const std::string& path, std::string& out, std::string& error) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec) {
        error = "cannot read " + path + ": " + ec.message();
        return false;
    }
    if (size > SaveFile::MaxFileBytes) {
        error = path + " is " + std::to_string(size) + " bytes, larger than any save";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Catches a file that could not be opened, which leaves `in` failed without reaching its end.
    // An empty file passes as empty text: inserting no characters marks `text` as failed, not
    // `in`.
    if (!in.good() && !in.eof()) {
        error = "cannot read " + path;
        return false;
    }
    out = text.str();
    return true;
}

// Local time, written for a person to read: Parse checks that "exported" is a text and does
// nothing more with it.
std::string Now() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

// A member that appears twice in one object: the JSON reader keeps the last, the import must
// not guess which one the player meant.
class DuplicateFinder final : public nlohmann::json_sax<nlohmann::json> {
public:
    std::string duplicate;  // its path, "" while none

    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool string(string_t&) override { return Value(); }
    bool binary(binary_t&) override { return Value(); }
    bool start_object(std::size_t) override {
        Open(true);
        return true;
    }
    bool key(string_t& k) override {
        // A key event comes inside an open object, so the stack has a frame here.
        Frame& top = stack_.back();
        if (!top.keys.insert(k).second) {
            duplicate = top.path + "/" + k;
            // Returning false stops the parse, so `duplicate` keeps the first repeat in the text.
            // Two objects may share a member name, because each frame has its own key set.
            return false;
        }
        next_ = top.path + "/" + k;
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override {
        Open(false);
        return true;
    }
    bool end_array() override { return Close(); }
    // Parse runs this finder after JsonReader has accepted the text, so syntax errors have already
    // been reported there.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    // One open object or array. `keys` serves objects and `index` serves arrays, where it is the
    // position of the next element.
    struct Frame {
        std::string path;
        bool object;
        std::set<std::string> keys;
        std::size_t index = 0;
    };
    // Path of the value about to start. For an array this also moves the index on, so it must be
    // called exactly once per element: in the array at /x holding 1 and then an object, the number
    // takes /x/0 and the object gets /x/1.
    std::string ChildPath() {
        if (stack_.empty()) return "";
        Frame& top = stack_.back();
        return top.object ? next_ : top.path + "/" + std::to_string(top.index++);
    }
    bool Value() {
        // The path is dropped; the call is made to count a plain value inside an array.
        ChildPath();
        return true;
    }
    // The path is worked out before the push, while the top of the stack is still the parent.
    void Open(bool object) { stack_.push_back({ChildPath(), object, {}, 0}); }
    bool Close() {
        stack_.pop_back();
        return true;
    }
    std::vector<Frame> stack_;
    // Path of the member whose key was read last. A nested object overwrites it, which does no
    // harm because the parent's next key sets it again before its value.
    std::string next_;
};

// "/values/Coin/float" -> "Coin": the save's key a path is about.
std::string KeyOfPath(const std::string& path) {
    constexpr std::string_view prefix = "/values/";
    // Outside "values" the first part of the path is the answer: "/version" gives "version". With
    // no second slash the length is huge and substr stops at the end of the text.
    if (path.rfind(prefix, 0) != 0) return path.empty() ? "" : path.substr(1, path.find('/', 1) - 1);
    const std::string rest = path.substr(prefix.size());
    return rest.substr(0, rest.find('/'));
}

// The member name carries the kind, so an int 5 is written as {"int":5}. ReadValue compares that
// name with the schema's kind when the file comes back.
nlohmann::ordered_json ValueJson(const PrefsValue& v) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    switch (v.kind) {
        case Kind::Int:
            out["int"] = v.intValue;
            break;
        case Kind::Float:
            // A float widened to a double prints with the digits that bring it back exactly.
            out["float"] = static_cast<double>(v.floatValue);
            break;
        case Kind::Text:
            out["text"] = v.text;
            break;
    }
    return out;
}

std::string KindArticle(Kind kind) {
    switch (kind) {
        case Kind::Int:
            return "an int";
        case Kind::Float:
            return "a float";
        case Kind::Text:
            return "a text";
    }
    return "a text";
}

// One member of "values": {"<kind>": value}, of the kind the schema gives the key.
bool ReadValue(const std::string& key, const nlohmann::json& member, PrefsValue& out, std::string& error) {
    const SaveSchema::Entry* entry = SaveSchema::Find(key);
    if (!entry) {
        error = "not a key of the game's save";
        return false;
    }
    // Exactly one member is required before begin() is read below; an empty object has no first
    // member to look at.
    if (!member.is_object() || member.size() != 1) {
        error = "expected {\"" + std::string(engine::PrefsKindName(entry->kind)) + "\": value}";
        return false;
    }
    const std::string kindName = member.begin().key();
    const nlohmann::json& v = member.begin().value();
    if (kindName != engine::PrefsKindName(entry->kind)) {
        error = "expected " + KindArticle(entry->kind) + ", not \"" + kindName + "\"";
        return false;
    }
    switch (entry->kind) {
        case Kind::Int:
            // The JSON library holds non-negative whole numbers as unsigned 64-bit, so they are
            // compared as such. Read as signed, 18446744073709551615 would wrap to -1 and pass. A
            // number written as 3.0 is a float to the library and is refused.
            if (!v.is_number_integer() || (v.is_number_unsigned() && v.get<std::uint64_t>() > INT32_MAX) ||
                (!v.is_number_unsigned() && (v.get<std::int64_t>() < INT32_MIN || v.get<std::int64_t>() > INT32_MAX))) {
                error = "expected a whole number of the int range, not " + v.dump();
                return false;
            }
            out = PrefsValue::Int(static_cast<int>(v.get<std::int64_t>()));
            return true;
        case Kind::Float: {
            if (!v.is_number()) {
                error = "expected a number, not " + v.dump();
                return false;
            }
            const double d = v.get<double>();
            // Tested while still a double, because converting a value outside the float range is
            // undefined. A whole number such as 3 is accepted for a float key.
            if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
                error = "expected a number of the float range, not " + v.dump();
                return false;
            }
            out = PrefsValue::Float(static_cast<float>(d));
            return true;
        }
        case Kind::Text:
            if (!v.is_string()) {
                error = "expected a text, not " + v.dump();
                return false;
            }
            out = PrefsValue::Text(v.get<std::string>());
            return true;
    }
    return false;
}

// Lets a check on one key look up the others of the same set of values, giving null for an absent
// key. The lookup holds a reference to `values`, so the map must outlive the context, and the
// pointers it returns point into the map.
SaveSchema::Context ContextOver(const std::map<std::string, PrefsValue, std::less<>>& values,
                                const ItemCatalogue* catalogue) {
    return {.lookup = [&values](std::string_view key) -> const PrefsValue* {
                const auto it = values.find(key);
                return it == values.end() ? nullptr : &it->second;
            },
            .catalogue = catalogue};
}

// The purchases granted after the file was made stay granted: the record only ever grows, or a
// store that reports a purchase again would see it as new.
void KeepGrantedPurchases(std::vector<PrefsEntry>& entries) {
    const std::string key(SaveSchema::GrantedPurchasesKey);
    // Read from the current store, so this must run before Import replaces it.
    const std::string held = engine::Prefs::GetString(key);
    if (held.empty()) return;
    auto it = std::find_if(entries.begin(), entries.end(), [&key](const PrefsEntry& e) { return e.key == key; });
    if (it == entries.end()) {
        entries.push_back({key, PrefsValue::Text(held)});
        // push_back may move the vector's elements, so the iterator is taken afresh.
        it = entries.end() - 1;
    }
    std::string& text = it->value.text;
    // Splits at commas and keeps empty pieces: "a,,b" gives "a", "" and "b". The merge below skips
    // the empty ones.
    const auto ids = [](std::string_view t) {
        std::vector<std::string> out;
        std::size_t start = 0;
        while (!t.empty()) {
            const std::size_t comma = t.find(',', start);
            out.emplace_back(t.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
            if (comma == std::string_view::npos) break;
            start = comma + 1;
        }
        return out;
    };
    const std::vector<std::string> have = ids(text);
    // The file's ids stay first and the held ones it lacks follow: "a,b" in the file and "b,c" in
    // the store give "a,b,c".
    for (const std::string& id : ids(held)) {
        if (id.empty() || std::find(have.begin(), have.end(), id) != have.end()) continue;
        if (!text.empty()) text += ',';
        text += id;
    }
}

// With the game running, what it holds in memory and shows follows the new save.
void AfterImport() {
    // The inventory is loaded before the events fire, so a listener that reads it meets the
    // imported items.
    if (GameData::instance) InventorySystem::Load();
    PlayerData::OnCoinChange.Invoke(PlayerData::Coin(), 0);
    PlayerData::OnDiamondChange.Invoke(PlayerData::Diamond(), 0);
    PlayerData::OnEnergyChange.Invoke(PlayerData::Energy(), 0);
    PlayerData::OnMusicChange.Invoke(PlayerData::Music() == 1);
    PlayerData::OnSoundChange.Invoke(PlayerData::Sound() == 1);
    GameSettings::OnChange.Invoke();
}

}  // namespace

// A running game supplies its own loaded item tables. Without a GameData instance, as in a tool,
// the items file is read and parsed instead, and nullopt means that this failed.
std::optional<ItemCatalogue> SaveFile::GameCatalogue(std::string& error) {
    if (const GameData* data = GameData::instance) {
        ItemCatalogue c;
        c.bowStorage = data->bowStorage;
        c.stickStorageBlue = data->stickStorageBlue;
        c.stickStorageRed = data->stickStorageRed;
        c.jewelStorage = data->jewelStorage;
        return c;
    }
    const std::string path = engine::Paths::Asset(std::string(ContentLoader::ItemsFile));
    std::string text;
    if (!ReadFile(path, text, error)) return std::nullopt;
    ItemCatalogue c;
    if (!ContentLoader::ParseItems(text, c, error)) return std::nullopt;
    return c;
}

std::string SaveFile::ToJson(const ItemCatalogue* catalogue, std::vector<std::string>* leftOut) {
    std::vector<PrefsEntry> stored;
    engine::Prefs::ReadAll(stored);
    // The std::less<> comparator lets ContextOver search by string_view without building a string
    // for each lookup.
    std::map<std::string, PrefsValue, std::less<>> values;
    for (PrefsEntry& e : stored) values.emplace(std::move(e.key), std::move(e.value));
    const SaveSchema::Context context = ContextOver(values, catalogue);

    // One value to a line, so the file reads (and compares) key by key.
    std::string text = "{\n  \"format\": " + nlohmann::json(Format).dump() +
                       ",\n  \"version\": " + std::to_string(Version) +
                       ",\n  \"exported\": " + nlohmann::json(Now()).dump() + ",\n  \"values\": {";
    bool first = true;
    // Walking the schema rather than the store gives the file a fixed key order and keeps out
    // stored keys the schema does not list.
    for (const SaveSchema::Entry& entry : SaveSchema::Entries()) {
        const auto it = values.find(entry.key);
        if (it == values.end()) continue;
        // An empty answer from Check means the value is good. The context covers everything
        // stored, including values that are themselves left out. `leftOut` may be null when the
        // caller does not want the reasons.
        if (const std::string why = SaveSchema::Check(entry.key, it->second, context); !why.empty()) {
            if (leftOut) leftOut->push_back(std::string(entry.key) + ": " + why);
            continue;
        }
        text += first ? "\n    " : ",\n    ";
        first = false;
        text += nlohmann::json(std::string(entry.key)).dump() + ": " + ValueJson(it->second).dump();
    }
    // With no value written the braces close on the same line, as "values": {}; otherwise the
    // closing brace gets a line of its own.
    text += first ? "}\n}\n" : "\n  }\n}\n";
    return text;
}

SaveFile::Report SaveFile::Export(const std::string& path, const ItemCatalogue* catalogue) {
    Report r;
    const std::string text = ToJson(catalogue, &r.leftOut);
    nlohmann::json parsed = nlohmann::json::parse(text);
    // Counted from the finished text, so the report gives what the file holds, without the keys
    // left out.
    r.keys = parsed["values"].size();
    // The text goes to a neighbouring file first, so a failed write leaves an earlier export at
    // `path` as it was.
    const std::string part = path + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out << text;
        // Buffered output may fail only when it reaches the disk, so it is flushed before the
        // stream is tested. The block then closes the file ahead of the rename.
        out.flush();
        if (!out) {
            r.error = "cannot write " + part;
            std::error_code ec;
            fs::remove(part, ec);
            return r;
        }
    }
    std::error_code ec;
    fs::rename(part, path, ec);
    if (ec) {
        // The message is built before the clean-up, which reuses `ec` and would overwrite the
        // reason.
        r.error = "cannot write " + path + ": " + ec.message();
        fs::remove(part, ec);
        return r;
    }
    for (const std::string& note : r.leftOut)
        Log::Warning("Save export: left out " + note + " (the game does not use it as it is)");
    Log::Info("Save export: " + std::to_string(r.keys) + " keys written to " + path);
    r.ok = true;
    return r;
}

// Checks run from the outside in: JSON syntax, repeated members, the top-level members, then each
// value's kind and last the schema's rules. The first problem ends the parse, with `error` set for
// the player and `faultKey` naming the key where one is known. `entries` is filled in the last
// pass, so a failure hands back none.
bool SaveFile::Parse(std::string_view text, const ItemCatalogue* catalogue, std::vector<PrefsEntry>& entries,
                     std::string& error, std::string& faultKey) {
    entries.clear();
    faultKey.clear();
    nlohmann::json doc;
    std::string path;
    std::string problem;
    if (!JsonReader::Parse(text, doc, path, problem)) {
        faultKey = KeyOfPath(path);
        error = "the file is not a whole JSON text (" + (path.empty() ? std::string("at the top") : "at " + path) +
                ": " + problem + ")";
        return false;
    }
    DuplicateFinder finder;
    // Works on the text again because `doc` has already dropped all but the last of any repeated
    // members.
    nlohmann::json::sax_parse(text.begin(), text.end(), &finder);
    if (!finder.duplicate.empty()) {
        faultKey = KeyOfPath(finder.duplicate);
        error = finder.duplicate + " appears twice";
        return false;
    }
    if (!doc.is_object()) {
        error = "the file is not a save (it holds no JSON object)";
        return false;
    }
    // Comes before the format test, so a JSON object from elsewhere is usually refused by the name
    // of a member that has no place here.
    for (const auto& [name, _] : doc.items()) {
        if (name != "format" && name != "version" && name != "exported" && name != "values") {
            faultKey = name;
            error = "\"" + name + "\" is not part of a save";
            return false;
        }
    }
    if (!doc.contains("format") || doc["format"] != Format) {
        faultKey = "format";
        error = "the file is not a save of this game (\"format\" is not \"" + std::string(Format) + "\")";
        return false;
    }
    if (!doc.contains("version") || !doc["version"].is_number_integer()) {
        faultKey = "version";
        error = "the file has no format version";
        return false;
    }
    // The same signed and unsigned split as in ReadValue: a huge version read as signed could turn
    // negative and slip under Version.
    if (doc["version"].is_number_unsigned() ? doc["version"].get<std::uint64_t>() > static_cast<std::uint64_t>(Version)
                                            : doc["version"].get<std::int64_t>() > Version) {
        faultKey = "version";
        error = "the file was made by a newer version of the game (format " + doc["version"].dump() +
                "); this one reads format " + std::to_string(Version) + " and older";
        return false;
    }
    // Anything above Version is gone by now, so the signed read is exact. This refuses zero and
    // negative versions.
    if (doc["version"].get<std::int64_t>() < 1) {
        faultKey = "version";
        error = "the format version " + doc["version"].dump() + " is not one of a save";
        return false;
    }
    if (doc.contains("exported") && !doc["exported"].is_string()) {
        faultKey = "exported";
        error = "\"exported\" is not a text";
        return false;
    }
    if (!doc.contains("values") || !doc["values"].is_object()) {
        faultKey = "values";
        error = "the file holds no \"values\" object";
        return false;
    }

    // All values are read before any is checked, since a check may look up another key that comes
    // later in the file.
    std::map<std::string, PrefsValue, std::less<>> values;
    for (const auto& [key, member] : doc["values"].items()) {
        PrefsValue v;
        std::string why;
        if (!ReadValue(key, member, v, why)) {
            faultKey = key;
            error = "key \"" + key + "\": " + why;
            return false;
        }
        values.emplace(key, std::move(v));
    }
    const SaveSchema::Context context = ContextOver(values, catalogue);
    // The entries come out in schema order, whatever order the file had. A key the file lacks is
    // skipped, not an error.
    for (const SaveSchema::Entry& entry : SaveSchema::Entries()) {
        const auto it = values.find(entry.key);
        if (it == values.end()) continue;
        if (std::string why = SaveSchema::Check(entry.key, it->second, context); !why.empty()) {
            faultKey = std::string(entry.key);
            error = "key \"" + faultKey + "\": " + why;
            // Earlier keys may already have been added, so they are dropped to keep a refused file
            // from yielding half a save.
            entries.clear();
            return false;
        }
        entries.push_back({std::string(entry.key), it->second});
    }
    return true;
}

SaveFile::Report SaveFile::Import(const std::string& path, const ItemCatalogue* catalogue) {
    Report r;
    std::string text;
    if (!ReadFile(path, text, r.error)) return r;
    std::vector<PrefsEntry> entries;
    if (!Parse(text, catalogue, entries, r.error, r.faultKey)) {
        Log::Error("Save import: " + path + " refused, nothing was changed: " + r.error);
        return r;
    }
    // A failed backup stops the import while the old save is still whole. If the store has no file
    // path there is nothing to copy, and the import goes on with `backup` empty.
    if (const std::string store = engine::Prefs::FilePath(); !store.empty()) {
        std::string why;
        r.backup = engine::PrefsBackups::MakeBeforeImport(store, std::time(nullptr), why);
        if (r.backup.empty()) {
            r.error = "the save could not be copied before the import (" + why + "); nothing was changed";
            Log::Error("Save import: " + r.error);
            return r;
        }
    }
    // Must come before Replace, which removes the stored purchase record along with the other
    // schema keys.
    KeepGrantedPurchases(entries);
    std::vector<std::string> remove;
    // Every schema key is listed for removal, so a key missing from the file does not linger from
    // the old save. Stored keys outside the schema are not listed.
    for (const SaveSchema::Entry& e : SaveSchema::Entries()) remove.emplace_back(e.key);
    if (!engine::Prefs::Replace(remove, entries)) {
        r.error = "the save could not be written; nothing was changed";
        Log::Error("Save import: " + r.error);
        return r;
    }
    engine::Prefs::Save();
    // Includes the purchase record when KeepGrantedPurchases added it: a file of 12 keys without
    // that record reports 13.
    r.keys = entries.size();
    r.ok = true;
    Log::Info("Save import: " + std::to_string(r.keys) + " keys read from " + path +
              (r.backup.empty() ? std::string() : "; the save before it is kept as " + r.backup));
    // Comes after the replacement, so the values sent to the listeners are read once the new save
    // is in place.
    AfterImport();
    return r;
}

}  // namespace fw
