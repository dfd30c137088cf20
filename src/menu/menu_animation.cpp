/*
 * Rewinds the menu's entrance tweens whenever the object is enabled and starts the button
 * sequences on request. Enabling plays only the title tweens forward; both button lists wait at
 * their starts until the caller asks for them. Each list has its own routine handle, so restarting
 * one leaves the other running.
 */
#include "menu/menu_animation.h"

#include "engine/core/game_object.h"
#include "modes/tween_sequence.h"

namespace fw {

namespace {
// An unset reference is skipped, so a menu may wire up only some of the highlights.
void Show(const engine::Ref<engine::GameObject>& obj, bool shown) {
    if (engine::GameObject* o = obj.Get()) o->SetActive(shown);
}
}  // namespace

void MenuAnimation::OnEnable() {
    // The two references have different types, so both are cast to the Tween base to share one
    // loop.
    for (engine::Tween* t :
         {static_cast<engine::Tween*>(tittleAlpha.Get()), static_cast<engine::Tween*>(titleScaler.Get())}) {
        if (!t) continue;
        RewindTween(*t);
        t->PlayForward();
    }
    for (const auto* list : {&tweeners, &tweeners2})
        for (const auto& ref : *list)
            if (engine::Tween* t = ref.Get()) RewindTween(*t);
    for (const auto* obj : {&objectStarter, &objectDeal, &objectTry, &objectFirstTime, &objectpromotion})
        Show(*obj, false);
}

void MenuAnimation::ShowButtons() {
    // Asked again mid-way, the sequence starts over rather than running twice.
    StopRoutine(buttons_);
    buttons_ = StartRoutine(PlayTweensInTurn(tweeners, kButtonsGap));
}

void MenuAnimation::ShowButtons2() {
    StopRoutine(buttons2_);
    buttons2_ = StartRoutine(PlayTweensInTurn(tweeners2, kButtons2Gap));
}

void MenuAnimation::ShowLightStarter() { Show(objectStarter, true); }
void MenuAnimation::ShowLightTodayDeal() { Show(objectDeal, true); }
void MenuAnimation::ShowLightTryFree() { Show(objectTry, true); }
void MenuAnimation::ShowLightFirstTime() { Show(objectFirstTime, true); }
void MenuAnimation::ShowLightXmas() { Show(objectpromotion, true); }

}  // namespace fw
