/*
 * Assembles the duel scene in a fixed order: the stage, the match settings as the replay session
 * gives them back, the mode with one aiming input per side, the screens, and last the pause,
 * autoplay and result hooks. The callbacks hold Refs to the mode and look up its screens when they
 * fire, so they do nothing once those are gone. The mode is only configured here; play begins when
 * the pregame screen, or autoplay through it, asks for it.
 */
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
#include "modes/fight_report_hook.h"
#include "modes/game_sprites.h"
#include "modes/match_autoplay.h"
#include "modes/match_pause_screen.h"
#include "modes/match_scene_parts.h"
#include "modes/replay_session.h"
#include "modes/two_players_screens.h"

namespace fw {

using engine::GameObject;

namespace {

// One side's aiming input: a drag on its half, a controller, and (right side) the keyboard.
PlayerController* MakeSideInput(TwoPlayersMode& mode, bool left) {
    PlayerController* controller =
        match_scene::MakeAimInput(left ? "AimInputLeft" : "AimInputRight", left ? 0.0f : 0.5f, left ? 0.5f : 1.0f);
    GameObject* input = controller->gameObject;
    engine::Ref<TwoPlayersMode> modeRef(&mode);
    // Shared by the controller and the keyboard and asked anew at each use, so both go quiet
    // outside Ingame, and throughout autoplay, where they would fight the computer for the bow.
    auto inPlay = [modeRef] {
        const TwoPlayersMode* m = modeRef.Get();
        return m && m->GameState() == Gameplay_State::Ingame && !m->settings.autoplay;
    };
    auto* pad = input->AddComponent<GamepadAim>();
    pad->controller = controller;
    pad->pad = left ? 0 : 1;
    pad->active = inPlay;
    // Pausing is not held back by inPlay; PauseGame checks the state itself.
    pad->onPause = [modeRef] {
        if (TwoPlayersMode* m = modeRef.Get())
            if (TwoPlayersIngameUI* ui = m->ingame.Get()) ui->PauseGame();
    };
    if (!left) {
        auto* keys = input->AddComponent<KeyboardAim>();
        keys->controller = controller;
        // The right fighter faces left, so forward on the keys is the negative direction.
        keys->forward = -1.0f;
        keys->active = inPlay;
    }
    return controller;
}

}  // namespace

TwoPlayersMode* BuildTwoPlayersScene(const TwoPlayersSettings& live, int firstWorld) {
    match_scene::BuildStage();
    // Before anything of the match: a replay puts back the random source and the save here.
    const MatchSettings match = ReplaySession::BeginMatch(
        std::string(GameData::TwoPlayersScene),
        {{"autoplay", live.autoplay ? 1 : 0}, {"ai-level", live.aiLevel}, {"world", firstWorld}});
    // From here on the values come from the match settings and not from the live argument, so a
    // replay is built as it was recorded.
    TwoPlayersSettings settings;
    settings.autoplay = SettingOf(match, "autoplay", 0) != 0;
    // Limited as a 64-bit number before it is narrowed to int: 1500 becomes 1000 and -3 becomes 0.
    settings.aiLevel = static_cast<int>(std::clamp<std::int64_t>(SettingOf(match, "ai-level", 5), 0, 1000));
    const int world = static_cast<int>(std::clamp<std::int64_t>(SettingOf(match, "world", 0), 0, 1000));

    // The mode starts (and opens the pregame screen) at its first frame, after the screens exist.
    GameObject* frame = GameObject::Create("TwoPlayersMode");
    auto* mode = frame->AddComponent<TwoPlayersMode>();
    mode->settings = settings;
    const int worlds = GameData::instance ? GameData::instance->GetWorldCount() : 1;
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow. With 5 worlds, index 9 becomes 4; with 0 worlds it becomes 0.
    mode->currentWorld = std::clamp(world, 0, std::max(worlds - 1, 0));
    mode->controllerLeft = MakeSideInput(*mode, true);
    mode->controllerRight = MakeSideInput(*mode, false);

    GameObject* ui = GameObject::Create("TwoPlayersUI");
    ui->AddComponent<engine::UIRoot>();
    mode->ingame = TwoPlayersIngameUI::Create(*ui, *mode);
    mode->pregame = TwoPlayersPregameUI::Create(*ui, *mode);
    // One picture per world, in index order: the pregame arrows wrap at the size of this list and
    // use the same index for the picture and the world.
    for (int i = 0; i < worlds; ++i) mode->pregame->backgrounds.push_back(WorldSpriteName(i));
    mode->postgame = TwoPlayersPostGameUI::Create(*ui, *mode);
    mode->pausegame = TwoPlayersPauseUI::Create(*ui, *mode);
    match_scene::AddFocus(*ui, *mode);
    // Esc, P and the back button pause and resume; before and after play the back key leaves.
    engine::Ref<TwoPlayersMode> duelRef(mode);
    // The back key takes the same BackToMenu path as the visible button of whichever screen is
    // open.
    MatchPauseScreen::Attach(*mode)->onBackOutsidePlay = [duelRef] {
        TwoPlayersMode* m = duelRef.Get();
        if (!m) return;
        if (m->GameState() == Gameplay_State::Pregame) {
            if (TwoPlayersPregameUI* pre = m->pregame.Get()) pre->BackToMenu();
        } else if (m->GameState() == Gameplay_State::PostGame) {
            if (TwoPlayersPostGameUI* post = m->postgame.Get()) post->BackToMenu();
        }
    };

    if (settings.autoplay) {
        auto* autoplay = frame->AddComponent<MatchAutoplay>();
        autoplay->game = mode;
        engine::Ref<TwoPlayersMode> modeRef(mode);
        // Goes through the pregame screen rather than straight to the mode, so autoplay meets the
        // same checks and side effects as a press of the button.
        autoplay->pressStart = [modeRef] {
            if (TwoPlayersMode* m = modeRef.Get())
                if (TwoPlayersPregameUI* pre = m->pregame.Get()) pre->StartGame();
        };
        autoplay->readReport = [modeRef] {
            TwoPlayersMode* m = modeRef.Get();
            TwoPlayersPostGameUI* post = m ? m->postgame.Get() : nullptr;
            if (post && FightReportHook::open) FightReportHook::open(*post->gameObject, m->Record(), -1);
        };
    }

    mode->OnResult.Add(match_scene::PrintResult);
    // The replay's name, before the replay is kept at the end.
    engine::Ref<TwoPlayersMode> titleRef(mode);
    // The counters are final by PostGame, since later deaths no longer score; 4 kills to 2 gives
    // "Duel 4 : 2".
    mode->OnGameStateChange.Add([titleRef](Gameplay_State state) {
        if (const TwoPlayersMode* m = titleRef.Get(); m && state == Gameplay_State::PostGame)
            ReplaySession::SetTitle("Duel " + std::to_string(m->leftKill) + " : " + std::to_string(m->rightKill));
    });
    ReplaySession::AttachGame(*mode);
    return mode;
}

void BuildTwoPlayersSceneFromOptions() {
    TwoPlayersSettings settings;
    int world = 0;
    if (const engine::App* app = engine::App::instance) {
        // Without the option the default of the settings struct stays. Values out of range are
        // limited in BuildTwoPlayersScene, not here.
        settings.aiLevel = app->Options().GetInt("ai-level", settings.aiLevel);
        settings.autoplay = app->Options().Has("autoplay");
        world = app->Options().GetInt("world", 0);
    }
    BuildTwoPlayersScene(settings, world);
}

}  // namespace fw
