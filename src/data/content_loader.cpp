/*
 * Turns the level map and item catalogue JSON into typed worlds and items, and refuses the content
 * at the first problem found. The readers walk the document through Node, which carries the path
 * of each value and throws BadEntry on a bad one; ParseLevelMap and ParseItems catch that and
 * write a message with file, path and problem. The readers check values mostly one at a time, so
 * CheckContent must follow to test rules that span entries or both files. LoadInto runs the whole
 * chain and changes GameData only after every step has passed.
 */
#include "data/content_loader.h"

#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "data/game_data.h"
#include "data/json_reader.h"
#include "engine/core/paths.h"

namespace fw {

namespace {

using nlohmann::json;

// Thrown inside this file only: the public functions turn it into their error message.
struct BadEntry {
    // Slash-separated keys and indexes from the root. It is empty for the root itself, which
    // Message prints as "/".
    std::string path;
    std::string problem;
};

// A JSON value together with its path from the root, so that every complaint names the entry.
class Node {
public:
    // Keeps a pointer to the value, not a copy, so the parsed document must outlive its nodes. The
    // parse functions hold it in a local declared before the root node.
    Node(const json& value, std::string path) : value_(&value), path_(std::move(path)) {}

    const std::string& Path() const { return path_; }

    // The noreturn mark lets value-returning functions such as NamedValue end in a call to Fail
    // without a return statement.
    [[noreturn]] void Fail(const std::string& problem) const { throw BadEntry{path_, problem}; }

    // A missing key is reported under the child's path, for example "/2/levels/0/boss: missing",
    // while a value that is not an object is reported under its own path. Keys that no reader asks
    // for are ignored.
    Node Key(const char* key) const {
        if (!value_->is_object()) Fail("expected object");
        auto it = value_->find(key);
        if (it == value_->end()) throw BadEntry{path_ + "/" + key, "missing"};
        return Node(*it, path_ + "/" + key);
    }

    std::size_t Size() const {
        if (!value_->is_array()) Fail("expected array");
        return value_->size();
    }

    // Callers check the count here before they reserve memory or loop, so an oversized array is
    // refused before its entries are read. The limit must not be negative, because the cast would
    // turn it into a huge number.
    std::size_t SizeAtMost(std::int32_t limit) const {
        const std::size_t n = Size();
        if (n > static_cast<std::size_t>(limit))
            Fail("expected at most " + std::to_string(limit) + " entries, not " + std::to_string(n));
        return n;
    }

    // Does no checking: the value must be an array and i below its size. Callers get both from
    // Size or SizeAtMost first.
    Node At(std::size_t i) const { return Node((*value_)[i], path_ + "/" + std::to_string(i)); }

    // Accepts only numbers stored as integers, so 2.0 is refused although its value is whole.
    std::int32_t Int() const {
        if (!value_->is_number_integer()) Fail("expected integer");
        // The JSON library keeps non-negative parsed integers as unsigned 64-bit values. Reading
        // 18446744073709551615 as signed would give -1 and slip past the range test below, so
        // unsigned values are compared in their own type.
        if (value_->is_number_unsigned()) {
            const auto v = value_->get<std::uint64_t>();
            if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
                Fail("expected a 32-bit integer");
            return static_cast<std::int32_t>(v);
        }
        const auto v = value_->get<std::int64_t>();
        if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
            Fail("expected a 32-bit integer");
        return static_cast<std::int32_t>(v);
    }

    // Both ends are allowed. A value outside 32 bits fails in Int first, with the more general
    // message.
    std::int32_t IntIn(std::int32_t low, std::int32_t high) const {
        const std::int32_t v = Int();
        if (v < low || v > high)
            Fail("expected an integer from " + std::to_string(low) + " to " + std::to_string(high));
        return v;
    }

    // Integers are accepted too, so 3 and 3.0 both pass.
    float Float() const {
        if (!value_->is_number()) Fail("expected number");
        const float v = value_->get<float>();
        // A number such as 1e39 is a valid double but too large for a float and becomes infinity
        // with IEEE floats. This matters for the range tests too, since a NaN would pass both of
        // their comparisons.
        if (!std::isfinite(v)) Fail("expected a finite number");
        return v;
    }

    float FloatIn(float low, float high) const {
        const float v = Float();
        if (v < low || v > high) Fail("expected a number from " + Number(low) + " to " + Number(high));
        return v;
    }

    // A number above 0 and at most `high`.
    float Positive(float high) const {
        const float v = Float();
        if (v <= 0.0f || v > high) Fail("expected a number above 0 and at most " + Number(high));
        return v;
    }

    // to_chars writes the shortest text that reads back as the same float, independent of the
    // locale: 0.1f gives "0.1", where to_string would give "0.100000". The latter is used only if
    // the buffer does not suffice.
    static std::string Number(float v) {
        char text[32];
        const auto [end, ec] = std::to_chars(text, text + sizeof text, v);
        return ec == std::errc() ? std::string(text, end) : std::to_string(v);
    }

    bool Bool() const {
        if (!value_->is_boolean()) Fail("expected true or false");
        return value_->get<bool>();
    }

    std::string Str() const {
        if (!value_->is_string()) Fail("expected string");
        return value_->get<std::string>();
    }

    // These two ask for the type without throwing, for an entry that may take either form, such as
    // eType.
    bool IsString() const { return value_->is_string(); }
    bool IsInteger() const { return value_->is_number_integer(); }

private:
    const json* value_;
    std::string path_;
};

// "a-b-…": exactly `count` runs of decimal digits joined by '-'.
std::vector<std::int32_t> DashNumbers(const Node& node, std::size_t count, const char* what) {
    const std::string text = node.Str();
    std::vector<std::int32_t> numbers;
    std::size_t start = 0;
    const std::string problem = std::string("expected ") + what + " decimal integers joined by '-'";
    // Each pass reads one run and moves start past its dash. "1-4-2-0" gives runs at offsets 0, 2,
    // 4 and 6, and the last one ends at the end of the text. An empty text, a leading dash, a
    // double dash or a trailing dash produces an empty run, which fails, so negative numbers
    // cannot be written.
    while (true) {
        const std::size_t dash = text.find('-', start);
        const std::size_t end = dash == std::string::npos ? text.size() : dash;
        std::int32_t v = 0;
        const char* first = text.data() + start;
        const char* last = text.data() + end;
        // ec reports a number that does not fit 32 bits; ptr short of last means other characters
        // follow the digits, as in "12a".
        const auto [ptr, ec] = std::from_chars(first, last, v);
        // from_chars would take a sign or stop early; only plain digits pass.
        if (first == last || *first == '+' || ec != std::errc() || ptr != last) node.Fail(problem);
        numbers.push_back(v);
        if (dash == std::string::npos) break;
        start = dash + 1;
    }
    // Counted after the loop, so "1-2-3" is refused where two numbers are expected. Later code can
    // then index the result without checking its size.
    if (numbers.size() != count) node.Fail(problem);
    return numbers;
}

// Checks parts [first, last] of a dash text against [low, high]; `what` names them in the message.
void DashRange(const Node& node, const std::vector<std::int32_t>& numbers, std::size_t first, std::size_t last,
               std::int32_t low, std::int32_t high, const char* what) {
    // The last index is included, so a single part is checked by passing the same index twice.
    for (std::size_t i = first; i <= last && i < numbers.size(); ++i) {
        if (numbers[i] < low || numbers[i] > high)
            node.Fail(std::string("expected ") + what + " from " + std::to_string(low) + " to " + std::to_string(high) +
                      ", not " + std::to_string(numbers[i]));
    }
}

// The position of a name in the array becomes the enum value, so each array must list its names in
// enum order. The match is exact, including case.
template <typename Enum, std::size_t N>
Enum NamedValue(const Node& node, const std::array<const char*, N>& names) {
    const std::string text = node.Str();
    for (std::size_t i = 0; i < N; ++i) {
        if (text == names[i]) return static_cast<Enum>(i);
    }
    std::string list;
    for (std::size_t i = 0; i < N; ++i) list += (i ? ", " : "") + std::string(names[i]);
    node.Fail("expected one of " + list);
}

// The index here equals the number that eType may hold instead of a name: "Critical" and 2 mean
// the same effect. The spellings are part of the data format. Raising EquipmentEffectTypeCount
// without adding a name would leave a null pointer at the end, which NamedValue would then compare
// with.
constexpr std::array<const char*, EquipmentEffectTypeCount> kEffectNames{
    "Life_Steal",     "Mana_Steal",       "Critical",        "Lethal",      "Freeze",
    "Burn",           "Poison",           "Damage_Reduce",   "Dodge",       "Life_Regen",
    "Mana_Regen",     "Mana_Cost_Reduce", "Damage_Attacker", "Resist_Fire", "Resist_Poison",
    "Cant_Be_Frozen", "Immunue_Lethal",   "Immortal",        "Bonus_Gold"};
// In this and the next two arrays a name's index is cast to the enum, so inserting a name in the
// middle shifts the ones after it; "none" stays 0.
constexpr std::array<const char*, 9> kHeadgearNames{"none",  "hat",  "helmet",  "hood", "crown",
                                                    "horns", "mask", "bandana", "halo"};
constexpr std::array<const char*, 5> kWingsNames{"none", "feather", "bat", "ember", "crystal"};
constexpr std::array<const char*, 6> kTrailNames{"none", "fire", "frost", "poison", "spark", "shadow"};

// "#FF8000" becomes 1, 128/255 (about 0.502), 0 and an alpha of 1. The alpha default stays in
// place when the text has only six digits.
Color ReadColor(const Node& node) {
    const std::string text = node.Str();
    const char* problem = "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"";
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') node.Fail(problem);
    std::array<float, 4> channels{0, 0, 0, 1};
    // The condition follows the text length: 7 characters give three passes and 9 give four, so c
    // stays within the four channels.
    for (std::size_t c = 0; c * 2 + 1 < text.size(); ++c) {
        unsigned v = 0;
        const char* first = text.data() + 1 + c * 2;
        // The end pointer must be checked as well: for "1G" from_chars succeeds after the first
        // digit and would yield 1.
        const auto [ptr, ec] = std::from_chars(first, first + 2, v, 16);
        if (ec != std::errc() || ptr != first + 2) node.Fail(problem);
        channels[c] = static_cast<float>(v) / 255.0f;
    }
    return {channels[0], channels[1], channels[2], channels[3]};
}

// Fills the fields that outfits, bows and jewels share. Each item reader calls it before reading
// its own keys, so a bad shared field is reported first.
void ReadEquipment(const Node& node, Equipment& e) {
    e.EquipmentName = node.Key("EquipmentName").Str();
    using L = ContentLoader::Limits;
    e.ID = node.Key("ID").IntIn(0, L::ItemId);
    // Rank 0 is accepted here, but such an item does not count towards the chest ranks 1 to 5 that
    // CheckContent requires.
    e.Rank = node.Key("Rank").IntIn(0, 5);
    e.AvailableInChest = node.Key("AvailableInChest").Bool();
    e.basePrice = node.Key("basePrice").IntIn(0, L::BasePrice);
    e.baseDamage = node.Key("baseDamage").IntIn(0, L::BaseStat);
    e.baseHealth = node.Key("baseHealth").IntIn(0, L::BaseStat);
    e.baseMana = node.Key("baseMana").IntIn(0, L::BaseStat);
    e.levelMultiple = node.Key("levelMultiple").FloatIn(L::LevelMultipleMin, L::LevelMultipleMax);
    e.rankMultiple = node.Key("rankMultiple").FloatIn(0.0f, L::RankMultipleMax);

    const Node effects = node.Key("eEffects");
    e.eEffects.clear();
    for (std::size_t i = 0, n = effects.SizeAtMost(L::Effects); i < n; ++i) {
        const Node entry = effects.At(i);
        // The effect may be given by number or by name. A number with a fraction part, even 3.0,
        // is neither an integer nor a string and ends in the last branch.
        const Node kind = entry.Key("eType");
        Equipment_Effect effect;
        if (kind.IsInteger()) {
            effect.eType = static_cast<Equipment_Effect_Type>(kind.IntIn(0, EquipmentEffectTypeCount - 1));
        } else if (kind.IsString()) {
            effect.eType = NamedValue<Equipment_Effect_Type>(kind, kEffectNames);
        } else {
            kind.Fail("expected an effect name or a number from 0 to 18");
        }
        effect.Effect_Amount = entry.Key("Effect_Amount").IntIn(0, L::EffectAmount);
        e.eEffects.push_back(effect);
    }
}

OutfitItem ReadOutfit(const Node& node) {
    OutfitItem s;
    ReadEquipment(node, s);
    using L = ContentLoader::Limits;
    s.healthManaCost = node.Key("healthManaCost").IntIn(0, L::SkillCost);
    s.shieldManaCost = node.Key("shieldManaCost").IntIn(0, L::SkillCost);
    s.arrowRainManaCost = node.Key("arrowRainManaCost").IntIn(0, L::SkillCost);
    s.flashManaCost = node.Key("flashManaCost").IntIn(0, L::SkillCost);
    s.streakTimeMax = node.Key("streakTimeMax").Positive(L::StreakTimeMax);

    // Every key of the look is required, even one without effect on the choice made: capeColor
    // must be a valid colour when cape is false, and wingsColor when wings is "none".
    const Node look = node.Key("look");
    s.look.bodyColor = ReadColor(look.Key("bodyColor"));
    s.look.accentColor = ReadColor(look.Key("accentColor"));
    s.look.headgear = NamedValue<Headgear>(look.Key("headgear"), kHeadgearNames);
    s.look.headgearColor = ReadColor(look.Key("headgearColor"));
    s.look.cape = look.Key("cape").Bool();
    s.look.capeColor = ReadColor(look.Key("capeColor"));
    s.look.wings = NamedValue<Wings>(look.Key("wings"), kWingsNames);
    s.look.wingsColor = ReadColor(look.Key("wingsColor"));
    s.look.glow = look.Key("glow").Bool();
    return s;
}

BowItem ReadBow(const Node& node) {
    BowItem b;
    ReadEquipment(node, b);
    b.numArrow = node.Key("numArrow").IntIn(1, BowItem::MaxArrows);
    b.repeatArrow = node.Key("repeatArrow").IntIn(1, BowItem::MaxRepeats);
    b.aimRange = node.Key("aimRange").IntIn(1, BowItem::MaxAimRange);
    const Node velocity = node.Key("bowMaxVelocity");
    b.bowMaxVelocity = velocity.Float();
    // Positive is not used because it would accept the upper bound; here MaxVelocity itself is
    // refused.
    if (b.bowMaxVelocity <= 0.0f || b.bowMaxVelocity >= BowItem::MaxVelocity)
        velocity.Fail("expected a number above 0 and below 110");

    using L = ContentLoader::Limits;
    const Node points = node.Key("shootPositions");
    const std::size_t count = points.SizeAtMost(L::ShootPositions);
    // numArrow has to be read before this point. Extra points are allowed: a bow with numArrow 2
    // may list three, but not one.
    if (count < static_cast<std::size_t>(b.numArrow))
        points.Fail("expected at least numArrow (" + std::to_string(b.numArrow) + ") points");
    b.shootPositions.clear();
    for (std::size_t i = 0; i < count; ++i) {
        const Node point = points.At(i);
        // The pair is checked before At(0) and At(1), which do not check their index.
        if (point.Size() != 2) point.Fail("expected [x, y]");
        const engine::Vec2 p{point.At(0).FloatIn(-L::ShootReach, L::ShootReach),
                             point.At(1).FloatIn(-L::ShootReach, L::ShootReach)};
        // The squared length is compared, so points within 0.00001 of the origin are refused, [0,
        // 0] among them. Such a point has no usable direction.
        if (p.SqrLength() <= 1e-10f) point.Fail("expected a point away from the bow's centre");
        b.shootPositions.push_back(p);
    }

    const Node look = node.Key("look");
    b.look.arcSize = look.Key("arcSize").Positive(L::ArcSize);
    b.look.arcColor = ReadColor(look.Key("arcColor"));
    b.look.stringColor = ReadColor(look.Key("stringColor"));
    b.look.glow = look.Key("glow").Bool();

    const Node skin = node.Key("arrowSkin");
    b.arrowSkin.shaftColor = ReadColor(skin.Key("shaftColor"));
    b.arrowSkin.headColor = ReadColor(skin.Key("headColor"));
    b.arrowSkin.trail = NamedValue<ArrowTrail>(skin.Key("trail"), kTrailNames);
    return b;
}

// A jewel adds no keys of its own; the function gives ReadStorage a reader that returns the right
// type.
Jewel ReadJewel(const Node& node) {
    Jewel j;
    ReadEquipment(node, j);
    return j;
}

// Reads one top-level array with the given entry reader and keeps the file's order. The key must
// exist, but an empty array passes here and is left to CheckContent.
template <typename T, typename Read>
std::vector<T> ReadStorage(const Node& root, const char* key, Read read) {
    const Node list = root.Key(key);
    std::vector<T> items;
    const std::size_t n = list.SizeAtMost(ContentLoader::Limits::ItemsPerStorage);
    items.reserve(n);
    for (std::size_t i = 0; i < n; ++i) items.push_back(read(list.At(i)));
    return items;
}

CampaignMission ReadMission(const Node& node) {
    using L = ContentLoader::Limits;
    CampaignMission m;
    const Node goalNode = node.Key("noi_dung");
    // "0-12" gives kind 0 and amount 12. The kind is range-checked before it is cast, so an
    // unlisted number does not become an enum value.
    const auto goal = DashNumbers(goalNode, 2, "two");
    DashRange(goalNode, goal, 0, 0, 0, static_cast<std::int32_t>(Campaign_Mission_Type::Skill_Kill), "a mission kind");
    DashRange(goalNode, goal, 1, 1, 0, L::MissionGoal, "a goal");
    m.cType = static_cast<Campaign_Mission_Type>(goal[0]);
    m.mAmount = goal[1];
    const Node prizeNode = node.Key("phan_thuong");
    // Same layout as the goal: the reward kind first, then its amount, with Jewel as the highest
    // kind accepted.
    const auto prize = DashNumbers(prizeNode, 2, "two");
    DashRange(prizeNode, prize, 0, 0, 0, static_cast<std::int32_t>(ItemType::Jewel), "a reward kind");
    DashRange(prizeNode, prize, 1, 1, 0, L::MissionReward, "a reward");
    m.rType = static_cast<ItemType>(prize[0]);
    m.rAmount = prize[1];
    return m;
}

Level ReadLevel(const Node& node) {
    using L = ContentLoader::Limits;
    Level level;
    const Node difficultyNode = node.Key("do_kho");
    const auto difficulty = DashNumbers(difficultyNode, 2, "two");
    // Each part is checked alone. "5-3" passes here and is refused by CheckContent, as is a
    // bat_dau of 0.
    DashRange(difficultyNode, difficulty, 0, 1, 0, L::Difficulty, "difficulties");
    level.minDifficulty = difficulty[0];
    level.maxDifficulty = difficulty[1];
    level.startEnemies = node.Key("bat_dau").IntIn(0, L::StartEnemies);
    // Bow before outfit in the text.
    const Node bossNode = node.Key("boss");
    // "1-4-2-0" means a boss with bow 4, outfit 2 and jewel 0. The first part is left out of the
    // range check: 1 means a boss and other numbers mean none. The three ids must be in range
    // either way, but whether they exist is checked later against the catalogue.
    const auto boss = DashNumbers(bossNode, 4, "four");
    DashRange(bossNode, boss, 1, 3, 0, L::ItemId, "item ids");
    level.hasBoss = boss[0] == 1;
    level.bossBow = boss[1];
    level.bossOutfit = boss[2];
    level.bossJewel = boss[3];
    const Node missions = node.Key("nhiem_vu");
    const std::size_t n = missions.SizeAtMost(L::MissionsPerLevel);
    level.missionList.reserve(n);
    for (std::size_t i = 0; i < n; ++i) level.missionList.push_back(ReadMission(missions.At(i)));
    return level;
}

World ReadWorld(const Node& node) {
    using L = ContentLoader::Limits;
    World world;
    world.id = node.Key("id").IntIn(0, L::WorldId);
    world.name = node.Key("ten").Str();
    world.price = node.Key("gia").IntIn(0, L::WorldPrice);
    const Node levels = node.Key("levels");
    const std::size_t n = levels.SizeAtMost(L::LevelsPerWorld);
    world.levelList.reserve(n);
    // Paths grow through the nested readers, so a bad goal is reported as, for example,
    // "/2/levels/5/nhiem_vu/0/noi_dung".
    for (std::size_t i = 0; i < n; ++i) world.levelList.push_back(ReadLevel(levels.At(i)));
    return world;
}

// Gives "file: path: problem", the one format used for syntax errors, bad entries and failed
// content checks.
std::string Message(std::string_view file, const BadEntry& bad) {
    return std::string(file) + ": " + (bad.path.empty() ? "/" : bad.path) + ": " + bad.problem;
}

// Reports syntax errors through the return value, outside the try blocks of the callers, which
// therefore deal only with errors from reading the entries.
bool ParseJson(std::string_view text, json& out, std::string& error, std::string_view file) {
    std::string path;
    std::string problem;
    if (JsonReader::Parse(text, out, path, problem)) return true;
    error = Message(file, BadEntry{path, "not valid JSON: " + problem});
    return false;
}

// True if at least one item is available in chests and also meets the condition; an empty storage
// gives false.
template <typename T, typename Pass>
bool AnyDrawable(const std::vector<T>& storage, Pass pass) {
    for (const T& t : storage) {
        if (t.AvailableInChest && pass(t)) return true;
    }
    return false;
}

template <typename T>
bool HasID(const std::vector<T>& storage, int id) {
    for (const T& t : storage) {
        if (t.ID == id) return true;
    }
    return false;
}

// Binary mode keeps the bytes as they are on disk. An empty file counts as read: copying nothing
// sets a fail flag on buffer, not on in, and the empty text goes on to the JSON parser.
bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) return false;
    out = buffer.str();
    return true;
}

}  // namespace

bool ContentLoader::ParseLevelMap(std::string_view text, std::vector<World>& out, std::string& error,
                                  std::string_view file) {
    json doc;
    if (!ParseJson(text, doc, error, file)) return false;
    try {
        const Node root(doc, "");
        // Worlds are collected in a local and moved out at the end, so a bad entry halfway leaves
        // the caller's vector as it was.
        std::vector<World> worlds;
        const std::size_t n = root.SizeAtMost(Limits::Worlds);
        worlds.reserve(n);
        for (std::size_t i = 0; i < n; ++i) worlds.push_back(ReadWorld(root.At(i)));
        out = std::move(worlds);
        return true;
    } catch (const BadEntry& bad) {
        error = Message(file, bad);
        return false;
    } catch (const std::exception& e) {
        // Nothing above should throw anything else; if it does, the message still names the file.
        error = Message(file, BadEntry{"", e.what()});
        return false;
    }
}

bool ContentLoader::ParseItems(std::string_view text, ItemCatalogue& out, std::string& error, std::string_view file) {
    json doc;
    if (!ParseJson(text, doc, error, file)) return false;
    try {
        const Node root(doc, "");
        ItemCatalogue items;
        // The four storages are read in this order, which decides which error is reported when
        // several are bad. As with the map, out is assigned only after all of them succeed.
        items.bowStorage = ReadStorage<BowItem>(root, "bowStorage", ReadBow);
        items.stickStorageBlue = ReadStorage<OutfitItem>(root, "stickStorageBlue", ReadOutfit);
        items.stickStorageRed = ReadStorage<OutfitItem>(root, "stickStorageRed", ReadOutfit);
        items.jewelStorage = ReadStorage<Jewel>(root, "jewelStorage", ReadJewel);
        out = std::move(items);
        return true;
    } catch (const BadEntry& bad) {
        error = Message(file, bad);
        return false;
    } catch (const std::exception& e) {
        // Nothing above should throw anything else; if it does, the message still names the file.
        error = Message(file, BadEntry{"", e.what()});
        return false;
    }
}

// Expects data that has passed the parse functions, and stops at the first failed rule. On success
// error is left untouched.
bool ContentLoader::CheckContent(const std::vector<World>& worlds, const ItemCatalogue& items, std::string& error) {
    // Returns false so that a check can set the message and leave in one statement.
    const auto fail = [&](std::string_view file, std::string path, std::string problem) {
        error = Message(file, BadEntry{std::move(path), std::move(problem)});
        return false;
    };

    // The catalogue first: the map's checks name catalogue ids.
    struct Required {
        bool present;
        const char* path;
        const char* problem;
    };
    // The presence tests run while the array is built; the loop below then reports the first
    // missing one in the order listed.
    const Required required[] = {
        {HasID(items.stickStorageBlue, 0), "/stickStorageBlue", "the starting outfit 0 is missing"},
        {HasID(items.bowStorage, 0), "/bowStorage", "the starting bow 0 is missing"},
        {HasID(items.jewelStorage, 0), "/jewelStorage", "the starting jewel 0 is missing"},
        {HasID(items.stickStorageRed, 0), "/stickStorageRed", "outfit 0, worn by the regular enemies, is missing"},
    };
    for (const Required& r : required) {
        if (!r.present) return fail(ItemsFile, r.path, r.problem);
    }
    // The chest tables ask for bows, outfits and jewels of ranks 1 to 5, so each rank needs at
    // least one available item of each kind. Without it a chest roll could get id -1 and drop the
    // reward. Only the blue outfits are tested here.
    for (int rank = 1; rank <= 5; ++rank) {
        const auto ofRank = [rank](const Equipment& e) { return e.Rank == rank; };
        const std::string suffix = " of rank " + std::to_string(rank) + " is available in chests";
        if (!AnyDrawable(items.bowStorage, ofRank)) return fail(ItemsFile, "/bowStorage", "no bow" + suffix);
        if (!AnyDrawable(items.jewelStorage, ofRank)) return fail(ItemsFile, "/jewelStorage", "no jewel" + suffix);
        if (!AnyDrawable(items.stickStorageBlue, ofRank))
            return fail(ItemsFile, "/stickStorageBlue", "no outfit" + suffix);
    }
    // The survival mode's gentlest boss draws: ranks 1 to 3, no multi-arrow bow, nothing that
    // hurts its attacker.
    const auto gentle = [](const Equipment& e) { return e.Rank >= 1 && e.Rank <= 3 && !e.CanDamageAttacker(); };
    // Bosses wear outfits from the red storage, so this looks there, unlike the rank loop above.
    if (!AnyDrawable(items.stickStorageRed, gentle))
        return fail(ItemsFile, "/stickStorageRed",
                    "no outfit of rank 1 to 3 without Damage_Attacker is available in chests");
    if (!AnyDrawable(items.jewelStorage, gentle))
        return fail(ItemsFile, "/jewelStorage",
                    "no jewel of rank 1 to 3 without Damage_Attacker is available in chests");
    // Needs its own condition taking a BowItem, since numArrow is not part of the shared Equipment
    // fields.
    if (!AnyDrawable(items.bowStorage, [](const BowItem& b) { return b.Rank >= 1 && b.Rank <= 3 && b.numArrow == 1; }))
        return fail(ItemsFile, "/bowStorage", "no single-arrow bow of rank 1 to 3 is available in chests");

    // The empty path makes the message point at the root, "/".
    if (worlds.empty()) return fail(LevelMapFile, "", "expected at least one world");
    for (std::size_t w = 0; w < worlds.size(); ++w) {
        const std::string worldPath = "/" + std::to_string(w);
        const World& world = worlds[w];
        if (world.levelList.empty() || world.levelList.size() > 100)
            return fail(LevelMapFile, worldPath + "/levels", "expected 1 to 100 levels");
        for (std::size_t l = 0; l < world.levelList.size(); ++l) {
            const Level& level = world.levelList[l];
            const std::string path = worldPath + "/levels/" + std::to_string(l);
            if (level.minDifficulty > level.maxDifficulty)
                return fail(LevelMapFile, path + "/do_kho", "minimum above maximum");
            if (level.startEnemies < 1)
                return fail(LevelMapFile, path + "/bat_dau", "expected 1 or more enemies at the start");
            // Has to come before the next check, because front() on an empty vector is undefined.
            if (level.missionList.empty())
                return fail(LevelMapFile, path + "/nhiem_vu", "expected at least one mission");
            const CampaignMission& first = level.missionList.front();
            // The amount of this first mission serves as the level's enemy count, so both its kind
            // and a value of at least 1 are required. Later missions are free in kind.
            if (first.cType != Campaign_Mission_Type::Kill || first.mAmount < 1)
                return fail(LevelMapFile, path + "/nhiem_vu/0/noi_dung",
                            "the first mission must be a Kill mission of 1 or more (the level's "
                            "enemy count)");
            // The ids are looked up only for levels with a boss, so "0-0-0-0" is a normal entry
            // for a level without one.
            if (level.hasBoss) {
                const std::string bossPath = path + "/boss";
                if (!HasID(items.bowStorage, level.bossBow))
                    return fail(LevelMapFile, bossPath,
                                "bow " + std::to_string(level.bossBow) + " is not in the catalogue");
                if (!HasID(items.stickStorageRed, level.bossOutfit))
                    return fail(LevelMapFile, bossPath,
                                "outfit " + std::to_string(level.bossOutfit) + " is not in the red outfit storage");
                if (!HasID(items.jewelStorage, level.bossJewel))
                    return fail(LevelMapFile, bossPath,
                                "jewel " + std::to_string(level.bossJewel) + " is not in the catalogue");
            }
        }
    }
    return true;
}

// Loads all or nothing: on false, data still holds what it had before and error names the file at
// fault.
bool ContentLoader::LoadInto(GameData& data, std::string& error) {
    std::string mapText;
    std::string itemsText;
    const std::string mapPath = engine::Paths::Asset(std::string(LevelMapFile));
    const std::string itemsPath = engine::Paths::Asset(std::string(ItemsFile));
    if (!ReadFile(mapPath, mapText)) {
        error = std::string(LevelMapFile) + ": cannot read " + mapPath;
        return false;
    }
    if (!ReadFile(itemsPath, itemsText)) {
        error = std::string(ItemsFile) + ": cannot read " + itemsPath;
        return false;
    }
    std::vector<World> worlds;
    ItemCatalogue items;
    // The order matters: the || chain stops at the first failure, so CheckContent sees only fully
    // parsed data and error keeps the message of the step that failed.
    if (!ParseLevelMap(mapText, worlds, error) || !ParseItems(itemsText, items, error) ||
        !CheckContent(worlds, items, error))
        return false;

    // The raw map text is stored beside the parsed worlds. It can be moved only now, since
    // ParseLevelMap reads it through a string_view.
    data.LevelMap = std::move(mapText);
    data.worldList = std::move(worlds);
    data.bowStorage = std::move(items.bowStorage);
    data.stickStorageBlue = std::move(items.stickStorageBlue);
    data.stickStorageRed = std::move(items.stickStorageRed);
    data.jewelStorage = std::move(items.jewelStorage);
    return true;
}

}  // namespace fw
