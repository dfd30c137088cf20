#include "menu/game_scenes.h"

#include "engine/core/scene_manager.h"
#include "menu/title_screen.h"

namespace fw {

using engine::SceneManager;

std::vector<engine::GameFlag> GameFlags() { return {}; }

bool RegisterGameScenes(const engine::AppOptions&, std::string&) {
    SceneManager::Register("title", BuildTitleScene);
    return true;
}

std::string FirstScene() { return "title"; }

bool SceneAllowed(const std::string& name, const engine::AppOptions&) { return SceneManager::Has(name); }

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
