/*
 * Keeps one object alive that owns the victory spin, the holiday box and the notice line, and
 * connects them to the match and to the daily services. Awake builds the three and installs the
 * callbacks; OnDestroy takes back only what this instance installed. The callbacks look up
 * `instance` when they run and hold no pointer to the hub, so a call after its end does nothing.
 */
#include "menu/daily_hub.h"

#include "combat/game.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/sorting_layers.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/tween_kinds.h"
#include "engine/ui/ui_root.h"
#include "menu/daily_services.h"
#include "menu/daily_sprites.h"
#include "menu/daily_widgets.h"
#include "menu/holiday_box_ui.h"
#include "menu/menu_layers.h"
#include "menu/victory_spin_ui.h"

namespace fw {

using engine::GameObject;

DailyHub* DailyHub::Ensure() {
    if (instance) return instance;
    GameObject* obj = GameObject::Create("DailyHub");
    // The UI root is added before the hub, whose Awake builds its panels under this object.
    obj->AddComponent<engine::UIRoot>()->sortingOrder = menu::DialogOrder + 10;
    return obj->AddComponent<DailyHub>();
}

void DailyHub::Awake() {
    // A second copy stops here, before it builds panels or replaces a callback.
    if (!engine::ClaimSingleInstance(this)) return;
    RegisterDailySprites();
    victorySpinUI = VictorySpinUI::Create(*gameObject);
    hollidayBoxUI = HollidayBoxRewardUI::Create(*gameObject);
    GameObject* notice = gameObject->CreateChild("Notice");
    // Low, below the panels' own lines, so it covers none of them.
    auto* plate = notice->AddComponent<engine::Sprite>("ui_panel_dark", 1200.0f, 84.0f);
    plate->anchor = engine::Anchor::Bottom;
    notice->transform.SetLocalPosition({0.0f, -46.0f});
    lbNotice = daily_ui::AddText(*notice, "Text", {}, "", 36);
    lbNotice->maxWidth = 1160.0f;
    notice->SetActive(false);

    DailyServices::noticeSink = [](const std::string& text) {
        if (DailyHub* hub = instance) hub->ShowNotice(text);
    };
    Game::ShopHooks& hooks = Game::shopHooks;
    // A hook already set by someone else is left alone, and the own flags record which ones
    // OnDestroy may clear.
    if (!hooks.showVictorySpin) {
        hooks.showVictorySpin = [](int level) {
            if (DailyHub* hub = instance) hub->ShowVictorySpin(level);
        };
        ownSpinHook_ = true;
    }
    if (!hooks.showHollidayBox) {
        hooks.showHollidayBox = [](int num, int level) {
            if (DailyHub* hub = instance) hub->ShowHollidayBox(num, level);
        };
        ownBoxHook_ = true;
    }
}

void DailyHub::OnDestroy() {
    // A rejected copy must not clear the callbacks of the live hub.
    if (instance != this) return;
    if (ownSpinHook_) Game::shopHooks.showVictorySpin = nullptr;
    if (ownBoxHook_) Game::shopHooks.showHollidayBox = nullptr;
    DailyServices::noticeSink = nullptr;
    engine::ReleaseSingleInstance(this);
}

void DailyHub::Update() {
    if (noticeLeft_ <= 0.0f) return;
    // Unscaled time lets the notice run out even while the game time is paused or slowed.
    noticeLeft_ -= engine::Time::unscaledDeltaTime;
    // The label's parent is the dark plate, so text and plate vanish together. The early return
    // above then keeps this from running again until the next notice.
    if (noticeLeft_ <= 0.0f)
        if (engine::Label* l = lbNotice.Get()) l->transform->Parent()->gameObject->SetActive(false);
}

void DailyHub::ShowVictorySpin(int level) {
    VictorySpinUI* spin = victorySpinUI.Get();
    if (!spin) return;
    spin->gameObject->SetActive(true);
    spin->SetVictorySpin(level);
}

void DailyHub::ShowHollidayBox(int num, int level) {
    HollidayBoxRewardUI* box = hollidayBoxUI.Get();
    if (!box || num == 0) return;
    box->gameObject->SetActive(true);
    box->ShowRewardBox(num, level);
}

// A new notice replaces the current text and restarts the full time: one shown 2 seconds after
// another stays until second 5.
void DailyHub::ShowNotice(const std::string& text) {
    engine::Label* l = lbNotice.Get();
    if (!l) return;
    l->text = text;
    l->transform->Parent()->gameObject->SetActive(true);
    noticeLeft_ = NoticeSeconds;
}

bool DailyHub::DialogOpen() const {
    const VictorySpinUI* spin = victorySpinUI.Get();
    const HollidayBoxRewardUI* box = hollidayBoxUI.Get();
    return (spin && spin->IsOpen()) || (box && box->IsOpen());
}

}  // namespace fw

namespace fw {

bool DailyHub::CloseTopDialog() {
    if (VictorySpinUI* spin = victorySpinUI.Get(); spin && spin->IsOpen()) {
        // Until Continue is offered the key is swallowed without closing, so a running spin cannot
        // be cut short.
        if (spin->Continue && spin->Continue->gameObject->ActiveSelf()) spin->CloseSpin();
        return true;
    }
    if (HollidayBoxRewardUI* box = hollidayBoxUI.Get(); box && box->IsOpen()) {
        if (box->ContinueButton && box->ContinueButton->gameObject->ActiveSelf()) box->Close();
        return true;
    }
    return false;
}

}  // namespace fw
