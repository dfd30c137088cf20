/*
 * Keeps one start time per chest kind in the preferences and derives the waiting time from it on
 * request, so nothing runs between calls and the clocks go on while the game is closed. KeyOf and
 * DaysOf map an id to its key and period, and ReadTicks turns stored text into a number or −1.
 * SetTimeForFirstTime should run before time left is asked for, because an unset clock is
 * otherwise computed from −1 as if it had started then.
 */
#include "data/chest_clock.h"

#include <cstdio>

#include "data/game_utils.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"

namespace fw {

using engine::Prefs;

namespace {

std::string K(std::string_view key) { return std::string(key); }

// Unknown ids fall through to the epic chest, here and in DaysOf, so key and period stay matched.
std::string_view KeyOf(std::int32_t id) {
    using Key = FreeOpenChestCounter::Key;
    switch (id) {
        case 0:
            return Key::LastTimeCommonChest;
        case 1:
            return Key::LastTimeRareChest;
        default:
            return Key::LastTimeEpicChest;
    }
}

std::int32_t DaysOf(std::int32_t id) {
    switch (id) {
        case 0:
            return 1;
        case 1:
            return 3;
        default:
            return 7;
    }
}

std::string Get(std::string_view key) { return Prefs::GetString(K(key), K(FreeOpenChestCounter::Default)); }
void Set(std::string_view key, const std::string& v) { Prefs::SetString(K(key), v); }

}  // namespace

std::string FreeOpenChestCounter::LastTimeCommonChest() { return Get(Key::LastTimeCommonChest); }
void FreeOpenChestCounter::SetLastTimeCommonChest(const std::string& v) { Set(Key::LastTimeCommonChest, v); }
std::string FreeOpenChestCounter::LastTimeRareChest() { return Get(Key::LastTimeRareChest); }
void FreeOpenChestCounter::SetLastTimeRareChest(const std::string& v) { Set(Key::LastTimeRareChest, v); }
std::string FreeOpenChestCounter::LastTimeEpicChest() { return Get(Key::LastTimeEpicChest); }
void FreeOpenChestCounter::SetLastTimeEpicChest(const std::string& v) { Set(Key::LastTimeEpicChest, v); }

std::int64_t FreeOpenChestCounter::ReadTicks(std::string_view key) {
    const std::string text = Get(key);
    if (const auto ticks = GameUtils::ParseInteger(text)) return *ticks;
    const std::string side = K(key) + ".bad";
    // The side copy doubles as a marker: while it equals the damaged text, neither the copy nor
    // the log line is repeated, however often the clock is read. A different damaged text replaces
    // it and is logged again.
    if (!(Prefs::HasKey(side) && Prefs::GetString(side) == text)) {
        Prefs::SetString(side, text);
        engine::Log::Error("FreeOpenChestCounter: stored value of \"" + K(key) + "\" does not parse: \"" + text +
                           "\" (kept as \"" + side + "\"); using -1");
    }
    return -1;
}

std::int64_t FreeOpenChestCounter::GetTimeLeftChest(std::int32_t id) {
    // A rare chest stamped two days ago has 3 − 2 = 1 day left, 864000000000 ticks; stamped four
    // days ago it gives minus one day, which means ready.
    return GameUtils::GetTimeLeftInTicks(ReadTicks(KeyOf(id)), DaysOf(id));
}

void FreeOpenChestCounter::SetTimeForFirstTime() {
    // Read once before the loop, so all clocks set in this call start at the same tick.
    const std::string now = std::to_string(GameUtils::GetTicksNow());
    for (std::int32_t id = 0; id < 3; ++id)
        if (ReadTicks(KeyOf(id)) < 0) Set(KeyOf(id), now);
}

void FreeOpenChestCounter::SetNewTimeChest(std::int32_t id) {
    // Without this check KeyOf would turn an unknown id into the epic key and reset that clock.
    if (id < 0 || id > 2) return;
    Set(KeyOf(id), std::to_string(GameUtils::GetTicksNow()));
}

std::string FreeOpenChestCounter::FormatTimeLeft(std::int64_t ticksLeft) {
    if (ticksLeft <= 0) return "Free Chest Ready!";
    char text[64];
    // The width of 2 is a minimum, so hours above 99 print in full. The casts match %lld on
    // platforms where the 64-bit type is not long long.
    std::snprintf(text, sizeof text, "Free chest in: %02lld:%02lld:%02lld",
                  static_cast<long long>(GameUtils::GetHours(ticksLeft)),
                  static_cast<long long>(GameUtils::GetMinutes(ticksLeft)),
                  static_cast<long long>(GameUtils::GetSeconds(ticksLeft)));
    return text;
}

}  // namespace fw
