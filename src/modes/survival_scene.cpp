#include "modes/survival_scene.h"

#include "combat/player_controller.h"
#include "data/game_data.h"
#include "engine/core/game_object.h"
#include "engine/ui/ui_root.h"
#include "modes/match_scene_parts.h"
#include "modes/replay_session.h"
#include "modes/survival_postgame_ui.h"
#include "modes/survival_screens.h"

namespace fw {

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
    match_scene::SetUpSoloMode(*mode, settings, *controller);

    GameObject* ui = GameObject::Create("SurvivalUI");
    ui->AddComponent<engine::UIRoot>();
    mode->ingame = SurvivalIngameUI::Create(*ui, *mode);
    match_scene::AddSoloBanners(*ui, *mode);
    mode->pregame = SurvivalPregameUI::Create(*ui, *mode);
    mode->postgame = SurvivalPostGameUI::Create(*ui, *mode);
    mode->pausegame = SurvivalPauseUI::Create(*ui, *mode);
    match_scene::AddFocus(*ui, *mode);
    // Before and after play the back key leaves for the menu.
    match_scene::AddSoloControls(*frame, *mode, *controller, *mode->pregame, *mode->postgame, nullptr);
    return mode;
}

void BuildSurvivalSceneFromOptions() { BuildSurvivalScene(match_scene::SoloSettingsFromOptions()); }

}  // namespace fw
