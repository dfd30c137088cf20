// The shop hub: the currency header and its effects, the affordability checks, the rate prompt's
// timing and reward, the energy panel's continuation, and the hooks it gives the match frame.
#include "menu/shop_ui.h"

#include <gtest/gtest.h>

#include "combat/game.h"
#include "combat/player_controller.h"
#include "data/game_data.h"
#include "data/player_data.h"
#include "engine/core/game_object.h"
#include "engine/ui/label.h"
#include "engine/ui/tween_kinds.h"
#include "menu/gain_sparkle.h"
#include "menu/purchase_energy_ui.h"
#include "menu/rate_game_ui.h"
#include "support/bare_fighter.h"
#include "support/test_host.h"

namespace fw {
namespace {

// Member initialisers run before the constructor body, so the host and the game data exist by the
// time the hub is made. Each test starts with the hub created and one frame already stepped.
class ShopTest : public ::testing::Test {
protected:
    ShopTest() {
        shop = ShopUI::Create();
        host.Step();  // Start: the listeners and the first values
    }
    bool RatePromptShown() const { return shop->rateUI->gameObject->ActiveSelf(); }
    // The result is used without a null check, so both counters must carry their colour tween from
    // the start, disabled until a flash is asked for.
    engine::TweenColor* Flash(engine::Label* counter) const {
        return counter->gameObject->GetComponent<engine::TweenColor>();
    }

    // Declaration order matters: the host is built first and destroyed last, so the game data
    // lives entirely within it. The shop pointer owns nothing.
    test::TestHost host;
    GameData data;
    ShopUI* shop = nullptr;
};

TEST_F(ShopTest, OneHubLivesAcrossScenesAndSetsTheMatchHooks) {
    ASSERT_TRUE(shop);
    EXPECT_EQ(ShopUI::instance, shop);
    EXPECT_EQ(ShopUI::Create(), nullptr) << "a second hub is never made";
    EXPECT_TRUE(Game::shopHooks.showCurrency && Game::shopHooks.openRateGame && Game::shopHooks.checkEnoughCoin);
    EXPECT_TRUE(data.openEnergyPanel);
    Game::shopHooks.showCurrency(false);
    EXPECT_FALSE(shop->CurrencyGroup->ActiveSelf());
    Game::shopHooks.showCurrency(true);
    EXPECT_TRUE(shop->CurrencyGroup->ActiveSelf());
}

TEST_F(ShopTest, TheHeaderShowsAmountsSpendingFloatsAndGainsSparkle) {
    EXPECT_EQ(shop->lbCoin->text, "0");
    EXPECT_EQ(shop->lbEnergy->text, "60/60");
    // No frame is stepped between the setter and the checks, so the header has to update inside
    // the SetCoin call itself.
    PlayerData::SetCoin(5000);
    EXPECT_EQ(shop->lbCoin->text, "5000");
    EXPECT_EQ(shop->coinAddEff->Plays(), 1) << "earning plays the effect";
    EXPECT_EQ(shop->lbCoinEff->text, "");

    PlayerData::SetCoin(3000);  // a purchase of 2000
    EXPECT_EQ(shop->lbCoinEff->text, "-2000");
    EXPECT_EQ(shop->coinAddEff->Plays(), 1) << "spending shows the amount, not the effect";
    auto* fade = shop->lbCoinEff->gameObject->GetComponent<engine::TweenAlpha>();
    ASSERT_TRUE(fade);
    EXPECT_TRUE(fade->Enabled());
    // This has to be read before the next step, because stepping would move the fade on from zero.
    EXPECT_FLOAT_EQ(fade->Factor(), 0.0f) << "the floating label starts again from the beginning";
    host.StepSeconds(2.0f);
    EXPECT_FLOAT_EQ(shop->lbCoinEff->alpha, 0.0f) << "and fades away";

    PlayerData::SetDiamond(80);
    EXPECT_EQ(shop->lbDiamond->text, "80");
    EXPECT_EQ(shop->diamondAddEff->Plays(), 1);
    // Energy starts at 60, so 57 is a loss of 3 and floats "-3" while the maximum stays at 60.
    PlayerData::SetEnergy(57);
    EXPECT_EQ(shop->lbEnergy->text, "57/60");
    EXPECT_EQ(shop->lbEnergyEff->text, "-3");
    // Going from 57 to 70 is a gain under the new maximum. The single play counted below covers
    // both calls, so raising the maximum must not play the effect as well.
    PlayerData::SetMaxEnergy(80);
    PlayerData::SetEnergy(70);
    EXPECT_EQ(shop->lbEnergy->text, "70/80");
    EXPECT_EQ(shop->energyAddEff->Plays(), 1);
}

TEST_F(ShopTest, AffordabilityFlashesTheCounterAndSpendsNothing) {
    // One short of the price of 80, to test the boundary; the exact amount is tried further down.
    PlayerData::SetDiamond(79);
    host.StepSeconds(1.0f);
    EXPECT_FALSE(shop->CheckEnoughDiamond(80));
    EXPECT_TRUE(Flash(shop->lbDiamond.Get())->Enabled()) << "the diamond counter flashes";
    EXPECT_FALSE(Flash(shop->lbCoin.Get())->Enabled());
    // Lets the first flash run out. Otherwise the later check for no flash would still see this
    // one enabled.
    host.StepSeconds(1.0f);
    PlayerData::SetDiamond(80);
    EXPECT_TRUE(shop->CheckEnoughDiamond(80));
    EXPECT_EQ(PlayerData::Diamond(), 80);
    EXPECT_FALSE(Flash(shop->lbDiamond.Get())->Enabled()) << "no flash when there is enough";

    PlayerData::SetCoin(299);
    EXPECT_FALSE(shop->CheckEnoughCoin(300));
    EXPECT_TRUE(Flash(shop->lbCoin.Get())->Enabled());
    EXPECT_EQ(PlayerData::Coin(), 299);
    host.StepSeconds(1.0f);
    shop->TingTing(ItemType::ManaPotion);  // other kinds have no counter to flash
    EXPECT_FALSE(Flash(shop->lbCoin.Get())->Enabled());
    EXPECT_FALSE(Flash(shop->lbDiamond.Get())->Enabled());
}

TEST_F(ShopTest, TheManaPotionAsksTheHubWhenItCostsCoins) {
    auto* controller = engine::GameObject::Create("Controller")->AddComponent<PlayerController>();
    Stickman* archer = test::BareFighter(0, {0, 0}, Player_Side::Left);
    archer->PlayerMaxMana = 50.0f;
    archer->PlayerCurrentMana = 5.0f;
    controller->archer = archer;
    PlayerData::SetCoin(299);
    // No frame is stepped in this test, so any change of mana comes from RestoreMana alone. At 299
    // coins it is refused and mana stays at 5; at exactly 300 it fills to 50 and leaves 0 coins.
    controller->RestoreMana();
    EXPECT_FLOAT_EQ(archer->PlayerCurrentMana, 5.0f);
    EXPECT_TRUE(Flash(shop->lbCoin.Get())->Enabled()) << "short of coins, the coin counter flashes";
    EXPECT_EQ(PlayerData::Coin(), 299);
    PlayerData::SetCoin(300);
    controller->RestoreMana();
    EXPECT_FLOAT_EQ(archer->PlayerCurrentMana, 50.0f);
    EXPECT_EQ(PlayerData::Coin(), 0);
    EXPECT_EQ(shop->lbCoinEff->text, "-300");
}

TEST_F(ShopTest, TheRatePromptComesEveryFifthMatchUntilRated) {
    std::vector<int> shownAt;
    for (int match = 1; match <= 16; ++match) {
        shop->OpenRateGame();
        // Nothing here closes the prompt, yet match 6 must not be recorded after match 5 showed
        // it. A call that isn't due therefore has to leave the panel hidden.
        if (RatePromptShown()) shownAt.push_back(PlayerData::PlayCount());
    }
    EXPECT_EQ(shownAt, (std::vector<int>{5, 10, 15}));
    while (PlayerData::PlayCount() % 5 != 4) shop->OpenRateGame();
    // The count stands at 16 after the first loop, the loop above brings it to 19, and this call
    // makes it 20, a multiple of five.
    shop->OpenRateGame();
    ASSERT_TRUE(RatePromptShown());
    shop->rateUI->RateNow();
    EXPECT_FALSE(RatePromptShown());
    EXPECT_EQ(PlayerData::PlayerRateGame(), 1);
    for (int i = 0; i < 20; ++i) {
        shop->OpenRateGame();
        EXPECT_FALSE(RatePromptShown()) << "once rated, never again";
    }
}

TEST_F(ShopTest, RatingPaysOnlyWhenThePromptOffersIt) {
    for (const int type : {0, 1}) {
        SCOPED_TRACE(type);
        // The previous pass ended by rating, and a rated player is never prompted again, so the
        // flag is cleared for each type.
        PlayerData::SetPlayerRateGame(0);
        PlayerData::SetCoin(100);
        shop->RateGameType = type;
        // OpenRateGame counts the play before deciding, so starting from 4 makes the next call the
        // fifth match.
        PlayerData::SetPlayCount(4);
        shop->OpenRateGame();
        ASSERT_TRUE(RatePromptShown());
        EXPECT_EQ(shop->rateUI->groupRate5stars->ActiveSelf(), type == 1);
        EXPECT_EQ(shop->rateUI->groupRateNormal->ActiveSelf(), type == 0);
        shop->rateUI->RateNow();
        // Type 1 adds 8000 to the starting 100; type 0 leaves the coins alone.
        EXPECT_EQ(PlayerData::Coin(), type == 1 ? 8100 : 100);
    }
    // Type 2: never prompted, the plays are still counted.
    PlayerData::SetPlayerRateGame(0);
    shop->RateGameType = 2;
    PlayerData::SetPlayCount(4);
    shop->OpenRateGame();
    EXPECT_FALSE(RatePromptShown());
    EXPECT_EQ(PlayerData::PlayCount(), 5);
}

TEST_F(ShopTest, TheEnergyPanelRunsTheMatchOnlyAfterAGain) {
    int starts = 0;
    // The callback holds a reference to the local counter, so it must not run after this test
    // returns.
    shop->OpenShopEnergy([&starts] { ++starts; });
    PurchaseEnergyUI* panel = shop->energyUI.Get();
    ASSERT_TRUE(panel->gameObject->ActiveSelf());
    EXPECT_NE(panel->lbMessage->text.find("you have [FFCE40FF]60[-]"), std::string::npos) << panel->lbMessage->text;
    EXPECT_TRUE(shop->CloseTopDialog()) << "the back key closes it";
    EXPECT_FALSE(panel->gameObject->ActiveSelf());
    EXPECT_EQ(starts, 0) << "closing runs nothing";
    // With nothing left open the call reports false, so a caller can tell that the back key was
    // not used up here.
    EXPECT_FALSE(shop->CloseTopDialog());

    // The panel was closed once without a gain. A final count of 1 rather than 2 shows that the
    // callback from that first opening was dropped.
    shop->OpenShopEnergy([&starts] { ++starts; });
    // Called directly in place of a real purchase: it runs the callback and also closes the panel.
    panel->RunPurchaseSuccess();
    EXPECT_EQ(starts, 1);
    EXPECT_FALSE(panel->gameObject->ActiveSelf());
}

TEST_F(ShopTest, GoingAwayReleasesTheHooks) {
    engine::Destroy(shop->gameObject);
    // From here on the shop pointer must not be used; the remaining checks touch only statics and
    // the fixture's own data.
    host.Step();
    EXPECT_EQ(ShopUI::instance, nullptr);
    EXPECT_FALSE(Game::shopHooks.showCurrency);
    // The game data outlives the hub, so a hook left in it would call into a destroyed object.
    EXPECT_FALSE(data.openEnergyPanel);
    PlayerData::SetCoin(10);  // no listener left behind
}

}  // namespace
}  // namespace fw
