#pragma once

#include <cstdint>

#include "data/game_utils.h"

namespace fw {

/// The front screen's decisions as plain functions of what the profile and the game data say,
/// so each rule can be read and checked on its own.
namespace menu_rules {

/// What the front screen opens by itself when the menu scene arrives.
enum class Arrival { None, DailyReward, FreeTrial, Armory, CampaignMap, Promotions };

struct ArrivalFacts {
    /// Today is later than the date of the daily reward record.
    bool dailyRewardDue = false;
    /// The game data's navigation flags.
    bool IsFreeTrial = false;
    bool toArmory = false;
    bool toCampaign = false;
    bool promotionShow = false;
    /// Which of the screens exist in this game (a screen that does not is passed over).
    bool hasDailyReward = false;
    bool hasFreeTrial = false;
    bool hasArmory = false;
    bool hasCampaignMap = true;
};

/// The first that applies: the daily reward when due; else the free trial when IsFreeTrial is
/// set; else the armory when toArmory is; else the campaign map when toCampaign is; else the
/// promotions when none were offered this run. Screens the game does not have are passed over.
Arrival ChooseArrival(const ArrivalFacts& facts);

/// Whether the daily reward is due: today (midnight) later than the date in the record
/// "year:month:day:order". A record that does not read counts as due.
bool DailyRewardDue(std::string_view record, DateTime today);

/// The one promotion offered on arrival.
enum class Promotion { None, FirstTimePack, StarterPack, ChristmasPack, EternalWarPack, DailyDeal };

struct PromotionFacts {
    /// Which promotion the remote configuration asks for, 0 to 3.
    std::int32_t ShowIAPPackage = 0;
    bool IsXmasActive = false;
    bool boughtFirstTimePack = false;
    bool boughtStarterPack = false;
    bool boughtChristmasPack = false;
    bool boughtEternalWar = false;
    bool dealBoughtToday = false;
};

/// ShowIAPPackage 1 offers the first-time pack unless bought, 2 the starter pack unless
/// bought, 3 the Christmas pack while the season is on and it is not bought, else the Eternal
/// War pack unless bought (and nothing else for 3). Otherwise today's deal unless bought.
Promotion ChoosePromotion(const PromotionFacts& facts);

/// What the front screen's icons and badges show.
struct Badges {
    bool starterPackIcon = false;
    bool firstTimePackIcon = false;
    bool xmasIcon = false;
    bool eternalWarIcon = false;
    bool TryFreeAlert = false;
    bool DailyDealAlert = false;
    bool missionIconAlert = false;
    bool ArmoryIconAlert = false;
    bool ShopIconAlert = false;
};

struct BadgeFacts {
    PromotionFacts packs;
    /// The daily trial record's fields.
    std::int32_t TryCount = 0;
    std::int32_t TryClaim = 0;
    /// A daily mission is done and not collected.
    bool missionToCollect = false;
    std::int32_t LastSeenArmoryCount = 0;
    std::int32_t inventorySize = 0;
    /// One of the free chests is ready (its time left is below zero).
    bool freeChestReady = false;
};

/// Pack icons while their pack is not bought (the Christmas one also needs the season); the
/// trial badge when TryCount is 0 or TryClaim is not set; the deal badge while today's deal is
/// not bought; the mission badge when one is to collect; the armory badge when the inventory
/// grew since the armory last listed it; the shop badge when a free chest is ready.
Badges ComputeBadges(const BadgeFacts& facts);

}  // namespace menu_rules
}  // namespace fw
