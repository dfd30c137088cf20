#pragma once

namespace fw {

class GameData;

/// What a look at the calendar renewed.
struct DailyRenewal {
    bool newMissions = false;
    bool newTrial = false;
    bool newDeal = false;
    /// Today's daily reward has not been claimed.
    bool rewardDue = false;
};

/// Renews every daily feature whose day has passed, on the local calendar (GameUtils::Today,
/// which tests move with GameUtils::SetNowOverride): the day's missions (through
/// data.dmController, when there is one), the free trial and the deal; and says whether the daily
/// reward is due. The front screen calls it each time it shows, so a game left running past
/// midnight notices the new day when the player comes back to it.
DailyRenewal RenewDailyFeatures(GameData& data);

}  // namespace fw
