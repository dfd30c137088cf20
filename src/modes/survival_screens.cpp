#include "modes/survival_screens.h"

#include <cmath>
#include <string>

#include "data/game_data.h"
#include "data/player_data.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "modes/game_sprites.h"
#include "modes/hud_widgets.h"
#include "modes/match_services.h"
#include "modes/survival_mode.h"

namespace fw {

using engine::Anchor;
using engine::Color;
using engine::GameObject;

// --- pregame -------------------------------------------------------------------------------------

SurvivalPregameUI* SurvivalPregameUI::Create(GameObject& root, SurvivalMode& mode) {
    GameObject* screen = root.CreateChild("SurvivalPregame");
    hud::AddBackdrop(*screen, 0.45f);
    auto* ui = screen->AddComponent<SurvivalPregameUI>();
    ui->survival = &mode;
    engine::Ref<SurvivalPregameUI> self(ui);

    GameObject* panel = screen->CreateChild("Panel");
    auto* panelSprite = panel->AddComponent<engine::Sprite>("ui_panel", 1240.0f, 860.0f);
    panelSprite->anchor = Anchor::Center;
    ui->lbLevel = hud::AddLabel(*panel, "Level", Anchor::None, {0.0f, -360.0f}, 68);
    ui->lbWorld = hud::AddLabel(*panel, "World", Anchor::None, {0.0f, -285.0f}, 44);
    ui->lbWorld->color = Color::FromBytes(255, 214, 70);

    GameObject* picture = panel->CreateChild("WorldPicture");
    ui->sprWorld = picture->AddComponent<engine::Sprite>("", 620.0f, 250.0f);
    picture->transform.SetLocalPosition({0.0f, -120.0f});
    picture->CreateChild("Frame")->AddComponent<engine::Sprite>("ui_frame", 620.0f, 250.0f);

    ui->lbGoal = hud::AddLabel(*panel, "Goal", Anchor::None, {0.0f, 120.0f}, 36);
    ui->lbGoal->maxWidth = 1140.0f;

    engine::Button* back =
        hud::AddButton(*panel, "Back", "ui_btn_normal", Anchor::None, {-300.0f, 340.0f}, {300.0f, 120.0f}, "Back");
    back->onClick.Add([self] {
        if (SurvivalPregameUI* s = self.Get()) s->BackToMenu();
    });
    engine::Button* start =
        hud::AddButton(*panel, "Start", "ui_btn_green", Anchor::None, {200.0f, 340.0f}, {460.0f, 130.0f}, "Start", 52);
    start->focusFirst = true;
    start->onClick.Add([self] {
        if (SurvivalPregameUI* s = self.Get()) s->StartPlayGame();
    });
    screen->SetActive(false);
    return ui;
}

void SurvivalPregameUI::Open() {
    gameObject->SetActive(true);
    SurvivalMode* mode = survival.Get();
    if (!mode) return;
    const std::int64_t shown = static_cast<std::int64_t>(PlayerData::LevelSurvival()) + 1;
    if (engine::Label* l = lbLevel.Get()) l->text = "Survival - Level " + std::to_string(shown);
    const GameData* data = GameData::instance;
    const int world = mode->currentWorld;
    if (engine::Label* l = lbWorld.Get())
        l->text = data && world >= 0 && world < data->GetWorldCount()
                      ? data->worldList[static_cast<std::size_t>(world)].name
                      : "World " + std::to_string(world + 1);
    if (engine::Sprite* s = sprWorld.Get()) {
        const std::vector<std::string>& names = mode->worldSprs;
        s->spriteName = world >= 0 && world < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(world)]
                                                                             : WorldSpriteName(world);
    }
    if (engine::Label* l = lbGoal.Get()) {
        const auto target = static_cast<std::int64_t>(std::floor(mode->GetLevelTarget()));
        l->text =
            SurvivalMode::IsFreeTrial()
                ? "Free trial: today's outfit and bow. Earn " + std::to_string(target) + " points, then beat the boss"
                : "Earn " + std::to_string(target) + " points, clear the field, then beat the boss";
    }
}

void SurvivalPregameUI::StartPlayGame() {
    SurvivalMode* mode = survival.Get();
    if (!mode || mode->GameState() != Gameplay_State::Pregame) return;
    mode->StartGame();
    if (!MatchServices::IsAudioAdPlaying()) MatchServices::ShowAudioAd();
}

void SurvivalPregameUI::BackToMenu() {
    if (GameData* data = GameData::instance) data->LoadMenu();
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
