/*
 * Tests the shop from its offer texts to taps on the finished scene. Offer strings are parsed
 * first; the panels are then driven over fake store, ad and analytics services, and the result is
 * read from the player data and the inventory. The tests follow one pattern: pay or confirm, then
 * check what was granted, once and no earlier than due. Chests add a step, since their rewards
 * wait in ChestOpenings until Continue. Open has to run before a test touches the panels, except
 * where the shop scene builds them.
 */
#include <locale>

#include <SDL_scancode.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "data/chest_clock.h"
#include "data/chest_opening.h"
#include "engine/app/app.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_input.h"
#include "menu/chest_animate.h"
#include "menu/chest_reward_item.h"
#include "menu/congrats_panel_ui.h"
#include "menu/pack_panel_ui.h"
#include "menu/purchase_item.h"
#include "menu/purchase_panel_ui.h"
#include "menu/shop_fixture.h"
#include "menu/shop_notice.h"
#include "menu/shop_packs.h"
#include "menu/shop_scene.h"
#include "menu/shop_sounds.h"
#include "services/iap_granted.h"

namespace fw::test {
namespace {

using ::testing::ElementsAre;

// --- offers -------------------------------------------------------------------------------------

// A locale that writes decimals with a comma, as many players' devices do.
struct CommaDecimals : std::numpunct<char> {
    // Only the decimal point differs from the classic locale, so a parser that follows the global
    // locale would stumble over "4.99".
    char do_decimal_point() const override { return ','; }
};

TEST(ShopOffers, PricesReadWithAPointWhateverTheLocale) {
    // The locale takes ownership of the facet, so the new object needs no delete. The global
    // locale is put back right after the parse and before the first assertion, so a failed check
    // cannot leave the comma behind for other tests.
    const std::locale before = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    const auto offer = ShopOffers::ParseDiamondOffer("4.99:125:fletchwar_diamond_499");
    std::locale::global(before);
    ASSERT_TRUE(offer.has_value());
    EXPECT_FLOAT_EQ(offer->floatPrice, 4.99f);
    EXPECT_EQ(offer->amount, 125);
    EXPECT_EQ(offer->sku, "fletchwar_diamond_499");
    EXPECT_EQ(ShopOffers::MoneyText(0.99f), "0.99");
    // A whole amount is written without decimals, while 0.99 keeps both.
    EXPECT_EQ(ShopOffers::MoneyText(10.0f), "10");
    // Coin offers are priced in whole diamonds, so the price goes to intPrice and floatPrice stays
    // 0.
    EXPECT_EQ(ShopOffers::ParseCoinOffer("250:5000:fletchwar_coin_499"),
              (ShopOffer{.amount = 5000, .intPrice = 250, .floatPrice = 0.0f, .sku = "fletchwar_coin_499"}));
    // Each text breaks one rule: a comma as decimal point, a part missing or one too many, no
    // digit before or after the point, an exponent, a minus sign, an amount of zero, letters after
    // the amount, a space in the product id, and a price beyond the limit.
    for (const char* bad : {"4,99:125:fletchwar_diamond_499", "4.99:125", "4.99:125:a:b", ".99:1:a", "4.:1:a",
                            "1e2:1:a", "-1:5:a", "4.99:0:a", "4.99:12x:a", "4.99:125:bad sku", "99999:1:a"})
        EXPECT_FALSE(ShopOffers::ParseDiamondOffer(bad).has_value()) << bad;
    // Coin offers also refuse a fractional price, an empty amount and a negative one, next to a
    // missing part and a price that is too large.
    for (const char* bad : {"2.5:100:a", "250:5000", "250::a", "250:-3:a", "2500000:1:a"})
        EXPECT_FALSE(ShopOffers::ParseCoinOffer(bad).has_value()) << bad;
}

TEST(ShopOffers, TheListsOfScenesJsonAreCheckedWithTheirPlace) {
    ShopOffers offers;
    std::string error;
    ASSERT_TRUE(ShopOffers::Parse(
        R"({"splash":{},"shop":{"coinPurchase":["50:1000:c"],"diamondPurchase":["0.99:20:d"]}})", offers, error))
        << error;
    EXPECT_THAT(offers.coinPurchase, ElementsAre("50:1000:c"));
    // Pairs of a broken text and a piece of its message. The messages are searched for and not
    // compared whole, so an entry may stop early, as the last one does. An entry's path counts
    // from 0: the comma price is the second offer, hence /1.
    const std::pair<const char*, const char*> bad[] = {
        {"[]", "scenes.json: /: not a JSON object"},
        {R"({"shop":{"coinPurchase":["50:1000:c"]}})", "scenes.json: /shop/diamondPurchase: expected an array"},
        {R"({"shop":{"coinPurchase":["50:1000:c"],"diamondPurchase":["0.99:20:d","0,99:20:d"]}})",
         "scenes.json: /shop/diamondPurchase/1: expected \"price:diamonds:product id\""},
        {R"({"shop":{"coinPurchase":[],"diamondPurchase":["0.99:20:d"]}})",
         "scenes.json: /shop/coinPurchase: expected"},
    };
    for (const auto& [text, message] : bad) {
        EXPECT_FALSE(ShopOffers::Parse(text, offers, error)) << text;
        EXPECT_NE(error.find(message), std::string::npos) << error;
    }
    // The game's own file reads.
    EXPECT_TRUE(ShopOffers::Load(error)) << error;
    // Load also replaces the current offers, so this counts the diamond offers of the shipped
    // file.
    EXPECT_EQ(ShopOffers::Current().diamondPurchase.size(), 5u);
}

// --- the purchase panel --------------------------------------------------------------------------

TEST_F(ShopPanelsTest, TabsShowOneGroupAndMarkTheirButton) {
    Open();
    panels->OpenShopDiamond();
    PurchasePanelUI& p = *panels->purchaseUI;
    EXPECT_TRUE(p.GroupDiamond->ActiveSelf());
    EXPECT_FALSE(p.GroupChest->ActiveSelf());
    EXPECT_EQ(p.sprDiamond->spriteName, "ui_shop_tab_select");
    EXPECT_EQ(p.sprChest->spriteName, "ui_shop_tab_unselect");
    // Tab 2 is the diamond one opened above. A number outside the tabs must leave it open and must
    // not hide its group.
    p.SetPanel(7);  // no such tab: nothing changes
    EXPECT_EQ(p.CurrentTab(), 2);
    // Tile 1 shows the second diamond offer set by the fixture, "4.99:125:...": the price gets a
    // dollar sign and the amount a plus.
    EXPECT_EQ(p.diamondItems[1]->lbPrice->text, "$4.99");
    EXPECT_EQ(p.diamondItems[1]->lbAmount->text, "+125");
    EXPECT_EQ(p.diamondItems[0]->sprCoin->spriteName, "ui_shop_icon_diamon_pack_1");
    // The first tile's icon sits 35 units off centre and the second one's does not, so the offset
    // belongs to the tile and not to the whole row.
    EXPECT_EQ(p.diamondItems[0]->sprCoin->Position(), (engine::Vec2{0.0f, -35.0f}));
    EXPECT_EQ(p.diamondItems[1]->sprCoin->Position(), (engine::Vec2{0.0f, 0.0f}));
    EXPECT_EQ(p.coinItems[1]->lbPrice->text, "250");
}

TEST_F(ShopPanelsTest, ACoinOfferAtExactlyItsPriceAndOneDiamondShort) {
    Open();
    panels->OpenShopCoin();
    PurchaseItem& tile = *panels->purchaseUI->coinItems[1];  // 5000 coins for 250 diamonds
    // One diamond short: neither currency may move. With exactly 250 the purchase goes through and
    // leaves 0.
    PlayerData::SetDiamond(249);
    tile.ClickBuy();
    EXPECT_EQ(PlayerData::Diamond(), 249);
    EXPECT_EQ(PlayerData::Coin(), 0);
    PlayerData::SetDiamond(250);
    tile.ClickBuy();
    EXPECT_EQ(PlayerData::Diamond(), 0);
    EXPECT_EQ(PlayerData::Coin(), 5000);
    EXPECT_TRUE(Store().purchases.empty());  // no store: diamonds pay for coins
}

TEST_F(ShopPanelsTest, ADiamondOfferGrantsItsAmountOncePerConfirmedPurchase) {
    Open();
    panels->OpenShopDiamond();
    PurchaseItem& tile = *panels->purchaseUI->diamondItems[1];
    tile.ClickBuy();
    StoreApprovesLast();
    tile.ClickBuy();
    StoreApprovesLast();
    // This confirmation arrives without a pending order before it, as when an earlier run made the
    // purchase. It must still grant its 125, on top of the 250 from the two taps.
    Store().Confirmed(Store().MakeOrder(Store().purchases.back(), OrderKind::Confirmed));  // another run's order
    EXPECT_EQ(PlayerData::Diamond(), 125 * 2 + 125);  // the last one came through the bridge
    tile.ClickBuy();
    // A purchase the player cancels grants nothing, so the total stays at 375.
    Store().Failed(Store().purchases.back(), PurchaseFailureReason::UserCancelled);
    EXPECT_EQ(PlayerData::Diamond(), 375);
}

TEST_F(ShopPanelsTest, TheLastFreeVideoGrantsAndTheButtonThenDoesNothing) {
    Open();
    // Set before the tab opens, so that the label already shows the last video of the day.
    PlayerData::SetNumVideoCoinLeft(1);
    panels->OpenShopFree();
    PurchasePanelUI& p = *panels->purchaseUI;
    EXPECT_EQ(p.lbNumVideoCoin->text, "Today's left: 1");
    p.WatchVideoGetCoin();
    auto ad = fakes.ads->Latest(Unit(AdFormat::Rewarded, 2));
    ASSERT_TRUE(ad && ad->shows == 1);
    // The reward is earned and then the ad closes; the coins and the lower count are checked after
    // a few frames.
    ad->FirePaid();
    ad->FireClosed();
    host.Step(3);
    EXPECT_EQ(PlayerData::Coin(), 1200);
    EXPECT_EQ(PlayerData::NumVideoCoinLeft(), 0);
    EXPECT_EQ(p.lbNumVideoCoin->text, "Today's left: 0");
    EXPECT_EQ(fakes.analytics->Count("reward_morecoin"), 1);
    // The number of ad requests so far. With no videos left, a press must not ask for another ad,
    // let alone pay coins.
    const std::size_t shown = fakes.ads->requests.size();
    p.WatchVideoGetCoin();
    host.Step(2);
    EXPECT_EQ(PlayerData::Coin(), 1200);
    EXPECT_EQ(fakes.ads->requests.size(), shown);
}

// --- packs -------------------------------------------------------------------------------------------

TEST_F(ShopPanelsTest, PacksGrantTheirRowInOrder) {
    Open();
    // What a pack must bring, with its items in the order they are added. Three zeros or an empty
    // list mean that the pack leaves that part alone.
    struct Case {
        const char* sku;
        std::vector<std::pair<ItemType, int>> items;
        std::int64_t diamonds, coins, mana;
    };
    const Case cases[] = {
        {"fletchwar_starterpack_499", {{ItemType::Outfit, 10}, {ItemType::Bow, 13}, {ItemType::Jewel, 7}}, 50, 2000, 0},
        {"fletchwar_first_time_499", {}, 120, 10000, 15},
        {"fletchwar_christmas_999",
         {{ItemType::Outfit, 21}, {ItemType::Bow, 31}, {ItemType::Outfit, 23}, {ItemType::Bow, 33}},
         50,
         0,
         0},
        {"fletchwar_demonvsangel_999",
         {{ItemType::Outfit, 19}, {ItemType::Bow, 29}, {ItemType::Outfit, 20}, {ItemType::Bow, 30}},
         100,
         0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sku);
        PackPanelUI& panel = *panels->PackOf(c.sku);
        // The packs are bought one after another in the same profile, so each one is judged by the
        // difference it makes and not by totals.
        const std::int32_t before = InventorySystem::GetInventorySize();
        const std::int64_t diamonds = PlayerData::Diamond(), coins = PlayerData::Coin(),
                           mana = PlayerData::ManaPotion();
        EXPECT_FALSE(ShopPacks::Bought(c.sku));
        panel.Show();
        panel.BuyPack();
        StoreApprovesLast();
        EXPECT_FALSE(panel.gameObject->ActiveSelf());  // granted: closed
        // Stops the test if an item is missing, because the loop below dereferences the items it
        // looks up.
        ASSERT_EQ(InventorySystem::GetInventorySize(), before + static_cast<std::int32_t>(c.items.size()));
        for (std::size_t i = 0; i < c.items.size(); ++i) {
            // New items go to the end of the inventory. With three items owned before, the pack's
            // first item is at position 3.
            const auto item = *InventorySystem::GetInventoryItemByOrder(before + static_cast<std::int32_t>(i));
            EXPECT_EQ(item.type, c.items[i].first);
            EXPECT_EQ(item.itemID, c.items[i].second);
            EXPECT_EQ(item.level, 0);
        }
        EXPECT_EQ(PlayerData::Diamond() - diamonds, c.diamonds);
        EXPECT_EQ(PlayerData::Coin() - coins, c.coins);
        EXPECT_EQ(PlayerData::ManaPotion() - mana, c.mana);
        EXPECT_TRUE(ShopPacks::Bought(c.sku));
    }
}

TEST_F(ShopPanelsTest, APackThatDoesNotFitIsRefusedBeforeTheStoreIsAsked) {
    Open();
    // Two free slots for a pack of three. The check must come before the store is asked, so that
    // the player is not charged for a pack that cannot be delivered.
    FillInventoryLeaving(2);  // the starter pack brings three items
    PackPanelUI& panel = *panels->starterPack;
    panel.Show();
    panel.BuyPack();
    EXPECT_TRUE(Store().purchases.empty());
    EXPECT_TRUE(panels->notice->IsShowing());
    EXPECT_EQ(panels->notice->lbTitle->text, "INVENTORY FULL");
    EXPECT_EQ(PlayerData::IsBuyStarterPack(), 0);

    // The first-time pack brings no items: it is sold.
    panels->firstTimePurchase->Show();
    panels->firstTimePurchase->BuyPack();
    EXPECT_EQ(Store().purchases.size(), 1u);
}

TEST_F(ShopPanelsTest, APackThatStopsFittingWhileTheStoreAsksIsNotConfirmed) {
    Open();
    // Exactly enough room, so this time the store is asked.
    FillInventoryLeaving(3);
    panels->starterPack->Show();
    panels->starterPack->BuyPack();
    ASSERT_EQ(Store().purchases.size(), 1u);
    InventorySystem::AddItem(ItemType::Jewel, 0, 0);  // a chest's item lands meanwhile
    // The order is made by hand because StoreApprovesLast insists on a confirmation, and here
    // there must be none. Room is checked again when the pending order arrives, since the added
    // jewel has left two slots for three items.
    const Order o = Store().MakeOrder(Store().purchases.back(), OrderKind::Pending);
    Store().Pending(o);
    EXPECT_TRUE(Store().confirms.empty());
    EXPECT_TRUE(panels->notice->IsShowing());
    EXPECT_EQ(PlayerData::IsBuyStarterPack(), 0);
}

// --- chests --------------------------------------------------------------------------------------

TEST_F(ShopPanelsTest, BuyingAChestPaysAndShowsItAndContinueGrants) {
    Open();
    // One coin below the price of 2000: nothing is paid and nothing is shown.
    PlayerData::SetCoin(1999);
    panels->purchaseUI->BuyCommonChest();
    EXPECT_FALSE(panels->chestPanel->IsShowing());
    EXPECT_EQ(PlayerData::Coin(), 1999);
    PlayerData::SetCoin(2000);
    panels->purchaseUI->BuyCommonChest();
    EXPECT_EQ(PlayerData::Coin(), 0);
    CongratsPanelUI& reveal = *panels->chestPanel;
    ASSERT_TRUE(reveal.IsShowing());
    EXPECT_TRUE(reveal.commonChest->gameObject->ActiveSelf());
    EXPECT_EQ(fakes.analytics->Count("open_chest_common"), 1);
    // A copy, because the list is needed after Continue has closed the panel, to work out what
    // should have been granted.
    const std::vector<ChestReward> rewards = reveal.rewards;
    ASSERT_EQ(ChestOpenings::Waiting().size(), 1u);  // paid for and kept until Continue

    // Shown, not owned: the chest opens, the tiles arrive one by one with a sound each.
    const std::int64_t coinsBefore = PlayerData::Coin();
    const std::int32_t itemsBefore = InventorySystem::GetInventorySize();
    const int soundsBefore = ShopSounds::AskedCount();
    // The reveal in stages: the lid is still closed after 0.5 seconds, open by 2 seconds, and by 4
    // seconds the tiles have arrived and Continue is allowed.
    host.StepSeconds(0.5f);
    EXPECT_FALSE(reveal.commonChest->IsOpen());
    host.StepSeconds(1.5f);
    EXPECT_TRUE(reveal.commonChest->IsOpen());
    host.StepSeconds(2.0f);
    EXPECT_TRUE(reveal.CanContinue());
    EXPECT_GE(ShopSounds::AskedCount() - soundsBefore,
              static_cast<int>(rewards.size()) + 2);  // rattles, the lid, each tile
    // The animation alone must not pay out. The balance moves when Continue is pressed, not when
    // the tiles appear.
    EXPECT_EQ(PlayerData::Coin(), coinsBefore);

    reveal.Continue();
    EXPECT_FALSE(reveal.IsShowing());
    EXPECT_TRUE(ChestOpenings::Waiting().empty());
    // The expected gain is built from the rewards shown: each item takes one slot and everything
    // else is counted as coins.
    std::int64_t coins = 0;
    std::int32_t items = 0;
    for (const ChestReward& r : rewards) {
        if (r.IsItem())
            ++items;
        else
            coins += r.amount;
    }
    EXPECT_EQ(PlayerData::Coin(), coinsBefore + coins);
    EXPECT_EQ(InventorySystem::GetInventorySize(), itemsBefore + items);
}

TEST_F(ShopPanelsTest, TilesPopOneByOneInTheirRankColour) {
    Open();
    CongratsPanelUI& reveal = *panels->chestPanel;
    // Three rewards, each given as type, item ID and amount. A fixed list in place of a drawn one
    // lets the names, icons and colours be checked exactly.
    const std::vector<ChestReward> list = {{static_cast<std::int32_t>(ItemType::Bow), 19, 0},
                                           {static_cast<std::int32_t>(ItemType::Gold), 0, 800},
                                           {static_cast<std::int32_t>(ItemType::Jewel), 10, 0}};
    reveal.SetShow(list, 2);
    EXPECT_TRUE(reveal.epicChest->gameObject->ActiveSelf());
    // With three rewards the fourth tile has nothing to show and must be hidden.
    EXPECT_FALSE(reveal.items[3]->gameObject->ActiveSelf());
    EXPECT_EQ(reveal.items[0]->sprBG->spriteName, "ui_armory_slot_yellow");  // Heartseeker, rank 5
    EXPECT_EQ(reveal.items[0]->sprIconBow->spriteName, "bow19");
    EXPECT_EQ(reveal.items[1]->sprBG->spriteName, "ui_armory_slot_gray");
    EXPECT_EQ(reveal.items[1]->lbName->text, "+800");
    EXPECT_EQ(reveal.items[2]->sprBG->spriteName, "ui_armory_slot_blue");
    EXPECT_EQ(reveal.items[2]->sprIconJewel->spriteName, "10_item");
    for (std::size_t i = 0; i < list.size(); ++i)
        EXPECT_FLOAT_EQ(reveal.items[i]->sprBG->alpha, 0.0f);  // until they fly

    // Opens the lid directly and skips the wait before it. The first tile starts in the same call,
    // so its sound can be checked before a frame has run.
    reveal.epicChest->OpenIt();
    EXPECT_EQ(ShopSounds::LastAsked(), ShopSounds::RewardOfRank(5));  // the first tile's sound, at once
    // After a single frame the first tile is fading in while the third is still invisible; 0.3
    // seconds later the third has started as well.
    host.Step(1);
    EXPECT_GT(reveal.items[0]->sprBG->alpha, 0.0f);
    EXPECT_FLOAT_EQ(reveal.items[2]->sprBG->alpha, 0.0f);  // still waiting its turn
    host.StepSeconds(0.3f);
    EXPECT_GT(reveal.items[2]->sprBG->alpha, 0.0f);
    EXPECT_EQ(ShopSounds::LastAsked(), ShopSounds::RewardOfRank(3));
}

TEST_F(ShopPanelsTest, RareAndEpicChestsLeadWithTheirRankThreeItems) {
    Open();
    // Rewards are random, so forty seeds are tried. Each seed is set before the draw, and a
    // failure prints it so that the case can be repeated.
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        engine::Random::InitState(seed);
        for (const std::int32_t id : {1, 2}) {
            ASSERT_TRUE(panels->OpenChest(id));
            const auto& shown = panels->chestPanel->rewards;
            // The chest ID doubles as the number of leading items to check: one for the rare chest
            // and two for the epic one.
            for (int slot = 0; slot < id; ++slot)
                EXPECT_EQ(ChestRewardItem::RankOf(shown[static_cast<std::size_t>(slot)]), 3) << seed;
            // Closes the reveal before the next chest. Otherwise the next one would queue behind
            // it and the old rewards would be read again.
            panels->chestPanel->Continue();
        }
    }
}

TEST_F(ShopPanelsTest, AChestWithNoRoomIsRefusedBeforeItIsPaid) {
    Open();
    // Four slots separate the two chests: the epic one may need five and is refused, the rare one
    // needs four at most. Only the rare one is paid, and 500 diamonds become 420.
    FillInventoryLeaving(4);
    PlayerData::SetDiamond(500);
    panels->purchaseUI->BuyEpicChest();  // up to five items
    EXPECT_EQ(PlayerData::Diamond(), 500);
    EXPECT_FALSE(panels->chestPanel->IsShowing());
    EXPECT_TRUE(panels->notice->IsShowing());
    panels->notice->Close();
    panels->purchaseUI->BuyRareChest();  // up to four: it fits
    EXPECT_EQ(PlayerData::Diamond(), 420);
    EXPECT_TRUE(panels->chestPanel->IsShowing());
}

TEST_F(ShopPanelsTest, FreeChestsFollowTheirClocks) {
    Open();
    PurchasePanelUI& p = *panels->purchaseUI;
    panels->OpenShopChest();
    EXPECT_TRUE(p.btnCommonBuy->ActiveSelf());
    EXPECT_FALSE(p.btnCommonFree->ActiveSelf());
    // The epic chest waits seven days, which the label counts in hours: 7 × 24 = 168.
    EXPECT_EQ(p.lbEpicTime->text, "Free chest in: 168:00:00");

    // Three days later the rare chest's wait is just over. The labels and buttons follow once the
    // times are refreshed.
    GameUtils::SetNowOverride(kStart + 3 * DateTime::TicksPerDay);
    panels->RefreshChestTimes();
    EXPECT_TRUE(p.btnRareFree->ActiveSelf());
    EXPECT_EQ(p.lbRareTime->text, "Free Chest Ready!");
    p.FreeOpenRareChest();  // at once, no video
    EXPECT_TRUE(panels->chestPanel->IsShowing());
    // Opening the free chest starts its clock again at the full three days, so the buy button
    // returns.
    EXPECT_EQ(FreeOpenChestCounter::GetTimeLeftChest(1), 3 * DateTime::TicksPerDay);
    EXPECT_TRUE(p.btnRareBuy->ActiveSelf());
    panels->chestPanel->Continue();

    // The common one after a rewarded video.
    p.FreeOpenCommonChest();
    EXPECT_FALSE(panels->chestPanel->IsShowing());
    auto ad = fakes.ads->Latest(Unit(AdFormat::Rewarded, 2));
    ASSERT_TRUE(ad);
    ad->FirePaid();
    ad->FireClosed();
    host.Step(3);
    EXPECT_TRUE(panels->chestPanel->IsShowing());
    EXPECT_TRUE(panels->chestPanel->commonChest->gameObject->ActiveSelf());
    // One second after opening, the one-day wait of the common chest has gone from 24 hours to
    // 23:59:59.
    GameUtils::SetNowOverride(kStart + 3 * DateTime::TicksPerDay + DateTime::TicksPerSecond);
    EXPECT_EQ(FreeOpenChestCounter::FormatTimeLeft(FreeOpenChestCounter::GetTimeLeftChest(0)),
              "Free chest in: 23:59:59");
}

TEST_F(ShopPanelsTest, AChestLeftWaitingIsShownAgainAtTheNextStart) {
    Open();
    panels->OpenChest(2);
    const std::vector<ChestReward> rewards = panels->chestPanel->rewards;
    // The game goes (the panels with it) before Continue.
    engine::Destroy(panels->gameObject);
    host.Step(1);
    ASSERT_EQ(ShopPanels::instance, nullptr);
    panels = ShopPanels::Create();
    host.Step(2);
    ASSERT_TRUE(panels->chestPanel->IsShowing());
    // The same rewards must come back. A new draw would let a player restart until the chest held
    // something better.
    EXPECT_EQ(panels->chestPanel->rewards, rewards);
    EXPECT_TRUE(panels->chestPanel->epicChest->gameObject->ActiveSelf());
}

TEST_F(ShopPanelsTest, ChestsOpenedTogetherAreShownOneAfterTheOther) {
    Open();
    panels->OpenChest(1);
    // The second chest arrives while the first is on show. It must wait its turn and not replace
    // what the player is looking at, so Continue is needed twice.
    panels->OpenChest(0);
    EXPECT_EQ(panels->chestPanel->chestID, 1);
    panels->chestPanel->Continue();
    ASSERT_TRUE(panels->chestPanel->IsShowing());
    EXPECT_EQ(panels->chestPanel->chestID, 0);
    panels->chestPanel->Continue();
    EXPECT_FALSE(panels->chestPanel->IsShowing());
    EXPECT_TRUE(ChestOpenings::Waiting().empty());
}

// --- Esc -------------------------------------------------------------------------------------------

TEST_F(ShopPanelsTest, EscClosesTheTopmostPanel) {
    Open();
    // Key down and key up fall in separate frames, so each call counts as one complete press and
    // the next one is seen as new.
    auto esc = [&] {
        engine::Input::InjectKeyDown(SDL_SCANCODE_ESCAPE);
        host.Step(1);
        engine::Input::InjectKeyUp(SDL_SCANCODE_ESCAPE);
        host.Step(1);
    };
    panels->OpenShopChest();
    panels->OpenStarterPack();
    esc();
    EXPECT_FALSE(panels->starterPack->gameObject->ActiveSelf());
    EXPECT_TRUE(panels->purchaseUI->gameObject->ActiveSelf());
    esc();
    EXPECT_FALSE(panels->purchaseUI->gameObject->ActiveSelf());

    // The reveal: Esc opens the chest at once, and continues once it can.
    panels->OpenChest(0);
    // The first press opens the lid and leaves the panel up, so the player cannot skip past the
    // rewards unseen. Two seconds later the tiles are in and the next press grants and closes.
    esc();
    EXPECT_TRUE(panels->chestPanel->commonChest->IsOpen());
    host.StepSeconds(2.0f);
    esc();
    EXPECT_FALSE(panels->chestPanel->IsShowing());
    EXPECT_TRUE(ChestOpenings::Waiting().empty());
}

}  // namespace
}  // namespace fw::test

namespace fw::test {
namespace {

// Widgets report their place in layout units while pointer input is given in window units, so a
// point has to be converted before it is injected.
engine::Vec2 Win(engine::Vec2 layout) { return engine::UIInput::LayoutToWindow(layout, engine::App::OutputSize()); }

// A finger down and up on a widget's centre, a frame each.
void Tap(TestHost& host, const engine::Widget* w) {
    // A missing widget ends this helper and not the calling test; the caller goes on and its own
    // checks then fail as well.
    ASSERT_NE(w, nullptr);
    const engine::Vec2 at = Win(w->LayoutRect().Center());
    // Down and up share pointer number 1, which makes them one finger. The frame between them lets
    // the button see the press before the release.
    engine::Input::Inject({1, engine::PointerPhase::Down, at});
    host.Step();
    engine::Input::Inject({1, engine::PointerPhase::Up, at});
    host.Step();
}

TEST_F(ShopPanelsTest, TheStandAndThePanelsAnswerTaps) {
    Start();
    fakes.store->ConnectAndFetch();
    fakes.store->AnswerRestore();
    // Builds the scene itself and not just the panels, with the store already connected. The
    // panels are then taken from their instance, since the scene made them.
    BuildShopScene();
    host.Step(2);
    panels = ShopPanels::instance;
    ASSERT_NE(panels, nullptr);
    engine::GameObject* stand = engine::GameObject::Find("ShopStand");
    ASSERT_NE(stand, nullptr);
    Tap(host, stand->transform.Find("Chests")->gameObject->GetComponent<engine::Button>());
    ASSERT_TRUE(panels->purchaseUI->gameObject->ActiveSelf());
    PlayerData::SetCoin(2000);
    // The whole path by touch: the stand's button opened the chest tab, and this one spends
    // exactly 2000 coins on the common chest and brings up the reveal.
    Tap(host, panels->purchaseUI->btnCommonBuy->GetComponent<engine::Button>());
    EXPECT_TRUE(panels->chestPanel->IsShowing());
    EXPECT_EQ(PlayerData::Coin(), 0);
}

}  // namespace
}  // namespace fw::test
