/*
 * Builds a scene that holds only the armory panel, with a camera and the catalogue the panel
 * reads. The order counts: catalogue, icons, panel, then opening it. A separate small component
 * polls a key each frame and, in developer mode, fills the inventory and refreshes the open
 * panel's grid.
 */
#include "menu/armory_scene.h"

#include <string>

#include "data/game_data.h"
#include "data/inventory_system.h"
#include "data/player_data.h"
#include "engine/app/app.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "menu/armory_ui.h"
#include "menu/item_icons.h"

namespace fw {

using engine::GameObject;

namespace {

// A developer's key: G adds a dozen items of ranks 1 to 4 and 20000 coins.
class ArmoryDevGift : public engine::Component {
public:
    engine::Ref<ArmoryUI> armory;

    void Update() override {
        const engine::App* app = engine::App::instance;
        if (!app || !app->Options().dev || !engine::Input::GetKeyDown(SDL_SCANCODE_G)) return;
        const GameData* data = GameData::instance;
        if (!data) return;
        int added = 0;
        for (int i = 0; i < 12; ++i) {
            const int rank = engine::Random::Range(1, 5);
            // Stays negative when the lookup finds no item, and such a draw is skipped. Refused
            // adds are not counted either, so the logged number can be below 12, while the coins
            // are paid in full.
            int id = -1;
            ItemType type = ItemType::Bow;
            switch (engine::Random::Range(0, 3)) {
                case 0:
                    type = ItemType::Outfit;
                    id = data->GetRandomStickmanIDByRank(rank, true);
                    break;
                case 1:
                    id = data->GetRandomBowIDByRank(rank);
                    break;
                default:
                    type = ItemType::Jewel;
                    id = data->GetRandomJewelIDByRank(rank);
                    break;
            }
            if (id >= 0 && InventorySystem::AddItem(type, id, 0)) ++added;
        }
        PlayerData::SetCoin(PlayerData::Coin() + 20000);
        engine::Log::Info("Developer gift: " + std::to_string(added) + " items and 20000 coins");
        if (ArmoryUI* a = armory.Get()) a->RebuildGrid();
    }
};

}  // namespace

void BuildArmoryScene() {
    if (!GameData::instance) GameObject::Create("GameData")->AddComponent<GameData>();
    auto* camera = GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
    camera->backgroundColor = Color::FromBytes(22, 30, 58);
    // Dereferences the instance unchecked, so the GameData component has to be created first.
    ItemIcons::EnsureRegistered(*GameData::instance);
    ArmoryUI* armory = ArmoryUI::Create();
    // The argument is ignored, since here there is no other panel to switch to. Set before Open,
    // because Create hands the panel back inactive.
    armory->controller = [](int) { engine::SceneManager::LoadSceneAsync("menu"); };
    armory->Open(ArmoryTab::Armory);
    GameObject::Create("ArmoryDev")->AddComponent<ArmoryDevGift>()->armory = armory;
}

}  // namespace fw
