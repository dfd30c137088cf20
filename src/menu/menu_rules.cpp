/*
 * Turns plain fact structs into the front screen's choices. The arrival and promotion functions
 * return at the first rule that matches, so the order of their tests is the priority, while the
 * badges are computed independently of one another.
 */
#include "menu/menu_rules.h"

namespace fw::menu_rules {

Arrival ChooseArrival(const ArrivalFacts& f) {
    if (f.dailyRewardDue && f.hasDailyReward) return Arrival::DailyReward;
    if (f.IsFreeTrial && f.hasFreeTrial) return Arrival::FreeTrial;
    if (f.toArmory && f.hasArmory) return Arrival::Armory;
    if (f.toCampaign && f.hasCampaignMap) return Arrival::CampaignMap;
    // Also reached when an earlier flag was set but its screen does not exist.
    if (!f.promotionShow) return Arrival::Promotions;
    return Arrival::None;
}

bool DailyRewardDue(std::string_view record, DateTime today) {
    const std::optional<DateTime> stored = GameUtils::TryGetDate(record);
    // The comparison is strict, so a record dated today, or later, is not due.
    return !stored || today > *stored;
}

Promotion ChoosePromotion(const PromotionFacts& f) {
    if (f.ShowIAPPackage == 1 && !f.boughtFirstTimePack) return Promotion::FirstTimePack;
    if (f.ShowIAPPackage == 2 && !f.boughtStarterPack) return Promotion::StarterPack;
    if (f.ShowIAPPackage == 3) {
        if (f.IsXmasActive && !f.boughtChristmasPack) return Promotion::ChristmasPack;
        if (!f.boughtEternalWar) return Promotion::EternalWarPack;
        return Promotion::None;
    }
    // Values 1 and 2 also arrive here once their pack is bought; 3 has already returned.
    return f.dealBoughtToday ? Promotion::None : Promotion::DailyDeal;
}

Badges ComputeBadges(const BadgeFacts& f) {
    Badges b;
    b.starterPackIcon = !f.packs.boughtStarterPack;
    b.firstTimePackIcon = !f.packs.boughtFirstTimePack;
    b.xmasIcon = f.packs.IsXmasActive && !f.packs.boughtChristmasPack;
    b.eternalWarIcon = !f.packs.boughtEternalWar;
    b.TryFreeAlert = f.TryCount == 0 || f.TryClaim == 0;
    b.DailyDealAlert = !f.packs.dealBoughtToday;
    b.missionIconAlert = f.missionToCollect;
    // A smaller inventory than last seen raises no badge.
    b.ArmoryIconAlert = f.LastSeenArmoryCount < f.inventorySize;
    b.ShopIconAlert = f.freeChestReady;
    return b;
}

}  // namespace fw::menu_rules
