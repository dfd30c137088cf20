#include "modes/campaign_scene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "combat/drag_screen.h"
#include "combat/floating_text.h"
#include "combat/game_bounder.h"
#include "combat/particles_controller.h"
#include "combat/player_controller.h"
#include "combat/screenshot_the_game.h"
#include "combat/spawn_grid.h"
#include "data/game_data.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/sorting_layers.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_root.h"
#include "modes/animated_background_controller.h"
#include "modes/campaign_ingame_ui.h"
#include "modes/campaign_postgame_ui.h"
#include "modes/campaign_screens.h"
#include "modes/hud_widgets.h"
#include "modes/match_scene_parts.h"
#include "modes/replay_session.h"

namespace fw {

using engine::GameObject;

namespace {

int MissionRows() {
    std::size_t rows = 3;
    if (const GameData* data = GameData::instance)
        for (const World& w : data->worldList)
            for (const Level& l : w.levelList) rows = std::max(rows, l.missionList.size());
    return static_cast<int>(rows);
}

}  // namespace

CampaignMode* BuildCampaignScene(const CampaignSettings& live) {
    match_scene::BuildStage();
    // Before anything of the match: a replay puts back the random source and the save here.
    const CampaignSettings settings =
        CampaignSettings::FromMatch(ReplaySession::BeginMatch(std::string(GameData::CampaignScene), live.ToMatch()));
    PlayerController* controller = match_scene::MakeAimInput("AimInput");

    // The mode starts (and prepares the level) at its first frame, after the screens exist.
    GameObject* frame = GameObject::Create("CampaignMode");
    auto* mode = frame->AddComponent<CampaignMode>();
    match_scene::SetUpSoloMode(*mode, settings, *controller);

    GameObject* ui = GameObject::Create("CampaignUI");
    ui->AddComponent<engine::UIRoot>();
    const int rows = MissionRows();
    mode->ingame = CampaignIngameUI::Create(*ui, *mode);
    match_scene::AddSoloBanners(*ui, *mode);
    mode->pregame = CampaignPregameUI::Create(*ui, *mode, rows);
    mode->postgame = CampaignPostGameUI::Create(*ui, *mode, rows);
    mode->pausegame = CampaignPauseUI::Create(*ui, *mode);
    match_scene::AddFocus(*ui, *mode);
    // Before and after play the back key goes back to the map: one screen back from the
    // level's start is the map it was picked on.
    match_scene::AddSoloControls(*frame, *mode, *controller, *mode->pregame, *mode->postgame, &GameData::toCampaign);
    return mode;
}

void BuildCampaignSceneFromOptions() { BuildCampaignScene(match_scene::SoloSettingsFromOptions()); }

}  // namespace fw
