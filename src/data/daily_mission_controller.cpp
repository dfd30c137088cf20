/*
 * Draws the day's missions, adds match progress to them and pays their rewards. Awake subscribes
 * to the progress event and then runs CheckNewDay, which either draws a new set or rebuilds the
 * list from the store. The list holds only slots and kinds, while progress, targets and marks are
 * in the preference store, so rebuilding it loses nothing. Each mission is claimed through
 * CollectPrize; the chest for collecting them all has a separate stored mark.
 */
#include "data/daily_mission_controller.h"

#include <algorithm>

#include "data/player_data.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/prefs/prefs.h"

namespace fw {

using engine::Log;
using engine::Prefs;

std::optional<DateTime> DailyMissionController::ParseMissionDay(std::string_view text) {
    std::int32_t fields[3] = {};
    for (int i = 0; i < 3; ++i) {
        const auto colon = text.find(':');
        // Only the third field may lack a colon after it, so texts with fewer or more than three
        // fields are refused.
        if ((colon == std::string_view::npos) != (i == 2)) return std::nullopt;
        const auto value = GameUtils::ParseInt32(text.substr(0, colon));
        if (!value) return std::nullopt;
        fields[i] = *value;
        text = i == 2 ? std::string_view{} : text.substr(colon + 1);
    }
    // Day first: day, month, year.
    if (!DateTime::IsValidDate(fields[2], fields[1], fields[0])) return std::nullopt;
    // The fields are passed in reverse because FromDate takes the year first: "7:3:2024" becomes
    // 2024, 3, 7.
    return DateTime::FromDate(fields[2], fields[1], fields[0]);
}

std::string DailyMissionController::FormatMissionDay(DateTime day) {
    return std::to_string(day.Day()) + ":" + std::to_string(day.Month()) + ":" + std::to_string(day.Year());
}

std::string DailyMissionController::MissionDayText() {
    return Prefs::GetString(std::string(MissionDayKey), std::string(DefaultMissionDay));
}

DateTime DailyMissionController::MissionDay() {
    const std::string text = MissionDayText();
    if (auto day = ParseMissionDay(text)) return *day;
    // Keep what was there once, so a damaged save can still be looked at; the missions then
    // start a new day, as on a first run.
    const std::string side = std::string(MissionDayKey) + ".bad";
    // Once the side key exists, later reads of the same bad text fall back without logging again.
    if (!Prefs::HasKey(side)) {
        const bool copied = Prefs::SetString(side, text);
        Log::Error("DailyMissions: stored value of \"" + std::string(MissionDayKey) +
                   "\" is not a day:month:year date: " + Log::Quote(text) +
                   (copied ? " (kept as \"" + side + "\")" : "") + "; using " + std::string(DefaultMissionDay));
    }
    // DefaultMissionDay must stay parsable, as the result is used without a test.
    return *ParseMissionDay(DefaultMissionDay);
}

void DailyMissionController::SetMissionDay(DateTime day) {
    Prefs::SetString(std::string(MissionDayKey), FormatMissionDay(day));
}

bool DailyMissionController::IsCollectAllMission() { return Prefs::GetInt(std::string(CollectAllKey), 0) == 1; }
void DailyMissionController::SetIsCollectAllMission(bool v) { Prefs::SetInt(std::string(CollectAllKey), v ? 1 : 0); }

void DailyMissionController::Awake() {
    // The callback captures this, so it has to be removed before the object goes away; OnDestroy
    // does that with the id kept here.
    progressListener_ = DailyMissionProgress::OnAdd.Add(
        [this](DailyMissionType type, float amount) { AddMissionProgress(type, amount); });
    listening_ = true;
    // With the game data's own start-up, like the day's trial: before any scene draws from the
    // seeded random source, so a seeded match plays the same whatever day it is.
    CheckNewDay();
}

void DailyMissionController::OnDestroy() {
    // The flag covers an object destroyed before Awake ran, which has no listener to remove.
    if (listening_) DailyMissionProgress::OnAdd.Remove(progressListener_);
    listening_ = false;
}

int DailyMissionController::SlotCount() const {
    // The upper limit protects GetNewMissionList, which uses up one kind per slot and would draw
    // from an empty pool at an eighth.
    if (slotCount >= 1 && slotCount <= MaxSlots) return slotCount;
    Log::Error("DailyMissions: " + std::to_string(slotCount) + " missions a day is outside 1 to " +
               std::to_string(MaxSlots) + "; using 3");
    return 3;
}

bool DailyMissionController::CheckNewDay() {
    // Strictly later, so a clock set back keeps the current missions.
    if (GameUtils::Today() > MissionDay()) {
        GetNewMissionList();
        return true;
    }
    if (todayMissions.empty()) LoadStoredMissions();
    return false;
}

void DailyMissionController::LoadStoredMissions() {
    todayMissions.clear();
    // The one-argument constructor reads the slot; the two-argument one used for a new set
    // overwrites it.
    for (int i = 0; i < SlotCount(); ++i) todayMissions.emplace_back(i);
}

// Replaces the set whatever the stored day is and charges nothing, so a paid refresh must take its
// price elsewhere.
void DailyMissionController::GetNewMissionList() {
    SetIsCollectAllMission(false);
    std::vector<DailyMissionType> pool;
    for (int k = 0; k < DailyMission::KindCount; ++k) pool.push_back(static_cast<DailyMissionType>(k));
    todayMissions.clear();
    for (int i = 0; i < SlotCount(); ++i) {
        // The upper bound is exclusive, so pick is a valid index. With three slots the pool holds
        // 7, 6 and then 5 kinds.
        const int pick = engine::Random::Range(0, static_cast<int>(pool.size()));
        const DailyMissionType kind = pool[static_cast<std::size_t>(pick)];
        pool.erase(pool.begin() + pick);
        todayMissions.emplace_back(i, kind);
    }
    // Written after every slot is stored, since this date is what makes CheckNewDay accept the set
    // as today's.
    SetMissionDay(GameUtils::Today());
}

void DailyMissionController::AddMissionProgress(DailyMissionType type, float amount) {
    for (DailyMission& m : todayMissions) {
        if (m.type != type || m.IsDone()) continue;
        // Progress may pass the target and the surplus stays with this mission: 18 of 20 plus 5 is
        // stored as 23.
        m.SetCurrentProgress(m.CurrentProgress() + amount);
        return;
    }
}

bool DailyMissionController::CollectPrize(int id) {
    if (id < 0 || id >= static_cast<int>(todayMissions.size())) return false;
    DailyMission& m = todayMissions[static_cast<std::size_t>(id)];
    // An unfinished mission pays nothing: its collected mark would refuse it, and paying first
    // would let the same mission be paid again and again.
    if (m.Collected() || !m.IsDone()) return false;
    PlayerData::SetCoin(PlayerData::Coin() + m.Reward());
    // This takes effect because IsDone was tested above; SetCollected ignores true for an
    // unfinished mission.
    m.SetCollected(true);
    return true;
}

bool DailyMissionController::IsAllMissionsDone() const {
    // all_of is true for an empty list, so without this test missions not loaded yet would count
    // as all collected.
    return !todayMissions.empty() &&
           std::all_of(todayMissions.begin(), todayMissions.end(), [](const DailyMission& m) { return m.Collected(); });
}

// Sets the mark only; checking IsAllMissionsDone and giving the reward are up to the caller.
void DailyMissionController::CollectAllDoneReward() { SetIsCollectAllMission(true); }

bool DailyMissionController::HasMissionDoneButNotCollect() const {
    return std::any_of(todayMissions.begin(), todayMissions.end(),
                       [](const DailyMission& m) { return m.IsDone() && !m.Collected(); });
}

int DailyMissionController::CollectedCount() const {
    return static_cast<int>(
        std::count_if(todayMissions.begin(), todayMissions.end(), [](const DailyMission& m) { return m.Collected(); }));
}

}  // namespace fw
