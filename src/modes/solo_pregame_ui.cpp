/*
 * Builds the shared frame of the screen shown before a one-player match and carries out its two
 * buttons. BuildTop comes first, since it sets `solo` and returns the panel on which the mode adds
 * its rows and BuildButtons its buttons. ShowWorldPicture and StartPlayGame then reach the match
 * through `solo` and do nothing without it.
 */
#include "modes/solo_pregame_ui.h"

#include <string>
#include <vector>

#include "data/game_data.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "modes/game_sprites.h"
#include "modes/hud_widgets.h"
#include "modes/match_services.h"
#include "modes/solo_mode.h"

namespace fw {

using engine::Anchor;
using engine::Color;
using engine::GameObject;

GameObject& SoloPregameUI::BuildTop(SoloPregameUI& ui, SoloMode& match) {
    ui.solo = &match;
    GameObject* panel = ui.gameObject->CreateChild("Panel");
    auto* panelSprite = panel->AddComponent<engine::Sprite>("ui_panel", 1240.0f, 860.0f);
    panelSprite->anchor = Anchor::Center;
    ui.lbLevel = hud::AddLabel(*panel, "Level", Anchor::None, {0.0f, -360.0f}, 68);
    ui.lbWorld = hud::AddLabel(*panel, "World", Anchor::None, {0.0f, -285.0f}, 44);
    ui.lbWorld->color = Color::FromBytes(255, 214, 70);

    GameObject* picture = panel->CreateChild("WorldPicture");
    // The sprite's size is fixed here, while its picture is chosen later by ShowWorldPicture.
    ui.sprWorld = picture->AddComponent<engine::Sprite>("", 620.0f, 250.0f);
    picture->transform.SetLocalPosition({0.0f, -120.0f});
    // As a child of the picture with the same 620 by 250 size, the frame follows it when the
    // picture is moved.
    picture->CreateChild("Frame")->AddComponent<engine::Sprite>("ui_frame", 620.0f, 250.0f);
    return *panel;
}

void SoloPregameUI::BuildButtons(SoloPregameUI& ui, GameObject& panel) {
    engine::Ref<SoloPregameUI> self(&ui);
    engine::Button* back =
        hud::AddButton(panel, "Back", "ui_btn_normal", Anchor::None, {-300.0f, 340.0f}, {300.0f, 120.0f}, "Back");
    back->onClick.Add([self] {
        if (SoloPregameUI* s = self.Get()) s->BackToMenu();
    });
    engine::Button* start =
        hud::AddButton(panel, "Start", "ui_btn_green", Anchor::None, {200.0f, 340.0f}, {460.0f, 130.0f}, "Start", 52);
    start->focusFirst = true;
    start->onClick.Add([self] {
        if (SoloPregameUI* s = self.Get()) s->StartPlayGame();
    });
    // This switches off the whole screen object, not just the panel, so everything built on it
    // disappears and returns together.
    ui.gameObject->SetActive(false);
}

void SoloPregameUI::ShowWorldPicture(int world) {
    const SoloMode* mode = solo.Get();
    engine::Sprite* s = sprWorld.Get();
    if (!mode || !s) return;
    const std::vector<std::string>& names = mode->worldSprs;
    // The range check keeps a world outside the list from indexing past the vector. With three
    // names, world 2 takes the last one, while 3 or -1 falls back to WorldSpriteName.
    s->spriteName = world >= 0 && world < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(world)]
                                                                         : WorldSpriteName(world);
}

void SoloPregameUI::StartPlayGame() {
    SoloMode* mode = solo.Get();
    // A press in any state but Pregame neither calls StartGame nor asks for the ad.
    if (!mode || mode->GameState() != Gameplay_State::Pregame) return;
    mode->StartGame();
    if (!MatchServices::IsAudioAdPlaying()) MatchServices::ShowAudioAd();
}

void SoloPregameUI::BackToMenu() {
    // Unlike SoloPostGameUI::LeaveForMenu, this leaves `fromGameplay` untouched, as no match has
    // been played.
    if (GameData* data = GameData::instance) data->LoadMenu();
}

}  // namespace fw
