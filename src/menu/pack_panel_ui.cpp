/*
 * Builds the dialog that sells one pack and carries a purchase through to the grant. Create makes
 * it hidden, with one tile for each reward shown, and Show fills the tiles and switches it on.
 * BuyPack checks the pack and the inventory room, then gives OnBuyPack to the purchase manager to
 * run on success.
 */
#include "menu/pack_panel_ui.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "menu/chest_reward_item.h"
#include "menu/shop_packs.h"
#include "menu/shop_panels.h"
#include "menu/shop_widgets.h"
#include "services/iap_manager.h"
#include "services/iap_products.h"

namespace fw {

using engine::GameObject;
using engine::Vec2;

PackPanelUI* PackPanelUI::Create(GameObject& parent, const std::string& sku) {
    const PackContents* pack = ShopPacks::Find(sku);
    GameObject* box = shop::AddDialog(parent, pack ? std::string(pack->title) : sku, {1360.0f, 780.0f});
    // AddDialog returns the inner box, but the component sits on the box's parent, so switching
    // gameObject off hides the whole dialog.
    GameObject* dialog = box->transform.Parent()->gameObject;
    auto* panel = dialog->AddComponent<PackPanelUI>();
    panel->sku = sku;
    shop::AddText(*box, "Title", {0.0f, -310.0f}, pack ? std::string(pack->title) : sku, 66, shop::Gold);
    shop::AddText(*box, "Subtitle", {0.0f, -238.0f}, pack ? std::string(pack->subtitle) : "", 34, shop::DimInk,
                  engine::TextAlignH::Center, false);
    shop::AddButton(*box, "Close", "ui_btn_close", {618.0f, -328.0f}, {96.0f, 96.0f}, "", 0,
                    [panel] { panel->Close(); });

    GameObject* row = shop::AddObject(*box, "Contents", {0.0f, -40.0f});
    auto* grid = row->AddComponent<engine::Grid>();
    grid->cellWidth = 236.0f;
    grid->cellHeight = 236.0f;
    grid->centered = true;
    if (pack)
        for (std::size_t i = 0; i < pack->Shown().size(); ++i)
            panel->contents.push_back(ChestRewardItem::Create(*row, {}, 184.0f));
    grid->Reposition();

    // A product without a listed price shows as $0.00.
    const double price = IAPProducts::PriceFromId(sku).value_or(0.0);
    char text[32];
    std::snprintf(text, sizeof text, "Buy  $%.2f", price);
    engine::Label* priceLabel = nullptr;
    shop::AddPriceButton(
        *box, "Buy", "ui_btn_green", {0.0f, 262.0f}, {400.0f, 112.0f}, "", text, [panel] { panel->BuyPack(); },
        &priceLabel);
    panel->lbPrice = priceLabel;
    // One success action per panel; it holds the panel by Ref, so a purchase confirmed after the
    // panel is gone still grants.
    const engine::Ref<PackPanelUI> self(panel);
    panel->OnBuyPack = [self, sku] {
        ShopPacks::Grant(sku);
        if (PackPanelUI* p = self.Get()) p->Close();
    };
    dialog->SetActive(false);
    return panel;
}

void PackPanelUI::Show() {
    if (const PackContents* pack = ShopPacks::Find(sku)) {
        const std::vector<ChestReward> shown = pack->Shown();
        // Tiles are made once in Create, so the loop stops at the shorter of the two lists.
        for (std::size_t i = 0; i < contents.size() && i < shown.size(); ++i)
            if (ChestRewardItem* tile = contents[i].Get()) {
                tile->SetItem(shown[i]);
                tile->ShowNow();
            }
    }
    gameObject->SetActive(true);
}

// The checks run before the store is asked, because a refusal must come before any payment.
// Without a purchase manager the call ends silently.
void PackPanelUI::BuyPack() {
    const PackContents* pack = ShopPacks::Find(sku);
    if (!pack) {
        engine::Log::Error("PackPanelUI: " + sku + " is not a pack; nothing is bought");
        return;
    }
    if (!ShopPacks::Fits(sku)) {
        ShopPanels::ShowInventoryFull(static_cast<std::int32_t>(pack->items.size()));
        return;
    }
    IAPManager* iap = IAPManager::Instance;
    if (!iap) return;
    // Kept as a member so that BuyPackGame knows which pack is meant. Until the first purchase it
    // is empty.
    skuPack = sku;
    iap->Purchase(skuPack, OnBuyPack);
}

void PackPanelUI::BuyPackGame() {
    if (!ShopPacks::Find(skuPack)) return;
    if (ShopPacks::Grant(skuPack)) Close();
}

// The id may differ from this panel's own sku. The panel closes only after a successful grant.
bool PackPanelUI::CheckPackIap(const std::string& sku_iap) {
    if (!ShopPacks::Grant(sku_iap)) return false;
    Close();
    return true;
}

void PackPanelUI::Close() { gameObject->SetActive(false); }

}  // namespace fw
