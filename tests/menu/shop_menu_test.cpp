// The shop as the menu reaches it: the front screen's shop button and badge, the pack icons and
// the promoted pack, the back key over the shop's panels, and the energy panel's offers.
#include <SDL_scancode.h>
#include <gtest/gtest.h>

#include "combat/game.h"
#include "data/chest_clock.h"
#include "data/player_data.h"
#include "menu/chest_animate.h"
#include "menu/congrats_panel_ui.h"
#include "menu/menu_fixture.h"
#include "menu/menu_services.h"
#include "menu/out_menu_ui.h"
#include "menu/pack_panel_ui.h"
#include "menu/purchase_energy_ui.h"
#include "menu/purchase_panel_ui.h"
#include "menu/shop_fixture.h"
#include "menu/shop_packs.h"
#include "menu/shop_panels.h"
#include "services/iap_products.h"
#include "services/sandbox/sandbox_store_dialog.h"

namespace fw::test {
namespace {

// Runs the shop inside the real menu. What a test stores in the player data before OpenMenu
// decides what the menu shows on arrival.
class ShopInMenu : public MenuFixture {
protected:
    // Today's daily reward taken, so the arrival goes on to the promotions.
    static void DailyRewardTaken() {
        // The stored form is year, month, day and a 1, joined by colons and without leading zeros:
        // the third month is written as 3, not 03.
        const DateTime today = GameUtils::Today();
        PlayerData::SetDailyReward(std::to_string(today.Year()) + ":" + std::to_string(today.Month()) + ":" +
                                   std::to_string(today.Day()) + ":1");
    }
};

TEST_F(ShopInMenu, TheShopButtonOpensTheChestTabAndEscClosesOnlyTheShop) {
    OpenMenu();
    OutMenuUI* front = Find<OutMenuUI>();
    ASSERT_TRUE(front && front->shopButton);
    // Opened through the front screen's own handler, which lands on tab 0, the chests.
    front->ShowShop();
    ShopPanels* shop = ShopPanels::instance;
    ASSERT_TRUE(shop->purchaseUI->gameObject->ActiveSelf());
    EXPECT_EQ(shop->purchaseUI->CurrentTab(), 0);
    Press(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(shop->purchaseUI->gameObject->ActiveSelf());
    EXPECT_FALSE(Panels()->quitDialog->ActiveSelf()) << "one press closes the shop, not on to Quit?";
}

TEST_F(ShopInMenu, PackIconsShowUntilTheirPackIsBought) {
    OpenMenu();
    OutMenuUI* front = Find<OutMenuUI>();
    EXPECT_TRUE(front->starterPackIcon->ActiveSelf());
    EXPECT_TRUE(front->firstTimePackIcon->ActiveSelf());
    EXPECT_TRUE(front->eternalWarIcon->ActiveSelf());
    EXPECT_FALSE(front->xmasIcon->ActiveSelf()) << "out of season";
    // Granted directly, with no store involved. The icon must hide at once, since no frame is run
    // between the grant and the check.
    ASSERT_TRUE(ShopPacks::Grant(IAPProducts::StarterPack));
    EXPECT_FALSE(front->starterPackIcon->ActiveSelf());
    front->ShowStarterPack();  // the panel itself still opens
    EXPECT_TRUE(ShopPanels::instance->starterPack->gameObject->ActiveSelf());
}

TEST_F(ShopInMenu, TheShopBadgeShowsWhileAFreeChestIsReady) {
    OpenMenu();
    OutMenuUI* front = Find<OutMenuUI>();
    ASSERT_TRUE(front->ShopIconAlert);
    EXPECT_FALSE(front->ShopIconAlert->ActiveSelf()) << "a fresh profile waits a day";
    // The time is stored as text. A value of 1 lies so far in the past that the wait for the rare
    // chest is long over, whatever the clock says now.
    FreeOpenChestCounter::SetLastTimeRareChest("1");
    // The badge is brought up to date by this call, so the changed time is read before the check.
    front->RefreshBadges();
    EXPECT_TRUE(front->ShopIconAlert->ActiveSelf());
}

TEST_F(ShopInMenu, TheArrivalOpensThePromotedPack) {
    DailyRewardTaken();
    // Which pack is promoted is read when the menu arrives, so this and the daily reward are set
    // before OpenMenu. The value 1 leads to the first-time pack.
    PlayerData::SetShowIAPPackage(1);
    OpenMenu();
    EXPECT_TRUE(ShopPanels::instance->firstTimePurchase->gameObject->ActiveSelf());
}

TEST_F(ShopInMenu, ABoughtPromotedPackOpensNothing) {
    DailyRewardTaken();
    PlayerData::SetShowIAPPackage(3);
    // With the value 3 the pack on offer is already owned, so the arrival must open no shop panel
    // at all.
    PlayerData::SetIsBuyEternalWar(1);  // and no Christmas season
    OpenMenu();
    EXPECT_FALSE(ShopPanels::instance->AnyOpen());
}

// --- the energy panel --------------------------------------------------------------------------

class EnergyPanel : public ShopPanelsTest {
protected:
    // Builds the shop's hub without the menu and opens the energy panel with a callback that
    // stands for starting the match. The purchase store is left unanswered on purpose: a test that
    // needs it connects it itself. Two frames pass before the panels are read.
    void OpenHub() {
        Start();
        ShopUI::Create();
        host.Step(2);
        panels = ShopPanels::instance;
        ShopUI::instance->OpenShopEnergy([this] { ++starts; });
        panel = ShopUI::instance->energyUI.Get();
        ASSERT_TRUE(panel && panel->gameObject->ActiveSelf());
    }
    PurchaseEnergyUI* panel = nullptr;
    // Counts how often the panel let the match start. A successful purchase must add exactly one
    // and a refused one nothing.
    int starts = 0;
};

TEST_F(EnergyPanel, CoinsAndDiamondsBuyEnergyAndStartTheMatch) {
    OpenHub();
    // One coin short of the price of 2500. A refused purchase leaves the panel open, and the same
    // call with exactly 2500 pays everything and lifts energy from 1 to 7.
    PlayerData::SetCoin(2499);
    PlayerData::SetEnergy(1);
    panel->Buy6Energy();
    EXPECT_TRUE(panel->gameObject->ActiveSelf()) << "short of coins: nothing happens";
    EXPECT_EQ(PlayerData::Energy(), 1);
    EXPECT_EQ(starts, 0);
    PlayerData::SetCoin(2500);
    panel->Buy6Energy();
    EXPECT_EQ(PlayerData::Coin(), 0);
    EXPECT_EQ(PlayerData::Energy(), 7);
    EXPECT_EQ(starts, 1);
    EXPECT_FALSE(panel->gameObject->ActiveSelf());
}

TEST_F(EnergyPanel, NearTheCapAPurchaseAddsLess) {
    OpenHub();
    // Thirty more would make 88, but energy stops at 60. The full price of 100 diamonds is still
    // paid.
    PlayerData::SetEnergy(58);
    PlayerData::SetDiamond(100);
    panel->Buy30Energy();
    EXPECT_EQ(PlayerData::Energy(), 60);
    EXPECT_EQ(PlayerData::Diamond(), 0);
    EXPECT_EQ(starts, 1);
    // The purchase closed the panel, so it is opened again with an empty purse. The second attempt
    // must neither call back nor close it.
    ShopUI::instance->OpenShopEnergy([this] { ++starts; });
    panel->Buy30Energy();  // no diamonds left
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(panel->gameObject->ActiveSelf());
}

TEST_F(EnergyPanel, AVideoGivesFifteenAndTheMatchGoesOn) {
    OpenHub();
    PlayerData::SetEnergy(0);
    panel->Buy15Energy();
    auto ad = fakes.ads->Latest(Unit(AdFormat::Rewarded, 2));
    ASSERT_TRUE(ad);
    // The fake ad is played by hand: first the reward is earned, then the ad closes. The energy is
    // checked after a few frames have run.
    ad->FirePaid();
    ad->FireClosed();
    host.Step(3);
    EXPECT_EQ(PlayerData::Energy(), 15);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(fakes.analytics->Count("reward_energy"), 1);
    EXPECT_FALSE(panel->gameObject->ActiveSelf());
}

TEST_F(EnergyPanel, OneBackPressCancelsTheStoresSheetAndTheNextClosesThePack) {
    OpenHub();
    // The energy panel is closed first, so that the pack and the store's sheet are the two dialogs
    // on top.
    panel->Close();
    ShopUI::instance->OpenStarterPack();
    // Both flags start opposite to what is expected. A callback that never ran, or one that
    // reported a purchase, would therefore fail the checks.
    bool answered = false, bought = true;
    ASSERT_TRUE(SandboxStoreDialog::Get().Show({{"Starter Pack   $4.99"}, "$4.99"}, [&](bool b) {
        answered = true;
        bought = b;
    }));
    EXPECT_TRUE(ShopUI::instance->CloseTopDialog());
    EXPECT_TRUE(answered);
    EXPECT_FALSE(bought);
    EXPECT_TRUE(panels->starterPack->gameObject->ActiveSelf());
    EXPECT_TRUE(ShopUI::instance->CloseTopDialog());
    EXPECT_FALSE(panels->starterPack->gameObject->ActiveSelf());
}

// The hub's other ways in: a match's gift chest, and the settings' restore.
TEST_F(EnergyPanel, AMatchGiftOpensTheRevealAndTheSettingsRestoreReachesTheStore) {
    OpenHub();
    ASSERT_TRUE(Game::shopHooks.openChest);
    // Matches reach the shop through this static hook, which the hub has filled in. Chest 1 is the
    // rare one.
    Game::shopHooks.openChest(1);
    ASSERT_TRUE(panels->chestPanel->IsShowing());
    EXPECT_TRUE(panels->chestPanel->rareChest->gameObject->ActiveSelf());

    EXPECT_FALSE(MenuServices::CanRestorePurchases()) << "the store has not answered yet";
    fakes.store->ConnectAndFetch();
    fakes.store->AnswerRestore();
    ASSERT_TRUE(MenuServices::CanRestorePurchases());
    // The restore made while connecting may already be counted, so the test looks for one more and
    // not for a fixed total.
    const int before = fakes.store->restores;
    MenuServices::RestorePurchase();
    EXPECT_EQ(fakes.store->restores, before + 1);
}

}  // namespace
}  // namespace fw::test
