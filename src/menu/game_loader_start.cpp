/*
 * Runs the splash wait, hands over to the next scene, and builds the splash and loader scenes.
 * Input and timing meet in one flag: Update and Skip only set skipRequested_, and the Splash
 * routine polls it after each frame, ends the wait and starts the load itself. The load therefore
 * starts from one place, whether time ran out, a key was pressed or skipWait was set.
 */
#include "menu/game_loader_start.h"

#include <memory>

#include <SDL_scancode.h>

#include "data/game_data.h"
#include "engine/app/app.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "menu/game_loader.h"
#include "menu/menu_services.h"
#include "menu/scene_config.h"
#include "menu/splash_screen.h"

namespace fw {

bool GameLoaderStart::DataReady() { return GameData::instance && GameData::instance->startupError.empty(); }

void GameLoaderStart::Awake() {
    if (!engine::ClaimSingleInstance(this)) return;
    StartRoutine(Splash());
}

void GameLoaderStart::OnDestroy() { engine::ReleaseSingleInstance(this); }

bool GameLoaderStart::Skip() {
    if (!DataReady()) return false;
    skipRequested_ = true;
    return true;
}

void GameLoaderStart::Update() {
    // A copy that lost the claim in Awake runs no splash routine, so it must not react to input
    // either.
    if (waitOver_ || instance != this) return;
    bool pressed = engine::Input::GetKeyDown(SDL_SCANCODE_SPACE) || engine::Input::GetKeyDown(SDL_SCANCODE_RETURN) ||
                   engine::Input::GetKeyDown(SDL_SCANCODE_ESCAPE);
    for (const engine::PointerEvent& e : engine::Input::PointerEvents())
        if (e.phase == engine::PointerPhase::Down) pressed = true;
    if (pressed) Skip();
}

engine::Routine GameLoaderStart::Splash() {
    while (!skipWait && !skipRequested_ && waited_ < waitSeconds) {
        co_await engine::WaitFrames(1);
        // The time is added after the awaited frame, so waited_ can end slightly above
        // waitSeconds.
        waited_ += engine::Time::deltaTime;
    }
    waitOver_ = true;
    // A null operation skips the loop below, and the ad is still asked for.
    std::shared_ptr<engine::AsyncOperation> op = engine::SceneManager::LoadSceneAsync(nextScene);
    while (op && !op->isDone) co_await engine::WaitFrames(1);
    MenuServices::ShowAppOpen();
}

void BuildSplashScene() {
    engine::GameObject::Create("Splash")->AddComponent<SplashScreen>();
    const engine::App* app = engine::App::instance;
    engine::GameObject::Create("GameLoaderStart")
        ->AddComponent<GameLoaderStart>(SceneConfig::Current().splashSeconds, app && app->Options().dev);
}

void BuildLoaderScene() { GameLoader::Create(); }

}  // namespace fw
