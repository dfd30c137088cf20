// The daily screens as the player uses them: the missions' rows and chest button, the daily
// reward's tiles, the trial's buttons, the deal's purchase and countdown, the victory spin and the
// holiday box with their videos, the daily corner noticing a new day, and a won match opening the
// spin or the holiday box.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/game.h"
#include "data/daily_deal.h"
#include "data/daily_mission_controller.h"
#include "data/daily_reward.h"
#include "data/game_data.h"
#include "data/inventory_system.h"
#include "data/player_data.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/render/render_component.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/tween_kinds.h"
#include "engine/ui/ui_root.h"
#include "menu/daily_front_ui.h"
#include "menu/daily_hub.h"
#include "menu/daily_mission_item.h"
#include "menu/daily_mission_ui.h"
#include "menu/daily_reward_ui.h"
#include "menu/holiday_box_ui.h"
#include "menu/preview_fighter.h"
#include "menu/reward_tile.h"
#include "menu/today_deal_ui.h"
#include "menu/today_try_ui.h"
#include "menu/victory_spin_ui.h"
#include "modes/campaign_settlement.h"
#include "modes/showcase_fighter.h"
#include "services/sandbox/test_ad_screen.h"
#include "services/sandbox_fixture.h"

namespace fw {
namespace {

using engine::GameObject;

// Drives the daily panels directly, without the main menu, and checks what they show and what they
// pay. The fixture fixes the clock and the random seed, creates GameData and a UI root, and
// records opened chests in a list through the shop hook. Most tests create a panel or get one from
// DailyHub, set the saved state, activate it, press its methods and compare labels, sprites and
// holdings. Tests that watch a video first call Start and wait for rewarded ads to be ready,
// because a payout depends on how long the ad screen stayed open.
std::int64_t At(int year, int month, int day, int hour, int minute = 0, int second = 0) {
    return DateTime::FromDate(year, month, day).Ticks + hour * DateTime::TicksPerHour +
           minute * DateTime::TicksPerMinute + second * DateTime::TicksPerSecond;
}

// What the profile and the inventory hold, to compare before and after a grant.
struct Holdings {
    std::int64_t coins, diamonds, potions;
    std::int32_t items;
    // Takes a copy of the current totals, so a snapshot does not change when a later grant does.
    static Holdings Now() {
        return {PlayerData::Coin(), PlayerData::Diamond(), PlayerData::ManaPotion(),
                InventorySystem::GetInventorySize()};
    }
    // Works out the totals a grant should lead to and leaves this snapshot as it was. With 100
    // coins held, a Gold reward of 150 gives 250.
    Holdings Plus(const std::vector<ChestReward>& rewards) const {
        Holdings h = *this;
        for (const ChestReward& r : rewards) {
            if (r.Type() == ItemType::Gold) h.coins += r.amount;
            if (r.Type() == ItemType::Diamond) h.diamonds += r.amount;
            if (r.Type() == ItemType::ManaPotion) h.potions += r.amount;
            // A piece of gear raises the inventory size by one whatever its amount says.
            if (r.IsItem()) ++h.items;
        }
        return h;
    }
    // Compares the four totals, so two grants with different gear but the same number of pieces
    // are equal here.
    bool operator==(const Holdings&) const = default;
};

// Base for the tests of the daily screens, including the spin tests. The hook writes into chests,
// so opening a chest leaves its id there: 0 for a common one and 1 for a rare one.
class DailyScreens : public test::SandboxTest {
protected:
    void SetUp() override {
        // The clock and the seed are set before GameData exists, so its startup cannot read the
        // real date or draw from an unseeded generator.
        GameUtils::SetNowOverride(At(2024, 3, 7, 10));
        engine::Random::InitState(17);
        data = GameObject::Create("GameData")->AddComponent<GameData>();
        // A startup error ends SetUp here and the test body is skipped, but TearDown still runs
        // and puts the clock back.
        ASSERT_EQ(data->startupError, "");
        host.Step(1);
        ui = GameObject::Create("UI");
        ui->AddComponent<engine::UIRoot>();
        // The lambda holds a pointer to this fixture, so TearDown has to clear the hook before the
        // fixture is destroyed.
        Game::shopHooks.openChest = [this](int id) { chests.push_back(id); };
    }
    void TearDown() override {
        Game::shopHooks = {};
        GameUtils::SetNowOverride(std::nullopt);
    }
    DailyMissionController& Missions() { return *data->dmController.Get(); }
    static std::string Text(const engine::Label* l) { return l ? l->text : "<none>"; }
    // Looks at the whole chain of parents, so an active object under a hidden panel is not shown.
    // Null also counts as not shown.
    static bool Shown(const GameObject* g) { return g && g->ActiveInHierarchy(); }

    GameData* data = nullptr;
    GameObject* ui = nullptr;
    std::vector<int> chests;
};

// --- daily missions ------------------------------------------------------------------------------

TEST_F(DailyScreens, MissionRowsReadProgressClaimAndCompleted) {
    DailyMissionUI* panel = DailyMissionUI::Create(*ui);
    DailyMission m(0, DailyMissionType::Kill);
    m.SetAmount(20);
    m.SetCurrentProgress(18);
    // The setters on m save under index 0, and a DailyMission built from the index alone reads
    // those values back. That is how the row comes to show 18/20.
    Missions().todayMissions[0] = DailyMission(0);
    panel->gameObject->SetActive(true);
    DailyMissionItem* row = panel->dmItem[0].Get();
    EXPECT_EQ(Text(row->lbDesc.Get()), "Kill 20 enemies");
    EXPECT_EQ(Text(row->lbReward.Get()), "1000");
    EXPECT_EQ(Text(row->lbProgress.Get()), "18/20");
    EXPECT_EQ(row->sprClaim->spriteName, "ui_btn_normal");
    EXPECT_FALSE(row->sprClaim->isEnabled);
    EXPECT_EQ(row->sprIcon->spriteName, "killlll");

    // 18 + 3 = 21 passes the target of 20, and the row then reads "Claim" instead of a count above
    // the target. Progress changes the data alone, so ShowList must redraw the rows.
    DailyMissionProgress::Add(DailyMissionType::Kill, 3.0f);  // a match with 3 kills
    panel->ShowList();
    EXPECT_EQ(Text(row->lbProgress.Get()), "Claim");
    EXPECT_EQ(row->sprClaim->spriteName, "ui_btn_green");
    ASSERT_TRUE(row->sprClaim->isEnabled);
    const std::int64_t coins = PlayerData::Coin();
    // Collecting pays the 1000 shown on the row and redraws it without another ShowList.
    row->CollectPrize();
    EXPECT_EQ(PlayerData::Coin(), coins + 1000);
    EXPECT_EQ(Text(row->lbProgress.Get()), "Completed");
    EXPECT_EQ(row->sprClaim->spriteName, "ui_btn_yellow");
    EXPECT_FALSE(row->sprClaim->isEnabled);
}

TEST_F(DailyScreens, ChestButtonCountsThenClaimsThenANewSetForDiamonds) {
    DailyMissionUI* panel = DailyMissionUI::Create(*ui);
    for (DailyMission& m : Missions().todayMissions) m.SetCurrentProgress(1e6f);
    panel->gameObject->SetActive(true);
    panel->ClaimOneReward(0);
    panel->ClaimOneReward(1);
    // The button counts collected missions, not finished ones: all three are finished by now but
    // two are claimed.
    EXPECT_EQ(Text(panel->lbClaimAll.Get()), "2/3");
    EXPECT_EQ(panel->sprClaimAll->spriteName, "ui_btn_normal");
    EXPECT_FALSE(panel->sprClaimAll->isEnabled);
    panel->ClaimAllDoneReward();
    EXPECT_TRUE(chests.empty()) << "no chest before all three are collected";

    panel->ClaimOneReward(2);
    EXPECT_EQ(Text(panel->lbClaimAll.Get()), "Claim Reward");
    EXPECT_EQ(panel->sprClaimAll->spriteName, "ui_btn_green");
    EXPECT_TRUE(panel->sprClaimAll->isEnabled);
    panel->ClaimAllDoneReward();
    EXPECT_EQ(chests, std::vector<int>{0}) << "a common chest for a new player";
    EXPECT_EQ(Text(panel->lbClaimAll.Get()), "Completed");
    EXPECT_EQ(panel->sprClaimAll->spriteName, "ui_btn_yellow");
    EXPECT_FALSE(panel->sprClaimAll->isEnabled);
    EXPECT_FALSE(Shown(panel->GroupMission.Get()));
    EXPECT_TRUE(Shown(panel->GroupLoadNew.Get()));
    // The set is already marked as collected, so a second press must not add another chest.
    panel->ClaimAllDoneReward();
    EXPECT_EQ(chests.size(), 1u) << "one chest a set";

    // A new set costs 20 diamonds: 19 is one short and changes nothing, while 25 leaves 5.
    PlayerData::SetDiamond(19);
    panel->PurchaseWithDiamond();
    EXPECT_TRUE(DailyMissionController::IsCollectAllMission()) << "19 diamonds buy nothing";
    PlayerData::SetDiamond(25);
    panel->PurchaseWithDiamond();
    EXPECT_EQ(PlayerData::Diamond(), 5);
    EXPECT_TRUE(Shown(panel->GroupMission.Get()));
    EXPECT_FALSE(Shown(panel->GroupLoadNew.Get()));
    // Buying the set brings the mission rows back and starts the count again from nothing
    // collected.
    EXPECT_EQ(Text(panel->lbClaimAll.Get()), "0/3");
}

TEST_F(DailyScreens, ARareChestNeedsSurvivalTwentyAndTheTenthLevel) {
    DailyMissionUI* panel = DailyMissionUI::Create(*ui);
    panel->gameObject->SetActive(true);
    PlayerData::SetLevelSurvival(20);
    // The level index counts from 0 and no star is needed; reaching the level is enough. Together
    // with survival level 20 it turns the chest from id 0 into id 1.
    PlayerData::UpdateCampaignProgress(0, 10, 0);
    for (int i = 0; i < 3; ++i) {
        Missions().todayMissions[static_cast<std::size_t>(i)].SetCurrentProgress(1e6f);
        panel->ClaimOneReward(i);
    }
    panel->ClaimAllDoneReward();
    EXPECT_EQ(chests, std::vector<int>{1});
}

TEST_F(DailyScreens, WithoutAChestPanelTheChestWaits) {
    // With no hook to open a chest, the claim must not be recorded, or the player would lose the
    // chest. The button stays enabled so that it can be pressed again later.
    Game::shopHooks.openChest = nullptr;
    DailyMissionUI* panel = DailyMissionUI::Create(*ui);
    panel->gameObject->SetActive(true);
    for (int i = 0; i < 3; ++i) {
        Missions().todayMissions[static_cast<std::size_t>(i)].SetCurrentProgress(1e6f);
        panel->ClaimOneReward(i);
    }
    panel->ClaimAllDoneReward();
    EXPECT_FALSE(DailyMissionController::IsCollectAllMission());
    EXPECT_TRUE(panel->sprClaimAll->isEnabled);
}

TEST_F(DailyScreens, ANewSetByVideoOnlyAfterTheVideoPays) {
    Start();
    ASSERT_TRUE(Until([&] { return AllRewardedReady(); }));
    DailyMissionUI* panel = DailyMissionUI::Create(*ui);
    panel->gameObject->SetActive(true);
    // The progress of 3 is a marker: it survives while the old set is in place and turns to 0 when
    // a new set is loaded.
    Missions().todayMissions[0].SetCurrentProgress(3.0f);
    panel->PurchaseWithVideo();
    ASSERT_NE(TestAdScreen::instance, nullptr);
    host.StepSeconds(0.3f);
    TestAdScreen::instance->CloseFullScreen();  // closed early: nothing
    host.StepSeconds(0.5f);
    EXPECT_EQ(Missions().todayMissions[0].CurrentProgress(), 3.0f);
    // The first video has been used up, so the test waits until rewarded ads are ready again
    // before asking for the second.
    ASSERT_TRUE(Until([&] { return AllRewardedReady(); }));
    panel->PurchaseWithVideo();
    // Closing after 1.2 seconds earns the reward, where 0.3 seconds did not. The new set may
    // arrive some steps after the close, hence the wait on the condition.
    host.StepSeconds(1.2f);
    TestAdScreen::instance->CloseFullScreen();
    ASSERT_TRUE(Until([&] { return Missions().todayMissions[0].CurrentProgress() == 0.0f; }));
}

// --- daily reward ------------------------------------------------------------------------------

TEST_F(DailyScreens, RewardTilesLightTodayTintThePastAndLabelPrizes) {
    DailyRewardUI* panel = DailyRewardUI::Create(*ui);
    // A negative prize is an amount of diamonds and a positive one an amount of coins, so -5 is
    // labelled "+5". The prizes are set before activation because that is when the tiles are
    // painted.
    panel->prize = {100, -5, 200, 300, 400, 500, 0};
    // checkOrder is static and outlives a panel, so each reward test that opens a panel of its own
    // sets it first.
    DailyRewardUI::checkOrder = 0;
    panel->gameObject->SetActive(true);
    EXPECT_EQ(panel->sprBGItem[0]->spriteName, "ui_daily_reward_slot_active");
    EXPECT_EQ(panel->sprFGItem[0]->spriteName, "ui_daily_reward_contain_titile_active");
    for (std::size_t i = 1; i < 7; ++i) EXPECT_EQ(panel->sprBGItem[i]->color, engine::Color::White) << i;
    EXPECT_EQ(panel->sprBGItem[6]->spriteName, "ui_daily_reward_slot_lock_day7");
    EXPECT_EQ(Text(panel->lbPrize[1].Get()), "+5");

    DailyRewardUI::checkOrder = 6;
    // Changing checkOrder repaints nothing by itself.
    panel->Refresh();
    EXPECT_EQ(panel->sprBGItem[6]->spriteName, "ui_daily_reward_slot_day7_active");
    // A past tile goes back to the locked sprite, and the grey tint is what marks it as past. The
    // seventh tile has sprites of its own.
    EXPECT_EQ(panel->sprBGItem[2]->spriteName, "ui_daily_reward_slot_lock");
    const engine::Color grey{180.0f / 255.0f, 180.0f / 255.0f, 180.0f / 255.0f, 1.0f};
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(panel->sprBGItem[i]->color, grey) << i;

    panel->Claim();  // the last tile: a rare chest, then tile 0 again
    EXPECT_EQ(chests, std::vector<int>{1});
    // After tile 6 the order starts over at 0, and the saved record ends in the same 0 behind
    // today's date.
    EXPECT_EQ(DailyRewardUI::checkOrder, 0);
    EXPECT_EQ(PlayerData::DailyReward(), "2024:3:7:0");
    EXPECT_FALSE(panel->IsOpen());
}

TEST_F(DailyScreens, ADayPaysOnceEvenWhenThePanelOpensAgain) {
    DailyRewardUI* panel = DailyRewardUI::Create(*ui);
    panel->prize = {100, 200, 300, 400, 500, 600, 700};
    DailyRewardUI::checkOrder = 0;
    panel->gameObject->SetActive(true);
    panel->Claim();
    EXPECT_EQ(PlayerData::Coin(), 100);
    panel->gameObject->SetActive(true);
    // The order already points at tile 1, worth 200, so the date in the record is what must stop
    // both claims. If the order alone decided, the coins would rise above 100.
    panel->Claim();
    panel->ClaimX2();
    EXPECT_EQ(PlayerData::Coin(), 100);
    EXPECT_EQ(DailyRewardUI::checkOrder, 1);
}

TEST_F(DailyScreens, TheDoubleClaimPaysTwiceOnlyAfterAWatchedVideo) {
    Start();
    ASSERT_TRUE(Until([&] { return AllRewardedReady(); }));
    DailyRewardUI* panel = DailyRewardUI::Create(*ui);
    panel->prize = {-5, 200, 300, 400, 500, 600, 0};
    DailyRewardUI::checkOrder = 0;
    // Energy starts low so that the refill to 60 that comes with the doubled claim can be seen.
    PlayerData::SetEnergy(12);
    panel->gameObject->SetActive(true);
    panel->ClaimX2();
    host.StepSeconds(0.3f);
    TestAdScreen::instance->CloseFullScreen();
    host.StepSeconds(0.5f);
    // An unpaid video must leave the day unclaimed, so that the player can still take the prize.
    EXPECT_TRUE(panel->IsOpen()) << "a video closed early leaves the panel open";
    EXPECT_EQ(PlayerData::Diamond(), 0);
    ASSERT_TRUE(Until([&] { return AllRewardedReady(); }));
    panel->ClaimX2();
    host.StepSeconds(1.2f);
    TestAdScreen::instance->CloseFullScreen();
    ASSERT_TRUE(Until([&] { return !panel->IsOpen(); }));
    // The prize of -5 means 5 diamonds, and the double claim pays 10.
    EXPECT_EQ(PlayerData::Diamond(), 10);
    EXPECT_EQ(PlayerData::Energy(), 60);
}

// --- daily trial -------------------------------------------------------------------------------

TEST_F(DailyScreens, TrialButtonsFollowTheCountAndTheClaim) {
    struct Case {
        // The tries used today and whether the gift was claimed; these two numbers are the whole
        // input of ViewOf.
        std::int32_t count, claim;
        bool free, video, claimButton, clickable;
        const char* sprite;
        const char* left;
        const char* desc;
    };
    // Five tries are allowed a day, so 4 used leaves 1, and both 5 and 9 leave 0 because the
    // number does not go below zero. The first try is free and later ones use the video button.
    // The gift can be claimed after one try, until claim is 1.
    for (const Case& c :
         {Case{0, 0, true, false, false, true, "ui_btn_green", "Today's left: 5", "Try once to get this gift"},
          Case{1, 0, false, true, true, true, "ui_btn_green", "Today's left: 4", ""},
          Case{4, 1, false, true, false, true, "ui_btn_green", "Today's left: 1", "Comeback tomorrow for more"},
          Case{5, 0, false, true, true, false, "ui_btn_normal", "Today's left: 0", ""},
          Case{9, 1, false, true, false, false, "ui_btn_normal", "Today's left: 0", "Comeback tomorrow for more"}}) {
        const TodayTryUI::View v = TodayTryUI::ViewOf(c.count, c.claim);
        // The count is printed on failure and differs in every row, so it names the failing case.
        EXPECT_EQ(v.freeButton, c.free) << c.count;
        EXPECT_EQ(v.videoButton, c.video) << c.count;
        EXPECT_EQ(v.claimButton, c.claimButton) << c.count;
        EXPECT_EQ(v.videoClickable, c.clickable) << c.count;
        EXPECT_EQ(v.videoSprite, c.sprite) << c.count;
        EXPECT_EQ(v.videoLeft, c.left) << c.count;
        EXPECT_EQ(v.claimDesc, c.desc) << c.count;
    }
}

TEST_F(DailyScreens, TheTrialGiftIsClaimedOnceAndNoTryIsLostWithoutAnArena) {
    TodayTryUI* trial = TodayTryUI::Create(*ui);
    trial->gameObject->SetActive(true);
    ASSERT_NE(trial->dummyStickman->dummyStickman.Get(), nullptr);
    EXPECT_EQ(trial->dummyStickman->OutfitShown(), data->TryOutfit());
    EXPECT_EQ(trial->dummyStickman->BowShown(), data->TryBow());
    trial->ClaimReward();
    EXPECT_TRUE(chests.empty()) << "no gift before a try";
    trial->TryThisLoadout();  // this test has no survival scene
    // A try is counted when its match can start, so a failed start leaves the count at 0.
    EXPECT_EQ(data->TryCount(), 0);

    // Records one used try without a match. The open panel does not follow the data by itself,
    // which is why Refresh comes next.
    data->ModifyTryDate(1, 0);
    trial->Refresh();
    EXPECT_TRUE(Shown(trial->ClaimRewardButton.Get()));
    trial->ClaimReward();
    trial->ClaimReward();
    // Two presses give one common chest, because the first sets the claim mark that the second
    // finds.
    EXPECT_EQ(chests, std::vector<int>{0});
    EXPECT_EQ(data->TryClaim(), 1);
    EXPECT_FALSE(Shown(trial->ClaimRewardButton.Get()));
    EXPECT_EQ(Text(trial->lbClaimDesc.Get()), "Comeback tomorrow for more");
}

// --- daily deal --------------------------------------------------------------------------------

TEST_F(DailyScreens, BuyingTheDealShowsItBoughtAndHidesTheBadge) {
    // One second past 23:00 leaves 3599 seconds to midnight, which the label shows as 00:59:59.
    GameUtils::SetNowOverride(At(2024, 3, 7, 23, 0, 1));
    TodayDealUI* deal = TodayDealUI::Create(*ui);
    GameObject* badge = GameObject::Create("Badge", ui);
    deal->DailyDealAlert = badge;
    // The deal must be drawn before the panel is shown, since the outfit, bow and price all come
    // from its record.
    deal->CheckToLoadNewDeal();
    deal->ShowDealPanel();
    host.Step(1);
    EXPECT_EQ(Text(deal->lbBuy.Get()), "Limited-Time offer! Grab it before it expires: 00:59:59");
    const DailyDealRecord r = DailyDeal::Record();
    EXPECT_EQ(deal->dummyStickman->OutfitShown(), r.outfitID);
    EXPECT_EQ(deal->dummyStickman->BowShown(), r.bowID);
    EXPECT_EQ(deal->price, *DailyDeal::Price(*data, r.bowID, r.outfitID));
    EXPECT_EQ(Text(deal->lbPrice.Get()), std::to_string(deal->price));

    // Exactly the price is the edge case: it must be enough, and it must leave 0 coins.
    PlayerData::SetCoin(deal->price);
    deal->BuyDeal();
    EXPECT_EQ(PlayerData::Coin(), 0);
    EXPECT_TRUE(Shown(deal->groupDone.Get()));
    EXPECT_FALSE(Shown(deal->groupBuy.Get()));
    EXPECT_FALSE(deal->sprBuy->isEnabled);
    EXPECT_EQ(deal->sprBuy->spriteName, "ui_btn_normal");
    EXPECT_EQ(Text(deal->lbBuy.Get()), TodayDealUI::BoughtLine);
    EXPECT_FALSE(badge->ActiveSelf());
    // Two seconds would be enough for a running countdown to write over the bought line.
    host.StepSeconds(2.0f);
    EXPECT_EQ(Text(deal->lbBuy.Get()), TodayDealUI::BoughtLine) << "the countdown stopped";
}

TEST_F(DailyScreens, AFullInventoryRefusesTheDealWithANotice) {
    // The hub owns the notice label, so it has to exist before the refused purchase.
    DailyHub* hub = DailyHub::Ensure();
    TodayDealUI* deal = TodayDealUI::Create(*ui);
    deal->CheckToLoadNewDeal();
    deal->ShowDealPanel();
    while (!InventorySystem::IsInventoryFull()) InventorySystem::AddItem(ItemType::Jewel, 0, 0);
    // Far more coins than needed, so that the full inventory is the one reason left to refuse.
    PlayerData::SetCoin(1'000'000);
    deal->BuyDeal();
    EXPECT_EQ(PlayerData::Coin(), 1'000'000);
    EXPECT_FALSE(DailyDeal::IsDealPurchased());
    EXPECT_TRUE(Shown(deal->groupBuy.Get()));
    EXPECT_TRUE(hub->lbNotice->gameObject->ActiveInHierarchy());
    EXPECT_EQ(Text(hub->lbNotice.Get()), DailyDeal::InventoryFullNotice);
    // The inventory is static and would stay full for the tests that follow, so it is cut down
    // again.
    InventorySystem::inventory.resize(3);
}

TEST_F(DailyScreens, TheCountdownDrawsANewDealAtMidnight) {
    GameUtils::SetNowOverride(At(2024, 3, 7, 23, 59, 58));
    TodayDealUI* deal = TodayDealUI::Create(*ui);
    deal->CheckToLoadNewDeal();
    deal->ShowDealPanel();
    host.Step(1);
    EXPECT_EQ(Text(deal->lbBuy.Get()), "Limited-Time offer! Grab it before it expires: 00:00:02");
    // The overridden clock stands still while the host steps, so the jump over midnight is made by
    // hand. One second into the new day leaves 23:59:59.
    GameUtils::SetNowOverride(At(2024, 3, 8, 0, 0, 1));
    host.StepSeconds(1.1f);
    EXPECT_EQ(DailyDeal::Record().Date(), DateTime::FromDate(2024, 3, 8));
    // The first wait lets the countdown notice the date and draw the deal; the second gives it
    // time to write the new remaining time.
    host.StepSeconds(1.1f);
    EXPECT_EQ(Text(deal->lbBuy.Get()), "Limited-Time offer! Grab it before it expires: 23:59:59");
}

// --- victory spin ------------------------------------------------------------------------------

class SpinTest : public DailyScreens {
protected:
    // Opening again reuses the hub's one spin panel and starts it afresh, so a test may call this
    // several times without closing it.
    VictorySpinUI* Open(int level) {
        DailyHub* hub = DailyHub::Ensure();
        hub->ShowVictorySpin(level);
        return hub->victorySpinUI.Get();
    }
    // Continue appears once the ring has stopped on a prize, and up to 8 seconds are allowed for
    // that. A failed ASSERT here leaves this helper but not the calling test.
    void WaitForContinue(VictorySpinUI* spin) {
        ASSERT_TRUE(Until([&] { return spin->Continue->gameObject->ActiveSelf(); }, 8.0));
    }
};

TEST_F(SpinTest, TheRingFollowsTheLevelBracket) {
    struct Case {
        int level;
        std::int32_t tile0;
        std::int32_t potions3;
    };
    // Tile 0 pays a rate times level + 1. Level 19 gives 30 * 20 = 600, level 20 moves to the next
    // rate with 40 * 21 = 840, and level 60 gives 50 * 61 = 3050. The potions on tile 3 step up at
    // the same levels.
    for (const Case& c : {Case{19, 600, 1}, Case{20, 840, 2}, Case{60, 50 * 61, 10}}) {
        VictorySpinUI* spin = Open(c.level);
        EXPECT_EQ(spin->cRewards[0], (ChestReward{0, 0, c.tile0})) << c.level;
        EXPECT_EQ(spin->cRewards[3], (ChestReward{2, 0, c.potions3})) << c.level;
        EXPECT_EQ(spin->items[0]->reward, spin->cRewards[0]);
        // -1 means that no prize has been drawn yet, which also shows that reopening clears the
        // previous result.
        EXPECT_EQ(spin->prize1, -1);
        EXPECT_FALSE(spin->Continue->gameObject->ActiveSelf());
        EXPECT_FALSE(spin->SpinAgain->gameObject->ActiveSelf());
    }
}

TEST_F(SpinTest, ContinueAfterOneSpinGrantsOnePrize) {
    VictorySpinUI* spin = Open(5);
    // Closing is refused while the ring turns, or the player would leave without the prize.
    spin->CloseSpin();
    EXPECT_TRUE(spin->IsOpen()) << "nothing to continue with before the first prize";
    WaitForContinue(spin);
    // Checked with ASSERT because prize1 is used as an index below, and -1 would be out of range.
    ASSERT_GE(spin->prize1, 0);
    EXPECT_EQ(spin->HighlightTile(), spin->prize1);
    EXPECT_TRUE(spin->items[static_cast<std::size_t>(spin->prize1)]->Ticked());
    EXPECT_TRUE(spin->SpinAgain->gameObject->ActiveSelf());
    // Closing the spin is what grants the prize, so the expected totals must be taken before it.
    const Holdings expected = Holdings::Now().Plus({spin->cRewards[static_cast<std::size_t>(spin->prize1)]});
    spin->CloseSpin();
    EXPECT_FALSE(spin->IsOpen());
    EXPECT_EQ(Holdings::Now(), expected);
}

TEST_F(SpinTest, TheBackKeyWaitsForContinueAndThenPressesIt) {
    VictorySpinUI* spin = Open(5);
    DailyHub* hub = DailyHub::instance;
    // True means that the key was used up, not that a dialog closed. Without it the key would act
    // on whatever lies behind the spin.
    EXPECT_TRUE(hub->CloseTopDialog()) << "the key stops here while the ring turns";
    EXPECT_TRUE(spin->IsOpen());
    WaitForContinue(spin);
    const Holdings expected = Holdings::Now().Plus({spin->cRewards[static_cast<std::size_t>(spin->prize1)]});
    // Now the same key acts as Continue: it closes the spin and grants the prize.
    EXPECT_TRUE(hub->CloseTopDialog());
    EXPECT_FALSE(spin->IsOpen());
    EXPECT_EQ(Holdings::Now(), expected);
    EXPECT_FALSE(hub->CloseTopDialog()) << "nothing open: the key goes on";
}

// The survival result's showcase fighter stands over its screen; the spin a won match opens
// comes over both.
TEST_F(SpinTest, TheSpinDrawsOverAResultScreensShowcaseFighter) {
    GameObject* spot = ui->CreateChild("PosLeft");
    // The fighter needs a widget to stand on, and a small one under the UI root takes the place of
    // the result screen's spot.
    auto* anchor = spot->AddComponent<engine::Widget>();
    anchor->SetSize(10.0f, 10.0f);
    ShowcaseFighter* showcase = ShowcaseFighter::Spawn(*anchor, ShowcaseDef{});
    ASSERT_NE(showcase, nullptr);
    Open(5);
    host.Step(1);

    std::vector<engine::RenderComponent*> drawList;
    // The list comes back in drawing order, so a larger index is drawn later and lies on top.
    engine::RenderComponent::Collect(drawList);
    // Gives the position in the draw list, or the list's size when the component is not in it. The
    // size checks below catch that case.
    auto at = [&](const engine::RenderComponent* r) {
        return std::find(drawList.begin(), drawList.end(), r) - drawList.begin();
    };
    const auto screen = at(ui->GetComponent<engine::UIRoot>());
    const auto spin = at(DailyHub::instance->gameObject->GetComponent<engine::UIRoot>());
    ASSERT_LT(spin, static_cast<std::ptrdiff_t>(drawList.size()));
    std::vector<engine::RenderComponent*> figure;
    showcase->fighter->gameObject->GetComponentsInChildren(figure, false);
    ASSERT_FALSE(figure.empty());
    // Each part of the figure is compared separately, because one piece with a wrong order would
    // show through the spin while the rest looked right.
    for (const engine::RenderComponent* r : figure) {
        ASSERT_LT(at(r), static_cast<std::ptrdiff_t>(drawList.size())) << r->gameObject->name;
        EXPECT_GT(at(r), screen) << r->gameObject->name << " stands over its screen";
        EXPECT_LT(at(r), spin) << r->gameObject->name << " stays under the spin";
    }
}

TEST_F(SpinTest, TheVideoSpinWinsASecondDifferentPrize) {
    Start();
    ASSERT_TRUE(Until([&] { return AllRewardedReady(); }));
    std::set<int> seconds;
    // The prizes are random, so three rounds give a repeated prize more chances to show up.
    for (int round = 0; round < 3; ++round) {
        VictorySpinUI* spin = Open(30);
        WaitForContinue(spin);
        // Each round uses up a video, so the next one must be ready before it is asked for.
        ASSERT_TRUE(Until([&] { return AllRewardedReady(); }));
        spin->WatchVideoSpinAgain();
        host.StepSeconds(1.2f);
        TestAdScreen::instance->CloseFullScreen();
        ASSERT_TRUE(Until([&] { return spin->prize2 != -1; }, 8.0));
        EXPECT_NE(spin->prize2, spin->prize1);
        EXPECT_FALSE(spin->SpinAgain->gameObject->ActiveSelf()) << "one video spin an opening";
        seconds.insert(spin->prize2);
        // Continue has to come back after the second spin before the panel can be closed.
        WaitForContinue(spin);
        // Neither prize has been paid at this point; closing grants both together.
        const Holdings expected = Holdings::Now().Plus({spin->cRewards[static_cast<std::size_t>(spin->prize1)],
                                                        spin->cRewards[static_cast<std::size_t>(spin->prize2)]});
        spin->CloseSpin();
        EXPECT_EQ(Holdings::Now(), expected);
    }
}

// --- holiday box -------------------------------------------------------------------------------

TEST_F(DailyScreens, ThreeBoxesAtLevelFiveThenOpenedAgainGrantSix) {
    Start();
    ASSERT_TRUE(Until([&] { return AllRewardedReady(); }));
    DailyHub* hub = DailyHub::Ensure();
    hub->ShowHollidayBox(3, 5);
    HollidayBoxRewardUI* box = hub->hollidayBoxUI.Get();
    ASSERT_TRUE(box->IsOpen());
    EXPECT_EQ(Text(box->gotNumber.Get()), "You got 3/10 holliday boxes!");
    // The first three tiles pay 30, 40 and 50 times level + 1, which at level 5 gives 180, 240 and
    // 300.
    EXPECT_EQ(box->cRewards[0].amount, 180);
    EXPECT_EQ(box->cRewards[1].amount, 240);
    EXPECT_EQ(box->cRewards[2].amount, 300);
    host.StepSeconds(1.8f);
    // The boxes that were won grow to full size and the other seven stop at half, so the screen
    // shows ten places whatever the count.
    for (int i = 0; i < 10; ++i) EXPECT_FLOAT_EQ(box->boxes[static_cast<std::size_t>(i)]->to, i < 3 ? 1.0f : 0.5f) << i;
    ASSERT_TRUE(box->OpenButton->gameObject->ActiveSelf());

    box->OpenBox();
    ASSERT_EQ(box->listRewards.size(), 3u);
    host.StepSeconds(0.5f);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(box->items[static_cast<std::size_t>(i)]->gameObject->ActiveSelf(), i < 3) << i;
    EXPECT_TRUE(box->OpenAgainButton->gameObject->ActiveSelf());
    // Opening again costs a video and draws as many rewards as there are boxes: 3 more, which
    // makes 6.
    box->OpenAgain();
    host.StepSeconds(1.2f);
    TestAdScreen::instance->CloseFullScreen();
    ASSERT_TRUE(Until([&] { return box->listRewards.size() == 6u; }));
    ASSERT_TRUE(Until([&] { return box->ContinueButton->gameObject->ActiveSelf(); }));
    // The second opening is offered once, so the button is gone when Continue appears.
    EXPECT_FALSE(box->OpenAgainButton->gameObject->ActiveSelf());
    // The rewards are listed as they are drawn but paid by Close, so the snapshot must come first
    // and cover both openings.
    const Holdings expected = Holdings::Now().Plus(box->listRewards);
    box->Close();
    EXPECT_FALSE(box->IsOpen());
    EXPECT_EQ(Holdings::Now(), expected);
}

TEST_F(DailyScreens, HolidayBracketsAndTenBoxesFillEveryTile) {
    DailyHub* hub = DailyHub::Ensure();
    struct Case {
        int level;
        std::int32_t tile0;
    };
    // These levels sit on either side of the steps at 40 and 60: 39 pays 30 * 40 = 1200, 40 pays
    // 40 * 41 = 1640, 59 pays 2400 and 60 pays 3050. The spin takes its first step at level 20
    // instead.
    for (const Case& c : {Case{39, 30 * 40}, Case{40, 40 * 41}, Case{59, 40 * 60}, Case{60, 50 * 61}}) {
        hub->ShowHollidayBox(2, c.level);
        EXPECT_EQ(hub->hollidayBoxUI->cRewards[0].amount, c.tile0) << c.level;
    }
    hub->ShowHollidayBox(10, 3);
    HollidayBoxRewardUI* box = hub->hollidayBoxUI.Get();
    // The boxes finish their entrance before they are opened.
    host.StepSeconds(1.8f);
    box->OpenBox();
    host.StepSeconds(1.5f);
    EXPECT_EQ(box->listRewards.size(), 10u);
    for (const auto& tile : box->items) EXPECT_TRUE(tile->gameObject->ActiveSelf());
    box->Close();
    // The screen has just been closed, so a call with no boxes must leave it closed.
    hub->ShowHollidayBox(0, 3);
    EXPECT_FALSE(box->IsOpen()) << "no box, no screen";
}

TEST_F(DailyScreens, AWonMatchOpensTheSpinOrInTheSeasonTheHolidayBox) {
    DailyHub* hub = DailyHub::Ensure();
    SettlementInput in;
    in.campaign = 4;
    in.win = true;
    RunCampaignSettlement(in);
    EXPECT_TRUE(hub->victorySpinUI->IsOpen());
    // The campaign index 4 serves as the level, so tile 0 pays 30 * (4 + 1) = 150.
    EXPECT_EQ(hub->victorySpinUI->cRewards[0].amount, 30 * 5);
    // The panel is hidden directly because CloseSpin does nothing before the first prize is drawn.
    hub->victorySpinUI->gameObject->SetActive(false);

    PlayerData::SetIsHollidayActive(1);
    // In the season the holiday box replaces the spin altogether, so a win without boxes must not
    // fall back to the spin.
    in.hollidayBoxCount = 0;
    RunCampaignSettlement(in);
    EXPECT_FALSE(hub->victorySpinUI->IsOpen());
    EXPECT_FALSE(hub->hollidayBoxUI->IsOpen()) << "a holiday win without a box opens nothing";
    in.hollidayBoxCount = 4;
    RunCampaignSettlement(in);
    EXPECT_TRUE(hub->hollidayBoxUI->IsOpen());
    EXPECT_EQ(hub->hollidayBoxUI->numItem, 4);
}

// --- the daily corner --------------------------------------------------------------------------

TEST_F(DailyScreens, TheCornerNoticesANewDayWhenShownAgain) {
    DailyFrontUI* front = DailyFrontUI::Create(*ui, false);
    host.Step(2);
    ASSERT_TRUE(front->reward->IsOpen()) << "the first arrival opens the reward";
    front->reward->Claim();
    EXPECT_TRUE(front->gameObject->ActiveSelf());
    EXPECT_FALSE(front->rewardAlert->ActiveSelf());
    // Kept to prove that the missions stay on the old day for as long as the front is hidden.
    const std::string missionDay = DailyMissionController::MissionDayText();

    // The player stays in the missions past midnight, then comes back.
    front->ShowDailyMissions();
    GameUtils::SetNowOverride(At(2024, 3, 8, 0, 10));
    host.Step(3);
    EXPECT_EQ(DailyMissionController::MissionDayText(), missionDay);
    // Coming back shows the front, and the day check must run within this call, since no step
    // follows before the checks.
    front->missions->BackToMenu();
    EXPECT_EQ(DailyMissionController::MissionDayText(), "8:3:2024");
    EXPECT_TRUE(front->reward->IsOpen()) << "the new day's reward";
    EXPECT_EQ(DailyDeal::Record().Date(), DateTime::FromDate(2024, 3, 8));
    EXPECT_EQ(data->TryDate(), DateTime::FromDate(2024, 3, 8));

    // Esc closes it without claiming; the front shows and the reward waits with its badge.
    engine::Input::InjectKeyDown(SDL_SCANCODE_ESCAPE);
    // The key is held for one step and released for another, so that the press and the release
    // reach the input in separate frames.
    host.Step(1);
    engine::Input::InjectKeyUp(SDL_SCANCODE_ESCAPE);
    host.Step(1);
    EXPECT_FALSE(front->reward->IsOpen());
    EXPECT_TRUE(front->gameObject->ActiveSelf());
    // Closing is not claiming: the reward is still due, so its badge stays lit.
    EXPECT_TRUE(front->rewardAlert->ActiveSelf());
}

}  // namespace
}  // namespace fw
