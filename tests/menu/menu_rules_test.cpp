// The front screen's decisions: what opens on arrival, which promotion is offered, and which
// badges show.
#include "menu/menu_rules.h"

#include <gtest/gtest.h>

namespace fw {
namespace {

using namespace menu_rules;

// Feeds plain fact structs to the menu's decision functions and compares the answers; no scene,
// save or clock is involved. The arrival and promotion tests are tables in which a row states only
// the facts that differ from a common starting point, so the row itself shows what caused the
// result. The badge test instead changes one struct step by step, so its checks depend on the
// order of the lines before them.
TEST(MenuRules, ArrivalTakesTheFirstThatApplies) {
    auto facts = [](auto change) {
        ArrivalFacts f;
        // Every screen exists by default; a row that needs one missing turns it off itself.
        f.hasDailyReward = f.hasFreeTrial = f.hasArmory = f.hasCampaignMap = true;
        change(f);
        return f;
    };
    struct Case {
        const char* what;
        ArrivalFacts facts;
        Arrival expected;
    };
    // The first rows drop the winner of the row before and keep the rest, so each shows which fact
    // comes next in rank. The map row also sets promotionShow, which must not matter while a
    // return to the map is wanted.
    const Case cases[] = {
        // A first launch: the record holds 2017, so the reward comes first and no promotion.
        {"reward due beats everything",
         facts([](ArrivalFacts& f) { f.dailyRewardDue = f.IsFreeTrial = f.toArmory = f.toCampaign = true; }),
         Arrival::DailyReward},
        {"then the trial", facts([](ArrivalFacts& f) { f.IsFreeTrial = f.toArmory = f.toCampaign = true; }),
         Arrival::FreeTrial},
        {"then the armory", facts([](ArrivalFacts& f) { f.toArmory = f.toCampaign = true; }), Arrival::Armory},
        {"then the map", facts([](ArrivalFacts& f) { f.toCampaign = f.promotionShow = true; }), Arrival::CampaignMap},
        {"then promotions once per run", facts([](ArrivalFacts&) {}), Arrival::Promotions},
        {"offered already: nothing", facts([](ArrivalFacts& f) { f.promotionShow = true; }), Arrival::None},
        // Screens this game does not have yet are passed over, so a return to the map still works.
        {"no reward screen", facts([](ArrivalFacts& f) {
             // The reward is due but cannot be shown, so the choice falls through to the next fact
             // set, the campaign map.
             f.hasDailyReward = false;
             f.dailyRewardDue = f.toCampaign = true;
         }),
         Arrival::CampaignMap},
        {"no armory", facts([](ArrivalFacts& f) {
             f.hasArmory = false;
             f.toArmory = true;
             // Without this the skipped armory would lead on to Promotions, and the row could not
             // end in None.
             f.promotionShow = true;
         }),
         Arrival::None},
    };
    // A failed row does not stop the loop, and its description names it in the output.
    for (const Case& c : cases) EXPECT_EQ(ChooseArrival(c.facts), c.expected) << c.what;
}

TEST(MenuRules, TheDailyRewardIsDueOnALaterDayOrAnUnreadableRecord) {
    // A fixed day keeps the results independent of when the test runs.
    const DateTime today = DateTime::FromDate(2024, 3, 5);
    EXPECT_TRUE(DailyRewardDue("2017:12:20:0", today));
    // One calendar day is enough: 4 March against 5 March.
    EXPECT_TRUE(DailyRewardDue("2024:3:4:6", today));
    EXPECT_FALSE(DailyRewardDue("2024:3:5:1", today));
    EXPECT_FALSE(DailyRewardDue("2030:1:1:0", today)) << "a clock set back waits for the date";
    EXPECT_TRUE(DailyRewardDue("not a date", today));
}

TEST(MenuRules, PromotionTable) {
    struct Case {
        const char* what;
        PromotionFacts facts;
        Promotion expected;
    };
    // Fields left out keep their defaults. Packages 1 and 2 fall back to the daily deal once
    // bought, and to nothing once the deal is bought too. Package 3 tries Christmas in season,
    // then Eternal War, and never reaches the deal.
    const Case cases[] = {
        {"first-time pack", {.ShowIAPPackage = 1}, Promotion::FirstTimePack},
        {"first-time pack bought: the deal", {.ShowIAPPackage = 1, .boughtFirstTimePack = true}, Promotion::DailyDeal},
        {"first-time pack and deal bought",
         {.ShowIAPPackage = 1, .boughtFirstTimePack = true, .dealBoughtToday = true},
         Promotion::None},
        {"starter pack", {.ShowIAPPackage = 2}, Promotion::StarterPack},
        {"starter pack bought", {.ShowIAPPackage = 2, .boughtStarterPack = true}, Promotion::DailyDeal},
        {"Christmas", {.ShowIAPPackage = 3, .IsXmasActive = true}, Promotion::ChristmasPack},
        {"Christmas bought: Eternal War",
         {.ShowIAPPackage = 3, .IsXmasActive = true, .boughtChristmasPack = true},
         Promotion::EternalWarPack},
        {"out of season: Eternal War", {.ShowIAPPackage = 3}, Promotion::EternalWarPack},
        // 3 stops in any case: no deal either.
        {"out of season, Eternal War bought", {.ShowIAPPackage = 3, .boughtEternalWar = true}, Promotion::None},
        {"no package: the deal", {.ShowIAPPackage = 0}, Promotion::DailyDeal},
        {"unknown package: the deal", {.ShowIAPPackage = 7, .boughtFirstTimePack = true}, Promotion::DailyDeal},
    };
    for (const Case& c : cases) EXPECT_EQ(ChoosePromotion(c.facts), c.expected) << c.what;
}

TEST(MenuRules, Badges) {
    BadgeFacts f;
    // The starting point is quiet on every count: the try is used and claimed, and the armory has
    // listed all 3 items. Each later change can then be blamed for the badge it raises.
    f.TryCount = 1;
    f.TryClaim = 1;
    f.LastSeenArmoryCount = 3;
    f.inventorySize = 3;
    f.packs.dealBoughtToday = true;
    f.packs.boughtStarterPack = f.packs.boughtFirstTimePack = f.packs.boughtChristmasPack = f.packs.boughtEternalWar =
        true;
    Badges b = ComputeBadges(f);
    EXPECT_FALSE(b.starterPackIcon || b.firstTimePackIcon || b.xmasIcon || b.eternalWarIcon || b.TryFreeAlert ||
                 b.DailyDealAlert || b.missionIconAlert || b.ArmoryIconAlert || b.ShopIconAlert)
        << "all seen, all bought, all claimed: no badge";

    f.inventorySize = 4;  // a chest gave an item since the armory last listed them
    EXPECT_TRUE(ComputeBadges(f).ArmoryIconAlert);
    f.TryClaim = 0;
    EXPECT_TRUE(ComputeBadges(f).TryFreeAlert);
    // Put back to 1 so that the next check rests on TryCount alone; either value at zero raises
    // the alert.
    f.TryClaim = 1;
    f.TryCount = 0;
    EXPECT_TRUE(ComputeBadges(f).TryFreeAlert);
    f.packs.boughtChristmasPack = false;
    EXPECT_FALSE(ComputeBadges(f).xmasIcon) << "out of season";
    // The Christmas icon needs both conditions: the season active and the pack not yet bought.
    f.packs.IsXmasActive = true;
    EXPECT_TRUE(ComputeBadges(f).xmasIcon);
    f.packs.boughtStarterPack = false;
    f.packs.dealBoughtToday = false;
    f.missionToCollect = true;
    f.freeChestReady = true;
    b = ComputeBadges(f);
    EXPECT_TRUE(b.starterPackIcon && b.DailyDealAlert && b.missionIconAlert && b.ShopIconAlert);
    // These two packs are still marked as bought, so their icons must stay off while the starter
    // pack's shows.
    EXPECT_FALSE(b.firstTimePackIcon || b.eternalWarIcon);
}

}  // namespace
}  // namespace fw
