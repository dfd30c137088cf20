// Draws the screens the player's settings change, for looking at them: the match screens with
// the left-handed layout, the colour-blind cues and text at 150 %, the aim assist arc, and the
// settings page, at 1280 x 720 and 1920 x 1080.
//
//     fw_settings_shots OUTDIR        writes OUTDIR/settings_<what>_<width>x<height>.png

#include <cstdio>
#include <filesystem>
#include <string>

#include "combat/bow.h"
#include "combat/game.h"
#include "combat/guide_line_drawer.h"
#include "combat/player_controller.h"
#include "combat/stickman.h"
#include "data/game_data.h"
#include "data/game_settings.h"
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
#include "menu/daily_front_ui.h"
#include "menu/daily_hub.h"
#include "menu/daily_scene.h"
#include "menu/menu_scene.h"
#include "menu/more_settings_page.h"
#include "menu/panels_controller.h"
#include "modes/campaign_ingame_ui.h"
#include "modes/campaign_mode.h"
#include "modes/campaign_scene.h"
#include "modes/campaign_screens.h"
#include "modes/practice_game.h"
#include "modes/survival_mode.h"
#include "modes/survival_scene.h"
#include "modes/two_players_mode.h"
#include "modes/two_players_scene.h"
#include "modes/settings_applier.h"

#include "../shots/shot_host.h"

using namespace fw;

namespace {

class Shots : public shots::ShotHost {
public:
    Shots(std::string dir, shots::Size size) : ShotHost(std::move(dir), "settings", size) {}
    // An empty world with the long-lived game data and the settings applier.
    static void Fresh() {
        engine::World::Clear();
        engine::GameObject::Create("GameData")->AddComponent<GameData>();
        SettingsApplier::Ensure();
    }
    // A campaign level under way: the pregame started, the enemy in place.
    CampaignMode* Campaign() {
        Fresh();
        CampaignMode* mode = BuildCampaignScene({});
        Step(3);
        if (CampaignPregameUI* pre = mode->pregame.Get()) pre->StartPlayGame();
        Step(150);
        return mode;
    }
};

Stickman* Enemy(CampaignMode& mode) {
    for (const auto& s : mode.sticks)
        if (Stickman* f = s.Get(); f && f->teamID != 0 && f->IsAlive()) return f;
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fw_settings_shots OUTDIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    std::filesystem::create_directories(dir);
    engine::Log::SetEcho(false);
    // The page names the save file in the data folder.
    const std::string data = (std::filesystem::temp_directory_path() / "fw-settings-shots").string();
    std::filesystem::create_directories(data);
    engine::Paths::SetDataDir(data);
    for (const shots::Size size : {shots::Size{1280, 720}, shots::Size{1920, 1080}}) {
        Shots shots(dir, size);

        // The menu's settings panel with its way to the page, and the page opened over it.
        shots.Fresh();
        BuildMenuScene();
        shots.Step(90);
        for (engine::GameObject* obj : engine::World::Objects())
            if (auto* panels = obj->GetComponent<PanelsController>()) panels->ShowPanel(PanelsController::Settings);
        shots.Step(40);
        shots.Save("menu_panel");
        OpenMoreSettings();
        shots.Step(5);
        shots.Save("menu_more_settings");

        // Every panel of the menu at the largest text.
        GameSettings::SetTextSize(150);
        shots.Fresh();
        BuildMenuScene();
        shots.Step(300);
        for (int panel = 0; panel <= PanelsController::PracticeSetup; ++panel) {
            for (engine::GameObject* obj : engine::World::Objects())
                if (auto* panels = obj->GetComponent<PanelsController>()) panels->ShowPanel(panel);
            shots.Step(40);
            shots.Save("menu_" + std::to_string(panel) + "_150");
        }

        // The daily corner's panels, the victory spin and the holiday box at the largest text.
        shots.Fresh();
        BuildDailyScene();
        shots.Step(120);
        DailyFrontUI* daily = nullptr;
        for (engine::GameObject* obj : engine::World::Objects())
            if (auto* d = obj->GetComponent<DailyFrontUI>()) daily = d;
        if (daily) {
            const struct {
                const char* name;
                void (DailyFrontUI::*show)();
            } panels[] = {{"daily_missions", &DailyFrontUI::ShowDailyMissions},
                          {"daily_reward", &DailyFrontUI::ShowDailyReward},
                          {"daily_deal", &DailyFrontUI::ShowTodayDeal},
                          {"daily_trial", &DailyFrontUI::ShowTodayTry}};
            for (const auto& p : panels) {
                (daily->*p.show)();
                shots.Step(40);
                shots.Save(std::string(p.name) + "_150");
                daily->ShowOutMenu();
                shots.Step(5);
            }
            if (DailyHub* hub = DailyHub::instance) {
                hub->ShowVictorySpin(3);
                shots.Step(40);
                shots.Save("victory_spin_150");
            }
        }
        GameSettings::SetTextSize(100);

        // The settings page, as it opens and at the largest text.
        shots.Fresh();
        BuildSettingsScene();
        shots.Step(20);
        shots.Save("page_100");
        GameSettings::SetTextSize(150);
        GameSettings::SetLeftHanded(true);
        GameSettings::SetColourBlindCues(true);
        shots.Step(2);
        shots.Save("page_150");

        // The campaign's match screen: left-handed, 150 % text, every effect's cue at once.
        CampaignMode* mode = shots.Campaign();
        Stickman* player = mode->Player();
        Stickman* enemy = Enemy(*mode);
        if (player && enemy) {
            player->PlayerCurrentMana = player->PlayerMaxMana;
            player->ShieldUp();
            enemy->Burn(enemy, 0.01f);
            enemy->Poison(enemy, 0.01f);
            player->StartRoutine(enemy->Freeze());
            enemy->Burn(player, 0.01f);
            shots.Step(20);
        }
        shots.Save("hud_left_150_cues");

        // The other screens of a match at the largest text: pause, the revive offer, the result.
        mode->PauseGame();
        shots.Step(2);
        shots.Save("pause_150");
        mode->ResumeGame();
        if (player) player->TakeDamageFromOtherResources(1e9f, nullptr, 0);
        shots.Step(60);
        shots.Save("respawn_150");
        if (CampaignIngameUI* in = mode->ingame.Get()) in->NoThanks();
        shots.Step(400);
        shots.Save("postgame_150");
        Shots::Fresh();
        mode = BuildCampaignScene({});
        shots.Step(3);
        shots.Save("pregame_150");

        // Aim assist: the whole flight up to what it hits.
        GameSettings::SetAimAssist(true);
        mode = shots.Campaign();
        if (Stickman* p = mode->Player()) {
            // The first rise of the aim whose arc ends on the enemy.
            for (float rise = 0.0f; rise < 1.0f; rise += 0.02f) {
                p->Aim({1.0f, rise}, 0.9f);
                shots.Step(1);
                p->Aim({1.0f, rise}, 0.9f);
                const Bow* bow = p->holdingWeapon.Get();
                const GuideLineDrawer* line = bow && !bow->drawer.empty() ? bow->drawer[0].Get() : nullptr;
                if (line && line->Arc().hits && line->Arc().points.back().x > 0.0f) break;
            }
        }
        shots.Save("aim_assist");
        GameSettings::SetAimAssist(false);

        // Survival and the duel in the same settings: the shared match screen, and the duel's own.
        shots.Fresh();
        if (SurvivalMode* survival = BuildSurvivalScene({})) {
            shots.Step(3);
            survival->StartGame();
            shots.Step(150);
            shots.Save("survival_left_150");
        }
        shots.Fresh();
        if (TwoPlayersMode* duel = BuildTwoPlayersScene({})) {
            shots.Step(3);
            duel->StartGame();
            shots.Step(150);
            shots.Save("duel_150");
        }

        // The practice range's screen in the same settings.
        shots.Fresh();
        BuildPracticeScene({});
        shots.Step(120);
        shots.Save("practice_left_150");

        // And right-handed, at the default text size, for comparison.
        GameSettings::SetLeftHanded(false);
        GameSettings::SetTextSize(100);
        GameSettings::SetColourBlindCues(false);
        shots.Campaign();
        shots.Save("hud_default");
    }
    return 0;
}
