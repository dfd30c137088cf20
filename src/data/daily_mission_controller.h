#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/daily_mission.h"
#include "data/game_utils.h"
#include "engine/core/component.h"
#include "engine/core/event.h"

namespace fw {

/// The day's missions, on the game-data object (GameData::dmController).
///
/// Keys besides the missions' own: "MissionDay" (text, default "1:1:1970"), the day the set was
/// made written day first ("day:month:year", unlike the game's other dates), and
/// "IsCollectAllDailyMission" (int, default 0), 1 once the all-collected chest was taken.
///
/// It takes the matches' progress from DailyMissionProgress::OnAdd while it lives.
class DailyMissionController : public engine::Component {
public:
    static constexpr std::string_view MissionDayKey = "MissionDay";
    static constexpr std::string_view DefaultMissionDay = "1:1:1970";
    static constexpr std::string_view CollectAllKey = "IsCollectAllDailyMission";
    /// One mission of each kind at most.
    static constexpr int MaxSlots = DailyMission::KindCount;
    /// Diamonds a new set costs.
    static constexpr std::int64_t RefreshDiamonds = 20;

    /// How many missions a day holds, 1 to MaxSlots (the screen counts "/3"). Read when the
    /// controller starts.
    int slotCount = 3;
    /// The day's missions by slot (filled by Start, CheckNewDay and GetNewMissionList).
    std::vector<DailyMission> todayMissions;

    /// "day:month:year" at midnight; nullopt unless it is three decimal integers of a valid date
    /// joined by ':'. Only the MissionDay record is written this way round.
    static std::optional<DateTime> ParseMissionDay(std::string_view text);
    /// The day-first text of `day` ("{0}:{1}:{2}" of day, month, year: "7:3:2024").
    static std::string FormatMissionDay(DateTime day);

    /// The stored text.
    static std::string MissionDayText();
    /// Midnight of the stored day. A text that does not read is reported once, copied whole under
    /// "MissionDay.bad" and read as the first-run day (so a new set is due).
    static DateTime MissionDay();
    static void SetMissionDay(DateTime day);
    static bool IsCollectAllMission();
    static void SetIsCollectAllMission(bool v);

    /// Takes the matches' progress, and makes the day's check (CheckNewDay): a new set when today
    /// is later than MissionDay, else the stored slots.
    void Awake() override;
    void OnDestroy() override;

    /// A new set when today is later than MissionDay (the front screen asks each time it shows,
    /// so a game left running past midnight gets the new day's missions); otherwise rebuilds
    /// todayMissions from the store when it is not filled yet. Returns whether a new set was made.
    bool CheckNewDay();
    /// IsCollectAllMission 0; each slot in order takes a kind drawn uniformly from those not used
    /// yet; MissionDay = today. A day's missions are therefore all of different kinds.
    void GetNewMissionList();
    /// Adds `amount` to the first mission of `type` that is not done; nothing when there is none.
    void AddMissionProgress(DailyMissionType type, float amount);
    /// When slot `id` is not collected: its Reward to Coin, Collected true, returns true.
    /// Otherwise (or for a slot that does not exist) returns false.
    bool CollectPrize(int id);
    /// Every slot is collected.
    bool IsAllMissionsDone() const;
    /// IsCollectAllMission = 1.
    void CollectAllDoneReward();
    /// Some slot is done and not collected (the menu's mission badge).
    bool HasMissionDoneButNotCollect() const;
    /// Slots collected.
    int CollectedCount() const;

private:
    void LoadStoredMissions();
    int SlotCount() const;
    engine::ListenerId progressListener_ = 0;
    bool listening_ = false;
};

}  // namespace fw
