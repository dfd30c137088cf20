/*
 * Runs the day-based renewals in turn on the shared game data and gathers what changed into one
 * result.
 */
#include "data/daily_renewal.h"

#include "data/daily_deal.h"
#include "data/daily_mission_controller.h"
#include "data/daily_reward.h"
#include "data/game_data.h"

namespace fw {

DailyRenewal RenewDailyFeatures(GameData& data) {
    DailyRenewal r;
    if (DailyMissionController* missions = data.dmController.Get()) r.newMissions = missions->CheckNewDay();
    // The setup call returns nothing, so comparing the dates around it shows whether it drew.
    const DateTime trialDay = data.TryDate();
    data.CheckAndSetupNewTodayTry();
    r.newTrial = data.TryDate() != trialDay;
    r.newDeal = DailyDeal::CheckToLoadNewDeal(data);
    r.rewardDue = DailyReward::IsDue();
    return r;
}

}  // namespace fw
