/*
 * Builds the shop scene: a stand of buttons over a world's background, resting on shop objects
 * that are created when they don't exist yet. Game data comes first, then the icons that read it,
 * the offers, the currency hub and the shop's panels, and last the stand whose buttons call into
 * those two. Two small components serve the stand: one rewrites the inventory line each frame, the
 * other passes the back key to the hub. A panel named by --shop-open is opened at the very end,
 * once what it needs exists.
 */
#include "menu/shop_scene.h"

#include <string>

#include <SDL_scancode.h>

#include "data/game_data.h"
#include "data/inventory_system.h"
#include "data/player_data.h"
#include "engine/app/app.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_root.h"
#include "menu/item_icons.h"
#include "menu/shop_offers.h"
#include "menu/shop_panels.h"
#include "menu/shop_ui.h"
#include "menu/shop_widgets.h"
#include "modes/animated_background_controller.h"

namespace fw {

using engine::GameObject;
using engine::Vec2;

namespace {

// The stand's line of what the inventory holds (the hub's header shows the currencies).
class ShopWallet : public engine::Component {
public:
    engine::Ref<engine::Label> line;
    void Update() override {
        // The text is rebuilt every frame, so items granted by a chest show up in the count
        // without an event to listen for.
        if (engine::Label* l = line.Get())
            l->text = std::to_string(InventorySystem::GetInventorySize()) + " of " +
                      std::to_string(InventorySystem::MaxInventorySize) + " inventory slots used";
    }
};

// The back key on the stand: the hub closes its topmost panel (the store's sheet first).
class ShopStandKeys : public engine::Component {
public:
    void Update() override {
        // SDL reports Android's back button as AC_BACK, so both keys take the same path.
        if (!engine::Input::GetKeyDown(SDL_SCANCODE_ESCAPE) && !engine::Input::GetKeyDown(SDL_SCANCODE_AC_BACK)) return;
        if (ShopUI* hub = ShopUI::instance) hub->CloseTopDialog();
    }
};

// Opens the panel called `name`. An empty name returns silently, while an unknown one logs a
// warning and leaves the stand as it is.
void OpenAtStart(ShopPanels& panels, const std::string& name, bool dev) {
    if (name.empty()) return;
    using Open = void (ShopPanels::*)();
    static const std::pair<const char*, Open> kPanels[] = {
        {"chest", &ShopPanels::OpenShopChest},     {"coin", &ShopPanels::OpenShopCoin},
        {"diamond", &ShopPanels::OpenShopDiamond}, {"free", &ShopPanels::OpenShopFree},
        {"starter", &ShopPanels::OpenStarterPack}, {"firsttime", &ShopPanels::OpenFirstTimePurchase},
        {"xmas", &ShopPanels::OpenXmas},           {"eternal", &ShopPanels::OpenAngelVsDemon},
    };
    for (const auto& [key, open] : kPanels) {
        if (name != key) continue;
        (panels.*open)();
        return;
    }
    // The energy panel belongs to the hub, so it can't sit in the table of ShopPanels methods.
    // With no hub, the name falls through to the warning.
    if (name == "energy" && ShopUI::instance) return ShopUI::instance->OpenShopEnergy({});
    // A chest for nothing is a developer's view of the reveal.
    static const char* kReveals[] = {"reveal-common", "reveal-rare", "reveal-epic"};
    // The index in kReveals is the chest id passed on, so "reveal-rare" opens chest 1. Without
    // `dev` the same name ends in the warning.
    for (std::int32_t id = 0; id < 3; ++id) {
        if (dev && name == kReveals[id]) {
            panels.OpenChest(id);
            return;
        }
    }
    engine::Log::Warning("--shop-open " + name + ": no such panel");
}

}  // namespace

void BuildShopScene() {
    // This has to come before the icons, which dereference GameData::instance below.
    if (!GameData::instance) GameObject::Create("GameData")->AddComponent<GameData>();
    GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
    const engine::App* app = engine::App::instance;
    AnimatedBackgroundController::Ensure()->ShowBackground(app ? app->Options().GetInt("world", 0) : 0);
    ItemIcons::EnsureRegistered(*GameData::instance);
    // An empty coin list is taken to mean the offers were not loaded yet. A failed load is logged
    // and the scene is still built.
    if (ShopOffers::Current().coinPurchase.empty()) {
        std::string error;
        if (!ShopOffers::Load(error)) engine::Log::Error(error);
    }
    // The shop hub: the currency header, the energy panel and the shop's panels.
    if (!ShopUI::instance) ShopUI::Create();
    // Create returns null when the panels already exist, so the instance is checked first.
    ShopPanels* panels = ShopPanels::instance ? ShopPanels::instance : ShopPanels::Create();

    GameObject* ui = GameObject::Create("ShopStand");
    ui->AddComponent<engine::UIRoot>();
    shop::AddText(*ui, "Title", {960.0f, 230.0f}, "FLETCH WAR SHOP", 84, shop::Gold);
    ui->AddComponent<ShopStandKeys>();
    auto* wallet = ui->AddComponent<ShopWallet>();
    wallet->line = shop::AddText(*ui, "Wallet", {960.0f, 320.0f}, "", 36);
    // The buttons hold a Ref and look the panels up on each click, so a click after the panels are
    // gone does nothing.
    const engine::Ref<ShopPanels> hub(panels);
    struct Entry {
        const char* caption;
        void (ShopPanels::*open)();
    };
    const Entry shopEntries[] = {{"Chests", &ShopPanels::OpenShopChest},
                                 {"Coins", &ShopPanels::OpenShopCoin},
                                 {"Diamonds", &ShopPanels::OpenShopDiamond},
                                 {"Free", &ShopPanels::OpenShopFree}};
    const Entry packEntries[] = {{"Starter Pack", &ShopPanels::OpenStarterPack},
                                 {"First-Time Pack", &ShopPanels::OpenFirstTimePurchase},
                                 {"Christmas Pack", &ShopPanels::OpenXmas},
                                 {"Eternal War Pack", &ShopPanels::OpenAngelVsDemon}};
    for (int i = 0; i < 4; ++i) {
        // Centres four columns on x = 960, 400 apart: 360, 760, 1160 and 1560. Buttons 360 wide
        // leave gaps of 40.
        const float x = 960.0f + (static_cast<float>(i) - 1.5f) * 400.0f;
        shop::AddButton(*ui, shopEntries[i].caption, "ui_btn_yellow", {x, 470.0f}, {360.0f, 120.0f},
                        shopEntries[i].caption, 46, [hub, open = shopEntries[i].open] {
                            if (ShopPanels* p = hub.Get()) (p->*open)();
                        });
        shop::AddButton(*ui, packEntries[i].caption, "ui_btn_green", {x, 680.0f}, {360.0f, 120.0f},
                        packEntries[i].caption, 34, [hub, open = packEntries[i].open] {
                            if (ShopPanels* p = hub.Get()) (p->*open)();
                        });
    }
    shop::AddButton(*ui, "Energy", "ui_btn_normal", {960.0f, 870.0f}, {360.0f, 110.0f}, "Energy", 40, [] {
        if (ShopUI* shopHub = ShopUI::instance) shopHub->OpenShopEnergy({});
    });
    shop::AddText(*ui, "Hint", {960.0f, 1010.0f}, "Esc closes a panel", 30, shop::DimInk, engine::TextAlignH::Center,
                  false);
    if (app && panels) OpenAtStart(*panels, app->Options().Get("shop-open"), app->Options().dev);
}

}  // namespace fw
