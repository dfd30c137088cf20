// The daily trial record ("TodayTryData", seven integers joined by ':'): any stored text is read,
// repaired when needed and renewed without fault, and the record the game writes reads back
// equal.

#include <array>
#include <string>

#include "data/game_data.h"
#include "fuzz/fuzz_support.h"

using namespace fw;
using engine::Prefs;

namespace {

template <typename T>
T Template(int id, int rank) {
    T t;
    t.ID = id;
    t.Rank = rank;
    return t;
}

// Items are components: kept for the whole run rather than destroyed after the engine's own
// statics at exit.
GameData& Data() {
    static GameData* data = [] {
        auto* d = new GameData();
        for (int rank = 1; rank <= 5; ++rank) {
            d->bowStorage.push_back(Template<BowItem>(rank * 10, rank));
            d->stickStorageBlue.push_back(Template<OutfitItem>(rank * 10 + 1, rank));
        }
        return d;
    }();
    return *data;
}

const std::int64_t kNow = DateTime::FromDate(2024, 3, 1).Ticks + 10 * DateTime::TicksPerHour;

// The record as seven integers, or a failure.
std::array<std::int32_t, 7> Fields(const std::string& record) {
    std::array<std::int32_t, 7> out{};
    std::size_t start = 0;
    for (int i = 0; i < 7; ++i) {
        const std::size_t colon = record.find(':', start);
        if ((colon == std::string::npos) != (i == 6)) fuzz::Fail("the record does not hold seven fields", record);
        const auto v = GameUtils::ParseInt32(std::string_view(record).substr(start, colon - start));
        if (!v) fuzz::Fail("a field of the record does not read", record);
        out[i] = *v;
        start = colon + 1;
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    GameUtils::SetNowOverride(kNow);
    Data();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(fuzz::Text(data, size));
    GameData& game = Data();
    Prefs::UseMemory();
    Prefs::SetString(std::string(GameData::TryDataKey), input);

    // Reading never faults, whatever the record holds.
    (void)game.TryCount();
    (void)game.TryOutfit();
    (void)game.TryBow();
    (void)game.TryClaim();
    (void)game.TryDate();

    // After the day's check the record is well formed and not later than today.
    game.CheckAndSetupNewTodayTry();
    const std::string record = game.LastTryData();
    const auto fields = Fields(record);
    fuzz::Check(DateTime::IsValidDate(fields[0], fields[1], fields[2]), "the record's date is not a date", record);
    const DateTime date = game.TryDate();
    fuzz::Check(date == DateTime::FromDate(fields[0], fields[1], fields[2]), "TryDate is not the record's date",
                record);
    if (date < GameUtils::Today()) fuzz::Fail("the day's check left an older date", record);

    // A second check the same day changes nothing; a modified record reads back its values.
    game.CheckAndSetupNewTodayTry();
    fuzz::Check(game.LastTryData() == record, "a second check the same day changed the record", record);
    const std::int32_t count = size > 0 ? static_cast<std::int8_t>(data[0]) : 3;
    const std::int32_t claim = size > 1 ? data[1] : 1;
    game.ModifyTryDate(count, claim);
    fuzz::Check(game.TryCount() == count && game.TryClaim() == claim, "ModifyTryDate does not read back", record);
    fuzz::Check(game.TryDate() == date && game.TryOutfit() == fields[4] && game.TryBow() == fields[5],
                "ModifyTryDate changed the date or the items", record);
    return 0;
}
