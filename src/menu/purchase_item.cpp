/*
 * Runs one tile of the shop, which sells either coins for diamonds or diamonds for money. Create
 * builds the tile blank; SetItemPurchaseGold or SetItemPurchaseDiamond must then fill it, and the
 * pType they set decides which way ClickBuy goes. Coins are paid for and granted at once in a save
 * transaction, while diamonds go through IAPManager and are granted by a callback.
 */
#include "menu/purchase_item.h"

#include "data/player_data.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "menu/shop_offers.h"
#include "menu/shop_panels.h"
#include "menu/shop_widgets.h"
#include "services/iap_manager.h"

namespace fw {

using engine::GameObject;
using engine::Vec2;

PurchaseItem* PurchaseItem::Create(GameObject& parent, Vec2 position) {
    GameObject* obj = shop::AddObject(parent, "PurchaseItem", position);
    obj->AddComponent<engine::Sprite>("ui_panel_dark", 280.0f, 430.0f);
    auto* item = obj->AddComponent<PurchaseItem>();
    GameObject* holder = shop::AddObject(*obj, "IconHolder", {0.0f, -70.0f});
    item->sprCoin = shop::AddSprite(*holder, "Icon", "", {}, {150.0f, 150.0f});
    item->lbAmount = shop::AddText(*obj, "Amount", {0.0f, 78.0f}, "", 50, shop::Gold);
    engine::Label* price = nullptr;
    engine::Button* buy = shop::AddPriceButton(
        *obj, "Buy", "ui_btn_green", {0.0f, 160.0f}, {236.0f, 92.0f}, "ui_diamond", "", [item] { item->ClickBuy(); },
        &price);
    item->lbPrice = price;
    // The gem is found by its child name Icon, so that ShowPrice can hide it on tiles priced in
    // money; if there is no such child the Ref is left unset.
    if (engine::Transform* gem = buy->transform->Find("Icon"))
        item->sprPriceIcon = gem->gameObject->GetComponent<engine::Sprite>();
    return item;
}

// Grows by 20 for each step: id 0 gives 150, id 2 gives 190, and ids from 4 up stay at 230.
float PurchaseItem::IconSize(std::int32_t id) { return 150.0f + 20.0f * static_cast<float>(std::clamp(id, 0, 4)); }

void PurchaseItem::SetIcon(const std::string& prefix, std::int32_t id) {
    engine::Sprite* icon = sprCoin.Get();
    if (!icon) return;
    // Ids count from 0 and the picture names from 1: id 0 takes suffix 1 and id 4 suffix 5. Other
    // ids get an empty name.
    icon->spriteName = id >= 0 && id <= 4 ? prefix + std::to_string(id + 1) : std::string();
    // The first, smallest heap sits higher on its tile.
    icon->SetPosition(id == 0 ? Vec2{0.0f, -35.0f} : Vec2{0.0f, 0.0f});
    const float size = IconSize(id);
    icon->SetSize(size, size);
}

void PurchaseItem::SetItemPurchaseGold(std::int32_t amount_, std::int32_t price, const std::string& sku_,
                                       std::int32_t id) {
    pType = Purchase_Type::Gold;
    intPrice = price;
    SetIcon("ui_shop_icon_gold_pack_", id);
    ShowPrice(std::to_string(price), true);
    if (engine::Label* l = lbAmount.Get()) l->text = "+" + std::to_string(amount_);
    sku = sku_;
    amount = amount_;
}

void PurchaseItem::ShowPrice(const std::string& text, bool inDiamonds) {
    // Coin offers are paid in diamonds: the button shows the gem beside the price.
    if (engine::Sprite* gem = sprPriceIcon.Get()) gem->gameObject->SetActive(inDiamonds);
    if (engine::Label* l = lbPrice.Get()) {
        l->text = text;
        l->SetPosition({inDiamonds ? 28.0f : 0.0f, -4.0f});
    }
}

void PurchaseItem::SetItemPurchaseDiamond(std::int32_t amount_, float price, const std::string& sku_, std::int32_t id) {
    pType = Purchase_Type::Diamond;
    floatPrice = price;
    SetIcon("ui_shop_icon_diamon_pack_", id);
    // This price is for display; the purchase itself is started with the sku and not with this
    // number.
    ShowPrice("$" + ShopOffers::MoneyText(price), false);
    if (engine::Label* l = lbAmount.Get()) l->text = "+" + std::to_string(amount_);
    sku = sku_;
    amount = amount_;
}

void PurchaseItem::ClickBuy() {
    if (pType == Purchase_Type::Gold) {
        if (!ShopPanels::CheckEnoughDiamond(intPrice)) return;
        engine::PrefsTransaction tx;
        if (!tx.Began()) return;
        PlayerData::SetDiamond(PlayerData::Diamond() - intPrice);
        PlayerData::SetCoin(PlayerData::Coin() + amount);
        if (!tx.Commit()) ShopPanels::ShowSaveFailed();
        return;
    }
    IAPManager* iap = IAPManager::Instance;
    if (!iap || sku.empty()) return;
    coinAmount = amount;
    // What a confirmation grants is fixed now, as the purchase starts.
    const std::int32_t granted = coinAmount;
    // Captures the number and not the tile, so filling the tile with another offer does not change
    // what is granted.
    OnBuyCoin = [granted] { PlayerData::SetDiamond(PlayerData::Diamond() + granted); };
    iap->Purchase(sku, OnBuyCoin);
}

// coinAmount counts diamonds here: ClickBuy sets it to the tile's amount when a diamond purchase
// starts.
void PurchaseItem::BuyDiamond() { PlayerData::SetDiamond(PlayerData::Diamond() + coinAmount); }

void PurchaseItem::CheckDiamondIap(const std::string& sku_iap) {
    // Grants the tile's present amount, so the tile must still hold the offer that the sku was
    // bought from.
    if (sku_iap == sku) PlayerData::SetDiamond(PlayerData::Diamond() + amount);
}

}  // namespace fw
