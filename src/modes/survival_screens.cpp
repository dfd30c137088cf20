/*
 * Builds the pregame, in-game and pause screens of survival on top of shared builders, and fills
 * in the pregame texts. Each Create makes a child of the given root, attaches the screen component
 * and links it to the mode. The pregame texts are written in Open, not in Create, because the mode
 * picks its world and level only after the screens exist.
 */
#include "modes/survival_screens.h"

#include <cmath>
#include <string>

#include "data/game_data.h"
#include "data/player_data.h"
#include "engine/core/game_object.h"
#include "engine/ui/label.h"
#include "modes/hud_widgets.h"
#include "modes/survival_mode.h"

namespace fw {

using engine::Anchor;
using engine::GameObject;

// --- pregame -------------------------------------------------------------------------------------

SurvivalPregameUI* SurvivalPregameUI::Create(GameObject& root, SurvivalMode& mode) {
    GameObject* screen = root.CreateChild("SurvivalPregame");
    hud::AddBackdrop(*screen, 0.45f);
    auto* ui = screen->AddComponent<SurvivalPregameUI>();
    ui->survival = &mode;
    GameObject& panel = BuildTop(*ui, mode);
    // Left without text until Open knows the target. The width limit is for the goal sentences, of
    // which the trial one is the longest.
    ui->lbGoal = hud::AddLabel(panel, "Goal", Anchor::None, {0.0f, 120.0f}, 36);
    ui->lbGoal->maxWidth = 1140.0f;
    BuildButtons(*ui, panel);
    return ui;
}

void SurvivalPregameUI::Open() {
    gameObject->SetActive(true);
    // If the mode is already destroyed the Ref gives null, and the screen shows with its texts
    // untouched.
    SurvivalMode* mode = survival.Get();
    if (!mode) return;
    // Stored levels count from 0 and shown ones from 1. The widening comes first so that the
    // addition cannot overflow.
    const std::int64_t shown = static_cast<std::int64_t>(PlayerData::LevelSurvival()) + 1;
    if (engine::Label* l = lbLevel.Get()) l->text = "Survival - Level " + std::to_string(shown);
    const GameData* data = GameData::instance;
    const int world = mode->currentWorld;
    if (engine::Label* l = lbWorld.Get())
        l->text = data && world >= 0 && world < data->GetWorldCount()
                      ? data->worldList[static_cast<std::size_t>(world)].name
                      : "World " + std::to_string(world + 1);
    ShowWorldPicture(world);
    if (engine::Label* l = lbGoal.Get()) {
        // Floored as in ProgressText, so the goal announced here equals the one shown during play:
        // 125 at level 0, 3125 in the trial.
        const auto target = static_cast<std::int64_t>(std::floor(mode->GetLevelTarget()));
        l->text =
            SurvivalMode::IsFreeTrial()
                ? "Free trial: today's outfit and bow. Earn " + std::to_string(target) + " points, then beat the boss"
                : "Earn " + std::to_string(target) + " points, clear the field, then beat the boss";
    }
}

// --- in-game and pause ---------------------------------------------------------------------------

SurvivalIngameUI* SurvivalIngameUI::Create(GameObject& root, SurvivalMode& mode) {
    GameObject* screen = root.CreateChild("SurvivalIngame");
    auto* ui = screen->AddComponent<SurvivalIngameUI>();
    ui->survival = &mode;
    Build(*ui, mode);
    return ui;
}

SurvivalPauseUI* SurvivalPauseUI::Create(GameObject& root, SurvivalMode& mode) {
    GameObject* screen = root.CreateChild("SurvivalPause");
    auto* ui = screen->AddComponent<SurvivalPauseUI>();
    ui->survival = &mode;
    Build(*ui, mode, "Leave the match");
    return ui;
}

}  // namespace fw
