#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "data/equipment_effect.h"
#include "engine/core/vec2.h"
#include "engine/render/color.h"

namespace fw {

/// The game's colours are the engine's: RGBA channels from 0 to 1.
using Color = engine::Color;

/// A point on the local clock in 100-nanosecond ticks counted from midnight, 1 January of
/// year 1. A day is 864,000,000,000 ticks. The calendar is the proleptic Gregorian one.
struct DateTime {
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerMinute = 600'000'000;
    static constexpr std::int64_t TicksPerHour = 36'000'000'000;
    static constexpr std::int64_t TicksPerDay = 864'000'000'000;

    std::int64_t Ticks = 0;

    /// True for a calendar date of years 1 to 9999.
    static bool IsValidDate(int year, int month, int day);
    /// Midnight of the given date. @warning The date must be valid (IsValidDate).
    static DateTime FromDate(int year, int month, int day);

    int Year() const;
    int Month() const;   ///< 1 to 12
    int Day() const;     ///< 1 to 31
    int Hour() const;    ///< 0 to 23
    int Minute() const;  ///< 0 to 59
    int Second() const;  ///< 0 to 59
    /// Midnight of the same day. For the first ticks of the int64 range, whose midnight cannot
    /// be counted, the earliest midnight that can.
    DateTime Date() const;
    /// `days` later (earlier when negative); saturates at the ends of the int64 range.
    DateTime AddDays(std::int64_t days) const;

    constexpr auto operator<=>(const DateTime&) const = default;
};

/// Shared static helpers: time and dates on the local clock, chance rolls, screen size, team
/// colours, campaign numbering and the merging of worn items' effects.
class GameUtils {
public:
    // --- clock -----------------------------------------------------------------------------

    /// Ticks of the local clock now, or the override when one is set.
    static std::int64_t GetTicksNow();
    /// Replaces the clock (tests, tools); std::nullopt goes back to the real clock.
    static void SetNowOverride(std::optional<std::int64_t> ticks);
    static DateTime Now() { return {GetTicksNow()}; }
    /// Midnight of today on the local clock.
    static DateTime Today() { return Now().Date(); }

    /// Whole seconds of the local clock since midnight, 1 January of year 1.
    static std::int64_t GetTimeInSecondsNow();

    /// The date at midnight of fields 0, 1, 2 (year, month, day) of `input` split at ':';
    /// further fields are ignored. std::nullopt when they are not decimal integers of a valid
    /// date.
    static std::optional<DateTime> TryGetDate(std::string_view input);
    /// As TryGetDate, but a text that does not parse is logged as an error and gives
    /// midnight of 1 January of year 1 (the earliest date, so whatever it gates is due).
    static DateTime GetDate(std::string_view input);

    /// Ticks from now until `inputDate` + `dayCount` days (negative once that has passed).
    /// Saturates at the ends of the int64 range.
    static std::int64_t GetTimeLeftInTicks(DateTime inputDate, int dayCount);
    /// The same with the date given as ticks.
    static std::int64_t GetTimeLeftInTicks(std::int64_t inputTicks, int dayCount);

    /// Whole hours of a tick count; truncates toward zero, so negative counts give <= 0.
    static std::int64_t GetHours(std::int64_t ticks);
    /// Minutes past the whole hours, -59 to 59.
    static std::int64_t GetMinutes(std::int64_t ticks);
    /// Seconds past the whole minutes, -59 to 59.
    static std::int64_t GetSeconds(std::int64_t ticks);

    // --- stored texts ----------------------------------------------------------------------

    /// A decimal integer with an optional sign, surrounded by optional spaces or tabs, as the
    /// stored texts hold them ("12", "-1", " 7 "). std::nullopt for anything else, including an
    /// empty text and values beyond the int64 range.
    static std::optional<std::int64_t> ParseInteger(std::string_view text);
    /// As ParseInteger, limited to the int32 range.
    static std::optional<std::int32_t> ParseInt32(std::string_view text);

    // --- chance ----------------------------------------------------------------------------

    /// True when a uniform real in [0, 100] from engine::Random is below `chance` (a
    /// percentage): 0 never succeeds, anything above 100 always does.
    static bool CanTriggerThis(float chance);

    // --- screen ----------------------------------------------------------------------------

    /// Half height of the orthographic camera, in world units.
    static constexpr float CameraHalfHeight = 32.0f;
    /// Width / height of the screen used when there is neither an app nor a camera (tools, tests).
    static inline float screenAspect = 16.0f / 9.0f;

    /// Half the world-space width (x) and height (y) of the screen, from the main camera's view
    /// of the app's output (half height 32 without a camera). With neither an app nor a camera:
    /// (32 × screenAspect, 32).
    static engine::Vec2 GetScreenWorldSize();
    /// (32 × aspect, 32). A non-positive or non-finite aspect falls back to 16:9.
    static engine::Vec2 GetScreenWorldSize(float aspect);

    // --- teams -----------------------------------------------------------------------------

    static constexpr Color BlueTeam{19.0f / 255.0f, 46.0f / 255.0f, 163.0f / 255.0f, 1.0f};
    static constexpr Color RedTeam{163.0f / 255.0f, 34.0f / 255.0f, 19.0f / 255.0f, 1.0f};
    /// BlueTeam for team 0, RedTeam for any other team.
    static constexpr Color TeamColor(int team) { return team == 0 ? BlueTeam : RedTeam; }

    // --- campaign numbering ------------------------------------------------------------------

    /// world × 100 + level (world 2, level 7 is 207).
    static constexpr int GetCampaignID(int world, int level) { return world * 100 + level; }
    static constexpr int GetWordID(int campaign) { return campaign / 100; }
    static constexpr int GetLevelID(int campaign) { return campaign % 100; }

    /// Moves (world, level) to the next level of the campaign whose worlds hold
    /// `levelCounts[w]` levels: the next level of the same world, else level 0 of the next
    /// world. Returns false and changes nothing at the last level of the last world, or when
    /// `world` is not a world of the map.
    static bool GetNextWorld(int& world, int& level, std::span<const int> levelCounts);
    /// The same over the live GameData's level map; false (nothing changed) while there is no
    /// GameData.
    static bool GetNextWorld(int& world, int& level);

    // --- items -----------------------------------------------------------------------------

    /// The merged effects of the worn outfit, bow and jewel: each kind once, in order of first
    /// appearance (outfit first), amounts summed. This order is the hit pipeline's order.
    static std::vector<Equipment_Effect> SumarizeEquipmentEffect(const std::vector<Equipment_Effect>& body,
                                                                 const std::vector<Equipment_Effect>& weapon,
                                                                 const std::vector<Equipment_Effect>& jewel);
};

}  // namespace fw
