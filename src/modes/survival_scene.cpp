#include "modes/survival_scene.h"

#include <algorithm>

#include "combat/player_controller.h"
#include "data/game_data.h"
#include "engine/app/app.h"
#include "engine/core/game_object.h"
#include "engine/ui/ui_root.h"
#include "modes/fight_report_hook.h"
#include "modes/game_sprites.h"
#include "modes/match_autoplay.h"
#include "modes/match_pause_screen.h"
#include "modes/match_scene_parts.h"
#include "modes/replay_session.h"
#include "modes/survival_postgame_ui.h"
#include "modes/survival_screens.h"

namespace fw {

using engine::Color;
using engine::GameObject;

SurvivalMode* BuildSurvivalScene(const SurvivalSettings& live) {
    match_scene::BuildStage();
    // Before anything of the match: a replay puts back the random source and the save here,
    // and whether the ladder was today's free trial.
    MatchSettings match = live.ToMatch();
    match.emplace_back("trial", GameData::instance && GameData::instance->IsFreeTrial ? 1 : 0);
    match = ReplaySession::BeginMatch(std::string(GameData::SurvivalScene), match);
    const SurvivalSettings settings = SurvivalSettings::FromMatch(match);
    if (GameData* data = GameData::instance) data->IsFreeTrial = SettingOf(match, "trial", 0) != 0;
    PlayerController* controller = match_scene::MakeAimInput("AimInput");

    // The mode starts (and picks its world) at its first frame, after the screens exist.
    GameObject* frame = GameObject::Create("SurvivalMode");
    auto* mode = frame->AddComponent<SurvivalMode>();
    mode->settings = settings;
    mode->controller = controller;
    if (const GameData* data = GameData::instance)
        for (const World& w : data->worldList) mode->worldSprs.push_back(WorldSpriteName(w.id));

    GameObject* ui = GameObject::Create("SurvivalUI");
    ui->AddComponent<engine::UIRoot>();
    mode->ingame = SurvivalIngameUI::Create(*ui, *mode);
    mode->bossFight = match_scene::MakeBanner(*ui, "BossFight", "BOSS FIGHT!", "ui_hud_plate",
                                              Color::FromBytes(255, 90, 70), -250.0f, 1.6f);
    mode->winEffect =
        match_scene::MakeBanner(*ui, "WinEffect", "VICTORY!", "ui_btn_yellow", Color::White, -40.0f, 0.0f);
    mode->loseEffect = match_scene::MakeBanner(*ui, "LoseEffect", "DEFEAT", "ui_btn_normal",
                                               Color::FromBytes(255, 230, 230), -40.0f, 0.0f);
    mode->pregame = SurvivalPregameUI::Create(*ui, *mode);
    mode->postgame = SurvivalPostGameUI::Create(*ui, *mode);
    mode->pausegame = SurvivalPauseUI::Create(*ui, *mode);
    match_scene::AddFocus(*ui, *mode);

    engine::Ref<SurvivalMode> modeRef(mode);
    // Esc, P and the back button pause and resume; before and after play the back key leaves.
    MatchPauseScreen::Attach(*mode)->onBackOutsidePlay = [modeRef] {
        SurvivalMode* m = modeRef.Get();
        if (!m) return;
        if (m->GameState() == Gameplay_State::Pregame) {
            if (SurvivalPregameUI* pre = m->pregame.Get()) pre->BackToMenu();
        } else if (m->GameState() == Gameplay_State::PostGame) {
            if (SurvivalPostGameUI* post = m->postgame.Get()) post->BackToMenu();
        }
    };
    match_scene::AddGamepad(*controller, *mode, [modeRef] {
        if (SurvivalMode* m = modeRef.Get())
            if (SurvivalIngameUI* in = m->ingame.Get()) in->PauseGame();
    });
    if (settings.autoplay) {
        auto* autoplay = frame->AddComponent<MatchAutoplay>();
        autoplay->game = mode;
        autoplay->pressStart = [modeRef] {
            if (SurvivalMode* m = modeRef.Get())
                if (SurvivalPregameUI* pre = m->pregame.Get()) pre->StartPlayGame();
        };
        autoplay->offerScreen = mode->ingame;
        autoplay->readReport = [modeRef] {
            SurvivalMode* m = modeRef.Get();
            SurvivalPostGameUI* post = m ? m->postgame.Get() : nullptr;
            if (post && FightReportHook::open) FightReportHook::open(*post->gameObject, m->Record(), 0);
        };
    }
    mode->OnResult.Add(match_scene::PrintResult);
    ReplaySession::AttachGame(*mode);
    return mode;
}

void BuildSurvivalSceneFromOptions() {
    SurvivalSettings settings;
    if (const engine::App* app = engine::App::instance) {
        settings.aiLevel = std::max(0, app->Options().GetInt("ai-level", settings.aiLevel));
        settings.autoplay = app->Options().Has("autoplay");
        settings.devKeys = app->Options().dev;
    }
    BuildSurvivalScene(settings);
}

}  // namespace fw
