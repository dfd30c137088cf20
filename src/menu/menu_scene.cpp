#include "menu/menu_scene.h"

#include "combat/sound_bank.h"
#include "data/game_data.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_root.h"
#include "menu/campaign_ui.h"
#include "menu/hidden_starter_panel.h"
#include "menu/menu_backdrop.h"
#include "menu/menu_layers.h"
#include "menu/menu_sprites.h"
#include "menu/menu_widgets.h"
#include "menu/out_menu_ui.h"
#include "menu/panels_controller.h"
#include "menu/practice_setup_ui.h"
#include "menu/setting_ui.h"
#include "menu/shop_ui.h"

namespace fw {

using engine::GameObject;

namespace {

GameObject* BuildQuitDialog(PanelsController& controller) {
    GameObject* root = GameObject::Create("QuitDialog");
    root->AddComponent<engine::UIRoot>()->sortingOrder = menu::DialogOrder;
    menu::AddShade(*root);
    menu::AddSprite(*root, "Plate", "ui_panel", {960, 540}, {820, 440})->blocksInput = true;
    menu::AddText(*root, "Ask", {960, 440}, "Quit?", 72, menu::Gold);
    menu::AddText(*root, "Detail", {960, 520}, "Your progress is saved.", 34, menu::Ink, engine::TextAlignH::Center, false);
    engine::Ref<PanelsController> c(&controller);
    menu::AddButton(*root, "Yes", "ui_btn_yellow", {790, 650}, {280, 110}, "Quit", 44, [c] {
        if (PanelsController* p = c.Get()) p->QuitGame();
    });
    menu::AddButton(*root, "No", "ui_btn_green", {1130, 650}, {280, 110}, "Stay", 44, [c] {
        if (PanelsController* p = c.Get()) p->ShowQuit(false);
    });
    root->SetActive(false);
    return root;
}

}  // namespace

void InstallInterfaceSounds() {
    static const GameData* installed = nullptr;
    static engine::ListenerId clickListener = 0;
    GameData* data = GameData::instance;
    if (!data || installed == data) return;
    installed = data;
    SoundBank::ListenToInterfaceSounds(*data);
    engine::Button::onAnyClick.Remove(clickListener);
    clickListener = engine::Button::onAnyClick.Add([] {
        if (GameData* d = GameData::instance) d->PlayClickButtonSound();
    });
}

void BuildMenuScene() {
    RegisterMenuSprites();
    ShopUI::Create();
    GameObject::Create("MenuBackdrop")->AddComponent<MenuBackdrop>();

    GameObject* root = GameObject::Create("Menu");
    root->AddComponent<engine::UIRoot>()->sortingOrder = menu::SceneOrder;
    auto* controller = root->AddComponent<PanelsController>();
    controller->panels.resize(PanelsController::PracticeSetup + 1);
    OutMenuUI* front = OutMenuUI::Create(*root, *controller);
    controller->outMenu = front;
    controller->panels[PanelsController::FrontScreen] = front->gameObject;
    controller->panels[PanelsController::Settings] = SettingUI::Create(*root, *controller)->gameObject;
    controller->panels[PanelsController::CampaignMap] = CampaignUI::Create(*root, *controller)->gameObject;
    controller->panels[PanelsController::PracticeSetup] = PracticeSetupUI::Create(*root, *controller)->gameObject;
    controller->quitDialog = BuildQuitDialog(*controller);

    GameObject::Create("HiddenStarterPanel")->AddComponent<HiddenStarterPanel>();
}

}  // namespace fw
