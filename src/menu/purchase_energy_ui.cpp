/*
 * Sells energy in three offers: for coins, for a rewarded video and for diamonds. Create builds
 * the dialog hidden and ties each offer to its Buy method. Whatever the offer, a granted purchase
 * ends in RunPurchaseSuccess, which runs the stored callback and then hides the panel. With no
 * callback stored it only hides the panel.
 */
#include "menu/purchase_energy_ui.h"

#include <string>

#include "data/game_data.h"
#include "data/player_data.h"
#include "engine/core/game_object.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "menu/menu_services.h"
#include "menu/menu_widgets.h"
#include "menu/shop_widgets.h"
#include "services/ad_waterfall.h"

namespace fw {

using engine::GameObject;

namespace {

// Only draws the card; the price is plain text here, and the amounts shown must be kept in step
// with what the Buy methods add.
void AddOffer(GameObject& box, const char* name, float x, const std::string& amount, const std::string& icon,
              const std::string& price, const char* look, std::function<void()> buy) {
    GameObject* card = menu::AddObject(box, name, {x, 96});
    card->AddComponent<engine::Sprite>("ui_panel_dark", 330, 330);
    menu::AddSprite(*card, "Bolt", "ui_energy", {-78, -88}, {80, 80});
    menu::AddText(*card, "Amount", {-30, -88}, amount, 64, menu::Gold, engine::TextAlignH::Left);
    menu::AddText(*card, "Energy", {0, -10}, "energy", 32, menu::DimInk, engine::TextAlignH::Center, false);
    shop::AddPriceButton(*card, "Buy", look, {0, 92}, {270, 96}, icon, price, std::move(buy));
}

}  // namespace

PurchaseEnergyUI* PurchaseEnergyUI::Create(GameObject& parent) {
    GameObject* box = menu::AddDialog(parent, "PurchaseEnergy", {1240, 660});
    // AddDialog hands back the inner box; its parent is the object that is shown and hidden, so
    // the component goes there.
    GameObject* dialog = box->Parent();
    menu::AddSprite(*box, "Icon", "ui_energy", {-330, -252}, {84, 84});
    menu::AddText(*box, "Title", {30, -252}, "Not enough energy", 58, menu::Gold);
    auto* message = menu::AddText(*box, "Message", {0, -160}, "", 32, menu::Ink, engine::TextAlignH::Center, false);
    message->maxWidth = 1080.0f;
    auto* ui = dialog->AddComponent<PurchaseEnergyUI>();
    ui->lbMessage = message;
    engine::Ref<PurchaseEnergyUI> self(ui);
    // Takes a Buy method by member pointer; the click reaches the panel through the Ref and does
    // nothing once that is empty.
    auto bind = [self](void (PurchaseEnergyUI::*buy)()) {
        return [self, buy] {
            if (PurchaseEnergyUI* p = self.Get()) (p->*buy)();
        };
    };
    AddOffer(*box, "Six", -390, "+6", "ui_coin", std::to_string(SixEnergyCoins), "ui_btn_green",
             bind(&PurchaseEnergyUI::Buy6Energy));
    AddOffer(*box, "Fifteen", 0, "+15", "ui_video", "Watch", "ui_btn_yellow", bind(&PurchaseEnergyUI::Buy15Energy));
    AddOffer(*box, "Thirty", 390, "+30", "ui_diamond", std::to_string(ThirtyEnergyDiamonds), "ui_btn_green",
             bind(&PurchaseEnergyUI::Buy30Energy));
    menu::AddButton(*box, "Close", "ui_btn_close", {568, -278}, {92, 92}, "", 0, [self] {
        if (PurchaseEnergyUI* p = self.Get()) p->Close();
    });
    dialog->SetActive(false);
    return ui;
}

void PurchaseEnergyUI::OnEnable() {
    engine::Label* message = lbMessage.Get();
    if (!message) return;
    // Built anew at each showing, so the energy named is that of the moment the panel opened.
    std::string text = "A match costs [FFCE40FF]";
    text += std::to_string(GameData::MatchEnergyCost);
    text += "[-] energy and you have [FFCE40FF]";
    text += std::to_string(PlayerData::Energy());
    text += "[-]. Energy also comes back on its own: one point a minute.";
    message->text = std::move(text);
}

void PurchaseEnergyUI::Buy6Energy() {
    // Exactly 2500 coins is enough and leaves 0.
    if (PlayerData::Coin() < SixEnergyCoins) return;
    // Payment and energy belong to one transaction, and the waiting match starts only once Commit
    // has succeeded; otherwise the panel stays open.
    engine::PrefsTransaction tx;
    if (!tx.Began()) return;
    PlayerData::SetCoin(PlayerData::Coin() - SixEnergyCoins);
    PlayerData::SetEnergy(PlayerData::Energy() + 6);
    if (tx.Commit()) RunPurchaseSuccess();
}

void PurchaseEnergyUI::Buy30Energy() {
    if (PlayerData::Diamond() < ThirtyEnergyDiamonds) return;
    // Same order as for coins: check the price, begin, write both values, commit, and only then
    // report success.
    engine::PrefsTransaction tx;
    if (!tx.Began()) return;
    PlayerData::SetDiamond(PlayerData::Diamond() - ThirtyEnergyDiamonds);
    PlayerData::SetEnergy(PlayerData::Energy() + 30);
    if (tx.Commit()) RunPurchaseSuccess();
}

void PurchaseEnergyUI::Buy15Energy() {
    const engine::Ref<PurchaseEnergyUI> self(this);
    ShowRewardedWaterfall([self] {
        PlayerData::SetEnergy(PlayerData::Energy() + 15);
        // The panel may have gone with its scene: the energy stays granted, the match waits.
        if (PurchaseEnergyUI* p = self.Get()) p->RunPurchaseSuccess();
        // Logged whether or not the panel is still there.
        MenuServices::LogEvent("reward_energy");
    });
}

void PurchaseEnergyUI::RunPurchaseSuccess() {
    // Copied first: the match start may load a scene, and Close must still run.
    std::function<void()> done = onPurchaseSuccess;
    // Calling an empty std::function throws, so it is tested first.
    if (done) done();
    Close();
}

void PurchaseEnergyUI::Close() { gameObject->SetActive(false); }

}  // namespace fw
