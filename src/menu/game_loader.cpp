/*
 * Keeps one loading screen and runs scene changes through it one at a time. Create builds the
 * hidden panel, links the loader to it and starts the first scene; later requests arrive through
 * LoadScene, either directly or by the hook that Awake leaves in GameData. LoadScene turns down a
 * request during a load or for an unknown scene, and otherwise starts the Loading routine, which
 * shows the panel, copies the progress each frame and hides the panel again.
 */
#include "menu/game_loader.h"

#include <cmath>
#include <cstdio>

#include "data/game_data.h"
#include "data/player_data.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_root.h"
#include "menu/menu_layers.h"
#include "menu/menu_widgets.h"
#include "menu/scene_config.h"

namespace fw {

using engine::GameObject;

float GameLoader::BarWidth(float progress) {
    // nearbyint follows the current rounding mode, round-to-nearest-even unless changed.
    return std::nearbyint(progress * BarFullWidth);
}

std::string GameLoader::ProgressText(float progress) {
    char text[32];
    std::snprintf(text, sizeof text, "%05.2f%%", static_cast<double>(progress * 100.0f));
    return text;
}

// Entry 0 is kept for players with a survival level of 4 or lower who have the campaign level
// unlocked; the others draw from entry 1 up. The pool needs two entries, which Loading checks
// first.
int GameLoader::ChooseTip(int poolSize, std::int32_t levelSurvival, bool level05Unlocked) {
    if (levelSurvival <= 4 && level05Unlocked) return 0;
    return engine::Random::Range(1, poolSize);
}

GameLoader* GameLoader::Create() {
    if (instance) return nullptr;  // the loader lives across scenes: keep the one there is
    GameObject* obj = GameObject::Create("GameLoader");
    auto* root = obj->AddComponent<engine::UIRoot>();
    root->sortingOrder = menu::LoaderOrder;

    // The panel, hidden until a load starts: a night-blue screen, the title, the bar and the tip.
    GameObject* panel = menu::AddPanel(*obj, "LoadPanel");
    panel->SetActive(false);
    auto* back = menu::AddShade(*panel, engine::Color::FromBytes(16, 24, 46));
    back->gameObject->name = "Backdrop";
    menu::AddText(*panel, "Title", {960, 380}, "FLETCH WAR", 110, menu::Gold);
    menu::AddText(*panel, "Loading", {960, 520}, "Loading", 44, menu::DimInk);
    const float barLeft = 960.0f - BarFullWidth * 0.5f;
    menu::AddSprite(*panel, "BarBack", "ui_progress_back", {960, 640}, {BarFullWidth + 24.0f, 56.0f});
    GameObject* fillObj = menu::AddObject(*panel, "Bar", {barLeft, 640});
    auto* fill = fillObj->AddComponent<engine::Sprite>("ui_progress_fill", 0.0f, 38.0f);
    // Anchored at its left edge, so a growing width extends the bar to the right only.
    fill->pivot = {0.0f, 0.5f};
    auto* percent = menu::AddText(*panel, "Percent", {960, 720}, ProgressText(0.0f), 40);
    auto* tip = menu::AddText(*panel, "Tip", {960, 860}, "", 34, menu::Ink, engine::TextAlignH::Center, false);
    tip->maxWidth = 1500.0f;

    auto* loader = obj->AddComponent<GameLoader>();
    // A loader that did not get the claim in Awake must not be linked or start a scene.
    if (instance != loader) return nullptr;
    loader->sprLoad = fill;
    loader->lbLoad = percent;
    loader->lbTip = tip;
    loader->LoadPanel = panel;
    loader->tipPool = SceneConfig::Current().tipPool;
    // Comes after the links and the tips are set, since the routine reads them.
    loader->LoadScene(loader->firstScene);
    return loader;
}

void GameLoader::Awake() {
    if (!engine::ClaimSingleInstance(this)) return;
    if (GameData* data = GameData::instance)
        data->loadScene = [](const std::string& scene) {
            if (GameLoader* loader = instance) loader->LoadScene(scene);
        };
}

void GameLoader::OnDestroy() {
    // Tested before the release, and for the holder alone: a rejected copy must not remove the
    // hook of the loader in use.
    if (instance == this)
        if (GameData* data = GameData::instance) data->loadScene = nullptr;
    engine::ReleaseSingleInstance(this);
}

void GameLoader::LoadScene(const std::string& sceneName) {
    if (instance != this) return;  // a copy on its way out
    if (loading_) {
        engine::Log::Warning("GameLoader: \"" + sceneName + "\" asked for while a scene loads; not loaded");
        return;
    }
    if (!engine::SceneManager::Has(sceneName)) {
        engine::Log::Error("GameLoader: the game has no scene \"" + sceneName + "\"");
        return;
    }
    StartRoutine(Loading(sceneName));
}

void GameLoader::ShowProgress(float progress) {
    if (engine::Sprite* bar = sprLoad.Get()) bar->width = BarWidth(progress);
    if (engine::Label* text = lbLoad.Get()) text->text = ProgressText(progress);
}

// The name is taken by value because the routine outlives the call that started it.
engine::Routine GameLoader::Loading(std::string sceneName) {
    loading_ = true;
    if (GameObject* panel = LoadPanel.Get()) panel->SetActive(true);
    std::shared_ptr<engine::AsyncOperation> op = engine::SceneManager::LoadSceneAsync(sceneName);
    if (engine::Label* tip = lbTip.Get()) {
        if (tipPool.size() >= 2) {
            const int pick = ChooseTip(static_cast<int>(tipPool.size()), PlayerData::LevelSurvival(),
                                       PlayerData::IsCampaignUnlocked(0, 5));
            tip->text = "TIP: " + tipPool[static_cast<std::size_t>(pick)];
        } else {
            tip->text.clear();
        }
    }
    while (op && !op->isDone) {
        ShowProgress(op->progress);
        co_await engine::WaitFrames(1);
    }
    // The loop ends on isDone, so the last progress it showed may be short of full.
    ShowProgress(1.0f);
    if (GameObject* panel = LoadPanel.Get()) panel->SetActive(false);
    loading_ = false;
}

}  // namespace fw
