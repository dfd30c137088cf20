/*
 * Puts together the daily scene in order: the game data, a camera, the background, the hub, and
 * last the UI root with the front screen on it.
 */
#include "menu/daily_scene.h"

#include "data/game_data.h"
#include "engine/app/app.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/sorting_layers.h"
#include "engine/ui/ui_root.h"
#include "menu/daily_front_ui.h"
#include "menu/daily_hub.h"
#include "modes/animated_background_controller.h"

namespace fw {

using engine::GameObject;

void BuildDailyScene() {
    // GameData that is already alive is kept, not doubled.
    if (!GameData::instance) GameObject::Create("GameData")->AddComponent<GameData>();
    GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
    const engine::App* app = engine::App::instance;
    // Without an App, or without a "world" option, world 0 is shown; the front screen likewise
    // gets false for its dev flag when there is no App.
    AnimatedBackgroundController::Ensure()->ShowBackground(app ? app->Options().GetInt("world", 0) : 0);
    DailyHub::Ensure();
    GameObject* ui = GameObject::Create("DailyUI");
    // Below the display layer, so the deal's and the trial's preview fighters stand in front.
    ui->AddComponent<engine::UIRoot>()->sortingLayer = engine::SortingLayers::kUpOfUp - 10;
    DailyFrontUI::Create(*ui, app && app->Options().dev);
}

}  // namespace fw
