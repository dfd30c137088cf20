/*
 * Plays a chest that drops in closed, shakes and opens, then hands over to the panel. Activating
 * the object resets everything in OnEnable, Update counts real time through the drop and the
 * shake, and OpenIt ends the sequence, whether the timer, a tap or the panel's Back calls it. The
 * opened_ flag lets the first of these win and turns the later ones into no-ops.
 */
#include "menu/chest_animate.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/sprite.h"
#include "engine/ui/tween_kinds.h"
#include "menu/congrats_panel_ui.h"
#include "menu/shop_sounds.h"
#include "menu/shop_widgets.h"

namespace fw {

using engine::GameObject;

ChestAnimate* ChestAnimate::Create(GameObject& parent, const char* kind, engine::Vec2 position,
                                   CongratsPanelUI& controller) {
    GameObject* obj = shop::AddObject(parent, std::string(kind) + " chest", position);
    // The tap target: the whole chest, without the pressed look (the chest shakes instead).
    auto* tap = obj->AddComponent<engine::Button>("", 440.0f, 370.0f);
    tap->pressedScale = 1.0f;
    tap->pressedDarken = 1.0f;
    auto* chest = obj->AddComponent<ChestAnimate>();
    chest->controller = &controller;
    tap->onClick.Add([chest] { chest->OpenIt(); });
    chest->closeg =
        shop::AddSprite(*obj, "Closed", std::string("ui_chest_") + kind + "_closed", {}, {440.0f, 370.0f})->gameObject;
    chest->openg =
        shop::AddSprite(*obj, "Open", std::string("ui_chest_") + kind + "_open", {}, {440.0f, 370.0f})->gameObject;
    auto* drop = obj->AddComponent<engine::TweenScale>();
    drop->from = {0.2f, 0.2f};
    drop->to = {1.0f, 1.0f};
    drop->duration = 0.35f;
    drop->ease = engine::Ease::BackOut;
    chest->tween = drop;
    return chest;
}

// The rock runs at 11 cycles a second and its amplitude grows with the square of the progress,
// from 1.5 towards 10.5 degrees. Halfway through a 1.3 s shake it is 1.5 + 9 × 0.25 = 3.75. The
// early return also keeps a zero shake length out of the division.
float ChestAnimate::ShakeAngle(float seconds, float shake) {
    if (seconds <= 0.0f || shake <= 0.0f || seconds >= shake) return 0.0f;
    const float growth = seconds / shake;
    return std::sin(seconds * 2.0f * 3.14159265f * 11.0f) * (1.5f + 9.0f * growth * growth);
}

void ChestAnimate::OnEnable() {
    opened_ = false;
    shaken_ = 0.0f;
    rattles_ = 0;
    if (GameObject* c = closeg.Get()) c->SetActive(true);
    if (GameObject* o = openg.Get()) o->SetActive(false);
    transform->SetLocalRotation(0.0f);
    if (engine::TweenScale* t = tween.Get()) t->Restart();
}

void ChestAnimate::Update() {
    if (opened_) return;
    // The shake starts once the chest has landed.
    const float landed = tween ? tween->duration : 0.0f;
    // Counts from the showing, drop-in included: with a 0.35 s drop and a 1.3 s shake the chest
    // opens by itself after about 1.65 s.
    shaken_ += static_cast<float>(engine::Time::unscaledDeltaTime);
    const float t = shaken_ - landed;
    if (t < 0.0f) return;
    transform->SetLocalRotation(ShakeAngle(t, shakeSeconds));
    // A rattle for each burst of the shake, faster as it grows.
    const int due = t < shakeSeconds * 0.5f ? 1 : t < shakeSeconds * 0.8f ? 2 : 3;
    if (rattles_ < due) {
        ++rattles_;
        ShopSounds::Play(ShopSounds::Shake, 0.6f + 0.15f * static_cast<float>(rattles_));
    }
    if (t >= shakeSeconds) OpenIt();
}

void ChestAnimate::OpenIt() {
    if (opened_) return;
    // Set before the panel is called, so one showing reports to it once.
    opened_ = true;
    transform->SetLocalRotation(0.0f);
    if (GameObject* c = closeg.Get()) c->SetActive(false);
    if (GameObject* o = openg.Get()) o->SetActive(true);
    ShopSounds::Play(ShopSounds::Open, 0.9f);
    if (CongratsPanelUI* panel = controller.Get()) panel->OpenChest();
}

}  // namespace fw
