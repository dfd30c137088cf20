#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace fw {

/// The free-chest clocks: for each chest kind the moment its clock was last reset, stored as a
/// decimal count of 100-nanosecond ticks of the local clock (GameUtils::GetTicksNow), default
/// "-1" (never). A kind's free copy is ready once its days (1 common, 3 rare, 7 epic) have
/// passed since that moment.
///
/// A stored text that is not a decimal integer is reported in the log, kept once under
/// "<key>.bad" and read as "-1", so the next SetTimeForFirstTime restarts that clock.
class FreeOpenChestCounter {
public:
    struct Key {
        static constexpr std::string_view LastTimeCommonChest = "LastTimeCommonChest";
        static constexpr std::string_view LastTimeRareChest = "LastTimeRareChest";
        static constexpr std::string_view LastTimeEpicChest = "LastTimeEpicChest";
    };
    static constexpr std::string_view Default = "-1";

    static std::string LastTimeCommonChest();
    static void SetLastTimeCommonChest(const std::string& v);
    static std::string LastTimeRareChest();
    static void SetLastTimeRareChest(const std::string& v);
    static std::string LastTimeEpicChest();
    static void SetLastTimeEpicChest(const std::string& v);

    /// Ticks until chest `id`'s free copy is ready: stored ticks + days × 864000000000 − now.
    /// Zero or less means ready. Id 0 is common, 1 rare, any other id epic.
    static std::int64_t GetTimeLeftChest(std::int32_t id);
    /// Sets every clock that holds a negative number (or does not read) to now: on a first run
    /// the common chest is free after one day, the rare after three, the epic after seven.
    static void SetTimeForFirstTime();
    /// Resets chest `id`'s clock to now (a free copy was claimed); any id other than 0, 1, 2
    /// does nothing.
    static void SetNewTimeChest(std::int32_t id);

    /// The chest tab's line for `ticksLeft`: "Free Chest Ready!" at zero or below, else
    /// "Free chest in: " and hours, minutes and seconds, each at least two digits, joined by
    /// ':' (hours are not wrapped at 24: "167:59:59").
    static std::string FormatTimeLeft(std::int64_t ticksLeft);

private:
    /// The stored ticks of `key`; −1 when absent or unreadable (reported).
    static std::int64_t ReadTicks(std::string_view key);
};

}  // namespace fw
