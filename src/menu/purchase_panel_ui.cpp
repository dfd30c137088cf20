/*
 * Builds the shop's tabbed panel once, hidden, and then keeps its parts up to date through the
 * references stored while building. Each showing runs OnEnable, which parses the offer strings
 * into the tiles and rereads the video allowances, while SetPanel decides which of the four groups
 * is active. Chest buttons call panel methods that pass the request to the ShopPanels controller,
 * where paying and opening happen. Video rewards are paid here instead, straight into PlayerData,
 * once the video has been watched. The remaining chest times are handed in by the caller of
 * ShowTimeChest; the panel keeps no clock of its own.
 */
#include "menu/purchase_panel_ui.h"

#include "data/chest_clock.h"
#include "data/chest_tables.h"
#include "data/player_data.h"
#include "engine/core/game_object.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "menu/purchase_item.h"
#include "menu/shop_offers.h"
#include "menu/shop_panels.h"
#include "menu/shop_widgets.h"
#include "services/ad_waterfall.h"
#include "services/analytics_manager.h"

namespace fw {

using engine::GameObject;
using engine::Vec2;

namespace {

// Positions are centres, so the plate spans x 80 to 1840 and y 150 to 1030. The tab row at y 218
// therefore sits 68 units inside the plate's edge; moving the plate means moving kTabY with it.
constexpr Vec2 kPlateAt{960.0f, 590.0f};
constexpr Vec2 kPlateSize{1760.0f, 880.0f};
constexpr float kTabY = 218.0f;

// Raw pointers used only to carry the new widgets back to Create, which copies them into the
// panel's Refs straight away. ShowTimeChest later works on those Refs.
struct ChestCard {
    engine::Label* time;
    GameObject* buy;
    GameObject* free;
};

// `id` indexes the four tables below and ChestTables, so it must be 0, 1 or 2, and the tables must
// keep the same order. Child positions are relative to the card: y -300 is near its upper edge and
// y 262 near its lower one, as the card is 700 high.
ChestCard AddChestCard(GameObject& group, PurchasePanelUI& panel, std::int32_t id, float x) {
    static const char* kNames[] = {"COMMON", "RARE", "EPIC"};
    static const char* kSprites[] = {"ui_chest_common_closed", "ui_chest_rare_closed", "ui_chest_epic_closed"};
    static const char* kWhat[] = {"1 to 3 rewards", "2 to 4 rewards\n1 rank-3 item for sure",
                                  "3 to 5 rewards\n2 rank-3 items for sure"};
    static const engine::Color kColours[] = {engine::Color::FromBytes(220, 226, 236),
                                             engine::Color::FromBytes(110, 190, 255),
                                             engine::Color::FromBytes(214, 150, 255)};
    // The result is dereferenced at once, so `id` has to be a kind that ChestTables knows. Price
    // and currency come from this entry, but the reward texts in kWhat are plain literals and do
    // not follow a change of the table.
    const ChestKind kind = *ChestTables::Kind(id);
    GameObject* card = shop::AddObject(group, kNames[id], {x, 640.0f});
    card->AddComponent<engine::Sprite>("ui_panel_dark", 500.0f, 700.0f);
    shop::AddText(*card, "Name", {0.0f, -300.0f}, std::string(kNames[id]) + " CHEST", 46, kColours[id]);
    shop::AddSprite(*card, "Chest", kSprites[id], {0.0f, -140.0f}, {330.0f, 278.0f});
    engine::Label* what =
        shop::AddText(*card, "What", {0.0f, 40.0f}, kWhat[id], 30, shop::DimInk, engine::TextAlignH::Center, false);
    // The card is 500 wide, so a wrapped text keeps 30 units free on either side.
    what->maxWidth = 440.0f;
    engine::Label* time = shop::AddText(*card, "Time", {0.0f, 148.0f}, "", 32, shop::Gold);
    // Any price type other than Gold gets the diamond icon.
    const bool coins = kind.priceType == ItemType::Gold;
    // The click handler captures the panel by reference and `id` by value; the value copy matters
    // because `id` is a parameter that is gone once this function returns.
    engine::Button* buy =
        shop::AddPriceButton(*card, "Buy", "ui_btn_green", {0.0f, 262.0f}, {300.0f, 100.0f},
                             coins ? "ui_coin" : "ui_diamond", std::to_string(kind.price), [&panel, id] {
                                 if (id == 0)
                                     panel.BuyCommonChest();
                                 else if (id == 1)
                                     panel.BuyRareChest();
                                 else
                                     panel.BuyEpicChest();
                             });
    // Placed exactly over the Buy button. The two are alternatives, and ShowTimeChest activates
    // one and hides the other. The video icon is given to the common card alone because its free
    // copy is the one that comes after a rewarded video.
    engine::Button* free = shop::AddPriceButton(*card, "Free", "ui_btn_yellow", {0.0f, 262.0f}, {300.0f, 100.0f},
                                                id == 0 ? "ui_video" : "", "Free", [&panel, id] {
                                                    if (id == 0)
                                                        panel.FreeOpenCommonChest();
                                                    else if (id == 1)
                                                        panel.FreeOpenRareChest();
                                                    else
                                                        panel.FreeOpenEpicChest();
                                                });
    return {time, buy->gameObject, free->gameObject};
}

// Returns the "Left" label, which stays blank until ShowNumVideoLeft writes the allowance into it.
// `amount` is display text only: the sum paid is a separate number in the handler passed as
// `watch`, so the two have to be changed together.
engine::Label* AddFreeCard(GameObject& group, const char* name, float x, const char* icon, const std::string& amount,
                           std::function<void()> watch) {
    GameObject* card = shop::AddObject(group, name, {x, 640.0f});
    card->AddComponent<engine::Sprite>("ui_panel_dark", 560.0f, 640.0f);
    shop::AddSprite(*card, "Icon", icon, {0.0f, -150.0f}, {220.0f, 220.0f});
    shop::AddText(*card, "Amount", {0.0f, 0.0f}, amount, 64, shop::Gold);
    shop::AddText(*card, "How", {0.0f, 70.0f}, "for watching a short video", 30, shop::DimInk,
                  engine::TextAlignH::Center, false);
    engine::Label* left = shop::AddText(*card, "Left", {0.0f, 140.0f}, "", 32, shop::Ink);
    shop::AddPriceButton(*card, "Watch", "ui_btn_yellow", {0.0f, 236.0f}, {300.0f, 100.0f}, "ui_video", "Watch",
                         std::move(watch));
    return left;
}

}  // namespace

// The order matters in three places: the offer strings are copied before the tiles are made, since
// they set the number of tiles; SetPanel runs after the groups and tab buttons are stored, since
// it skips empty references; and the object is hidden last.
PurchasePanelUI* PurchasePanelUI::Create(GameObject& parent, ShopPanels& controller) {
    GameObject* obj = shop::AddObject(parent, "PurchasePanelUI");
    shop::AddShade(*obj);
    auto* panel = obj->AddComponent<PurchasePanelUI>();
    panel->controller = &controller;
    // These are copies. The tile count is fixed from them here and OnEnable parses the same
    // copies, so offers changed later in ShopOffers do not reach a panel that is already built.
    panel->coinPurchase = ShopOffers::Current().coinPurchase;
    panel->diamondPurchase = ShopOffers::Current().diamondPurchase;
    shop::AddSprite(*obj, "Plate", "ui_panel", kPlateAt, kPlateSize)->blocksInput = true;
    shop::AddText(*obj, "Title", {210.0f, kTabY}, "SHOP", 64, shop::Gold);
    shop::AddButton(*obj, "Close", "ui_btn_close", {1782.0f, 196.0f}, {100.0f, 100.0f}, "", 0,
                    [panel] { panel->BackToMenu(); });

    static const char* kTabs[] = {"Chests", "Coins", "Diamonds", "Free"};
    // Same order as kTabs and as the ids SetPanel takes. The buttons are kept as Sprite references
    // because SetPanel only needs to swap their spriteName.
    engine::Ref<engine::Sprite>* tabSprites[] = {&panel->sprChest, &panel->sprCoin, &panel->sprDiamond,
                                                 &panel->sprFree};
    // Tab centres fall at x 560, 860, 1160 and 1460; with a width of 280 that leaves gaps of 20.
    for (int i = 0; i < 4; ++i) {
        engine::Button* tab = shop::AddButton(*obj, std::string("Tab ") + kTabs[i], "ui_shop_tab_unselect",
                                              {560.0f + 300.0f * static_cast<float>(i), kTabY}, {280.0f, 92.0f},
                                              kTabs[i], 40, [panel, i] { panel->SetPanel(i); });
        *tabSprites[i] = tab;
    }

    // Chests.
    GameObject* chests = shop::AddObject(*obj, "GroupChest");
    panel->GroupChest = chests;
    const ChestCard common = AddChestCard(*chests, *panel, 0, 420.0f);
    const ChestCard rare = AddChestCard(*chests, *panel, 1, 960.0f);
    const ChestCard epic = AddChestCard(*chests, *panel, 2, 1500.0f);
    panel->lbCommonTime = common.time;
    panel->lbRareTime = rare.time;
    panel->lbEpicTime = epic.time;
    panel->btnCommonBuy = common.buy;
    panel->btnCommonFree = common.free;
    panel->btnRareBuy = rare.buy;
    panel->btnRareFree = rare.free;
    panel->btnEpicBuy = epic.buy;
    panel->btnEpicFree = epic.free;

    // Coins for diamonds, diamonds for money: one tile per offer string.
    GameObject* coins = shop::AddObject(*obj, "GroupCoin");
    panel->GroupCoin = coins;
    GameObject* diamonds = shop::AddObject(*obj, "GroupDiamond");
    panel->GroupDiamond = diamonds;
    // Centres a row of `n` tiles on x 960 with 320 between neighbours: three tiles land at 640,
    // 960 and 1280, four at 480, 800, 1120 and 1440. `n` must be at least 1, because n - 1 is
    // unsigned; the loops below call it only when there is a tile to place.
    const auto tileX = [](std::size_t i, std::size_t n) {
        return 960.0f + (static_cast<float>(i) - static_cast<float>(n - 1) * 0.5f) * 320.0f;
    };
    // One tile is pushed per string, so coinItems[i] belongs to coinPurchase[i]. OnEnable relies
    // on this pairing, and it is also what gives the tiles their contents.
    for (std::size_t i = 0; i < panel->coinPurchase.size(); ++i)
        panel->coinItems.push_back(PurchaseItem::Create(*coins, {tileX(i, panel->coinPurchase.size()), 640.0f}));
    for (std::size_t i = 0; i < panel->diamondPurchase.size(); ++i)
        panel->diamondItems.push_back(
            PurchaseItem::Create(*diamonds, {tileX(i, panel->diamondPurchase.size()), 640.0f}));
    shop::AddText(*coins, "Note", {960.0f, 960.0f}, "Coins buy common chests, energy and upgrades", 30, shop::DimInk,
                  engine::TextAlignH::Center, false);
    shop::AddText(*diamonds, "Note", {960.0f, 960.0f}, "Diamonds are bought through the store", 30, shop::DimInk,
                  engine::TextAlignH::Center, false);

    // Free coins and diamonds for videos.
    GameObject* free = shop::AddObject(*obj, "GroupFreeReward");
    panel->GroupFreeReward = free;
    // "+1200" here and "+5" below repeat the sums granted in WatchVideoGetCoin and
    // WathVideoGetDiamond.
    panel->lbNumVideoCoin = AddFreeCard(*free, "FreeCoin", 660.0f, "ui_shop_icon_gold_pack_3", "+1200",
                                        [panel] { panel->WatchVideoGetCoin(); });
    panel->lbNumVideoDiamond = AddFreeCard(*free, "FreeDiamond", 1260.0f, "ui_shop_icon_diamon_pack_2", "+5",
                                           [panel] { panel->WathVideoGetDiamond(); });

    // Makes the chest tab the first one seen; later showings keep whichever tab was chosen last.
    panel->SetPanel(0);
    obj->SetActive(false);
    return panel;
}

// The loops stop at the shorter of the two lists, so a list changed from outside cannot cause a
// read past the end. An offer string that does not parse leaves its tile as it was and does not
// stop the others. The index doubles as the icon id, so the first offer gets the icon ending in 1.
void PurchasePanelUI::OnEnable() {
    for (std::size_t i = 0; i < coinItems.size() && i < coinPurchase.size(); ++i) {
        const auto offer = ShopOffers::ParseCoinOffer(coinPurchase[i]);
        if (PurchaseItem* tile = coinItems[i].Get(); tile && offer)
            tile->SetItemPurchaseGold(offer->amount, offer->intPrice, offer->sku, static_cast<std::int32_t>(i));
    }
    for (std::size_t i = 0; i < diamondItems.size() && i < diamondPurchase.size(); ++i) {
        const auto offer = ShopOffers::ParseDiamondOffer(diamondPurchase[i]);
        if (PurchaseItem* tile = diamondItems[i].Get(); tile && offer)
            tile->SetItemPurchaseDiamond(offer->amount, offer->floatPrice, offer->sku, static_cast<std::int32_t>(i));
    }
    ShowNumVideoLeft();
}

// Both arrays are indexed by tab id and must stay in the same order as kTabs. With id 2,
// GroupDiamond becomes active and sprDiamond gets the selected look, while the other three groups
// are hidden and their tabs reset.
void PurchasePanelUI::SetPanel(std::int32_t id) {
    if (id < 0 || id > 3) return;
    tab_ = id;
    const engine::Ref<GameObject> groups[] = {GroupChest, GroupCoin, GroupDiamond, GroupFreeReward};
    const engine::Ref<engine::Sprite> tabs[] = {sprChest, sprCoin, sprDiamond, sprFree};
    for (int i = 0; i < 4; ++i) {
        if (GameObject* g = groups[i].Get()) g->SetActive(i == id);
        if (engine::Sprite* s = tabs[i].Get()) s->spriteName = i == id ? "ui_shop_tab_select" : "ui_shop_tab_unselect";
    }
}

void PurchasePanelUI::ShowNumVideoLeft() {
    if (engine::Label* l = lbNumVideoCoin.Get())
        l->text = "Today's left: " + std::to_string(PlayerData::NumVideoCoinLeft());
    if (engine::Label* l = lbNumVideoDiamond.Get())
        l->text = "Today's left: " + std::to_string(PlayerData::NumVideoDiamondLeft());
}

// The allowance is tested before the video starts, but balances are read inside the callback, so
// coins gained or spent while the video ran are kept. The callback holds a Ref and not `this`: if
// the panel is gone by then, the reward is still paid and only the label refresh is skipped.
void PurchasePanelUI::WatchVideoGetCoin() {
    if (PlayerData::NumVideoCoinLeft() <= 0) return;
    const engine::Ref<PurchasePanelUI> self(this);
    ShowRewardedWaterfall([self] {
        // Coins and the used-up video are committed together, so the save does not hold one
        // without the other. The commit comes before the label and the event, which then see the
        // final numbers.
        engine::PrefsTransaction tx;
        PlayerData::SetCoin(PlayerData::Coin() + 1200);
        PlayerData::SetNumVideoCoinLeft(PlayerData::NumVideoCoinLeft() - 1);
        tx.Commit();
        if (PurchasePanelUI* p = self.Get()) p->ShowNumVideoLeft();
        if (AnalyticsManager* a = AnalyticsManager::instance) a->LogGameEvent("reward_morecoin");
    });
}

// Same flow as WatchVideoGetCoin with its own allowance. With 12 diamonds and 3 videos left, a
// watched video leaves 17 diamonds and 2 videos.
void PurchasePanelUI::WathVideoGetDiamond() {
    if (PlayerData::NumVideoDiamondLeft() <= 0) return;
    const engine::Ref<PurchasePanelUI> self(this);
    ShowRewardedWaterfall([self] {
        engine::PrefsTransaction tx;
        PlayerData::SetDiamond(PlayerData::Diamond() + 5);
        PlayerData::SetNumVideoDiamondLeft(PlayerData::NumVideoDiamondLeft() - 1);
        tx.Commit();
        if (PurchasePanelUI* p = self.Get()) p->ShowNumVideoLeft();
        if (AnalyticsManager* a = AnalyticsManager::instance) a->LogGameEvent("reward_morediamond");
    });
}

// The panel is hidden and not destroyed, so its tiles and the chosen tab survive until the next
// showing.
void PurchasePanelUI::BackToMenu() { gameObject->SetActive(false); }

// The two tests are exact opposites, so a row shows one button and never both. Zero or less counts
// as ready: with commonLeft 90 and rareLeft 0, the common card offers Buy and the rare card Free.
// The time line is rewritten in either case.
void PurchasePanelUI::ShowTimeChest(std::int64_t commonLeft, std::int64_t rareLeft, std::int64_t epicLeft) {
    struct Row {
        std::int64_t left;
        engine::Ref<engine::Label> label;
        engine::Ref<GameObject> buy, free;
    };
    for (const Row& row :
         {Row{commonLeft, lbCommonTime, btnCommonBuy, btnCommonFree},
          Row{rareLeft, lbRareTime, btnRareBuy, btnRareFree}, Row{epicLeft, lbEpicTime, btnEpicBuy, btnEpicFree}}) {
        if (GameObject* b = row.buy.Get()) b->SetActive(row.left > 0);
        if (GameObject* f = row.free.Get()) f->SetActive(row.left <= 0);
        if (engine::Label* l = row.label.Get()) l->text = FreeOpenChestCounter::FormatTimeLeft(row.left);
    }
}

// This and the five handlers below only translate a card's button into a ChestTables kind for the
// controller. When the controller is gone, a click does nothing.
void PurchasePanelUI::BuyCommonChest() {
    if (ShopPanels* c = controller.Get()) c->BuyChest(ChestTables::Common);
}
void PurchasePanelUI::BuyRareChest() {
    if (ShopPanels* c = controller.Get()) c->BuyChest(ChestTables::Rare);
}
void PurchasePanelUI::BuyEpicChest() {
    if (ShopPanels* c = controller.Get()) c->BuyChest(ChestTables::Epic);
}
void PurchasePanelUI::FreeOpenCommonChest() {
    if (ShopPanels* c = controller.Get()) c->FreeOpenChest(ChestTables::Common);
}
void PurchasePanelUI::FreeOpenRareChest() {
    if (ShopPanels* c = controller.Get()) c->FreeOpenChest(ChestTables::Rare);
}
void PurchasePanelUI::FreeOpenEpicChest() {
    if (ShopPanels* c = controller.Get()) c->FreeOpenChest(ChestTables::Epic);
}

}  // namespace fw
