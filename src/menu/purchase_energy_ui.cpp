#include "menu/purchase_energy_ui.h"

#include <string>

#include "data/game_data.h"
#include "data/player_data.h"
#include "engine/core/game_object.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "menu/menu_widgets.h"

namespace fw {

using engine::GameObject;

PurchaseEnergyUI* PurchaseEnergyUI::Create(GameObject& parent) {
    GameObject* box = menu::AddDialog(parent, "PurchaseEnergy", {1040, 560});
    GameObject* dialog = box->Parent();
    menu::AddSprite(*box, "Icon", "ui_energy", {0, -190}, {110, 110});
    menu::AddText(*box, "Title", {0, -100}, "Not enough energy", 58, menu::Gold);
    auto* message = menu::AddText(*box, "Message", {0, 5}, "", 34, menu::Ink, engine::TextAlignH::Center, false);
    message->maxWidth = 900.0f;
    auto* ui = dialog->AddComponent<PurchaseEnergyUI>();
    ui->lbMessage = message;
    engine::Ref<PurchaseEnergyUI> self(ui);
    menu::AddButton(*box, "Close", "ui_btn_green", {0, 160}, {300, 110}, "OK", 44, [self] {
        if (PurchaseEnergyUI* p = self.Get()) p->Close();
    });
    dialog->SetActive(false);
    return ui;
}

void PurchaseEnergyUI::OnEnable() {
    engine::Label* message = lbMessage.Get();
    if (!message) return;
    std::string text = "A match costs [FFCE40FF]";
    text += std::to_string(GameData::MatchEnergyCost);
    text += "[-] energy and you have [FFCE40FF]";
    text += std::to_string(PlayerData::Energy());
    text += "[-]. Energy comes back while the game is closed: one point for every minute away.";
    message->text = std::move(text);
}

void PurchaseEnergyUI::RunPurchaseSuccess() {
    // Copied first: the match start may load a scene, and Close must still run.
    std::function<void()> done = onPurchaseSuccess;
    if (done) done();
    Close();
}

void PurchaseEnergyUI::Close() { gameObject->SetActive(false); }

}  // namespace fw
