// The daily features' stored records: the missions' day ("MissionDay", day first), the daily
// reward ("DailyReward", year:month:day:position) and the deal ("LastDealDate", six fields). Any
// stored text is read without fault, a text that reads writes back the same record, and the
// features renew from whatever was stored to a record that reads.

#include <string>

#include "data/daily_deal.h"
#include "data/daily_mission_controller.h"
#include "data/daily_reward.h"
#include "data/game_data.h"
#include "data/inventory_system.h"
#include "data/player_data.h"
#include "fuzz/fuzz_support.h"

using namespace fw;
using engine::Prefs;

namespace {

// Makes a catalogue item whose price follows its rank, so rank 3 costs 300. Each one is marked as
// available in chests.
template <typename T>
T Template(int id, int rank) {
    T t;
    t.ID = id;
    t.Rank = rank;
    t.AvailableInChest = true;
    t.basePrice = 100 * rank;
    return t;
}

// Kept for the whole run, like the game's own.
GameData& Data() {
    // The lambda runs on the first call only, and the object is never deleted. All inputs then
    // share the same five bows and five outfits, one of each per rank.
    static GameData* data = [] {
        auto* d = new GameData();
        for (int rank = 1; rank <= 5; ++rank) {
            d->bowStorage.push_back(Template<BowItem>(rank, rank));
            d->stickStorageBlue.push_back(Template<OutfitItem>(rank, rank));
        }
        return d;
    }();
    return *data;
}

// Ten hours into a fixed day. With the clock pinned here, an input that fails once fails again
// whatever the real date is.
const std::int64_t kNow = DateTime::FromDate(2024, 3, 1).Ticks + 10 * DateTime::TicksPerHour;

}  // namespace

// Runs once before the first input, so the clock is pinned and the catalogue built before any
// record is read.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    GameUtils::SetNowOverride(kNow);
    Data();
    return 0;
}

// Takes the three features in turn with the same input. A text that parses must survive being
// written and parsed again; then the feature starts with the raw text as its stored record. Calls
// cast to void are there only to show that reading does not fault.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(fuzz::Text(data, size));
    const DateTime today = GameUtils::Today();

    // The missions' day.
    if (auto day = DailyMissionController::ParseMissionDay(input)) {
        const std::string again = DailyMissionController::FormatMissionDay(*day);
        // Compares the parsed days and not the texts, so another spelling of the same day passes.
        fuzz::Check(DailyMissionController::ParseMissionDay(again) == day, "a mission day does not write back", input);
    }
    Prefs::UseMemory();
    Prefs::SetString(std::string(DailyMissionController::MissionDayKey), input);
    (void)DailyMissionController::MissionDay();
    {
        DailyMissionController missions;
        missions.CheckNewDay();
        fuzz::Check(missions.todayMissions.size() == 3, "the day has no three missions", input);
        const DateTime stored = DailyMissionController::MissionDay();
        fuzz::Check(stored >= today || DailyMissionController::ParseMissionDay(input) == stored,
                    "an older mission day was kept", input);
    }

    // The daily reward.
    if (auto record = DailyRewardRecord::Parse(input))
        fuzz::Check(DailyRewardRecord::Parse(record->ToString()) == record, "a reward record does not write back",
                    input);
    Prefs::UseMemory();
    PlayerData::SetDailyReward(input);
    // The position must fall in 0..6 whatever number the text held, because it goes with the seven
    // prizes below.
    const std::int32_t order = DailyReward::CheckOrder(7);
    fuzz::Check(order >= 0 && order < 7, "the reward's position is outside the cycle", input);
    if (DailyReward::IsDue()) {
        const std::int32_t prizes[7] = {1, 2, 3, 4, -5, 6, 7};
        std::int32_t next = order;
        fuzz::Check(DailyReward::Grant(prizes, next, 1, {}), "a due reward with a coin prize was refused", input);
        // A second claim on the same day must be impossible as soon as the first is granted.
        fuzz::Check(!DailyReward::IsDue(), "a claimed reward is still due", input);
    }

    // The deal.
    if (auto record = DailyDealRecord::Parse(input))
        fuzz::Check(DailyDealRecord::Parse(record->ToString()) == record, "a deal record does not write back", input);
    Prefs::UseMemory();
    DailyDeal::SetLastDealDate(input);
    (void)DailyDeal::IsDealPurchased();
    // Until this call the raw input is still the stored deal, so the purchase query above has read
    // it unrenewed.
    DailyDeal::CheckToLoadNewDeal(Data());
    const auto deal = DailyDealRecord::Parse(DailyDeal::LastDealDate());
    fuzz::Check(deal.has_value(), "the deal's check left a record that does not read", input);
    fuzz::Check(deal->Date() >= today || DailyDealRecord::Parse(input) == deal, "the deal's check kept an older day",
                input);
    return 0;
}
