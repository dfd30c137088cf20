/*
 * Assembles the objects of a match scene and wires them to the mode through callbacks. BuildStage
 * lays the ground, and MakeAimInput gives the controller that the solo functions then take.
 * SetUpSoloMode has to run before AddSoloControls, which reads the mode's settings and its in-game
 * screen on the spot. The callbacks hold Refs and look their targets up when they run, so they do
 * nothing once a target is gone.
 */
#include "modes/match_scene_parts.h"

#include <algorithm>
#include <cstdio>

#include "combat/drag_screen.h"
#include "combat/floating_text.h"
#include "combat/game_bounder.h"
#include "combat/gamepad_aim.h"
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
#include "engine/ui/keyboard_focus.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "modes/animated_background_controller.h"
#include "modes/game_sprites.h"
#include "modes/hud_widgets.h"
#include "modes/match_autoplay.h"
#include "modes/match_ingame_ui.h"
#include "modes/match_pause_screen.h"
#include "modes/replay_session.h"
#include "modes/solo_mode.h"
#include "modes/solo_postgame_ui.h"
#include "modes/solo_pregame_ui.h"

namespace fw {

using engine::Anchor;
using engine::Color;
using engine::GameObject;

void OverlayBanner::Update() {
    // The age counts from the last OnEnable, so each showing plays the pop and the fade from the
    // start.
    age_ += engine::Time::unscaledDeltaTime;
    // Overshoots to 1.15 and settles at 1 within a quarter second.
    const float t = std::min(age_ / 0.25f, 1.0f);
    // Grows from 0.4 to 1.15 over the first 60% and eases back over the rest: t = 0.3 gives 0.775,
    // t = 0.6 (0.15 s) gives 1.15, t = 0.8 gives 1.075 and t = 1 gives 1. Both branches meet at
    // 1.15, so there is no jump.
    const float scale = t < 0.6f ? 0.4f + t / 0.6f * 0.75f : 1.15f - (t - 0.6f) / 0.4f * 0.15f;
    transform->SetLocalScale({scale, scale});
    if (auto* w = gameObject->GetComponent<engine::Widget>()) {
        float alpha = 1.0f;
        // With fadeAfter 1.6 and fadeSeconds 0.6, alpha is 0.5 at 1.9 s and 0 from 2.2 s on. The
        // clamp keeps it from going negative, since the object stays active after the fade.
        if (fadeAfter > 0.0f && age_ > fadeAfter) alpha = std::max(0.0f, 1.0f - (age_ - fadeAfter) / fadeSeconds);
        w->alpha = alpha;
    }
}

namespace match_scene {

void BuildStage() {
    // A GameData that already exists is kept, so its contents carry over into the match.
    if (!GameData::instance) GameObject::Create("GameData")->AddComponent<GameData>();
    RegisterGameSprites();
    engine::InstallPhysics();
    GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
    // The world's own background is shown when the mode prepares the match.
    AnimatedBackgroundController::Ensure();
    GameObject::Create("SpawnGrid")->AddComponent<SpawnGrid>();
    GameObject::Create("GameBounder")->AddComponent<GameBounder>();
    GameObject* effects = GameObject::Create("Effects");
    effects->AddComponent<ParticlesController>();
    effects->AddComponent<FloatingTextController>();
    GameObject::Create("Capture")->AddComponent<ScreenshotTheGame>();
}

// The drag source and the controller share one object, and AddGamepad later puts its component
// there too. Two inputs can split the window, for example 0 to 0.5 and 0.5 to 1.
PlayerController* MakeAimInput(const std::string& name, float areaLeft, float areaRight) {
    GameObject* input = GameObject::Create(name);
    auto* drag = input->AddComponent<DragScreen>();
    drag->areaLeft = areaLeft;
    drag->areaRight = areaRight;
    auto* controller = input->AddComponent<PlayerController>();
    controller->dragger = drag;
    controller->sortingLayer = engine::SortingLayers::kUpper;
    return controller;
}

void AddGamepad(PlayerController& controller, SoloMode& mode, std::function<void()> onPause) {
    auto* pad = controller.gameObject->AddComponent<GamepadAim>();
    pad->controller = &controller;
    engine::Ref<SoloMode> modeRef(&mode);
    // Evaluated at each call, so the pad follows the match as it changes. The respawn offer has
    // its own test because the Ingame state alone does not rule it out. ActiveInHierarchy also
    // counts the offer as closed when a parent of it is hidden.
    pad->active = [modeRef] {
        const SoloMode* m = modeRef.Get();
        if (!m || m->settings.autoplay || m->GameState() != Gameplay_State::Ingame) return false;
        const MatchIngameUI* ui = m->IngameScreen();
        const GameObject* offer = ui ? ui->groupRespawn.Get() : nullptr;
        return !(offer && offer->ActiveInHierarchy());
    };
    pad->onPause = std::move(onPause);
}

void AddFocus(GameObject& uiRoot, Game& mode) {
    auto* focus = uiRoot.CreateChild("Focus")->AddComponent<engine::KeyboardFocus>();
    engine::Ref<Game> modeRef(&mode);
    focus->keysActive = [modeRef] {
        const Game* g = modeRef.Get();
        // A match that is gone also turns the keys off.
        return g && g->GameState() != Gameplay_State::Ingame;
    };
}

GameObject* MakeBanner(GameObject& root, const char* name, const char* text, const char* sprite, Color textColor,
                       float y, float fadeAfter) {
    GameObject* obj = root.CreateChild(name);
    auto* plate = obj->AddComponent<engine::Sprite>(sprite, 1000.0f, 220.0f);
    plate->anchor = Anchor::Center;
    obj->transform.SetLocalPosition({0.0f, y});
    engine::Label* label = hud::AddLabel(*obj, "Text", Anchor::None, {0.0f, -6.0f}, 120);
    label->text = text;
    label->color = textColor;
    label->outlineWidth = 5.0f;
    label->width = 940.0f;  // larger text shrinks to the plate
    obj->AddComponent<OverlayBanner>()->fadeAfter = fadeAfter;
    // Switching the banner on later runs OnEnable, which sets its age back to 0, so time spent
    // hidden does not count towards the fade.
    obj->SetActive(false);
    return obj;
}

void SetUpSoloMode(SoloMode& mode, const SoloSettings& settings, PlayerController& controller) {
    mode.settings = settings;
    mode.controller = &controller;
    // Names are appended in the order of worldList and nothing is cleared, so a second call on the
    // same mode would double the list. Without GameData it stays as it was.
    if (const GameData* data = GameData::instance)
        for (const World& w : data->worldList) mode.worldSprs.push_back(WorldSpriteName(w.id));
}

// The boss warning starts to fade after 1.6 s, while the win and loss overlays pass 0 and stay
// until they are switched off.
void AddSoloBanners(GameObject& uiRoot, SoloMode& mode) {
    mode.bossFight =
        MakeBanner(uiRoot, "BossFight", "BOSS FIGHT!", "ui_hud_plate", Color::FromBytes(255, 90, 70), -250.0f, 1.6f);
    mode.winEffect = MakeBanner(uiRoot, "WinEffect", "VICTORY!", "ui_btn_yellow", Color::White, -40.0f, 0.0f);
    mode.loseEffect =
        MakeBanner(uiRoot, "LoseEffect", "DEFEAT", "ui_btn_normal", Color::FromBytes(255, 230, 230), -40.0f, 0.0f);
}

void AddSoloControls(GameObject& frame, SoloMode& mode, PlayerController& controller, SoloPregameUI& pregame,
                     SoloPostGameUI& postgame, bool GameData::*pregameBackOpensOn) {
    engine::Ref<SoloMode> modeRef(&mode);
    engine::Ref<SoloPregameUI> pre(&pregame);
    engine::Ref<SoloPostGameUI> post(&postgame);
    // MatchPauseScreen handles Ingame and Pause itself, so this callback sees the other states and
    // acts on two of them.
    MatchPauseScreen::Attach(mode)->onBackOutsidePlay = [modeRef, pre, post, pregameBackOpensOn] {
        SoloMode* m = modeRef.Get();
        if (!m) return;
        if (m->GameState() == Gameplay_State::Pregame) {
            // A null member pointer means no flag. The flag is set before BackToMenu so that it is
            // already up when the leaving starts.
            if (pregameBackOpensOn)
                if (GameData* data = GameData::instance) data->*pregameBackOpensOn = true;
            if (SoloPregameUI* p = pre.Get()) p->BackToMenu();
        } else if (m->GameState() == Gameplay_State::PostGame) {
            if (SoloPostGameUI* p = post.Get()) p->BackToMenu();
        }
    };
    AddGamepad(controller, mode, [modeRef] {
        if (SoloMode* m = modeRef.Get())
            if (MatchIngameUI* in = m->IngameScreen()) in->PauseGame();
    });
    // Read once: turning autoplay on later adds no MatchAutoplay, although the pad's own test
    // above would notice the change.
    if (mode.settings.autoplay) {
        auto* autoplay = frame.AddComponent<MatchAutoplay>();
        autoplay->game = &mode;
        autoplay->pressStart = [pre] {
            if (SoloPregameUI* p = pre.Get()) p->StartPlayGame();
        };
        // Taken by value now, not through a callback, so the mode's in-game screen must already be
        // set.
        autoplay->offerScreen = mode.IngameScreen();
        autoplay->readReport = [post] {
            if (SoloPostGameUI* p = post.Get()) p->ShowFightReport();
        };
    }
    mode.OnResult.Add(PrintResult);
    ReplaySession::AttachGame(mode);
}

SoloSettings SoloSettingsFromOptions() {
    SoloSettings settings;
    if (const engine::App* app = engine::App::instance) {
        // The struct's default is the fallback for a missing option, and a negative level becomes
        // 0. Without a running app all the defaults stand.
        settings.aiLevel = std::max(0, app->Options().GetInt("ai-level", settings.aiLevel));
        settings.autoplay = app->Options().Has("autoplay");
        settings.devKeys = app->Options().dev;
    }
    return settings;
}

void PrintResult(const std::string& line) {
    std::printf("%s\n", line.c_str());
    // Output to a pipe or a file is usually buffered in blocks, so the flush makes the line
    // visible to a reader at once, before any quit.
    std::fflush(stdout);
    // A headless run with a positive frame count, such as 600, keeps going after the result.
    if (engine::App* app = engine::App::instance; app && app->Options().headless && app->Options().frames <= 0)
        app->Quit();
}

}  // namespace match_scene
}  // namespace fw
