/*
 * Builds the menu's object tree and connects its panels to one PanelsController. The controller
 * finds panels by fixed index, so its list is sized before they are stored, and the front screen
 * has to exist before the daily menu is added to it. Button callbacks hold the controller by
 * reference handle and do nothing once it is gone. Click sounds are installed separately, because
 * the click event is shared by all buttons and must not gain a listener per scene.
 */
#include "menu/menu_scene.h"

#include "combat/sound_bank.h"
#include "data/game_data.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/keyboard_focus.h"
#include "engine/ui/ui_root.h"
#include "menu/armory_ui.h"
#include "menu/campaign_ui.h"
#include "menu/daily_menu.h"
#include "menu/hidden_starter_panel.h"
#include "menu/item_icons.h"
#include "menu/menu_layers.h"
#include "menu/menu_sprites.h"
#include "menu/menu_widgets.h"
#include "menu/out_menu_ui.h"
#include "menu/panels_controller.h"
#include "menu/practice_setup_ui.h"
#include "menu/setting_ui.h"
#include "menu/shop_ui.h"
#include "modes/animated_background_controller.h"

namespace fw {

using engine::GameObject;

namespace {

// The dialog has its own UI root so that it can sort at 150, above the scene at 0 and the shop hub
// at 100. It is returned inactive, and the controller shows and hides it.
GameObject* BuildQuitDialog(PanelsController& controller) {
    GameObject* root = GameObject::Create("QuitDialog");
    root->AddComponent<engine::UIRoot>()->sortingOrder = menu::DialogOrder;
    GameObject* box = menu::AddDialog(*root, "Dialog", {820, 440});
    menu::AddText(*box, "Ask", {0, -100}, "Quit?", 72, menu::Gold);
    menu::AddText(*box, "Detail", {0, -20}, "Your progress is saved.", 34, menu::Ink, engine::TextAlignH::Center,
                  false);
    // The dialog's root is not a child of the controller's object, so neither guarantees the
    // other's lifetime and the handle is checked at each press.
    engine::Ref<PanelsController> c(&controller);
    menu::AddButton(*box, "Yes", "ui_btn_yellow", {-170, 110}, {280, 110}, "Quit", 44, [c] {
        if (PanelsController* p = c.Get()) p->QuitGame();
    });
    menu::AddButton(*box, "No", "ui_btn_green", {170, 110}, {280, 110}, "Stay", 44, [c] {
        if (PanelsController* p = c.Get()) p->ShowQuit(false);
    })->focusFirst = true;  // a controller's first press stays, it never quits
    // A separate focus object under this root becomes active and inactive with the dialog.
    root->CreateChild("Focus")->AddComponent<engine::KeyboardFocus>();
    root->SetActive(false);
    return root;
}

}  // namespace

void InstallInterfaceSounds() {
    // Held by handle: a game data object made later (a test's next one) is a new one to listen to.
    static engine::Ref<GameData> installed;
    // Kept between calls so that the next installation can remove the listener added by the
    // previous one.
    static engine::ListenerId clickListener = 0;
    GameData* data = GameData::instance;
    // Without game data nothing is recorded, so a later call can still install the sounds.
    if (!data || installed.Get() == data) return;
    installed = data;
    SoundBank::ListenToInterfaceSounds(*data);
    // The click event outlives a GameData object. Without this removal, installing for a second
    // one would play the sound twice per click.
    engine::Button::onAnyClick.Remove(clickListener);
    clickListener = engine::Button::onAnyClick.Add([] {
        // The instance is looked up at click time rather than captured, so the listener never
        // holds a pointer to a replaced object.
        if (GameData* d = GameData::instance) d->PlayClickButtonSound();
    });
}

void BuildMenuScene() {
    RegisterMenuSprites();
    ShopUI::Create();
    // The world background lives across scenes; the campaign map turns it to the world it shows.
    GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
    AnimatedBackgroundController::Ensure();

    GameObject* root = GameObject::Create("Menu");
    root->AddComponent<engine::UIRoot>()->sortingOrder = menu::SceneOrder;
    auto* controller = root->AddComponent<PanelsController>();
    // The size is derived from PracticeSetup, so every index stored below must not exceed it; a
    // panel numbered higher needs a new bound here.
    controller->panels.resize(PanelsController::PracticeSetup + 1);
    if (GameData* data = GameData::instance) ItemIcons::EnsureRegistered(*data);
    ArmoryUI* armory = ArmoryUI::Create();
    engine::Ref<PanelsController> c(controller);
    // The panels below receive the controller itself in Create; the armory gets only this
    // function, which takes the index of the panel to show.
    armory->controller = [c](int index) {
        if (PanelsController* p = c.Get()) p->ShowPanel(index);
    };
    // The shop hub's header shows the coins over every panel.
    if (GameObject* coins = armory->coinCounter.Get()) coins->SetActive(false);
    controller->armory = armory;
    controller->panels[PanelsController::Armory] = armory->gameObject;
    OutMenuUI* front = OutMenuUI::Create(*root, *controller);
    controller->outMenu = front;
    controller->panels[PanelsController::FrontScreen] = front->gameObject;
    controller->panels[PanelsController::Settings] = SettingUI::Create(*root, *controller)->gameObject;
    controller->panels[PanelsController::CampaignMap] = CampaignUI::Create(*root, *controller)->gameObject;
    controller->panels[PanelsController::PracticeSetup] = PracticeSetupUI::Create(*root, *controller)->gameObject;
    // Needs the finished front screen as well as the controller, so it follows the panel
    // assignments.
    AddDailyToMenu(*controller, *front);
    controller->quitDialog = BuildQuitDialog(*controller);
    // The keys and a controller's d-pad move among the panels' buttons; A or Enter presses.
    root->CreateChild("Focus")->AddComponent<engine::KeyboardFocus>();

    GameObject::Create("HiddenStarterPanel")->AddComponent<HiddenStarterPanel>();
}

}  // namespace fw
