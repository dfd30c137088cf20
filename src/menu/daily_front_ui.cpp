/*
 * Builds the daily screen and its four panels, and decides what happens when the day turns. Start,
 * a later enabling and ShowOutMenu lead to CheckNewDay, which renews the daily data, records the
 * day in seenDay_, refreshes the badges and may open the reward panel. The missions and the reward
 * replace this screen and come back through ShowOutMenu, while the deal and the trial open over it
 * and only need closing. Back walks the same states from the topmost dialog down.
 */
#include "menu/daily_front_ui.h"

#include "data/daily_deal.h"
#include "data/daily_mission_controller.h"
#include "data/daily_renewal.h"
#include "data/daily_reward.h"
#include "data/game_data.h"
#include "data/player_data.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/tween_kinds.h"
#include "menu/daily_hub.h"
#include "menu/daily_mission_ui.h"
#include "menu/daily_reward_ui.h"
#include "menu/daily_services.h"
#include "menu/daily_widgets.h"
#include "menu/holiday_box_ui.h"
#include "menu/today_deal_ui.h"
#include "menu/today_try_ui.h"
#include "menu/victory_spin_ui.h"

namespace fw {

using engine::GameObject;
using engine::Vec2;

namespace {

// A big button with a picture, a caption and a badge in its corner; returns the badge.
GameObject* AddTile(GameObject& parent, const std::string& name, Vec2 pos, const std::string& icon,
                    const std::string& caption, std::function<void()> onClick) {
    engine::Button* b =
        daily_ui::AddButton(parent, name, "ui_btn_normal", pos, {380.0f, 300.0f}, caption, 42, std::move(onClick));
    b->color = engine::Color::FromBytes(120, 150, 210);
    // Children are placed from the tile's centre with y growing downwards, so the caption goes
    // below the picture.
    daily_ui::Caption(b)->transform->SetLocalPosition({0.0f, 100.0f});
    daily_ui::AddSprite(*b->gameObject, "Icon", icon, {0.0f, -30.0f}, {150.0f, 150.0f});
    // The tile's half size is 190 by 150, so this puts the badge's centre 30 units in from the
    // right edge and 30 below the top.
    engine::Sprite* badge =
        daily_ui::AddSprite(*b->gameObject, "Badge", "daily_badge", {160.0f, -120.0f}, {70.0f, 70.0f});
    auto* pulse = badge->gameObject->AddComponent<engine::TweenScale>();
    pulse->from = {0.9f, 0.9f};
    pulse->to = {1.1f, 1.1f};
    pulse->duration = 0.6f;
    pulse->style = engine::TweenStyle::PingPong;
    // Starts hidden; RefreshBadges decides from the data when it shows.
    badge->gameObject->SetActive(false);
    return badge->gameObject;
}

engine::Label* AddAmount(GameObject& parent, const std::string& name, Vec2 pos, const std::string& icon) {
    GameObject* obj = parent.CreateChild(name);
    auto* plate = obj->AddComponent<engine::Sprite>("ui_panel_dark", 260.0f, 76.0f);
    // Anchored to the top right corner, so callers pass a negative x to move left from the edge.
    // The three plates are 260 wide and 280 apart, which leaves gaps of 20.
    plate->anchor = engine::Anchor::TopRight;
    obj->transform.SetLocalPosition(pos);
    daily_ui::AddSprite(*obj, "Icon", icon, {-96.0f, 0.0f}, {58.0f, 58.0f});
    return daily_ui::AddText(*obj, "Amount", {30.0f, 0.0f}, "", 36);
}

}  // namespace

DailyFrontUI* DailyFrontUI::Create(GameObject& ui, bool dev) {
    GameObject* front = ui.CreateChild("DailyFront");
    auto* shade = front->AddComponent<engine::Sprite>("ui_white", 1920.0f, 1080.0f);
    shade->anchor = engine::Anchor::Center;
    shade->color = engine::Color{0.0f, 0.0f, 0.05f, 0.25f};
    auto* self = front->AddComponent<DailyFrontUI>();
    // The callbacks hold a Ref and not the raw pointer, so one that fires when the component can
    // no longer be reached does nothing.
    engine::Ref<DailyFrontUI> ref(self);
    auto call = [ref](void (DailyFrontUI::*f)()) {
        return [ref, f] {
            if (DailyFrontUI* s = ref.Get()) (s->*f)();
        };
    };
    daily_ui::AddText(*front, "Title", {0.0f, -380.0f}, "Every Day", 96, daily_ui::Gold);
    self->lbDate = daily_ui::AddText(*front, "Date", {0.0f, -300.0f}, "", 36, daily_ui::Ink);
    self->missionIconAlert =
        AddTile(*front, "Missions", {-630.0f, 0.0f}, "winnnn", "Missions", call(&DailyFrontUI::ShowDailyMissions));
    self->rewardAlert =
        AddTile(*front, "Reward", {-210.0f, 0.0f}, "daily_chest", "Daily Reward", call(&DailyFrontUI::ShowDailyReward));
    self->DailyDealAlert =
        AddTile(*front, "Deal", {210.0f, 0.0f}, "ui_coin", "Today's Deal", call(&DailyFrontUI::ShowTodayDeal));
    self->TryFreeAlert =
        AddTile(*front, "Trial", {630.0f, 0.0f}, "daily_icon_bow", "Free Trial", call(&DailyFrontUI::ShowTodayTry));
    self->lbCoin = AddAmount(*front, "Coins", {-740.0f, 60.0f}, "ui_coin");
    self->lbDiamond = AddAmount(*front, "Diamonds", {-460.0f, 60.0f}, "ui_diamond");
    self->lbEnergy = AddAmount(*front, "Energy", {-180.0f, 60.0f}, "ui_energy");
    if (dev) {
        daily_ui::AddText(*front, "DevCaption", {0.0f, 250.0f}, "Previews of what a won match opens", 30,
                          daily_ui::Dim);
        daily_ui::AddButton(*front, "SpinPreview", "ui_btn_yellow", {-220.0f, 340.0f}, {380.0f, 110.0f}, "Victory Spin",
                            38, [] { DailyHub::Ensure()->ShowVictorySpin(engine::Random::Range(0, 80)); });
        // The lower bound of 1 keeps the box count off 0, for which ShowHollidayBox opens nothing.
        daily_ui::AddButton(
            *front, "BoxPreview", "ui_btn_yellow", {220.0f, 340.0f}, {380.0f, 110.0f}, "Holiday Box", 38,
            [] { DailyHub::Ensure()->ShowHollidayBox(engine::Random::Range(1, 11), engine::Random::Range(0, 80)); });
    }

    // The panels sit beside the screen under the same root.
    self->missions = DailyMissionUI::Create(ui);
    self->reward = DailyRewardUI::Create(ui);
    self->todayDealUI = TodayDealUI::Create(ui);
    self->todayTryUI = TodayTryUI::Create(ui);
    self->missions->controller = call(&DailyFrontUI::ShowOutMenu);
    self->reward->controller = call(&DailyFrontUI::ShowOutMenu);
    // The panel and this screen refer to the same badge object, so a change made through either
    // reference shows on the tile.
    self->todayDealUI->DailyDealAlert = self->DailyDealAlert;
    // The deal and the trial open over the screen: their closing refreshes its badges.
    self->todayDealUI->onClosed = call(&DailyFrontUI::RefreshBadges);
    self->todayTryUI->onClosed = call(&DailyFrontUI::RefreshBadges);
    ui.AddComponent<DailyBackKey>()->front = self;
    return self;
}

void DailyFrontUI::Start() {
    if (DailyRewardUI* r = reward.Get())
        DailyRewardUI::checkOrder = DailyReward::CheckOrder(static_cast<std::int32_t>(r->prize.size()));
    CheckNewDay();
}

void DailyFrontUI::OnEnable() {
    // The first showing is the arrival, which Start runs once everything is built.
    if (seenDay_) CheckNewDay();
}

// Does nothing until GameData exists, and then leaves seenDay_ unset. Otherwise it is cheap to
// repeat: on a second call the same day newDay is false, so the reward does not open again.
void DailyFrontUI::CheckNewDay() {
    GameData* data = GameData::instance;
    if (!data) return;
    const DailyRenewal renewed = RenewDailyFeatures(*data);
    const DateTime today = GameUtils::Today();
    // An empty seenDay_ counts as a new day, which makes the arrival open a due reward. After that
    // only a later date does: seen on the 4th, a check on the 4th gives false and one on the 5th
    // gives true.
    const bool newDay = !seenDay_ || today > *seenDay_;
    seenDay_ = today;
    if (engine::Label* l = lbDate.Get())
        l->text =
            std::to_string(today.Day()) + "/" + std::to_string(today.Month()) + "/" + std::to_string(today.Year());
    // New missions can also arrive without a new day being seen here, so either one reloads the
    // reward position and the visible mission list.
    if (newDay || renewed.newMissions) {
        if (DailyRewardUI* r = reward.Get())
            DailyRewardUI::checkOrder = DailyReward::CheckOrder(static_cast<std::int32_t>(r->prize.size()));
        // The list is rebuilt only while the missions panel is on screen.
        if (DailyMissionUI* m = missions.Get(); m && m->gameObject->ActiveInHierarchy()) m->ShowList();
    }
    RefreshBadges();
    // Must come last: it hides this screen, and seenDay_ already holds today, so the check made on
    // returning finds no new day and the player is not sent back to the reward.
    if (newDay && renewed.rewardDue) ShowDailyReward();
}

// Without GameData the missions and trial badges go off, while the reward and deal badges still
// follow their own records.
void DailyFrontUI::RefreshBadges() {
    GameData* data = GameData::instance;
    const DailyMissionController* dm = data ? data->dmController.Get() : nullptr;
    if (GameObject* g = missionIconAlert.Get()) g->SetActive(dm && dm->HasMissionDoneButNotCollect());
    if (GameObject* g = rewardAlert.Get()) g->SetActive(DailyReward::IsDue());
    if (GameObject* g = DailyDealAlert.Get()) g->SetActive(!DailyDeal::IsDealPurchased());
    // The trial badge stays on while either count is still 0, so it takes both a try and a claim
    // to clear it.
    if (GameObject* g = TryFreeAlert.Get()) g->SetActive(data && (data->TryCount() == 0 || data->TryClaim() == 0));
}

// The amounts are read again on each update, so coins or energy changed by a panel show up without
// that panel having to notify this screen.
void DailyFrontUI::Update() {
    if (engine::Label* l = lbCoin.Get()) l->text = std::to_string(PlayerData::Coin());
    if (engine::Label* l = lbDiamond.Get()) l->text = std::to_string(PlayerData::Diamond());
    if (engine::Label* l = lbEnergy.Get())
        l->text = std::to_string(PlayerData::Energy()) + "/" + std::to_string(PlayerData::MaxEnergy());
}

void DailyBackKey::Update() {
    if (!engine::Input::GetKeyDown(SDL_SCANCODE_ESCAPE)) return;
    if (DailyFrontUI* f = front.Get()) f->Back();
}

// Touches the panels only; the caller decides whether this screen itself is shown. The deal and
// the trial are shut through their own Close and not merely deactivated.
void DailyFrontUI::HideAll() {
    if (DailyMissionUI* m = missions.Get()) m->gameObject->SetActive(false);
    if (DailyRewardUI* r = reward.Get()) r->gameObject->SetActive(false);
    if (TodayDealUI* d = todayDealUI.Get()) d->Close();
    if (TodayTryUI* t = todayTryUI.Get()) t->Close();
}

void DailyFrontUI::ShowOutMenu() {
    HideAll();
    // Activating a hidden screen runs OnEnable, which does the day check. A screen that is already
    // active gets no OnEnable, so the check is called directly; either way it runs once.
    if (!gameObject->ActiveSelf()) {
        gameObject->SetActive(true);
    } else {
        CheckNewDay();
    }
}

void DailyFrontUI::ShowDailyMissions() {
    HideAll();
    gameObject->SetActive(false);
    if (DailyMissionUI* m = missions.Get()) m->gameObject->SetActive(true);
}

void DailyFrontUI::ShowDailyReward() {
    HideAll();
    gameObject->SetActive(false);
    if (DailyRewardUI* r = reward.Get()) r->gameObject->SetActive(true);
}

// This screen stays active under the deal, unlike with the missions and the reward.
void DailyFrontUI::ShowTodayDeal() {
    HideAll();
    if (TodayDealUI* d = todayDealUI.Get()) d->ShowDealPanel();
}

void DailyFrontUI::ShowTodayTry() {
    HideAll();
    if (TodayTryUI* t = todayTryUI.Get()) t->gameObject->SetActive(true);
}

void DailyFrontUI::Back() {
    // The hub's dialogs lie above everything here. The hub also reports true while a dialog is
    // open but not ready to close, so the key cannot reach a panel underneath.
    if (DailyHub* hub = DailyHub::instance; hub && hub->CloseTopDialog()) return;
    if (TodayDealUI* d = todayDealUI.Get(); d && d->gameObject->ActiveSelf()) {
        d->Close();
        return;
    }
    if (TodayTryUI* t = todayTryUI.Get(); t && t->gameObject->ActiveSelf()) {
        t->Close();
        return;
    }
    // With no panel open, Esc does nothing on the bare screen.
    const bool panelOpen =
        (missions && missions->gameObject->ActiveSelf()) || (reward && reward->gameObject->ActiveSelf());
    if (panelOpen) ShowOutMenu();
}

}  // namespace fw
