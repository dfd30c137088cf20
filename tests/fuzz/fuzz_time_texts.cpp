// Dates and moments as the save holds them: "year:month:day[:...]" dates, decimal tick and
// second counts, and the energy clock ("LastTimeChangeEnergy"). No text may fault the readers
// or the date arithmetic; what the game writes reads back equal; the offline energy restore
// never leaves energy below 0.

#include <optional>

#include "data/game_utils.h"
#include "data/player_data.h"
#include "fuzz/fuzz_support.h"

using namespace fw;
using engine::Prefs;

namespace {

// 2024-03-01 10:00 local, in ticks.
const std::int64_t kNow = DateTime::FromDate(2024, 3, 1).Ticks + 10 * DateTime::TicksPerHour;

void Arithmetic(std::int64_t ticks, std::string_view input) {
    const DateTime t{ticks};
    const DateTime midnight = t.Date();
    fuzz::Check(midnight.Hour() == 0 && midnight.Minute() == 0 && midnight.Second() == 0, "Date is not midnight",
                input);
    fuzz::Check(midnight.Date() == midnight, "Date of a midnight moved", input);
    fuzz::Check(t.Month() >= 1 && t.Month() <= 12 && t.Day() >= 1 && t.Day() <= 31, "calendar out of range", input);
    fuzz::Check(t.Hour() >= 0 && t.Hour() < 24 && t.Minute() >= 0 && t.Minute() < 60, "clock out of range", input);
    for (const int days : {-36500, -1, 0, 1, 7, 36500}) {
        (void)t.AddDays(days);
        (void)GameUtils::GetTimeLeftInTicks(t, days);
        (void)GameUtils::GetTimeLeftInTicks(ticks, days);
    }
    const std::int64_t hours = GameUtils::GetHours(ticks);
    const std::int64_t minutes = GameUtils::GetMinutes(ticks);
    const std::int64_t seconds = GameUtils::GetSeconds(ticks);
    fuzz::Check(minutes > -60 && minutes < 60 && seconds > -60 && seconds < 60, "split out of range", input);
    fuzz::Check((hours >= 0 && minutes >= 0 && seconds >= 0) || ticks < 0, "a positive count split negative", input);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    GameUtils::SetNowOverride(kNow);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fuzz::Text(data, size);

    // Integers as the stored texts hold them: a value read prints back to a text that reads equal.
    if (const auto v = GameUtils::ParseInteger(input)) {
        fuzz::Check(GameUtils::ParseInteger(std::to_string(*v)) == v, "an integer does not read back", input);
        Arithmetic(*v, input);
        Arithmetic(*v / DateTime::TicksPerSecond, input);
    }
    if (const auto v = GameUtils::ParseInt32(input))
        fuzz::Check(GameUtils::ParseInteger(input) == *v, "int32 and int64 disagree", input);

    // Dates: a date read is a valid midnight whose fields read back to the same date.
    const std::optional<DateTime> date = GameUtils::TryGetDate(input);
    const DateTime got = GameUtils::GetDate(input);
    if (date) {
        fuzz::Check(got == *date, "GetDate and TryGetDate disagree", input);
        fuzz::Check(date->Date() == *date, "a date is not a midnight", input);
        const std::string again =
            std::to_string(date->Year()) + ":" + std::to_string(date->Month()) + ":" + std::to_string(date->Day());
        fuzz::Check(GameUtils::TryGetDate(again) == date, "a date does not read back", input);
        Arithmetic(date->Ticks, input);
    } else {
        fuzz::Check(got == DateTime{}, "an unreadable date is not the earliest", input);
    }

    // The energy clock: whatever it holds, the restore leaves a sane energy and a fresh stamp.
    Prefs::UseMemory();
    Prefs::SetString("LastTimeChangeEnergy", std::string(input));
    const std::int64_t stamp = PlayerData::LastTimeChangeEnergy();
    fuzz::Check(stamp == -1 || stamp <= GameUtils::GetTimeInSecondsNow() + PlayerData::FutureStampToleranceSeconds,
                "a far-future stamp was accepted", input);
    PlayerData::CheckRestoreEnergyOffline();
    fuzz::Check(PlayerData::Energy() >= 0 && PlayerData::Energy() <= PlayerData::MaxEnergy(), "energy out of range",
                input);
    fuzz::Check(PlayerData::LastTimeChangeEnergy() == GameUtils::GetTimeInSecondsNow(), "the restore did not stamp now",
                input);
    return 0;
}
