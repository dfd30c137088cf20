#include "menu/game_scenes.h"

#include "combat/sound_bank.h"
#include "combat/stickman_rig.h"
#include "data/game_data.h"
#include "engine/core/game_object.h"
#include "engine/core/paths.h"
#include "engine/core/scene_manager.h"
#include "menu/gallery_scene.h"
#include "menu/menu_preview_scene.h"
#include "menu/title_screen.h"
#include "modes/backgrounds_scene.h"
#include "modes/practice_game.h"
#include "services/orvane_bridge.h"
#include "services/sandbox/sandbox_platform.h"
#include "services/services_settings.h"
#include "services/services_startup.h"

namespace fw {

using engine::SceneManager;

std::vector<engine::GameFlag> GameFlags() {
    return {
        {"autoplay", "", "a computer archer plays the player's side"},
        {"ai-level", "N", "level of the practice range's computer archer, 0 to 1000 (default 5)",
         engine::FlagRange{0, 1000}},
        {"world", "N", "world whose background the practice range and the previews show, from 0 (default 0)"}};
}

bool RegisterGameScenes(const engine::AppOptions& options, std::string& error) {
    // The long-lived game data comes first: everything after reads the catalogue and the save.
    if (!GameData::instance || !GameData::instance->gameObject) {
        engine::GameObject* holder = engine::GameObject::Create("GameData");
        holder->AddComponent<GameData>();
    }
    if (!GameData::instance->startupError.empty()) {
        error = GameData::instance->startupError;
        return false;
    }
    // The fighters' rig is content too: a bad rig.json stops the game here, not at the first match.
    if (!StickmanRig::Default()) {
        error = "rig.json could not be loaded (see the line above)";
        return false;
    }
    SoundBank::PrepareClips();
    // The outside services (ads, analytics, remote configuration) on their sandboxes, for the
    // whole run.
    if (!OrvaneBridge::instance) {
        const std::string& dir = engine::Paths::DataDir();
        StartServices(MakeSandboxPlatform(LoadServicesSettings(dir),
                                          SandboxOptions{.dataDir = dir,
                                                         .offline = options.offline,
                                                         .scripted = options.headless || options.Has("autoplay")}));
    }
    SceneManager::Register("title", BuildTitleScene);
    SceneManager::Register("gallery", BuildGalleryScene);
    SceneManager::Register("practice", BuildPracticeSceneFromOptions);
    SceneManager::Register("backgrounds", BuildBackgroundsScene);
    SceneManager::Register("menu-preview", BuildMenuPreviewScene);
    return true;
}

std::string FirstScene() { return "title"; }

bool SceneAllowed(const std::string& name, const engine::AppOptions& options) {
    if ((name == "gallery" || name == "backgrounds" || name == "menu-preview") && !options.dev)
        return false;  // developer's screens
    return SceneManager::Has(name);
}

std::string SceneList(const engine::AppOptions& options) {
    std::string list;
    for (const std::string& n : SceneManager::Names()) {
        if (!SceneAllowed(n, options)) continue;
        if (!list.empty()) list += ", ";
        list += n;
    }
    return list;
}

}  // namespace fw
