/*
 * Lays out a pause panel with two buttons and passes their clicks on to the match or to the game
 * data service. It keeps no pause state of its own, and neither button hides the screen.
 */
#include "modes/match_pause_ui.h"

#include "combat/game.h"
#include "data/game_data.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "modes/hud_widgets.h"

namespace fw {

using engine::Anchor;
using engine::GameObject;

// Everything is built under `ui`'s own object, so the single SetActive at the end hides backdrop
// and panel together, and switching that object on shows both.
void MatchPauseUI::Build(MatchPauseUI& ui, Game& match, const std::string& leaveCaption) {
    GameObject* screen = ui.gameObject;
    hud::AddBackdrop(*screen, 0.5f);
    ui.game = &match;
    engine::Ref<MatchPauseUI> self(&ui);
    GameObject* panel = screen->CreateChild("Panel");
    auto* sprite = panel->AddComponent<engine::Sprite>("ui_panel", 760.0f, 560.0f);
    sprite->anchor = Anchor::Center;
    engine::Label* title = hud::AddLabel(*panel, "Title", Anchor::None, {0.0f, -180.0f}, 72);
    title->text = "Paused";
    engine::Button* resume =
        hud::AddButton(*panel, "Resume", "ui_btn_green", Anchor::None, {0.0f, -20.0f}, {460.0f, 130.0f}, "Resume", 48);
    resume->focusFirst = true;
    resume->onClick.Add([self] {
        if (MatchPauseUI* s = self.Get()) s->Resume();
    });
    engine::Button* menu = hud::AddButton(*panel, "Menu", "ui_btn_normal", Anchor::None, {0.0f, 150.0f},
                                          {460.0f, 120.0f}, leaveCaption, 40);
    menu->onClick.Add([self] {
        if (MatchPauseUI* s = self.Get()) s->ToMenu();
    });
    screen->SetActive(false);
}

void MatchPauseUI::Resume() {
    // Only the match is told. The state is not tested here, and a match that is gone makes the
    // click do nothing.
    if (Game* g = game.Get()) g->ResumeGame();
}

void MatchPauseUI::ToMenu() {
    if (GameData* data = GameData::instance) data->LoadMenu();
}

}  // namespace fw
