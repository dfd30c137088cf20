// Draws the screens whose layout is easy to crowd, for looking at them: every match screen with
// the audio ad's icon playing over it, the front screen, and the armory reached from the front
// screen and from the survival result, at 1280 x 720 and 1920 x 1080.
//
//     fw_layout_shots OUTDIR        writes OUTDIR/layout_<what>_<width>x<height>.png

#include <cstdio>
#include <filesystem>
#include <string>

#include "data/daily_reward.h"
#include "data/game_data.h"
#include "data/game_utils.h"
#include "data/player_data.h"
#include "engine/app/app.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/random.h"
#include "engine/core/routine.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "menu/menu_scene.h"
#include "menu/panels_controller.h"
#include "modes/campaign_mode.h"
#include "modes/campaign_scene.h"
#include "modes/campaign_screens.h"
#include "modes/practice_game.h"
#include "modes/settings_applier.h"
#include "modes/survival_mode.h"
#include "modes/survival_scene.h"
#include "modes/two_players_mode.h"
#include "modes/two_players_scene.h"
#include "services/orvane_bridge.h"
#include "services/sandbox/test_ad_screen.h"

#include "../shots/shot_host.h"

using namespace fw;

namespace {

class Shots : public shots::ShotHost {
public:
    Shots(std::string dir, shots::Size size) : ShotHost(std::move(dir), "layout", size) {}
    // An empty world with the long-lived game data; today's daily reward already taken, so the
    // menu opens on what it is asked to.
    static void Fresh() {
        engine::World::Clear();
        engine::GameObject::Create("GameData")->AddComponent<GameData>();
        SettingsApplier::Ensure();
        const DateTime today = GameUtils::Today();
        PlayerData::SetDailyReward(DailyRewardRecord{today.Year(), today.Month(), today.Day(), 1}.ToString());
    }
    // The audio ad's icon where the ad service places it, as the sandbox draws it.
    void ShowAudioIcon() {
        TestAdScreen::Get().ShowAudioIcon(static_cast<float>(OrvaneBridge::AudioIconOffsetX),
                                          static_cast<float>(OrvaneBridge::AudioIconOffsetY),
                                          static_cast<float>(OrvaneBridge::AudioIconSize), 600.0, nullptr, nullptr);
        Step(2);
    }
};

PanelsController* Panels() {
    for (engine::GameObject* obj : engine::World::Objects())
        if (auto* p = obj->GetComponent<PanelsController>()) return p;
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fw_layout_shots OUTDIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    std::filesystem::create_directories(dir);
    engine::Log::SetEcho(false);
    const std::string data = (std::filesystem::temp_directory_path() / "fw-layout-shots").string();
    std::filesystem::create_directories(data);
    engine::Paths::SetDataDir(data);
    for (const shots::Size size : {shots::Size{1280, 720}, shots::Size{1920, 1080}}) {
        Shots shots(dir, size);

        // The four match screens under way, the audio ad playing.
        Shots::Fresh();
        if (CampaignMode* campaign = BuildCampaignScene({})) {
            shots.Step(3);
            if (CampaignPregameUI* pre = campaign->pregame.Get()) pre->StartPlayGame();
            shots.Step(150);
            shots.ShowAudioIcon();
            shots.Save("campaign_audio");
        }
        Shots::Fresh();
        if (SurvivalMode* survival = BuildSurvivalScene({})) {
            shots.Step(3);
            survival->StartGame();
            shots.Step(150);
            shots.ShowAudioIcon();
            shots.Save("survival_audio");
        }
        Shots::Fresh();
        if (TwoPlayersMode* duel = BuildTwoPlayersScene({})) {
            shots.Step(3);
            duel->StartGame();
            shots.Step(150);
            shots.ShowAudioIcon();
            shots.Save("duel_audio");
        }
        Shots::Fresh();
        BuildPracticeScene({});
        shots.Step(120);
        shots.ShowAudioIcon();
        shots.Save("practice_audio");
        if (TestAdScreen* ads = TestAdScreen::instance) ads->HideAudioIcon();

        // The front screen once its buttons have popped in, and the armory opened from it. The
        // front screen lists the modes whose scenes the game has.
        engine::SceneManager::Register(std::string(GameData::SurvivalScene), BuildSurvivalSceneFromOptions);
        engine::SceneManager::Register(std::string(GameData::TwoPlayersScene), BuildTwoPlayersSceneFromOptions);
        Shots::Fresh();
        BuildMenuScene();
        shots.Step(10);
        if (PanelsController* p = Panels()) p->ShowPanel(PanelsController::FrontScreen);
        shots.Step(120);
        shots.Save("front");
        if (PanelsController* p = Panels()) p->ShowLoadout();
        shots.Step(60);
        shots.Save("armory_from_front");

        // The armory as the survival result's armory button opens it.
        Shots::Fresh();
        if (GameData* g = GameData::instance) {
            g->fromGameplay = true;
            g->toArmory = true;
        }
        BuildMenuScene();
        shots.Step(60);
        shots.Save("armory_from_survival");
    }
    return 0;
}
