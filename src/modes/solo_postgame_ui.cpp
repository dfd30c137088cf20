/*
 * Builds the shared parts of a one-player match's result screen, fills them with the outcome and
 * handles their buttons. A mode calls MakeScreen, puts its component on the returned object, and
 * then calls AddPanel, whose panel is the parent for the other builders. The builders store labels
 * and objects in the component's Refs, and ShowStats and ShowResult later write through those.
 * Button presses go to the mode's virtual methods, which can use OpenChestGift, PayMoreCoins and
 * LeaveForMenu for the rules held here.
 */
#include "modes/solo_postgame_ui.h"

#include <string>

#include "combat/game.h"
#include "data/game_data.h"
#include "data/player_data.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "modes/campaign_settlement.h"
#include "modes/fight_report_hook.h"
#include "modes/hud_widgets.h"
#include "modes/match_services.h"
#include "modes/solo_mode.h"
#include "modes/survival_settlement.h"

namespace fw {

using engine::Anchor;
using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {

constexpr Color kGold = Color::FromBytes(255, 214, 70);

}  // namespace

GameObject* SoloPostGameUI::MakeScreen(GameObject& root, const std::string& name) {
    GameObject* screen = root.CreateChild(name);
    hud::AddBackdrop(*screen, 0.5f);
    return screen;
}

// Call this once the component sits on its screen object, because the panel is created under
// `ui.gameObject`. It also sets `solo`, without which ShowFightReport does nothing.
GameObject& SoloPostGameUI::AddPanel(SoloPostGameUI& ui, SoloMode& match, Vec2 size, Vec2 pos) {
    ui.solo = &match;
    GameObject* panel = ui.gameObject->CreateChild("Panel");
    auto* panelSprite = panel->AddComponent<engine::Sprite>("ui_panel", size.x, size.y);
    panelSprite->anchor = Anchor::Center;
    panel->transform.SetLocalPosition(pos);
    return *panel;
}

// Both banners take the same spot, so they rely on ShowResult to switch one on and the other off.
void SoloPostGameUI::AddResultBanners(SoloPostGameUI& ui, GameObject& panel, float y) {
    ui.LeftWin = hud::AddBanner(panel, "LeftWin", "VICTORY", "ui_btn_yellow", Color::White, {0.0f, y});
    ui.LeftLose =
        hud::AddBanner(panel, "LeftLose", "DEFEAT", "ui_btn_normal", Color::FromBytes(255, 236, 236), {0.0f, y});
}

void SoloPostGameUI::AddStats(SoloPostGameUI& ui, GameObject& panel, Vec2 kills, Vec2 headshots, Vec2 damage,
                              Vec2 arrows) {
    ui.lbKill = hud::AddStat(panel, "Kills", "Kills", kills);
    ui.lbHeadshot = hud::AddStat(panel, "Headshots", "Headshots", headshots);
    ui.lbDamage = hud::AddStat(panel, "Damage", "Damage", damage);
    ui.lbArrow = hud::AddStat(panel, "Arrows", "Arrows", arrows);
}

void SoloPostGameUI::AddPayment(SoloPostGameUI& ui, GameObject& panel, Vec2 plate, float plateWidth, float coinX,
                                float gemX) {
    // Each amount starts just right of its icon.
    constexpr float kAmountGap = 50.0f;
    // Plate, icons and amounts share `plate.y`, so moving the plate moves the whole row; the x
    // positions are given separately.
    hud::AddPlate(panel, "RewardPlate", Anchor::None, plate, {plateWidth, 110.0f});
    GameObject* coin = panel.CreateChild("Coin");
    coin->AddComponent<engine::Sprite>("ui_mainmenu_header_icon_gold", 70.0f, 70.0f);
    coin->transform.SetLocalPosition({coinX, plate.y});
    ui.lbGoldGet =
        hud::AddLabel(panel, "GoldGet", Anchor::None, {coinX + kAmountGap, plate.y}, 56, engine::TextAlignH::Left);
    // With the pivot on the left edge, x is where the text begins, and a longer amount grows away
    // from the icon. For `coinX` -200 the text starts at -150.
    ui.lbGoldGet->pivot = {0.0f, 0.5f};
    ui.lbGoldGet->color = kGold;
    // The gem and its amount hang under one object so that ShowResult can hide both with a single
    // SetActive. That object gets no position of its own, so `gemX` and `plate.y` are used just as
    // for the coin.
    GameObject* diamonds = panel.CreateChild("RewardDiamondOnWin");
    GameObject* gem = diamonds->CreateChild("Diamond");
    gem->AddComponent<engine::Sprite>("ui_mainmenu_header_icon_diamond", 70.0f, 70.0f);
    gem->transform.SetLocalPosition({gemX, plate.y});
    ui.lbDiamondGet = hud::AddLabel(*diamonds, "DiamondGet", Anchor::None, {gemX + kAmountGap, plate.y}, 56,
                                    engine::TextAlignH::Left);
    ui.lbDiamondGet->pivot = {0.0f, 0.5f};
    ui.lbDiamondGet->color = Color::FromBytes(120, 230, 255);
    ui.rewardDiamondOnWin = diamonds;
}

void SoloPostGameUI::AddExtras(SoloPostGameUI& ui, GameObject& panel, Vec2 gift, Vec2 more, Vec2 size) {
    // The handlers keep a Ref instead of the reference `ui` and look the screen up at each press;
    // if it is gone, the press does nothing.
    engine::Ref<SoloPostGameUI> self(&ui);
    hud::AddButton(panel, "Gift", "ui_btn_yellow", Anchor::None, gift, size, "Open gift", 40)->onClick.Add([self] {
        if (SoloPostGameUI* s = self.Get()) s->OpenGift();
    });
    hud::AddButton(panel, "MoreCoins", "ui_btn_green", Anchor::None, more, size, "More coins", 40)->onClick.Add([self] {
        if (SoloPostGameUI* s = self.Get()) s->GetMoreCoins();
    });
}

void SoloPostGameUI::AddMenuButton(SoloPostGameUI& ui, GameObject& panel, Vec2 pos, const std::string& caption) {
    engine::Ref<SoloPostGameUI> self(&ui);
    hud::AddButton(panel, "Menu", "ui_btn_normal", Anchor::None, pos, {320.0f, 120.0f}, caption, 44)
        ->onClick.Add([self] {
            if (SoloPostGameUI* s = self.Get()) s->BackToMenu();
        });
}

// Each label is checked separately, so a layout that leaves out a statistic still gets the others.
void SoloPostGameUI::ShowStats(std::int32_t kills, std::int32_t headshots, std::int32_t arrows, float damage) {
    if (engine::Label* l = lbKill.Get()) l->text = std::to_string(kills);
    if (engine::Label* l = lbHeadshot.Get()) l->text = std::to_string(headshots);
    if (engine::Label* l = lbArrow.Get()) l->text = std::to_string(arrows);
    // Damage is the one fractional statistic; std::to_string on the raw float would print six
    // decimals.
    if (engine::Label* l = lbDamage.Get()) l->text = std::to_string(RoundHalfEven(damage));
}

// The diamond text is written after a loss too, but its label sits under `rewardDiamondOnWin`,
// which is inactive then.
void SoloPostGameUI::ShowResult(bool win, std::int64_t gold, std::int32_t diamonds) {
    if (GameObject* g = rewardDiamondOnWin.Get()) g->SetActive(win);
    if (GameObject* g = LeftWin.Get()) g->SetActive(win);
    if (GameObject* g = LeftLose.Get()) g->SetActive(!win);
    if (engine::Label* l = lbGoldGet.Get()) l->text = "+" + std::to_string(gold);
    if (engine::Label* l = lbDiamondGet.Get()) l->text = "+" + std::to_string(diamonds);
}

void SoloPostGameUI::ShowFightReport() {
    SoloMode* mode = solo.Get();
    // The report hook is optional: with no function installed, or no match, the call has no
    // effect.
    if (mode && FightReportHook::open) FightReportHook::open(*gameObject, mode->Record(), 0);
}

void SoloPostGameUI::OpenChestGift(int (*chestWhenPaid)()) {
    const Game::ShopHooks& shop = Game::shopHooks;
    // The free branch raises the count even when no openChest hook is installed, so the progress
    // towards a paid gift does not depend on the hook.
    if (!PlayerData::IsRewardedHere()) {
        PlayerData::AddWinCount();
        if (shop.openChest) shop.openChest(0);
        return;
    }
    // `chestWhenPaid` is called inside the callback, so the chest is picked when the ad pays and
    // not when the button is pressed. The callback captures just that function pointer, so it does
    // not need the screen to exist any more.
    MatchServices::ShowRewarded(
        [chestWhenPaid] {
            PlayerData::ResetWinCount();
            if (Game::shopHooks.openChest) Game::shopHooks.openChest(chestWhenPaid());
        },
        {});
}

void SoloPostGameUI::PayMoreCoins(std::int64_t gold, std::int64_t factor) {
    MatchServices::ShowRewarded(
        [gold, factor] {
            std::int64_t extra = 0;
            // The builtin returns true when the product does not fit in 64 bits, and the extra
            // then becomes the largest value. In the ordinary case 120 gold with factor 2 adds
            // 240.
            if (__builtin_mul_overflow(gold, factor, &extra)) extra = INT64_MAX;
            // The balance is read when the ad pays, so coins gained or spent since the press are
            // kept. The sum needs its own saturation, since `extra` may already be INT64_MAX.
            PlayerData::SetCoin(SaturatingAdd(PlayerData::Coin(), extra));
        },
        {});
}

void SoloPostGameUI::LeaveForMenu(bool GameData::*opensOn) {
    GameData* data = GameData::instance;
    // Without a GameData nothing is marked, so a later press can still leave. After a successful
    // call `leaving_` stays set and further presses are ignored.
    if (!data || leaving_) return;
    leaving_ = true;
    data->fromGameplay = true;
    // `opensOn` is a pointer to a bool member of GameData, so the caller picks the flag. It is set
    // before LoadMenu so that it is in place when loading begins; a null pointer leaves the panel
    // flags as they were.
    if (opensOn) data->*opensOn = true;
    data->LoadMenu();
}

}  // namespace fw
