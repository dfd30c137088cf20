/*
 * Provides the date and clock arithmetic, the parsing of stored texts, and small helpers for
 * chance, screen extents, campaign progress and item effects. Time is a signed 64-bit tick count
 * from midnight of 1 January of year 1, in the local zone, and sums that could leave that range
 * stop at its ends. Dates read from text go through ParseInt32 and IsValidDate before FromDate
 * turns them into ticks. Apart from the clock override the functions keep no state of their own,
 * though some read the live GameData, camera or app.
 */
#include "data/game_utils.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <climits>
#include <cmath>
#include <ctime>
#include <string>

#include "data/game_data.h"
#include "engine/app/app.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/render/camera.h"

namespace fw {

namespace {

namespace chr = std::chrono;

// Ticks between 1 January of year 1 and the Unix epoch.
constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

// While set, GetTicksNow returns this fixed value, so time stands still for everything built on
// it; nullopt goes back to the system clock.
std::optional<std::int64_t> g_nowOverride;

// The day that tick 0 falls on; CalendarOf and FromDate both count days from it, so they must keep
// using the same origin.
constexpr chr::sys_days kYearOne = chr::sys_days{chr::year{1} / chr::January / 1};

chr::year_month_day CalendarOf(std::int64_t ticks) {
    // Floor division keeps times before midnight on the right day even for negative ticks.
    std::int64_t days = ticks / DateTime::TicksPerDay;
    // Integer division rounds toward zero, so tick -1 gives day 0 with a negative remainder; the
    // step back puts it on day -1, 31 December of year 0.
    if (ticks % DateTime::TicksPerDay < 0) --days;
    return chr::year_month_day{kYearOne + chr::days{days}};
}

// The result is always from 0 to TicksPerDay - 1: the remainder for tick -1 is -1, which becomes
// the last tick of the previous day.
std::int64_t TimeOfDay(std::int64_t ticks) {
    std::int64_t t = ticks % DateTime::TicksPerDay;
    return t < 0 ? t + DateTime::TicksPerDay : t;
}

}  // namespace

// --- DateTime ---------------------------------------------------------------------------------

bool DateTime::IsValidDate(int year, int month, int day) {
    // These bounds come first because chrono's month and day hold only small unsigned values, so a
    // negative or huge number must not reach them. The ok() call then settles month lengths and
    // leap years: 2020:2:29 passes, 2019:2:29 does not.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) return false;
    return chr::year_month_day{chr::year{year}, chr::month{static_cast<unsigned>(month)},
                               chr::day{static_cast<unsigned>(day)}}
        .ok();
}

// Does not check its input; call IsValidDate first, as TryGetDate does. The result is midnight of
// that day, so 1:1:2 gives exactly TicksPerDay.
DateTime DateTime::FromDate(int year, int month, int day) {
    const chr::sys_days d{chr::year{year} / chr::month{static_cast<unsigned>(month)} /
                          chr::day{static_cast<unsigned>(day)}};
    return {(d - kYearOne).count() * TicksPerDay};
}

int DateTime::Year() const { return static_cast<int>(CalendarOf(Ticks).year()); }
int DateTime::Month() const { return static_cast<int>(static_cast<unsigned>(CalendarOf(Ticks).month())); }
int DateTime::Day() const { return static_cast<int>(static_cast<unsigned>(CalendarOf(Ticks).day())); }
int DateTime::Hour() const { return static_cast<int>(TimeOfDay(Ticks) / TicksPerHour); }
int DateTime::Minute() const { return static_cast<int>(TimeOfDay(Ticks) % TicksPerHour / TicksPerMinute); }
int DateTime::Second() const { return static_cast<int>(TimeOfDay(Ticks) % TicksPerMinute / TicksPerSecond); }
DateTime DateTime::Date() const {
    const std::int64_t sinceMidnight = TimeOfDay(Ticks);
    // The midnight before the earliest tick cannot be counted: the earliest whole day is used.
    if (Ticks < INT64_MIN + sinceMidnight) return {INT64_MIN / TicksPerDay * TicksPerDay};
    return {Ticks - sinceMidnight};
}

// Both the multiplication and the addition are checked, and an overflow in either returns the end
// of the range that the sign of days points to.
DateTime DateTime::AddDays(std::int64_t days) const {
    std::int64_t offset = 0;
    std::int64_t sum = 0;
    if (__builtin_mul_overflow(days, TicksPerDay, &offset) || __builtin_add_overflow(Ticks, offset, &sum))
        return {days < 0 ? INT64_MIN : INT64_MAX};
    return {sum};
}

// --- clock ------------------------------------------------------------------------------------

std::int64_t GameUtils::GetTicksNow() {
    if (g_nowOverride) return *g_nowOverride;
    const auto now = chr::system_clock::now();
    // A tick is 100 nanoseconds, hence the division.
    const std::int64_t unixTicks = chr::duration_cast<chr::nanoseconds>(now.time_since_epoch()).count() / 100;
    // The local clock is UTC plus the zone's current offset (daylight saving included).
    const std::time_t t = chr::system_clock::to_time_t(now);
    std::tm local{};
    long offsetSeconds = 0;
    // If the conversion fails the offset stays 0 and the result is plain UTC. Because the offset
    // is included, the returned time jumps when daylight saving starts or ends.
    if (localtime_r(&t, &local) != nullptr) offsetSeconds = local.tm_gmtoff;
    return kUnixEpochTicks + unixTicks + static_cast<std::int64_t>(offsetSeconds) * DateTime::TicksPerSecond;
}

void GameUtils::SetNowOverride(std::optional<std::int64_t> ticks) { g_nowOverride = ticks; }

// Whole seconds since year 1, not since the Unix epoch.
std::int64_t GameUtils::GetTimeInSecondsNow() { return GetTicksNow() / DateTime::TicksPerSecond; }

// --- stored texts -----------------------------------------------------------------------------

std::optional<std::int64_t> GameUtils::ParseInteger(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    // from_chars takes '-' but not '+'; a '+' must be followed by a digit, not another sign.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (text.empty() || text.front() == '-') return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    std::int64_t value = 0;
    const auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Checking the end pointer is what refuses a partly read text, since from_chars succeeds on
    // "12a" after two characters.
    if (err != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<std::int32_t> GameUtils::ParseInt32(std::string_view text) {
    const auto v = ParseInteger(text);
    if (!v || *v < INT32_MIN || *v > INT32_MAX) return std::nullopt;
    return static_cast<std::int32_t>(*v);
}

// Reads the first three ':' fields and ignores whatever follows the third, so a longer record such
// as "2019:10:8:0:0:0:0" gives 8 October 2019. "2019:10" fails because its second field has no
// colon after it.
std::optional<DateTime> GameUtils::TryGetDate(std::string_view input) {
    int fields[3] = {};
    for (int& field : fields) {
        const auto colon = input.find(':');
        const auto value = ParseInt32(input.substr(0, colon));
        if (!value) return std::nullopt;
        field = *value;
        if (colon == std::string_view::npos) {
            input = {};
            if (&field != &fields[2]) return std::nullopt;
        } else {
            input.remove_prefix(colon + 1);
        }
    }
    if (!DateTime::IsValidDate(fields[0], fields[1], fields[2])) return std::nullopt;
    return DateTime::FromDate(fields[0], fields[1], fields[2]);
}

DateTime GameUtils::GetDate(std::string_view input) {
    if (auto date = TryGetDate(input)) return *date;
    engine::Log::Error("GameUtils.GetDate: " + engine::Log::Quote(input) +
                       " is not a year:month:day date; using 1:1:1");
    return {};
}

std::int64_t GameUtils::GetTimeLeftInTicks(DateTime inputDate, int dayCount) {
    return GetTimeLeftInTicks(inputDate.Ticks, dayCount);
}

// Ticks from now until dayCount days after inputTicks, negative once that moment has passed. An
// input one day old with a dayCount of 3 leaves two days.
std::int64_t GameUtils::GetTimeLeftInTicks(std::int64_t inputTicks, int dayCount) {
    // A stored moment can hold any int64: the result saturates instead of wrapping.
    const std::int64_t end = DateTime{inputTicks}.AddDays(dayCount).Ticks;
    std::int64_t left = 0;
    if (__builtin_sub_overflow(end, GetTicksNow(), &left)) return end < 0 ? INT64_MIN : INT64_MAX;
    return left;
}

// Total hours, not wrapped at 24, so with GetMinutes and GetSeconds a span of 25 h 3 min 7 s
// splits into 25, 3 and 7. A negative span gives negative or zero parts.
std::int64_t GameUtils::GetHours(std::int64_t ticks) { return ticks / DateTime::TicksPerHour; }

std::int64_t GameUtils::GetMinutes(std::int64_t ticks) {
    return ticks % DateTime::TicksPerHour / DateTime::TicksPerMinute;
}

std::int64_t GameUtils::GetSeconds(std::int64_t ticks) {
    return ticks % DateTime::TicksPerHour % DateTime::TicksPerMinute / DateTime::TicksPerSecond;
}

// --- chance, screen ---------------------------------------------------------------------------

bool GameUtils::CanTriggerThis(float chance) { return engine::Random::Range(0.0f, 100.0f) < chance; }

// Returns half extents, from the centre of the view to its right and top edges, not the full width
// and height.
engine::Vec2 GameUtils::GetScreenWorldSize() {
    // What the main camera shows on the app's output; screenAspect only without either.
    if (engine::Camera::main || engine::App::instance) {
        const engine::CameraView view = engine::Camera::CurrentView(engine::App::OutputSize());
        return {view.HalfWidth(), view.orthographicSize};
    }
    return GetScreenWorldSize(screenAspect);
}

engine::Vec2 GameUtils::GetScreenWorldSize(float aspect) {
    // Written as a negated comparison so that NaN is caught along with zero and negative values;
    // infinity needs the separate test.
    if (!(aspect > 0.0f) || !std::isfinite(aspect)) aspect = 16.0f / 9.0f;
    return {CameraHalfHeight * aspect, CameraHalfHeight};
}

// --- campaign, items --------------------------------------------------------------------------

bool GameUtils::GetNextWorld(int& world, int& level, std::span<const int> levelCounts) {
    if (world < 0 || static_cast<std::size_t>(world) >= levelCounts.size()) return false;
    if (level < levelCounts[static_cast<std::size_t>(world)] - 1) {
        ++level;
        return true;
    }
    if (static_cast<std::size_t>(world) + 1 < levelCounts.size()) {
        ++world;
        level = 0;
        return true;
    }
    return false;
}

bool GameUtils::GetNextWorld(int& world, int& level) {
    if (GameData::instance == nullptr) return false;
    // The span refers to the temporary vector from LevelCounts, which lives until this call has
    // returned.
    return GetNextWorld(world, level, GameData::instance->LevelCounts());
}

// Merges the three lists into one entry per eType, in order of first appearance: body, then
// weapon, then jewel. Repeats inside a single list are merged too, so amounts 5 on the body and 3
// on the jewel give one entry of 8.
std::vector<Equipment_Effect> GameUtils::SumarizeEquipmentEffect(const std::vector<Equipment_Effect>& body,
                                                                 const std::vector<Equipment_Effect>& weapon,
                                                                 const std::vector<Equipment_Effect>& jewel) {
    std::vector<Equipment_Effect> result;
    for (const auto* list : {&body, &weapon, &jewel}) {
        for (const Equipment_Effect& e : *list) {
            auto same = std::find_if(result.begin(), result.end(),
                                     [&](const Equipment_Effect& r) { return r.eType == e.eType; });
            if (same == result.end()) {
                // The first effect of a type is copied whole; later ones add only their
                // Effect_Amount, so its other fields come from the first.
                result.push_back(e);
                continue;
            }
            // Saturate rather than wrap: a sum past the int range is a content error, not a sign flip.
            const std::int64_t sum = static_cast<std::int64_t>(same->Effect_Amount) + e.Effect_Amount;
            same->Effect_Amount = static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, INT32_MIN, INT32_MAX));
        }
    }
    return result;
}

}  // namespace fw
