#pragma once

#include <string>

#include "data/daily_deal.h"
#include "data/daily_reward.h"
#include "data/game_data.h"
#include "data/inventory_system.h"
#include "data/player_data.h"
#include "engine/core/game_object.h"
#include "engine/core/paths.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/ui_input.h"
#include "menu/game_loader_start.h"
#include "menu/menu_scene.h"
#include "menu/panels_controller.h"
#include "menu/scene_config.h"
#include "menu/shop_ui.h"
#include "modes/practice_game.h"
#include "support/test_host.h"

namespace fw::test {

/// The game's scene flow in a test host: the game data with the shipped content and a fresh
/// save, the shipped scene values, and the splash, loader, menu and practice scenes
/// registered (plus an empty campaign scene to start levels in). Nothing is built yet.
class MenuFixture : public ::testing::Test {
protected:
    MenuFixture() {
        engine::Paths::SetAssetsDir(FW_SOURCE_ASSETS);
        InventorySystem::inventory.clear();
        InventorySystem::NextUniqueID = 0;
        std::string error;
        SceneConfig::Load(error);
        engine::GameObject::Create("GameData")->AddComponent<GameData>();
        // Today's daily reward is taken and today's deal bought, so the arrival opens neither and
        // goes on to what these tests look at.
        const DateTime today = GameUtils::Today();
        PlayerData::SetDailyReward(DailyRewardRecord{today.Year(), today.Month(), today.Day(), 0}.ToString());
        DailyDeal::SetLastDealDate(DailyDealRecord{today.Year(), today.Month(), today.Day(), 0, 0, true}.ToString());
        engine::SceneManager::Register("splash", BuildSplashScene);
        engine::SceneManager::Register("loader", BuildLoaderScene);
        engine::SceneManager::Register("menu", BuildMenuScene);
        engine::SceneManager::Register("practice", BuildPracticeSceneFromOptions);
        engine::SceneManager::Register("gameplay-campaign", [this] { ++campaignBuilds; });
        engine::UIInput::Reset();
    }

    /// Builds the menu now and runs `seconds` of frames (its entrance takes about one).
    void OpenMenu(float seconds = 1.5f) {
        engine::SceneManager::LoadScene("menu");
        host.StepSeconds(seconds);
    }

    /// The menu's panel controller, or null.
    static PanelsController* Panels() {
        for (engine::GameObject* obj : engine::World::Objects())
            if (auto* p = obj->GetComponent<PanelsController>()) return p;
        return nullptr;
    }
    template <typename T>
    static T* Find() {
        for (engine::GameObject* obj : engine::World::Objects())
            if (auto* t = obj->GetComponent<T>(); t && !obj->Destroying()) return t;
        return nullptr;
    }

    /// A tap at a layout position (1920 × 1080), over two frames.
    void Tap(engine::Vec2 layout) {
        const engine::Vec2 window = engine::UIInput::LayoutToWindow(layout, engine::App::OutputSize());
        engine::Input::Inject({0, engine::PointerPhase::Down, window});
        host.Step();
        engine::Input::Inject({0, engine::PointerPhase::Up, window});
        host.Step();
    }
    /// A key press for one frame.
    void Press(SDL_Scancode key) {
        engine::Input::InjectKeyDown(key);
        host.Step();
        engine::Input::InjectKeyUp(key);
        host.Step();
    }

    TestHost host;
    int campaignBuilds = 0;
};

}  // namespace fw::test
