/*
 * Reads and writes the player profile straight through Prefs, so a getter reads the store on every
 * call. Amounts pass through a float and saturate at the int64 limits; campaign progress is parsed
 * from its text on each use and joined again when it is updated. Unusable stored values are copied
 * to a side key while the getters go on with a substitute. Setters that raise an event store first
 * and notify last, so a listener reading the profile finds the new value. Lowering the maximum and
 * the offline restore both go through SetEnergy, which caps, stamps and notifies.
 */
#include "data/player_data.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <optional>

#include "data/game_utils.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"

namespace fw {

namespace {

using engine::Prefs;

std::string K(std::string_view key) { return std::string(key); }

// Takes a 64-bit value so that callers can do the arithmetic wide and narrow it once: a difference
// of 3,000,000,000 becomes 2,147,483,647 instead of wrapping to a negative number.
std::int32_t ClampToInt32(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

std::int64_t SaturatingSub(std::int64_t a, std::int64_t b) {
    std::int64_t r = 0;
    if (!__builtin_sub_overflow(a, b, &r)) return r;
    // A subtraction overflows only when the operands differ in sign, so the sign of b alone tells
    // the direction: taking away a negative runs past the top, taking away a positive past the
    // bottom.
    return b < 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

// Amounts stored as floats read back truncated toward zero. A store holding a value no int64
// can hold (edited by hand, or NaN) saturates instead of converting out of range.
std::int64_t ReadAmount(std::string_view key) {
    const float f = Prefs::GetFloat(K(key), 0.0f);
    // NaN fails both limit comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(f)) return 0;
    constexpr float kLimit = 9.2233720368547758e18f;  // 2^63
    // 2^63 is exact as a float but one more than int64 can hold, so equality must saturate too.
    if (f >= kLimit) return std::numeric_limits<std::int64_t>::max();
    if (f <= -kLimit) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(f);
}

void WriteAmount(std::string_view key, std::int64_t v) { Prefs::SetFloat(K(key), static_cast<float>(v)); }

// Keeps the first copy of a stored value that cannot be used, so that a later well-formed write
// of the key does not lose it, and reports it once per bad value. The log gets a short, escaped
// form; the copy holds the whole value.
void ReportBadText(std::string_view key, const std::string& text, std::string_view fallback,
                   std::string_view why = "does not parse") {
    const std::string side = K(key) + ".bad";
    // An equal copy under the side key marks this value as already reported, which keeps getters
    // that run often from filling the log. A different bad value passes, replaces the copy and is
    // logged.
    if (Prefs::HasKey(side) && Prefs::GetString(side) == text) return;
    const bool copied = Prefs::SetString(side, text);
    engine::Log::Error(
        "PlayerData: stored value of \"" + K(key) + "\" " + std::string(why) + ": " + engine::Log::Quote(text) +
        (copied ? " (kept as \"" + side + "\")" : " (a copy under \"" + side + "\" could not be written)") +
        "; using " + std::string(fallback));
}

std::string EnergyCapRange() {
    return std::to_string(PlayerData::MinMaxEnergy) + " to " + std::to_string(PlayerData::MaxMaxEnergy);
}

struct CampaignEntry {
    std::int32_t id = 0;
    std::int32_t star = 0;
};

std::optional<CampaignEntry> ParseEntry(std::string_view entry) {
    const auto colon = entry.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const auto id = GameUtils::ParseInt32(entry.substr(0, colon));
    const auto star = GameUtils::ParseInt32(entry.substr(colon + 1));
    // Tests whether the optionals hold a number, not the number itself, so "0:0" is a valid entry.
    if (!id || !star) return std::nullopt;
    return CampaignEntry{*id, *star};
}

// Splits the progress text into entries; `bad` is set when any entry does not parse.
std::vector<CampaignEntry> ParseCampaign(std::string_view text, bool& bad) {
    std::vector<CampaignEntry> entries;
    bad = false;
    while (true) {
        const auto dash = text.find('-');
        // For the last entry `dash` is npos, and substr then takes all that is left.
        if (auto e = ParseEntry(text.substr(0, dash))) {
            entries.push_back(*e);
        } else {
            bad = true;
        }
        if (dash == std::string_view::npos) break;
        text.remove_prefix(dash + 1);
    }
    return entries;
}

// The progress as the game uses it: the stored entries, or, for a damaged text, the entries
// that parse plus the always-open first level.
std::vector<CampaignEntry> ReadCampaign() {
    const std::string text = PlayerData::UnlockedCampaign();
    bool bad = false;
    auto entries = ParseCampaign(text, bad);
    if (bad) {
        // Only a damaged text gets the first level put back; a well-formed text without id 0 is
        // returned as it stands. The addition lives in the returned list, and the stored text
        // stays unchanged until progress is next written.
        const bool hasFirst =
            std::any_of(entries.begin(), entries.end(), [](const CampaignEntry& e) { return e.id == 0; });
        if (!hasFirst) entries.insert(entries.begin(), CampaignEntry{0, 0});
        ReportBadText(PlayerData::Key::UnlockedCampaign, text, "the entries that parse");
    }
    return entries;
}

// The inverse of ParseCampaign: {0, 3} and {101, 0} give "0:3-101:0". An empty list would give a
// text that parses as damaged; UpdateCampaignProgress, the one caller, has at least one entry by
// then.
std::string JoinCampaign(const std::vector<CampaignEntry>& entries) {
    std::string text;
    for (const auto& e : entries) {
        if (!text.empty()) text += '-';
        text += std::to_string(e.id) + ':' + std::to_string(e.star);
    }
    return text;
}

}  // namespace

// Plain int properties: read with the default, store, nothing more.
#define FW_INT_PROPERTY(Name, defaultValue)                                               \
    std::int32_t PlayerData::Name() { return Prefs::GetInt(K(Key::Name), defaultValue); } \
    void PlayerData::Set##Name(std::int32_t v) { Prefs::SetInt(K(Key::Name), v); }

// For amounts whose setter has nobody to notify; Coin and Diamond are written out below because
// theirs raise events.
#define FW_AMOUNT_PROPERTY(Name)                                      \
    std::int64_t PlayerData::Name() { return ReadAmount(Key::Name); } \
    void PlayerData::Set##Name(std::int64_t v) { WriteAmount(Key::Name, v); }

// Each name must exist as a constant in PlayerData::Key and as a getter and setter pair in the
// class. The saved key is the constant's text, not the name: PlayerLevel is stored under
// "CharacterLevel".
FW_AMOUNT_PROPERTY(ManaPotion)
FW_INT_PROPERTY(PlayerLevel, 0)
FW_INT_PROPERTY(UsingBowUniqueID, 0)
FW_INT_PROPERTY(UsingOutfitUniqueID, 0)
FW_INT_PROPERTY(UsingJewelUniqueID, 0)
FW_INT_PROPERTY(LevelSurvival, 0)
FW_INT_PROPERTY(LastPlayedCampaign, 0)
FW_INT_PROPERTY(Language, 0)
FW_INT_PROPERTY(Blood, Default::Blood)
FW_INT_PROPERTY(WinCount, 0)
FW_INT_PROPERTY(IsBuyStarterPack, 0)
FW_INT_PROPERTY(IsBuyFirstTimePack, 0)
FW_INT_PROPERTY(IsBuyChristmasPack, 0)
FW_INT_PROPERTY(IsBuyEternalWar, 0)
FW_INT_PROPERTY(IsXmasActive, 0)
FW_INT_PROPERTY(IsHollidayActive, 0)
FW_INT_PROPERTY(PlayerRateGame, 0)
FW_INT_PROPERTY(PlayCount, 0)
FW_INT_PROPERTY(ShowIAPPackage, 0)
FW_INT_PROPERTY(LastSeenArmoryCount, 0)
FW_AMOUNT_PROPERTY(PlayerTotalKills)
FW_AMOUNT_PROPERTY(PlayerTotalHeadshots)
FW_AMOUNT_PROPERTY(PlayerTotalWins)
FW_INT_PROPERTY(NumVideoCoinLeft, 0)
FW_INT_PROPERTY(NumVideoDiamondLeft, 0)

#undef FW_INT_PROPERTY
#undef FW_AMOUNT_PROPERTY

std::int64_t PlayerData::Coin() { return ReadAmount(Key::Coin); }

void PlayerData::SetCoin(std::int64_t v) {
    // Must be read before the write, or the reported change would compare the new value with
    // itself.
    const std::int64_t old = Coin();
    WriteAmount(Key::Coin, v);
    OnCoinChange.Invoke(v, SaturatingSub(v, old));
}

std::int64_t PlayerData::Diamond() { return ReadAmount(Key::Diamond); }

void PlayerData::SetDiamond(std::int64_t v) {
    const std::int64_t old = Diamond();
    WriteAmount(Key::Diamond, v);
    OnDiamondChange.Invoke(v, SaturatingSub(v, old));
}

std::int32_t PlayerData::MaxEnergy() {
    const std::int32_t stored = Prefs::GetInt(K(Key::MaxEnergy), Default::MaxEnergy);
    const std::int32_t cap = std::clamp(stored, MinMaxEnergy, MaxMaxEnergy);
    // The stored number is left alone, so each read corrects it afresh: 20,000 reads as 10,000 and
    // 1 reads as 3.
    if (cap != stored)
        ReportBadText(Key::MaxEnergy, std::to_string(stored), std::to_string(cap), "is outside " + EnergyCapRange());
    return cap;
}

void PlayerData::SetMaxEnergy(std::int32_t v) {
    if (const std::int32_t cap = std::clamp(v, MinMaxEnergy, MaxMaxEnergy); cap != v) {
        engine::Log::Error("PlayerData: a maximum energy of " + std::to_string(v) + " is outside " + EnergyCapRange() +
                           "; storing " + std::to_string(cap));
        v = cap;
    }
    // An unchanged maximum returns before any write, so it neither restamps the energy time nor
    // raises an event.
    if (v == MaxEnergy()) return;
    // Stored before the energy is touched, because SetEnergy caps against the stored maximum.
    // Lowering it from 60 to 40 with 55 energy left stores 40 for both and raises
    // OnEnergyChange(40, -15).
    Prefs::SetInt(K(Key::MaxEnergy), v);
    if (Energy() > v) SetEnergy(v);
}

std::int32_t PlayerData::Energy() { return Prefs::GetInt(K(Key::Energy), Default::Energy); }

void PlayerData::SetEnergy(std::int32_t v) {
    // The cap comes before the difference is taken, so listeners hear what was really gained: 70
    // asked with a maximum of 60 and 58 in store reports (60, 2).
    v = std::min(v, MaxEnergy());
    const std::int32_t old = Energy();
    Prefs::SetInt(K(Key::Energy), v);
    // Restarts the offline count even when the value did not change; it precedes the event so that
    // listeners see value and stamp together.
    SetLastTimeChangeEnergy(GameUtils::GetTimeInSecondsNow());
    OnEnergyChange.Invoke(v, ClampToInt32(static_cast<std::int64_t>(v) - old));
}

// Kept as text because a float could not hold present-day seconds exactly. The tolerance is added
// to the current time rather than taken from the stored number, which may lie near the int64
// limits.
std::int64_t PlayerData::LastTimeChangeEnergy() {
    const std::string text = Prefs::GetString(K(Key::LastTimeChangeEnergy), std::string(Default::LastTimeChangeEnergy));
    const auto seconds = GameUtils::ParseInteger(text);
    if (!seconds) {
        ReportBadText(Key::LastTimeChangeEnergy, text, "-1 (never changed)");
        return -1;
    }
    // A clock set back by hours is the player's business; a stamp beyond any such error is
    // damage, and would turn into an absurd restore.
    if (*seconds > GameUtils::GetTimeInSecondsNow() + FutureStampToleranceSeconds) {
        ReportBadText(Key::LastTimeChangeEnergy, text, "-1 (never changed)", "lies more than a day in the future");
        return -1;
    }
    return *seconds;
}

void PlayerData::SetLastTimeChangeEnergy(std::int64_t seconds) {
    Prefs::SetString(K(Key::LastTimeChangeEnergy), std::to_string(seconds));
}

std::string PlayerData::UnlockedCampaign() {
    return Prefs::GetString(K(Key::UnlockedCampaign), std::string(Default::UnlockedCampaign));
}

void PlayerData::SetUnlockedCampaign(const std::string& v) {
    bool bad = false;
    // Run only for its verdict; the parsed entries are dropped. One bad entry refuses the whole
    // text.
    ParseCampaign(v, bad);
    if (bad) {
        engine::Log::Error("PlayerData: refused to store " + engine::Log::Quote(v) + " as \"" +
                           K(Key::UnlockedCampaign) + "\": not a list of id:stars entries");
        return;
    }
    Prefs::SetString(K(Key::UnlockedCampaign), v);
}

std::string PlayerData::DailyReward() {
    return Prefs::GetString(K(Key::DailyReward), std::string(Default::DailyReward));
}

void PlayerData::SetDailyReward(const std::string& v) { Prefs::SetString(K(Key::DailyReward), v); }

std::int32_t PlayerData::Music() { return Prefs::GetInt(K(Key::Music), Default::Music); }

void PlayerData::SetMusic(std::int32_t v) {
    Prefs::SetInt(K(Key::Music), v);
    // The number is stored as given, but only 1 counts as on: storing 2 notifies listeners with
    // false.
    OnMusicChange.Invoke(v == 1);
}

std::int32_t PlayerData::Sound() { return Prefs::GetInt(K(Key::Sound), Default::Sound); }

void PlayerData::SetSound(std::int32_t v) {
    Prefs::SetInt(K(Key::Sound), v);
    OnSoundChange.Invoke(v == 1);
}

std::vector<std::int32_t> PlayerData::GetCampaignUnlocked() {
    std::vector<std::int32_t> ids;
    for (const auto& e : ReadCampaign()) ids.push_back(e.id);
    return ids;
}

std::int32_t PlayerData::GetCampaignStar(int world, int level) {
    // World 1, level 5 is id 105 and splits back into 1 and 5. Level 105 of world 0 would give the
    // same id, so levels must stay within 0 to 99.
    const int id = GameUtils::GetCampaignID(world, level);
    for (const auto& e : ReadCampaign()) {
        if (e.id == id) return e.star;
    }
    return -1;
}

bool PlayerData::IsCampaignUnlocked(int world, int level) {
    const auto entries = ReadCampaign();
    return std::any_of(entries.begin(), entries.end(), [&](const CampaignEntry& e) {
        return GameUtils::GetWordID(e.id) == world && GameUtils::GetLevelID(e.id) == level;
    });
}

void PlayerData::UpdateCampaignProgress(int world, int level, int star) {
    auto entries = ReadCampaign();
    const int id = GameUtils::GetCampaignID(world, level);
    const bool unlocked = std::any_of(entries.begin(), entries.end(), [&](const CampaignEntry& e) {
        return GameUtils::GetWordID(e.id) == world && GameUtils::GetLevelID(e.id) == level;
    });
    if (!unlocked) {
        // Recording stars on a locked level takes two calls: with star 3, the first appends
        // "105:0" and the second raises it to "105:3".
        entries.push_back({id, 0});
    } else {
        for (auto& e : entries) {
            // Stars only go up, so replaying a level with a worse result keeps the best one.
            if (e.id == id && e.star < star) e.star = star;
        }
    }
    // Written on every call, even when nothing changed. After a damaged text this stores the
    // repaired list in its place; ReadCampaign has already tried to copy the original to the side
    // key.
    Prefs::SetString(K(Key::UnlockedCampaign), JoinCampaign(entries));
}

void PlayerData::AddWinCount() {
    // The count stops at 2, the first value for which IsRewardedHere is true, and stays there
    // until it is reset.
    if (WinCount() < 2) SetWinCount(WinCount() + 1);
}

bool PlayerData::IsRewardedHere() { return WinCount() > 1; }

void PlayerData::ResetWinCount() { SetWinCount(0); }

// Has to run before anything else calls SetEnergy in this run: that call stamps the present time,
// and the time spent away would be lost.
void PlayerData::CheckRestoreEnergyOffline() {
    const std::int64_t stored = LastTimeChangeEnergy();
    const std::int64_t now = GameUtils::GetTimeInSecondsNow();
    // Covers both a first run and a stamp that was rejected; counting starts from now and no
    // energy is given.
    if (stored < 0) {
        SetLastTimeChangeEnergy(now);
        return;
    }
    // 150 seconds are 2.5 minutes and give 2, while 210 seconds are 3.5 and give 4. What rounding
    // drops is not carried over, since SetEnergy stamps the present time. With 10 energy, a clock
    // set back 20 minutes gives -20, and the sum is held at 0.
    const float minutes = static_cast<float>(SaturatingSub(now, stored)) / 60.0f;
    // rint: nearest whole minute, halves to the even neighbour.
    // A clock moved by centuries still gives a gain that fits; the sum is then clamped.
    const float gain = std::clamp(std::rint(minutes), -2147483648.0f, 2147483648.0f);
    // A clock set back may take energy away, but never below nothing.
    SetEnergy(ClampToInt32(std::max<std::int64_t>(Energy() + static_cast<std::int64_t>(gain), 0)));
}

}  // namespace fw
