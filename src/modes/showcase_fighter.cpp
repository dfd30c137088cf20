#include "modes/showcase_fighter.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "combat/stickman_rig.h"
#include "data/game_data.h"
#include "engine/app/app.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/render_component.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/widget.h"

namespace fw {

using engine::GameObject;
using engine::Vec2;

ShowcaseFighter* ShowcaseFighter::Spawn(engine::Widget& anchorWidget, const ShowcaseDef& def) {
    const GameData* data = GameData::instance;
    const OutfitItem* outfitDef = data ? data->GetStickmanPrefab(def.outfitid, def.blue) : nullptr;
    const BowItem* bowDef = data ? data->GetBowPrefab(def.bowid) : nullptr;
    const Jewel* jewelDef = data ? data->GetJewelPrefab(def.jewelid) : nullptr;
    if (!outfitDef || !bowDef || !jewelDef) {
        engine::Log::Error("Showcase: no catalogue item for outfit " + std::to_string(def.outfitid) + ", bow " +
                           std::to_string(def.bowid) + " or jewel " + std::to_string(def.jewelid));
        return nullptr;
    }
    GameObject* holder = GameObject::Create("Showcase");
    auto* showcase = holder->AddComponent<ShowcaseFighter>();
    showcase->anchor = &anchorWidget;

    OutfitItem outfit = *outfitDef;
    outfit.Level = def.outfitlevel;
    Stickman* s = StickmanFactory::BuildStickman(outfit, {}, &holder->transform);
    if (!s) {
        engine::Log::Error("Showcase: the figure of outfit " + std::to_string(def.outfitid) + " could not be built");
        engine::Destroy(holder);
        return nullptr;
    }
    BowItem bow = *bowDef;
    bow.Level = def.bowlevel;
    Jewel jewel = *jewelDef;
    jewel.Level = def.jewellevel;
    s->teamID = def.teamID;
    s->EquipPlayer(bow, jewel);
    s->SetDummyMode();
    s->SetSide(def.side);
    const float x = s->transform->LocalScale().x;  // 1, or −1 mirrored
    s->transform->SetLocalScale({x * def.scale, def.scale});
    s->transform->SetLocalPosition(def.offset);
    // Drawn just over the screen it stands on (its panels), under any overlay above that
    // screen (an ad, the shop, the victory spin): in the screen's own layer, in the few orders
    // right after it. The figure's own orders (the bow arm over the bow, effects in front) run
    // to the hundreds, so they are packed into ranks that keep their order among themselves.
    const engine::UIRoot* root = anchorWidget.Root();
    const int layer = root ? root->sortingLayer : engine::UIRoot::kSortingLayer;
    const int base = root ? root->sortingOrder + 1 : 1;
    std::vector<engine::RenderComponent*> drawn;
    s->gameObject->GetComponentsInChildren(drawn, true);
    std::vector<int> orders;
    orders.reserve(drawn.size());
    for (const engine::RenderComponent* r : drawn) orders.push_back(r->sortingOrder);
    std::sort(orders.begin(), orders.end());
    orders.erase(std::unique(orders.begin(), orders.end()), orders.end());
    for (engine::RenderComponent* r : drawn) {
        const auto rank = std::lower_bound(orders.begin(), orders.end(), r->sortingOrder) - orders.begin();
        r->sortingLayer = layer;
        r->sortingOrder = base + static_cast<int>(rank);
    }
    showcase->fighter = s;
    showcase->Place();
    return showcase;
}

void ShowcaseFighter::Place() {
    const engine::Widget* a = anchor.Get();
    if (!a) {
        engine::Destroy(gameObject);
        return;
    }
    Stickman* s = fighter.Get();
    if (!s) return;
    const bool shown = a->gameObject->ActiveInHierarchy();
    if (s->gameObject->ActiveSelf() != shown) s->gameObject->SetActive(shown);
    if (!shown) return;
    // One layout pixel per unit of the holder, wherever the camera looks and whatever the window.
    const Vec2 output = engine::App::OutputSize();
    const engine::ScreenTransform toScreen = engine::UIRoot::LayoutToScreen(output);
    const engine::CameraView view = engine::Camera::CurrentView(output);
    transform->SetPosition(view.ScreenToWorld(toScreen.Apply(a->LayoutRect().Center())));
    const float k = toScreen.scale / view.PixelsPerUnit();
    transform->SetLocalScale({k, k});
}

}  // namespace fw
