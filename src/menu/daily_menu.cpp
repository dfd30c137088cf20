/*
 * Adds the daily panels and their buttons to an existing main menu. The panels go on a root of
 * their own and into the controller's panel table, the buttons go on the front screen and call its
 * handlers, and closing a panel leads back through the controller's ShowOutMenu. The day watch is
 * separate: one date kept for the whole run, outside any screen, so it survives the menu being
 * rebuilt.
 */
#include "menu/daily_menu.h"

#include <optional>

#include "data/game_utils.h"
#include "engine/core/game_object.h"
#include "engine/render/sorting_layers.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/tween_kinds.h"
#include "engine/ui/ui_root.h"
#include "menu/daily_mission_ui.h"
#include "menu/daily_reward_ui.h"
#include "menu/daily_sprites.h"
#include "menu/daily_widgets.h"
#include "menu/menu_animation.h"
#include "menu/out_menu_ui.h"
#include "menu/panels_controller.h"
#include "menu/today_deal_ui.h"
#include "menu/today_try_ui.h"

namespace fw {

using engine::GameObject;
using engine::Vec2;

namespace {

// Empty until the first look, which is how NewDaySeen tells a first look from a changed day.
std::optional<DateTime> g_seenDay;

// A square button of the front screen's daily row: a picture, a caption under it, a badge in its
// corner. Returns the badge.
GameObject* AddDailyButton(GameObject& front, const std::string& name, float x, const std::string& icon,
                           const std::string& caption, std::function<void()> onClick) {
    // The four buttons are 196 wide and their x values 215 apart, which leaves gaps of 19.
    engine::Button* b = daily_ui::AddButton(front, name, "ui_btn_normal", {x, 975.0f}, {196.0f, 150.0f}, caption, 26,
                                            std::move(onClick));
    b->color = engine::Color::FromBytes(150, 175, 225);
    daily_ui::Caption(b)->transform->SetLocalPosition({0.0f, 46.0f});
    daily_ui::AddSprite(*b->gameObject, "Icon", icon, {0.0f, -18.0f}, {84.0f, 84.0f});
    engine::Sprite* badge =
        daily_ui::AddSprite(*b->gameObject, "Badge", "ui_menu_badge", {82.0f, -60.0f}, {50.0f, 50.0f});
    badge->gameObject->SetActive(false);
    // The row pops in with the front screen's other small buttons.
    if (auto* entrance = front.GetComponent<MenuAnimation>()) {
        auto* pop = b->gameObject->AddComponent<engine::TweenScale>();
        pop->from = {0.0f, 0.0f};
        pop->to = {1.0f, 1.0f};
        pop->duration = 0.25f;
        pop->ease = engine::Ease::BackOut;
        entrance->tweeners2.emplace_back(pop);
    }
    return badge->gameObject;
}

}  // namespace

// Looking has an effect: a change is reported once. Looks on the 4th, 4th, 5th and 5th give false,
// false, true and false. The stored day only moves forward, so a clock set back to the 4th gives
// false, and returning to the 5th is not a new day either.
bool DailyDayWatch::NewDaySeen() {
    const DateTime today = GameUtils::Today();
    const bool changed = g_seenDay && today > *g_seenDay;
    if (!g_seenDay || today > *g_seenDay) g_seenDay = today;
    return changed;
}

void DailyDayWatch::Reset() { g_seenDay.reset(); }

void AddDailyToMenu(PanelsController& controller, OutMenuUI& front) {
    RegisterDailySprites();
    GameObject* root = GameObject::Create("DailyPanels");
    root->AddComponent<engine::UIRoot>()->sortingLayer = engine::SortingLayers::kUpOfUp - 10;
    engine::Ref<PanelsController> c(&controller);
    // Held as a Ref because the panels live on a separate root and their callbacks may run when
    // the controller is gone.
    auto toFront = [c] {
        if (PanelsController* p = c.Get()) p->ShowOutMenu();
    };

    DailyRewardUI* reward = DailyRewardUI::Create(*root);
    reward->controller = toFront;
    DailyMissionUI* missions = DailyMissionUI::Create(*root);
    missions->controller = toFront;
    TodayDealUI* deal = TodayDealUI::Create(*root);
    deal->onClosed = toFront;
    TodayTryUI* trial = TodayTryUI::Create(*root);
    trial->onClosed = toFront;
    // TodayTry is the highest of the four indexes used below, so this one check covers all the
    // writes. The table is only ever grown, which keeps panels already registered.
    if (controller.panels.size() < PanelsController::TodayTry + 1)
        controller.panels.resize(PanelsController::TodayTry + 1);
    controller.panels[PanelsController::DailyReward] = reward->gameObject;
    controller.panels[PanelsController::DailyMissions] = missions->gameObject;
    controller.panels[PanelsController::TodayDeal] = deal->gameObject;
    controller.panels[PanelsController::TodayTry] = trial->gameObject;
    // The front screen also gets the two panels directly, besides their places in the table.
    front.todayDealUI = deal;
    front.todayTryUI = trial;

    engine::Ref<OutMenuUI> f(&front);
    auto call = [f](void (OutMenuUI::*handler)()) {
        return [f, handler] {
            if (OutMenuUI* o = f.Get()) (o->*handler)();
        };
    };
    GameObject& screen = *front.gameObject;
    front.missionIconAlert =
        AddDailyButton(screen, "DailyMissions", 760.0f, "winnnn", "MISSIONS", call(&OutMenuUI::ShowDailyMissions));
    front.dailyRewardAlert =
        AddDailyButton(screen, "DailyReward", 975.0f, "daily_chest", "REWARD", call(&OutMenuUI::ShowDailyReward));
    // This badge is handed to the deal panel, while the other three go to the front screen.
    deal->DailyDealAlert =
        AddDailyButton(screen, "TodayDeal", 1190.0f, "ui_coin", "DEAL", call(&OutMenuUI::ShowTodayDeal));
    front.TryFreeAlert =
        AddDailyButton(screen, "TodayTry", 1405.0f, "daily_icon_bow", "TRIAL", call(&OutMenuUI::ShowTodayTry));
}

}  // namespace fw
