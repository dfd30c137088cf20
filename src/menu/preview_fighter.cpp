/*
 * Stands a fighter over a widget of the panel. Show builds it under a holder object in the world,
 * which is not a child of the panel. Enabling, disabling and destroying the component are
 * therefore passed on to the holder by hand, and Place puts it back over the widget every frame.
 */
#include "menu/preview_fighter.h"

#include "combat/stickman.h"
#include "combat/stickman_rig.h"
#include "data/game_data.h"
#include "engine/app/app.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/widget.h"

namespace fw {

using engine::GameObject;
using engine::Vec2;

bool PreviewFighter::Show(int outfitID, int bowID) {
    if (const Stickman* s = dummyStickman.Get(); s && s->ID == outfitID && s->HoldingWeaponID() == bowID) return false;
    // Removed before the catalogue is asked, so an unknown id leaves no fighter rather than the
    // former one.
    if (Stickman* old = dummyStickman.Get()) engine::Destroy(old->gameObject);
    dummyStickman = nullptr;
    const GameData* data = GameData::instance;
    if (!data) return true;
    if (!dummy) {
        GameObject* holder = GameObject::Create("PreviewFighter");
        // The holder does not inherit the panel's state, so one made while the panel is hidden
        // must start hidden too.
        holder->SetActive(gameObject->ActiveInHierarchy());
        dummy = holder;
    }
    const OutfitItem* outfit = data->GetStickmanPrefab(outfitID, true);
    const BowItem* bow = data->GetBowPrefab(bowID);
    const Jewel* jewel = data->GetJewelPrefab(0);
    if (!outfit || !bow) {
        engine::Log::Error("PreviewFighter: outfit " + std::to_string(outfitID) + " or bow " + std::to_string(bowID) +
                           " is not in the catalogue");
        return true;
    }
    Stickman* s = StickmanFactory::BuildStickman(*outfit, {}, &dummy->transform);
    if (!s) return true;
    s->EquipPlayer(*bow, jewel ? *jewel : Jewel{});
    s->transform->SetLocalScale({Scale, Scale});
    s->transform->SetLocalPosition({0.0f, -Drop});
    s->SetDummyMode();
    dummyStickman = s;
    Place();
    return true;
}

int PreviewFighter::OutfitShown() const {
    const Stickman* s = dummyStickman.Get();
    return s ? s->ID : -1;
}

int PreviewFighter::BowShown() const {
    const Stickman* s = dummyStickman.Get();
    return s ? s->HoldingWeaponID() : -1;
}

void PreviewFighter::OnEnable() {
    if (GameObject* d = dummy.Get()) d->SetActive(true);
    Place();
}

void PreviewFighter::OnDisable() {
    if (GameObject* d = dummy.Get()) d->SetActive(false);
}

void PreviewFighter::LateUpdate() { Place(); }

void PreviewFighter::OnDestroy() {
    if (GameObject* d = dummy.Get()) engine::Destroy(d);
}

void PreviewFighter::Place() {
    GameObject* d = dummy.Get();
    const engine::Widget* at = spot.Get();
    if (!d || !at) return;
    const Vec2 output = engine::App::OutputSize();
    if (output.x <= 0.0f || output.y <= 0.0f) return;
    const engine::ScreenTransform toScreen = engine::UIRoot::LayoutToScreen(output);
    const engine::CameraView view = engine::Camera::CurrentView(output);
    d->transform.SetPosition(view.ScreenToWorld(toScreen.Apply(at->LayoutRect().Center())));
    // Makes one holder unit as large as one layout pixel. With 2 screen pixels per layout pixel
    // and 100 per world unit, k is 0.02, which is 2 screen pixels.
    const float k = toScreen.scale / view.PixelsPerUnit();
    d->transform.SetLocalScale({k, k});
}

}  // namespace fw
