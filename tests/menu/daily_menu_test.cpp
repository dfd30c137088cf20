// The daily features in the main menu: what the arrival opens, the daily row of the front screen
// and its badges, the deal as the promotion, the trial after a trial match, and a new day noticed
// when the front screen shows again.
#include "menu/daily_menu.h"

#include <SDL_scancode.h>
#include <gtest/gtest.h>

#include "data/daily_deal.h"
#include "data/daily_mission_controller.h"
#include "data/daily_reward.h"
#include "data/player_data.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "menu/daily_mission_ui.h"
#include "menu/daily_reward_ui.h"
#include "menu/out_menu_ui.h"
#include "menu/today_deal_ui.h"
#include "menu/today_try_ui.h"
#include "menu_fixture.h"

namespace fw {
namespace {

// Runs the main menu on a fixed clock and checks which daily panel an arrival opens and which
// badges the front screen shows. At turns a date and time into ticks for the clock override, which
// the fixture sets to 22:00 on 31 December 2025 before it renews the daily records. A test then
// leaves the day untouched or settles it with TakeTodaysRewardAndDeal, calls OpenMenu and reads
// the current panel. The clock and the records are shared static or saved state, so both must be
// in place before the menu opens.
std::int64_t At(int year, int month, int day, int hour, int minute = 0) {
    return DateTime::FromDate(year, month, day).Ticks + hour * DateTime::TicksPerHour +
           minute * DateTime::TicksPerMinute;
}

class DailyMenu : public test::MenuFixture {
protected:
    DailyMenu() {
        DailyDayWatch::Reset();
        GameUtils::SetNowOverride(At(2025, 12, 31, 22));
        // The game data started on the real clock: begin this test's day as a first run does.
        PlayerData::SetDailyReward(std::string(PlayerData::Default::DailyReward));
        DailyDeal::SetLastDealDate(std::string(DailyDeal::DefaultRecord));
        GameData::instance->SetLastTryData(std::string(GameData::DefaultTryData));
        engine::Prefs::DeleteKey(std::string(DailyMissionController::MissionDayKey));
        // These two calls come after the clock is set and the old records are cleared, so the
        // trial and the missions are renewed for the overridden day.
        GameData::instance->CheckAndSetupNewTodayTry();
        GameData::instance->dmController->CheckNewDay();
    }
    ~DailyMenu() override { GameUtils::SetNowOverride(std::nullopt); }
    // Settles the two features that would otherwise open a panel on arrival. The reward record
    // holds today's date and 3 as the next tile, "2025:12:31:3", and the last field of the deal
    // record marks it bought.
    void TakeTodaysRewardAndDeal() {
        const DateTime today = GameUtils::Today();
        PlayerData::SetDailyReward(DailyRewardRecord{today.Year(), today.Month(), today.Day(), 3}.ToString());
        DailyDeal::SetLastDealDate(DailyDealRecord{today.Year(), today.Month(), today.Day(), 0, 0, true}.ToString());
    }
    OutMenuUI* Front() { return Find<OutMenuUI>(); }
};

TEST_F(DailyMenu, AFirstLaunchOpensTheDailyRewardAndNoPromotion) {
    OpenMenu();
    PanelsController* panels = Panels();
    ASSERT_EQ(panels->Current(), PanelsController::DailyReward);
    // The reward takes this arrival, so the run's one promotion is still unspent.
    EXPECT_FALSE(GameData::instance->promotionShow);
    EXPECT_EQ(DailyRewardUI::checkOrder, 0);
    Find<DailyRewardUI>()->Claim();
    EXPECT_EQ(panels->Current(), PanelsController::FrontScreen);
    // The record is year, month, day and the next tile: claiming tile 0 stores 1.
    EXPECT_EQ(PlayerData::DailyReward(), "2025:12:31:1");
    OutMenuUI* front = Front();
    EXPECT_FALSE(front->dailyRewardAlert->ActiveSelf());
    EXPECT_TRUE(front->todayDealUI->DailyDealAlert->ActiveSelf()) << "today's deal is not bought";
    EXPECT_TRUE(front->TryFreeAlert->ActiveSelf()) << "the free try is unused";
}

TEST_F(DailyMenu, TheDealIsThePromotionWhenThePacksOfferNothing) {
    TakeTodaysRewardAndDeal();
    // This replaces just the deal half of what the helper wrote, so the reward stays taken and
    // cannot open ahead of the deal.
    DailyDeal::SetLastDealDate("2025:12:30:0:0:0");  // yesterday's deal: a new one is drawn
    OpenMenu();
    EXPECT_EQ(Panels()->Current(), PanelsController::TodayDeal);
    EXPECT_TRUE(GameData::instance->promotionShow);
    EXPECT_FALSE(DailyDeal::IsDealPurchased());
    EXPECT_EQ(DailyDeal::Record().Date(), DateTime::FromDate(2025, 12, 31));
    Press(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(Panels()->Current(), PanelsController::FrontScreen);
    OpenMenu();
    EXPECT_EQ(Panels()->Current(), PanelsController::FrontScreen) << "promotions once a run";
}

TEST_F(DailyMenu, ChristmasPromotionsOutOfSeasonOfferNeitherPackNorDeal) {
    TakeTodaysRewardAndDeal();
    DailyDeal::SetLastDealDate("2025:12:31:0:0:0");
    PlayerData::SetShowIAPPackage(3);
    PlayerData::SetIsBuyEternalWar(1);
    OpenMenu();
    EXPECT_EQ(Panels()->Current(), PanelsController::FrontScreen);
    // The promotion counts as shown although no panel opened, even with today's deal still
    // unbought.
    EXPECT_TRUE(GameData::instance->promotionShow);
}

TEST_F(DailyMenu, BackFromATrialMatchShowsTheTrialScreen) {
    TakeTodaysRewardAndDeal();
    GameData::instance->IsFreeTrial = true;
    // One try used and the gift not yet claimed, which is the state that shows the claim button.
    GameData::instance->ModifyTryDate(1, 0);
    OpenMenu();
    EXPECT_EQ(Panels()->Current(), PanelsController::TodayTry);
    // The arrival clears the flag, so the trial screen opens once for a match.
    EXPECT_FALSE(GameData::instance->IsFreeTrial);
    TodayTryUI* trial = Front()->todayTryUI.Get();
    EXPECT_TRUE(trial->ClaimRewardButton->ActiveSelf());
    trial->Close();
    EXPECT_EQ(Panels()->Current(), PanelsController::FrontScreen);
}

TEST_F(DailyMenu, TheRowOpensEachPanelAndTheMissionBadgeFollowsTheMissions) {
    TakeTodaysRewardAndDeal();
    OpenMenu(3.0f);  // the row pops in last
    OutMenuUI* front = Front();
    EXPECT_FALSE(front->missionIconAlert->ActiveSelf());
    // A progress of 1e6 is meant to exceed whatever amount the drawn mission asks for. The badge
    // follows when the front screen is shown again.
    GameData::instance->dmController->todayMissions[0].SetCurrentProgress(1e6f);
    Panels()->ShowOutMenu();
    EXPECT_TRUE(front->missionIconAlert->ActiveSelf());
    // The row's entrance must finish before a tap can land on a button. The four buttons lie 215
    // apart, from 760 to 1405.
    host.StepSeconds(2.0f);
    Tap({760, 975});  // the missions button
    ASSERT_EQ(Panels()->Current(), PanelsController::DailyMissions);
    Find<DailyMissionUI>()->ClaimOneReward(0);
    Press(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(Panels()->Current(), PanelsController::FrontScreen);
    EXPECT_FALSE(front->missionIconAlert->ActiveSelf());
    host.StepSeconds(2.0f);
    Tap({1190, 975});
    EXPECT_EQ(Panels()->Current(), PanelsController::TodayDeal);
    Press(SDL_SCANCODE_ESCAPE);
    host.StepSeconds(2.0f);  // the front screen's entrance again
    Tap({1405, 975});
    EXPECT_EQ(Panels()->Current(), PanelsController::TodayTry);
    Press(SDL_SCANCODE_ESCAPE);
    host.StepSeconds(2.0f);
    Tap({975, 975});
    EXPECT_EQ(Panels()->Current(), PanelsController::DailyReward);
}

TEST_F(DailyMenu, ANewYearIsNoticedWhenTheFrontScreenShowsAgain) {
    TakeTodaysRewardAndDeal();
    OpenMenu();
    ASSERT_EQ(Panels()->Current(), PanelsController::FrontScreen);
    Panels()->ShowPanel(PanelsController::Settings);
    GameUtils::SetNowOverride(At(2026, 1, 1, 0, 3));
    host.StepSeconds(1.0f);
    // The mission day is written day first, unlike the reward and deal records, which begin with
    // the year.
    EXPECT_EQ(DailyMissionController::MissionDayText(), "31:12:2025") << "nothing renews out of sight";
    Panels()->ShowOutMenu();
    EXPECT_EQ(DailyMissionController::MissionDayText(), "1:1:2026");
    EXPECT_EQ(DailyDeal::Record().Date(), DateTime::FromDate(2026, 1, 1));
    EXPECT_FALSE(DailyDeal::IsDealPurchased());
    EXPECT_EQ(GameData::instance->TryDate(), DateTime::FromDate(2026, 1, 1));
    ASSERT_EQ(Panels()->Current(), PanelsController::DailyReward) << "the new day's reward";
    // The tile order carries over from yesterday's record, where the helper stored 3.
    EXPECT_EQ(DailyRewardUI::checkOrder, 3);
    Press(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(Panels()->Current(), PanelsController::FrontScreen) << "closed unclaimed, it does not come back at once";
    EXPECT_TRUE(Front()->dailyRewardAlert->ActiveSelf());
}

}  // namespace
}  // namespace fw
