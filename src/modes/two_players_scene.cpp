#include "modes/two_players_scene.h"

#include <algorithm>
#include <cstdio>

#include "combat/drag_screen.h"
#include "combat/floating_text.h"
#include "combat/game_bounder.h"
#include "combat/gamepad_aim.h"
#include "combat/keyboard_aim.h"
#include "combat/particles_controller.h"
#include "combat/player_controller.h"
#include "combat/screenshot_the_game.h"
#include "combat/spawn_grid.h"
#include "data/game_data.h"
#include "engine/app/app.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/sorting_layers.h"
#include "engine/ui/ui_root.h"
#include "modes/animated_background_controller.h"
#include "modes/game_sprites.h"
#include "modes/two_players_screens.h"

namespace fw {

using engine::GameObject;

namespace {

// Presses the pregame screen's start button for --autoplay, after a moment a watcher sees.
class TwoPlayersAutoplay : public engine::Component {
public:
    static constexpr float StartDelay = 0.8f;
    engine::Ref<TwoPlayersMode> mode;

    void Update() override {
        TwoPlayersMode* m = mode.Get();
        if (!m || m->GameState() != Gameplay_State::Pregame) return;
        waited_ += engine::Time::unscaledDeltaTime;
        if (waited_ < StartDelay) return;
        waited_ = 0.0f;
        if (TwoPlayersPregameUI* pre = m->pregame.Get()) pre->StartGame();
    }

private:
    float waited_ = 0.0f;
};

void EnsureGameData() {
    if (GameData::instance) return;
    GameObject::Create("GameData")->AddComponent<GameData>();
}

// One side's aiming input: a drag on its half, a controller, and (right side) the keyboard.
PlayerController* MakeSideInput(TwoPlayersMode& mode, bool left) {
    GameObject* input = GameObject::Create(left ? "AimInputLeft" : "AimInputRight");
    auto* drag = input->AddComponent<DragScreen>();
    drag->areaLeft = left ? 0.0f : 0.5f;
    drag->areaRight = left ? 0.5f : 1.0f;
    auto* controller = input->AddComponent<PlayerController>();
    controller->dragger = drag;
    controller->sortingLayer = engine::SortingLayers::kUpper;
    engine::Ref<TwoPlayersMode> modeRef(&mode);
    auto inPlay = [modeRef] {
        const TwoPlayersMode* m = modeRef.Get();
        return m && m->GameState() == Gameplay_State::Ingame && !m->settings.autoplay;
    };
    auto* pad = input->AddComponent<GamepadAim>();
    pad->controller = controller;
    pad->pad = left ? 0 : 1;
    pad->active = inPlay;
    pad->onPause = [modeRef] {
        if (TwoPlayersMode* m = modeRef.Get())
            if (TwoPlayersIngameUI* ui = m->ingame.Get()) ui->PauseGame();
    };
    if (!left) {
        auto* keys = input->AddComponent<KeyboardAim>();
        keys->controller = controller;
        keys->forward = -1.0f;
        keys->active = inPlay;
    }
    return controller;
}

}  // namespace

TwoPlayersMode* BuildTwoPlayersScene(const TwoPlayersSettings& settings, int world) {
    EnsureGameData();
    RegisterGameSprites();
    engine::InstallPhysics();

    GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
    AnimatedBackgroundController::Ensure();
    GameObject::Create("SpawnGrid")->AddComponent<SpawnGrid>();
    GameObject::Create("GameBounder")->AddComponent<GameBounder>();
    GameObject* effects = GameObject::Create("Effects");
    effects->AddComponent<ParticlesController>();
    effects->AddComponent<FloatingTextController>();
    GameObject::Create("Capture")->AddComponent<ScreenshotTheGame>();

    // The mode starts (and opens the pregame screen) at its first frame, after the screens exist.
    GameObject* frame = GameObject::Create("TwoPlayersMode");
    auto* mode = frame->AddComponent<TwoPlayersMode>();
    mode->settings = settings;
    const int worlds = GameData::instance ? GameData::instance->GetWorldCount() : 1;
    mode->currentWorld = std::clamp(world, 0, std::max(worlds - 1, 0));
    mode->controllerLeft = MakeSideInput(*mode, true);
    mode->controllerRight = MakeSideInput(*mode, false);

    GameObject* ui = GameObject::Create("TwoPlayersUI");
    ui->AddComponent<engine::UIRoot>();
    mode->ingame = TwoPlayersIngameUI::Create(*ui, *mode);
    mode->pregame = TwoPlayersPregameUI::Create(*ui, *mode);
    for (int i = 0; i < worlds; ++i) mode->pregame->backgrounds.push_back(WorldSpriteName(i));
    mode->postgame = TwoPlayersPostGameUI::Create(*ui, *mode);
    mode->pausegame = TwoPlayersPauseUI::Create(*ui, *mode);

    if (settings.autoplay) frame->AddComponent<TwoPlayersAutoplay>()->mode = mode;

    mode->OnResult.Add([](const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
        // A scripted headless run is over once the duel is.
        if (engine::App* app = engine::App::instance; app && app->Options().headless && app->Options().frames <= 0)
            app->Quit();
    });
    return mode;
}

void BuildTwoPlayersSceneFromOptions() {
    TwoPlayersSettings settings;
    int world = 0;
    if (const engine::App* app = engine::App::instance) {
        settings.aiLevel = app->Options().GetInt("ai-level", settings.aiLevel);
        settings.autoplay = app->Options().Has("autoplay");
        world = app->Options().GetInt("world", 0);
    }
    BuildTwoPlayersScene(settings, world);
}

}  // namespace fw
