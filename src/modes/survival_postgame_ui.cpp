/*
 * Builds the result screen of a survival match and settles the match the first time it is shown.
 * Create lays out the widgets, ties the buttons to their handlers and leaves the screen hidden.
 * Open then spawns the showcase fighter, runs the settlement, keeps its amounts in the members and
 * lets Fill display them, so the settlement has to come before Fill. The handlers work later from
 * those kept amounts and from the stored level, which a won match may have raised. Two flags guard
 * against repeats: settled_ for the payment and leaving_ for the way into the next match.
 */
#include "modes/survival_postgame_ui.h"

#include <cstdio>

#include "combat/game.h"
#include "combat/stickman.h"
#include "data/game_data.h"
#include "data/player_data.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "modes/aim_assist_offer.h"
#include "modes/hud_widgets.h"
#include "modes/match_services.h"
#include "modes/post_game_buttons.h"
#include "modes/showcase_fighter.h"
#include "modes/solo_mode.h"
#include "modes/survival_mode.h"

namespace fw {

using engine::Anchor;
using engine::Color;
using engine::GameObject;

SurvivalPostGameUI* SurvivalPostGameUI::Create(GameObject& root, SurvivalMode& mode) {
    GameObject* screen = MakeScreen(root, "SurvivalPostGame");
    auto* ui = screen->AddComponent<SurvivalPostGameUI>();
    ui->survival = &mode;
    engine::Ref<SurvivalPostGameUI> self(ui);
    // Turns a member function into a click listener. It holds a Ref instead of a plain pointer, so
    // a click that arrives after the screen is destroyed does nothing.
    auto on = [self](void (SurvivalPostGameUI::*handler)()) {
        return [self, handler] {
            if (SurvivalPostGameUI* s = self.Get()) (s->*handler)();
        };
    };

    // Low enough that the currency header over the result leaves the banner clear.
    GameObject* panel = &AddPanel(*ui, mode, {1600.0f, 880.0f}, {0.0f, 62.0f});
    AddResultBanners(*ui, *panel, -412.0f);

    // Left: the player's fighter on a plate.
    hud::AddPlate(*panel, "ShowcasePlate", Anchor::None, {-530.0f, -20.0f}, {420.0f, 560.0f});
    // A light stage, so the blue figure stands out.
    GameObject* stage = panel->CreateChild("ShowcaseStage");
    // 32 units smaller than the plate both ways and centred on it, which leaves a rim of 16 units
    // on every side.
    auto* light = stage->AddComponent<engine::Sprite>("ui_white", 388.0f, 528.0f);
    light->color = Color::FromBytes(196, 214, 236);
    stage->transform.SetLocalPosition({-530.0f, -20.0f});
    GameObject* pos = panel->CreateChild("PosLeft");
    // A small widget that only marks a place: Open hangs the showcase fighter on it, so moving it
    // moves the fighter.
    auto* anchor = pos->AddComponent<engine::Widget>();
    anchor->SetSize(10.0f, 10.0f);
    pos->transform.SetLocalPosition({-530.0f, 40.0f});
    ui->posLeft = anchor;

    // Right: the statistics and the payment.
    AddStats(*ui, *panel, {-80.0f, -300.0f}, {170.0f, -300.0f}, {420.0f, -300.0f}, {640.0f, -300.0f});
    AddPayment(*ui, *panel, {280.0f, -110.0f}, 860.0f, -80.0f, 380.0f);

    // The extras and the shortcuts.
    AddExtras(*ui, *panel, {70.0f, 40.0f}, {490.0f, 40.0f}, {360.0f, 110.0f});
    engine::Button* armory = hud::AddButton(*panel, "Armory", "ui_btn_normal", Anchor::None, {70.0f, 180.0f},
                                            {360.0f, 100.0f}, "Armory", 38);
    armory->onClick.Add(on(&SurvivalPostGameUI::LoadArmory));
    ui->ArmoryButton = armory->gameObject;
    engine::Button* shop =
        hud::AddButton(*panel, "Shop", "ui_btn_normal", Anchor::None, {490.0f, 180.0f}, {360.0f, 100.0f}, "Shop", 38);
    shop->onClick.Add(on(&SurvivalPostGameUI::LoadShop));
    ui->ShopButton = shop->gameObject;
    // Under the showcase: how the fight went, the report and the fight itself again.
    AddFightButtons(*panel, *screen, mode, 0, {-620.0f, 340.0f}, {-345.0f, 340.0f}, {255.0f, 100.0f});

    // The ways on: exactly one of the three big buttons shows, beside the way back.
    AddMenuButton(*ui, *panel, {-20.0f, 340.0f}, "Menu");
    // Carries a pointer to the member that receives the button, so one loop can build the three
    // and still fill three separate fields.
    struct Way {
        const char* name;
        const char* caption;
        const char* sprite;
        engine::Ref<GameObject> SurvivalPostGameUI::*field;
    };
    // All three share one position, one size and one handler, and differ only in name, caption and
    // sprite. They would lie on top of each other if Fill left more than one active.
    for (const Way& w : {Way{"NextLevel", "Next level", "ui_btn_green", &SurvivalPostGameUI::NextLevelButton},
                         Way{"Replay", "Try again", "ui_btn_yellow", &SurvivalPostGameUI::ReplayButton},
                         Way{"Continue", "Play survival", "ui_btn_green", &SurvivalPostGameUI::ContinueButton}}) {
        engine::Button* b =
            hud::AddButton(*panel, w.name, w.sprite, Anchor::None, {430.0f, 340.0f}, {460.0f, 130.0f}, w.caption, 48);
        // Set on each of the three, since which one shows is known only once the match has ended.
        b->focusFirst = true;
        b->onClick.Add(on(&SurvivalPostGameUI::ContinueSurvival));
        (ui->*w.field) = b->gameObject;
    }
    // Hidden until Open activates it; everything above is built before the match has a result.
    screen->SetActive(false);
    return ui;
}

void SurvivalPostGameUI::Open() {
    gameObject->SetActive(true);
    // Opening again only shows the screen. Without this test the settlement would run and pay a
    // second time.
    if (settled_) return;
    // Raised before the work starts, so an Open called from within it cannot settle again.
    settled_ = true;
    SurvivalMode* mode = survival.Get();
    if (!mode) return;
    const bool win = mode->IsGameWin;
    const bool trial = SurvivalMode::IsFreeTrial();
    const Stickman* player = mode->Player();

    // 1. The showcase: the player's own outfit, bow and jewel.
    if (engine::Widget* anchor = posLeft.Get()) {
        // Reads the equipped items, not those of the match, so after a free trial the showcase can
        // differ from the fighter that was just played.
        const PlayerLoadout own = PlayerLoadout::Equipped("Survival result");
        ShowcaseDef def{.outfitid = own.outfitid,
                        .outfitlevel = own.outfitlevel,
                        .bowid = own.bowid,
                        .bowlevel = own.bowlevel,
                        .jewelid = own.jewelid,
                        .jewellevel = own.jewellevel,
                        .blue = true,
                        .teamID = 0,
                        .side = Player_Side::Left,
                        .scale = 35.0f,
                        .offset = {0.0f, -25.0f}};
        ShowcaseFighter::Spawn(*anchor, def);
    }

    // 2. The settlement.
    const std::int32_t before = PlayerData::LevelSurvival();
    // The settlement gets the level that was played, as fixed at the start of the match. A player
    // that no longer exists counts as no kills and no headshots.
    const SurvivalSettlementResult r = RunSurvivalSettlement({.level = mode->currentLevel,
                                                              .freeTrial = trial,
                                                              .win = win,
                                                              .kills = player ? player->kills : 0,
                                                              .headshots = player ? player->headshots : 0,
                                                              .bonusGold = mode->BonusGold(),
                                                              .levelReward = mode->levelReward,
                                                              .hollidayBoxCount = mode->HollidayBoxCount});
    // Kept in members because Fill displays them and GetMoreCoins needs them long after this call.
    totalGoldWin = r.totalGoldWin;
    totalDiamondWin = r.totalDiamondWin;
    multiple = r.multiple;
    Fill(win, trial);
    AimAssistOffer::AfterMatch(*gameObject, win);

    char line[320];
    // snprintf cuts an overlong line to the buffer and still terminates it. The %.0f rounds where
    // the screens floor: a target of 1125.97 is 1126 here and 1125 in ProgressText.
    std::snprintf(line, sizeof line,
                  "survival level=%d trial=%d result=%s points=%.0f target=%.0f kills=%d headshots=%d coins=%lld "
                  "diamonds=%d ladder=%d->%d",
                  mode->currentLevel, trial ? 1 : 0, win ? "win" : "loss",
                  static_cast<double>(mode->CurrentLevelPoint()), static_cast<double>(mode->GetLevelTarget()),
                  player ? player->kills : 0, player ? player->headshots : 0, static_cast<long long>(totalGoldWin),
                  totalDiamondWin, before, PlayerData::LevelSurvival());
    mode->OnResult.Invoke(line);
}

// Takes win and trial from the caller but the amounts from the members. A missing mode or player
// shows zeros for the statistics.
void SurvivalPostGameUI::Fill(bool win, bool trial) {
    const SurvivalMode* mode = survival.Get();
    const Stickman* player = mode ? mode->Player() : nullptr;
    if (player)
        ShowStats(player->kills, player->headshots, player->arrows, player->damage_dealt);
    else
        ShowStats(0, 0, 0, 0.0f);
    // The three conditions exclude each other and cover every case: a regular win shows the next
    // level, a regular loss the replay, and a trial the continue button whether won or lost.
    if (GameObject* g = NextLevelButton.Get()) g->SetActive(!trial && win);
    if (GameObject* g = ReplayButton.Get()) g->SetActive(!trial && !win);
    if (GameObject* g = ContinueButton.Get()) g->SetActive(trial);
    ShowResult(win, totalGoldWin, totalDiamondWin);
    // A shortcut shows once the screen it leads to exists.
    if (GameObject* g = ArmoryButton.Get()) g->SetActive(armoryReady);
    // Tests the same hook that LoadShop calls, so the button appears only when a press has
    // something to open.
    if (GameObject* g = ShopButton.Get()) g->SetActive(static_cast<bool>(Game::shopHooks.openShopChest));
}

// Hands over a function instead of a number, so the level is looked up late. A match won at 19
// leaves 20 stored and gives 1; one lost at 19 gives 0.
void SurvivalPostGameUI::OpenGift() {
    // The level read when the ad pays: after a won match it is already the raised one.
    OpenChestGift([] { return PlayerData::LevelSurvival() >= 20 ? 1 : 0; });
}

// Comes on top of what the settlement paid: 500 coins with a multiple of 2 bring 1000 more, 1500
// in all.
void SurvivalPostGameUI::GetMoreCoins() { PayMoreCoins(totalGoldWin, multiple); }

void SurvivalPostGameUI::BackToMenu() { LeaveForMenu(); }

void SurvivalPostGameUI::ContinueSurvival() {
    GameData* data = GameData::instance;
    // leaving_ takes the answer of LoadGame, so a load that is refused leaves the button usable,
    // while a started one blocks further presses.
    if (!data || leaving_) return;
    // Checked before LoadGame, so an offline press costs no energy, and leaving_ stays false for
    // another try.
    if (!MatchServices::IsConnected()) {
        MatchServices::ShowNoInternet();
        return;
    }
    // One press leaves: a second press while the scene loads would pay the energy again.
    leaving_ = data->LoadGame(1, 0, 0);
}

// Passes the flag the menu looks at to open on its armory panel.
void SurvivalPostGameUI::LoadArmory() { LeaveForMenu(&GameData::toArmory); }

// Opens over this screen instead of leaving it, so leaving_ is not involved and the ways on still
// work afterwards.
void SurvivalPostGameUI::LoadShop() {
    if (Game::shopHooks.openShopChest) Game::shopHooks.openShopChest();
}

}  // namespace fw
