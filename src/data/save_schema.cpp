/*
 * Decides whether each value of a save is one the game can hold, using a table that pairs every
 * key with its stored kind and a check function. SaveSchema::Check finds the key's entry, compares
 * the kind, and then calls the entry's function, which returns an empty string or a short
 * description of the fault. Nothing is repaired or stored here. Most checks look at their own
 * value alone; the energy and the equipped items also read another key through Context::lookup,
 * and item ids are compared with the catalogue when there is one. Records kept as text are mostly
 * parsed and written out again, so that only the exact form the game writes passes.
 */
#include "data/save_schema.h"

#include "data/chest_clock.h"
#include "data/chest_opening.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <set>
#include <vector>

#include "data/content_loader.h"
#include "data/daily_deal.h"
#include "data/daily_mission.h"
#include "data/daily_mission_controller.h"
#include "data/daily_reward.h"
#include "data/game_data.h"
#include "data/game_settings.h"
#include "data/game_utils.h"
#include "data/inventory_item.h"
#include "data/inventory_system.h"
#include "data/item_level.h"
#include "data/player_data.h"
#include "engine/core/log.h"

namespace fw {

namespace {

using engine::PrefsValue;
using Kind = PrefsValue::Kind;
using Context = SaveSchema::Context;

std::string Range(long long lo, long long hi) { return std::to_string(lo) + " to " + std::to_string(hi); }

// A float as a player would write it: 1.5, -1, 2e+07.
std::string Num(float f) {
    char text[32];
    // Nine significant digits are enough to tell any two floats apart, so the message shows the
    // value really stored: 1.5 prints as 1.5, while 0.1 as a float prints as 0.100000001.
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(f));
    return text;
}

// Both bounds are allowed values. A range of exactly two values is worded as a choice, so 7
// checked against 0 and 1 gives "expected 0 or 1, not 7", while 120 checked against 0 and 100
// gives "expected 0 to 100, not 120".
std::string IntIn(const PrefsValue& v, long long lo, long long hi) {
    if (v.intValue >= lo && v.intValue <= hi) return "";
    return "expected " + (hi - lo == 1 ? std::to_string(lo) + " or " + std::to_string(hi) : Range(lo, hi)) +
           ", not " + std::to_string(v.intValue);
}

// --- kinds of values --------------------------------------------------------------------------

std::string Flag(const PrefsValue& v, const Context&) { return IntIn(v, 0, 1); }
std::string Count(const PrefsValue& v, const Context&) { return IntIn(v, 0, INT32_MAX); }
// The kind has already been compared by SaveSchema::Check, so a key with this check accepts every
// int.
std::string AnyInt(const PrefsValue&, const Context&) { return ""; }

// Amounts are whole numbers kept as floats: what a int64 written as a float can be.
std::string Amount(const PrefsValue& v, const Context&) {
    const float f = v.floatValue;
    // This test has to come first: positive infinity is not below zero and equals its own floor,
    // so it would pass both tests that follow.
    if (!std::isfinite(f)) return "expected a number, not " + Num(f);
    if (f < 0.0f) return "expected an amount of 0 or more, not " + Num(f);
    if (std::floor(f) != f) return "expected a whole amount, not " + Num(f);
    return "";
}

// Negative and fractional times pass; only infinities and NaN are refused.
std::string Seconds(const PrefsValue& v, const Context&) {
    return std::isfinite(v.floatValue) ? "" : "expected a number of seconds, not " + Num(v.floatValue);
}

// A text of decimal integers joined by `sep`, written as the game writes them (std::to_string).
std::optional<std::vector<long long>> Fields(std::string_view text, char sep) {
    // Returns at least one number on success. An empty part can never equal the text of a number,
    // so an empty text, a doubled separator or a trailing one makes the whole result nullopt.
    std::vector<long long> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(sep, start);
        const std::string_view part = text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
        const auto n = GameUtils::ParseInteger(part);
        // Writing the number back and comparing refuses other spellings of the same value: "1:02"
        // fails because 2 is written "2", and so does a plus sign or a surrounding space.
        if (!n || std::to_string(*n) != part) return std::nullopt;
        out.push_back(*n);
        if (at == std::string_view::npos) return out;
        start = at + 1;
    }
}

// Expects at least three fields, in the order year, month, day; callers check the count first. The
// ranges are compared as long long before the casts to int, because a huge year such as 4294969321
// would otherwise narrow to 2025 and pass. IsValidDate then settles what the ranges cannot, such
// as 30 February.
std::string DateOf(const std::vector<long long>& f) {
    if (f[0] < 1 || f[0] > 9999 || f[1] < 1 || f[1] > 12 || f[2] < 1 || f[2] > 31 ||
        !DateTime::IsValidDate(static_cast<int>(f[0]), static_cast<int>(f[1]), static_cast<int>(f[2])))
        return "the date " + std::to_string(f[0]) + ":" + std::to_string(f[1]) + ":" + std::to_string(f[2]) +
               " is not a calendar date";
    return "";
}

bool InCatalogue(const Context& c, ItemType type, long long id) {
    // Without a catalogue every id passes, so callers that must refuse negative ids test for them
    // separately.
    if (!c.catalogue) return true;
    // The lambda is generic because the three storages may hold different item types; it needs
    // only an ID member. The id stays a long long, so an oversized one is compared in full and not
    // cut down to a valid id.
    const auto has = [id](const auto& storage) {
        for (const auto& item : storage)
            if (item.ID == id) return true;
        return false;
    };
    switch (type) {
        case ItemType::Bow:
            return has(c.catalogue->bowStorage);
        case ItemType::Outfit:
            return has(c.catalogue->stickStorageBlue);
        case ItemType::Jewel:
            return has(c.catalogue->jewelStorage);
        default:
            return false;
    }
}

// Used only for the wording of messages. Any kind other than bow or outfit is called a jewel.
const char* KindWord(ItemType type) {
    switch (type) {
        case ItemType::Bow:
            return "bow";
        case ItemType::Outfit:
            return "outfit";
        default:
            return "jewel";
    }
}

// --- the profile's texts ----------------------------------------------------------------------

std::string LastTimeChangeEnergy(const PrefsValue& v, const Context&) {
    // This check also serves the three free chest times, which are kept as text in the same form.
    // -1 is the only negative value accepted, and spellings such as "007" or "-0" fail the
    // comparison with the rewritten number.
    const auto n = GameUtils::ParseInteger(v.text);
    if (!n || std::to_string(*n) != v.text) return "expected a decimal number of seconds, not " + engine::Log::Quote(v.text);
    if (*n < -1) return "expected -1 or a number of seconds, not " + v.text;
    return "";
}

std::string PendingChests(const PrefsValue& v, const Context&) {
    // Only asks that the reader accepts the text; unlike the daily records, it is not compared
    // with a rewritten copy.
    if (!ChestOpenings::Parse(v.text)) return "expected the chests waiting to be continued, not " + engine::Log::Quote(v.text);
    return "";
}

// The purchase record the store layer keeps (transaction ids joined by its separator): checked
// by its own reader when the game loads it; here only for a sane size.
std::string GrantedTransactions(const PrefsValue& v, const Context&) {
    // The shift binds tighter than the comparison, so the limit is 1048576 bytes, and a text of
    // exactly that size still passes. The message gives the size and not the text, which would be
    // far too long to show.
    if (v.text.size() > 1 << 20) return "expected the granted purchases, not " + std::to_string(v.text.size()) + " bytes";
    return "";
}

// Walks entries of the form id:stars separated by dashes. "101:3-102:2" is read as level 101 with
// 3 stars, then level 102 with 2, each held against the ContentLoader limits. An empty text is
// refused, since its single empty entry has no two fields. As the dash ends an entry, a negative
// number never arrives whole: it splits into pieces that fail the field count.
std::string UnlockedCampaign(const PrefsValue& v, const Context&) {
    std::set<long long> ids;
    std::size_t start = 0;
    const std::string_view text = v.text;
    while (true) {
        const std::size_t dash = text.find('-', start);
        const std::string_view entry = text.substr(start, dash == std::string_view::npos ? std::string_view::npos : dash - start);
        const auto f = Fields(entry, ':');
        if (!f || f->size() != 2) return "the entry " + engine::Log::Quote(std::string(entry)) + " is not id:stars";
        const long long id = (*f)[0], stars = (*f)[1];
        if (id < 0 || id > static_cast<long long>(ContentLoader::Limits::Worlds) * 100)
            return "the level id " + std::to_string(id) + " is not a campaign level";
        if (stars < 0 || stars > ContentLoader::Limits::MissionsPerLevel)
            return "level " + std::to_string(id) + " has " + std::to_string(stars) + " stars";
        // insert reports false for an id already in the set, so a level listed twice is refused
        // even when both entries give the same stars.
        if (!ids.insert(id).second) return "level " + std::to_string(id) + " is listed twice";
        if (dash == std::string_view::npos) return "";
        start = dash + 1;
    }
}

// The daily records, as their own loaders read them and written as they write them.
std::string DailyReward(const PrefsValue& v, const Context&) {
    const auto record = DailyRewardRecord::Parse(v.text);
    // Parsing alone is not enough: the reader may accept a text it would write differently.
    // Comparing with ToString lets through only the exact form the game stores.
    if (!record || record->ToString() != v.text)
        return "expected year:month:day:position of a real date, not " + engine::Log::Quote(v.text);
    return "";
}

// The order here is day:month:year, the reverse of the other dated records, so a text copied from
// one of those does not fit.
std::string MissionDay(const PrefsValue& v, const Context&) {
    const auto day = DailyMissionController::ParseMissionDay(v.text);
    if (!day || DailyMissionController::FormatMissionDay(*day) != v.text)
        return "expected day:month:year of a real date, not " + engine::Log::Quote(v.text);
    return "";
}

// The bow comes before the outfit in this record, whereas the try record checked by TodayTry has
// the outfit first. The form is settled before the ids are looked up, because the lookups need a
// parsed record.
std::string DealRecord(const PrefsValue& v, const Context& c) {
    const auto record = DailyDealRecord::Parse(v.text);
    if (!record || record->ToString() != v.text)
        return "expected year:month:day:bow:outfit:bought, not " + engine::Log::Quote(v.text);
    if (!InCatalogue(c, ItemType::Bow, record->bowID))
        return "the bow " + std::to_string(record->bowID) + " is not in the catalogue";
    if (!InCatalogue(c, ItemType::Outfit, record->outfitID))
        return "the outfit " + std::to_string(record->outfitID) + " is not in the catalogue";
    return "";
}

// A day's mission: its kind, target and progress (whole or not: damage counts in fractions).
std::string MissionKind(const PrefsValue& v, const Context&) { return IntIn(v, 0, DailyMission::KindCount - 1); }
std::string MissionNumber(const PrefsValue& v, const Context&) {
    // NaN compares false with everything, so the sign test alone would let it through. Unlike
    // Amount, fractions are accepted.
    if (!std::isfinite(v.floatValue) || v.floatValue < 0.0f) return "expected a number of 0 or more, not " + Num(v.floatValue);
    return "";
}

std::string TodayTry(const PrefsValue& v, const Context& c) {
    // The seven fields by index are the date in 0 to 2, the try count in 3, the outfit in 4, the
    // bow in 5 and the claim flag in 6. The count is tested before any index is used, and DateOf
    // relies on that as well.
    const auto f = Fields(v.text, ':');
    if (!f || f->size() != 7)
        return "expected year:month:day:count:outfit:bow:claim, not " + engine::Log::Quote(v.text);
    if (std::string date = DateOf(*f); !date.empty()) return date;
    if ((*f)[3] < 0 || (*f)[3] > 5) return "the try count " + std::to_string((*f)[3]) + " is out of 0 to 5";
    // The first-run record names no items (0 and 0); a drawn one names catalogue items.
    if ((*f)[4] < 0 || !InCatalogue(c, ItemType::Outfit, (*f)[4]))
        return "the outfit " + std::to_string((*f)[4]) + " is not in the catalogue";
    if ((*f)[5] < 0 || !InCatalogue(c, ItemType::Bow, (*f)[5]))
        return "the bow " + std::to_string((*f)[5]) + " is not in the catalogue";
    if ((*f)[6] != 0 && (*f)[6] != 1) return "the claim flag is " + std::to_string((*f)[6]) + ", not 0 or 1";
    return "";
}

// --- energy -----------------------------------------------------------------------------------

std::string MaxEnergy(const PrefsValue& v, const Context&) {
    return IntIn(v, PlayerData::MinMaxEnergy, PlayerData::MaxMaxEnergy);
}

// The upper bound is another key's value, taken from the same set of values through the lookup;
// the default maximum stands in when that key is absent or of another kind. With a maximum of 20
// saved, 20 passes and 21 does not. The maximum itself is judged by its own entry. The context's
// lookup must be set, since calling an empty std::function throws.
std::string Energy(const PrefsValue& v, const Context& c) {
    int cap = PlayerData::Default::MaxEnergy;
    if (const PrefsValue* max = c.lookup(PlayerData::Key::MaxEnergy); max && max->kind == Kind::Int)
        cap = max->intValue;
    if (v.intValue < 0 || v.intValue > cap)
        return "expected 0 to the maximum energy " + std::to_string(cap) + ", not " + std::to_string(v.intValue);
    return "";
}

// --- the inventory ----------------------------------------------------------------------------

struct ParsedItem {
    long long uniqueID, code, itemID, level;
};

// The inventory as the loader reads it, with every repair the loader would make refused.
std::string Inventory(const PrefsValue& v, const Context& c, std::vector<ParsedItem>* items = nullptr) {
    // Splits on dashes first and on colons second. "3-0:0:0:0-1:1:0:0-2:2:0:0" gives the next id 3
    // and three items with ids 0, 1 and 2, of kinds 0, 1 and 2, each item 0 at level 0. Because a
    // dash always ends a field, none of the numbers can be negative, which is why the later tests
    // look mainly at upper bounds.
    std::vector<ParsedItem> list;
    std::size_t start = 0;
    const std::string_view text = v.text;
    std::optional<long long> next;
    while (true) {
        const std::size_t dash = text.find('-', start);
        const std::string_view field = text.substr(start, dash == std::string_view::npos ? std::string_view::npos : dash - start);
        // The optional doubles as the parser's state: it is empty only until the first field, the
        // next id, has been read, and every later field is an item.
        if (!next) {
            const auto f = Fields(field, ':');
            if (!f || f->size() != 1) return "the text does not start with the next id";
            next = (*f)[0];
        } else {
            const auto f = Fields(field, ':');
            if (!f || f->size() != 4)
                return "the item " + engine::Log::Quote(std::string(field)) + " is not id:kind:item:level";
            list.push_back({(*f)[0], (*f)[1], (*f)[2], (*f)[3]});
        }
        if (dash == std::string_view::npos) break;
        start = dash + 1;
    }
    if (list.size() > static_cast<std::size_t>(InventorySystem::MaxInventorySize))
        return std::to_string(list.size()) + " items, more than the " +
               std::to_string(InventorySystem::MaxInventorySize) + " the inventory holds";
    std::set<long long> ids;
    // Starts at 2, the highest starting id, so the next id has to be at least 3.
    long long top = 2;
    for (const ParsedItem& p : list) {
        const std::string which = "the item " + std::to_string(p.uniqueID);
        // The kind code and the int32 ranges are tested before the code is turned into an ItemType
        // and the id is looked up.
        if (p.code < 0 || p.code > 2) return which + " has the kind code " + std::to_string(p.code);
        if (p.uniqueID > INT32_MAX || p.itemID > INT32_MAX) return which + " has an id beyond the int32 range";
        const ItemType type = InventoryItem::KindFromCode(static_cast<std::int32_t>(p.code));
        if (!InCatalogue(c, type, p.itemID))
            return which + " is " + KindWord(type) + " " + std::to_string(p.itemID) + ", not in the catalogue";
        if (p.level > MaxItemLevel) return which + " is at level " + std::to_string(p.level) + ", above " + std::to_string(MaxItemLevel);
        if (!ids.insert(p.uniqueID).second) return which + " is listed twice";
        top = std::max(top, p.uniqueID);
    }
    constexpr ItemType kStarters[] = {ItemType::Bow, ItemType::Outfit, ItemType::Jewel};
    // All three starting items must be present and keep their kind, because the equipped keys fall
    // back on ids 0, 1 and 2. The array index is the unique id. Repeated ids were refused above,
    // so at most one item matches and the inner loop needs no break.
    for (long long id = 0; id < 3; ++id) {
        bool found = false;
        for (const ParsedItem& p : list)
            if (p.uniqueID == id) {
                found = InventoryItem::KindFromCode(static_cast<std::int32_t>(p.code)) == kStarters[id];
                if (!found) return "the starting id " + std::to_string(id) + " holds another kind than its starting " + KindWord(kStarters[id]);
            }
        if (!found) return "the starting " + std::string(KindWord(kStarters[id])) + " (id " + std::to_string(id) + ") is missing";
    }
    // New items take their id from this number, so one at or below an existing id would lead to a
    // repeat: with items 0, 1, 2 and 7 it has to be 8 or more. INT32_MAX is let through even when
    // an item already has that id, as no higher int32 exists.
    if (*next <= top && *next != INT32_MAX)
        return "the next id " + std::to_string(*next) + " is not above every item's id";
    if (*next > INT32_MAX) return "the next id is beyond the int32 range";
    // Handed over only after every test has passed, so the caller's list is untouched when a fault
    // is returned.
    if (items) *items = std::move(list);
    return "";
}

std::string InventoryText(const PrefsValue& v, const Context& c) { return Inventory(v, c); }

// The equipped items name owned items of their kind (the starting ones while there is no
// inventory yet).
template <int kCode>
std::string Equipped(const PrefsValue& v, const Context& c) {
    // kCode is both the kind code the item must have and the unique id of the starting item of
    // that kind, which is why one number serves both comparisons below. It is a template parameter
    // because Entry::check is a plain function pointer and cannot carry extra data.
    const PrefsValue* inventory = c.lookup(InventorySystem::Key);
    if (!inventory || inventory->kind != Kind::Text) {
        if (v.intValue == kCode) return "";  // the starting bow, outfit and jewel are ids 0, 1, 2
        return "no inventory is saved, so only the starting item can be equipped, not " + std::to_string(v.intValue);
    }
    std::vector<ParsedItem> items;
    // A broken inventory is reported once, under its own key; blaming the three equipped keys too
    // would hide the real cause.
    if (!Inventory(*inventory, c, &items).empty()) return "";  // the inventory's own check names it
    for (const ParsedItem& p : items)
        if (p.uniqueID == v.intValue) {
            if (p.code == kCode) return "";
            // Unique ids do not repeat in a checked inventory, so an item of the wrong kind
            // settles the matter and the search stops.
            break;
        }
    return "the item " + std::to_string(v.intValue) + " is not an owned " +
           KindWord(InventoryItem::KindFromCode(kCode));
}

std::string LastSeenArmory(const PrefsValue& v, const Context&) { return IntIn(v, 0, InventorySystem::MaxInventorySize); }

// --- settings ---------------------------------------------------------------------------------

std::string Volume(const PrefsValue& v, const Context&) {
    return IntIn(v, GameSettings::MinVolume, GameSettings::MaxVolume);
}

std::string TextSize(const PrefsValue& v, const Context&) {
    // The accepted sizes come from GameSettings::TextSizes, but the message spells them out by
    // hand, so a change to that list needs a change to the text below.
    for (std::int32_t size : GameSettings::TextSizes)
        if (v.intValue == size) return "";
    return "expected 100, 125 or 150, not " + std::to_string(v.intValue);
}

// The largest accepted count is one below LossesBeforeOffer, so a save holding the full number is
// refused.
std::string LossStreak(const PrefsValue& v, const Context&) { return IntIn(v, 0, GameSettings::LossesBeforeOffer - 1); }

template <int kHi>
std::string UpTo(const PrefsValue& v, const Context&) {
    // The bound is a template argument so that each instance, such as UpTo<2>, fits the table's
    // plain function pointer.
    return IntIn(v, 0, kHi);
}

// 0 is the only language accepted; allowing another means widening this range.
std::string Language(const PrefsValue& v, const Context&) { return IntIn(v, 0, 0); }

using K = PlayerData::Key;
using S = GameSettings::Key;

// The keys the ad services keep (written by the services layer, which this one cannot see):
// "CanShowAd", "TimeShowAds", "TimeShowAOA" (OrvaneBridge) and "Mediation_TimeShowAds"
// (MediationBridge). Values written from the remote configuration are kept as it sent them.
const SaveSchema::Entry kEntries[] = {
    {K::Coin, Kind::Float, Amount},
    {K::Diamond, Kind::Float, Amount},
    {K::MaxEnergy, Kind::Int, MaxEnergy},
    {K::Energy, Kind::Int, Energy},
    {K::LastTimeChangeEnergy, Kind::Text, LastTimeChangeEnergy},
    {K::ManaPotion, Kind::Float, Amount},
    {K::PlayerLevel, Kind::Int, Count},
    {K::UsingBowUniqueID, Kind::Int, Equipped<0>},
    {K::UsingOutfitUniqueID, Kind::Int, Equipped<1>},
    {K::UsingJewelUniqueID, Kind::Int, Equipped<2>},
    {K::UnlockedCampaign, Kind::Text, UnlockedCampaign},
    {K::LevelSurvival, Kind::Int, Count},
    {K::LastPlayedCampaign, Kind::Int, Count},
    {K::DailyReward, Kind::Text, DailyReward},
    {K::Sound, Kind::Int, Flag},
    {K::Music, Kind::Int, Flag},
    {K::Language, Kind::Int, Language},
    {K::Blood, Kind::Int, UpTo<2>},
    {K::WinCount, Kind::Int, UpTo<2>},
    {K::IsBuyStarterPack, Kind::Int, Flag},
    {K::IsBuyFirstTimePack, Kind::Int, Flag},
    {K::IsBuyChristmasPack, Kind::Int, Flag},
    {K::IsBuyEternalWar, Kind::Int, Flag},
    {K::IsXmasActive, Kind::Int, AnyInt},
    {K::IsHollidayActive, Kind::Int, AnyInt},
    {K::PlayerRateGame, Kind::Int, Flag},
    {K::PlayCount, Kind::Int, Count},
    {K::ShowIAPPackage, Kind::Int, AnyInt},
    {K::LastSeenArmoryCount, Kind::Int, LastSeenArmory},
    {K::PlayerTotalKills, Kind::Float, Amount},
    {K::PlayerTotalHeadshots, Kind::Float, Amount},
    {K::PlayerTotalWins, Kind::Float, Amount},
    {K::NumVideoCoinLeft, Kind::Int, Count},
    {K::NumVideoDiamondLeft, Kind::Int, Count},
    {InventorySystem::Key, Kind::Text, InventoryText},
    {GameData::TryDataKey, Kind::Text, TodayTry},
    {FreeOpenChestCounter::Key::LastTimeCommonChest, Kind::Text, LastTimeChangeEnergy},
    {FreeOpenChestCounter::Key::LastTimeRareChest, Kind::Text, LastTimeChangeEnergy},
    {FreeOpenChestCounter::Key::LastTimeEpicChest, Kind::Text, LastTimeChangeEnergy},
    {ChestOpenings::Key, Kind::Text, PendingChests},
    // Written by the purchase manager in the services layer.
    {"IAPGrantedTransactions", Kind::Text, GrantedTransactions},
    {"CanShowAd", Kind::Int, Flag},
    {"TimeShowAds", Kind::Float, Seconds},
    {"TimeShowAOA", Kind::Float, Seconds},
    {"Mediation_TimeShowAds", Kind::Float, Seconds},
    {S::MusicVolume, Kind::Int, Volume},
    {S::EffectsVolume, Kind::Int, Volume},
    {S::LeftHanded, Kind::Int, Flag},
    {S::ColourBlindCues, Kind::Int, Flag},
    {S::TextSize, Kind::Int, TextSize},
    {S::ScreenShake, Kind::Int, Flag},
    {S::ReducedFlashes, Kind::Int, Flag},
    {S::AimAssist, Kind::Int, Flag},
    {S::LossStreak, Kind::Int, LossStreak},
    {DailyDeal::Key, Kind::Text, DealRecord},
    {DailyMissionController::MissionDayKey, Kind::Text, MissionDay},
    {DailyMissionController::CollectAllKey, Kind::Int, Flag},
// The day's missions, one set of keys per slot (DailyMission::PrefKey*).
#define FW_MISSION_SLOT(n)                                   \
    {"DailyMissionType" #n, Kind::Int, MissionKind},         \
    {"DailyMissionAmount" #n, Kind::Float, MissionNumber},   \
    {"DailyMissionProgress" #n, Kind::Float, MissionNumber}, \
    {"DailyMissionCollect" #n, Kind::Int, Flag}
    FW_MISSION_SLOT(0), FW_MISSION_SLOT(1), FW_MISSION_SLOT(2), FW_MISSION_SLOT(3),
    FW_MISSION_SLOT(4), FW_MISSION_SLOT(5), FW_MISSION_SLOT(6),
#undef FW_MISSION_SLOT
};
// The slots 0 to 6 are written out by hand above, so the build stops here when KindCount changes,
// until the list and this number are brought into line.
static_assert(DailyMission::KindCount == 7, "one set of mission keys per slot above");

}  // namespace

// The span looks into a constant table that lives as long as the program, so callers may keep it
// or pointers into it.
std::span<const SaveSchema::Entry> SaveSchema::Entries() { return kEntries; }

const SaveSchema::Entry* SaveSchema::Find(std::string_view key) {
    // A plain scan with an exact, case-sensitive comparison; the first match wins, so a key must
    // be listed only once.
    for (const Entry& e : kEntries)
        if (e.key == key) return &e;
    return nullptr;
}

std::string SaveSchema::Check(std::string_view key, const PrefsValue& value, const Context& context) {
    const Entry* entry = Find(key);
    if (!entry) return "not a key of the save";
    // The kind has to be settled first, since each check reads only the member for its own kind,
    // for example floatValue for "Coin". An int stored there yields "expected a float, not an
    // int", and the amount check never runs.
    if (value.kind != entry->kind)
        return std::string("expected ") + (entry->kind == Kind::Int ? "an int" : entry->kind == Kind::Float ? "a float" : "a text") +
               ", not " + (value.kind == Kind::Int ? "an int" : value.kind == Kind::Float ? "a float" : "a text");
    return entry->check(value, context);
}

}  // namespace fw
