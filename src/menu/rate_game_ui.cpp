/*
 * Builds a hidden rating dialog holding two alternative texts and handles its two buttons. Each
 * showing, OnEnable reads the hub's RateGameType to pick the text, and RateNow reads the same
 * field again to decide whether coins are due, so the hub must keep the value unchanged while the
 * dialog is open.
 */
#include "menu/rate_game_ui.h"

#include "data/player_data.h"
#include "engine/core/game_object.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "menu/menu_services.h"
#include "menu/menu_widgets.h"
#include "menu/shop_ui.h"

namespace fw {

using engine::GameObject;

// AddDialog returns the inner box, but the component goes on the box's parent. Close and the hub
// toggle that object, so the whole dialog hides and not just the box.
RateGameUI* RateGameUI::Create(GameObject& parent, ShopUI& controller) {
    GameObject* box = menu::AddDialog(parent, "RateGame", {1040, 600});
    GameObject* dialog = box->Parent();
    menu::AddText(*box, "Title", {0, -210}, "Enjoying Fletch War?", 60, menu::Gold);

    GameObject* normal = menu::AddObject(*box, "Normal");
    menu::AddText(*normal, "Ask", {0, -70}, "If you like the game, a rating helps other archers find it.", 36,
                  menu::Ink, engine::TextAlignH::Center, false)
        ->maxWidth = 880.0f;

    GameObject* stars = menu::AddObject(*box, "FiveStars");
    for (int i = 0; i < 5; ++i)
        menu::AddSprite(*stars, "Star", "ui_star_on", {-200.0f + 100.0f * static_cast<float>(i), -90}, {86, 86});
    // The 8000 is literal text and has to match RewardCoins, the sum RateNow adds.
    menu::AddText(*stars, "Reward", {0, 0}, "Rate it and get [FFCE40FF]8000[-] coins", 38);

    auto* ui = dialog->AddComponent<RateGameUI>();
    ui->controller = &controller;
    ui->groupRateNormal = normal;
    ui->groupRate5stars = stars;
    engine::Ref<RateGameUI> self(ui);
    menu::AddButton(*box, "RateNow", "ui_btn_green", {150, 170}, {300, 110}, "Rate now", 42, [self] {
        if (RateGameUI* r = self.Get()) r->RateNow();
    });
    menu::AddButton(*box, "Later", "ui_btn_normal", {-150, 170}, {300, 110}, "Later", 42, [self] {
        if (RateGameUI* r = self.Get()) r->Close();
    });
    dialog->SetActive(false);
    return ui;
}

// A missing hub, or any type other than 1, falls back to the plain text without a reward.
void RateGameUI::OnEnable() {
    const ShopUI* shop = controller.Get();
    const bool reward = shop && shop->RateGameType == 1;
    if (GameObject* g = groupRateNormal.Get()) g->SetActive(!reward);
    if (GameObject* g = groupRate5stars.Get()) g->SetActive(reward);
}

// With 500 coins, type 1 leaves 8500; for another type, or with the hub gone, the balance stays
// 500.
void RateGameUI::RateNow() {
    PlayerData::SetPlayerRateGame(1);
    MenuServices::RateGame();
    const ShopUI* shop = controller.Get();
    if (shop && shop->RateGameType == 1) PlayerData::SetCoin(PlayerData::Coin() + RewardCoins);
    Close();
    MenuServices::LogEvent("player_rate_game");
}

void RateGameUI::Close() { gameObject->SetActive(false); }

}  // namespace fw
