/*
 * Turns the pause keys and the loss of window focus into calls on a match, and can draw a pause
 * panel of its own. Pause and Resume each test the match's state before changing it, so keys,
 * buttons and the focus event may call them at any moment. That state is the one record of being
 * paused; whether the panel is visible is never read back. Create and Attach make the same
 * component, with `panel` set or left null.
 */
#include "modes/match_pause_screen.h"

#include <SDL_scancode.h>

#include "combat/game.h"
#include "data/game_data.h"
#include "engine/core/application_events.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_root.h"

namespace fw {

using engine::GameObject;

namespace {

// Above the match's screens and the shop's header, below the loading panel.
constexpr int kSortingOrder = 120;

// `pos` is relative to `parent`. The label starts bold and is returned so that a caller can change
// its colour or weight afterwards.
engine::Label* AddText(GameObject& parent, const char* name, engine::Vec2 pos, const std::string& text, int size) {
    GameObject* obj = parent.CreateChild(name);
    obj->transform.SetLocalPosition(pos);
    auto* label = obj->AddComponent<engine::Label>();
    label->text = text;
    label->fontSize = size;
    label->bold = true;
    return label;
}

engine::Button* AddButton(GameObject& parent, const char* name, const char* sprite, engine::Vec2 pos,
                          const std::string& caption) {
    GameObject* obj = parent.CreateChild(name);
    obj->transform.SetLocalPosition(pos);
    auto* button = obj->AddComponent<engine::Button>(sprite, 420.0f, 120.0f);
    AddText(*obj, "Caption", {0.0f, -3.0f}, caption, 46);
    return button;
}

}  // namespace

MatchPauseScreen* MatchPauseScreen::Create(Game& game, const std::string& title) {
    GameObject* root = GameObject::Create("PauseScreen");
    root->AddComponent<engine::UIRoot>()->sortingOrder = kSortingOrder;
    auto* screen = root->AddComponent<MatchPauseScreen>();
    screen->game = &game;

    // The visible part is a child, so hiding it leaves the root active with this component and its
    // key handling.
    GameObject* panel = root->CreateChild("Panel");
    auto* shade = panel->AddComponent<engine::Sprite>("ui_white", 1920.0f, 1080.0f);
    // With the pivot in its corner the shade needs no position: it spans 0 to 1920 and 0 to 1080,
    // and the plate at (960, 540) sits in its middle.
    shade->pivot = {0.0f, 0.0f};
    shade->color = engine::Color::FromBytes(8, 12, 24, 170);
    shade->blocksInput = true;
    GameObject* plate = panel->CreateChild("Plate");
    plate->transform.SetLocalPosition({960.0f, 540.0f});
    plate->AddComponent<engine::Sprite>("ui_panel", 760.0f, 560.0f);
    AddText(*plate, "Title", {0.0f, -170.0f}, title, 62)->color = engine::Color::FromBytes(255, 206, 64);
    AddText(*plate, "Hint", {0.0f, -90.0f}, "Esc or P to go on", 32)->bold = false;
    // The buttons keep a Ref and look the screen up on every click, so a click after the screen
    // has gone does nothing.
    engine::Ref<MatchPauseScreen> self(screen);
    AddButton(*plate, "Resume", "ui_btn_green", {0.0f, 20.0f}, "Resume")->onClick.Add([self] {
        if (MatchPauseScreen* s = self.Get()) s->Resume();
    });
    AddButton(*plate, "Leave", "ui_btn_yellow", {0.0f, 170.0f}, "Back to menu")->onClick.Add([self] {
        if (MatchPauseScreen* s = self.Get()) s->Leave();
    });
    panel->SetActive(false);
    screen->panel = panel;
    return screen;
}

// `panel` stays null here, so Pause and Resume only change the match's state.
MatchPauseScreen* MatchPauseScreen::Attach(Game& game) {
    auto* keys = GameObject::Create("PauseKeys")->AddComponent<MatchPauseScreen>();
    keys->game = &game;
    return keys;
}

void MatchPauseScreen::Awake() {
    engine::Ref<MatchPauseScreen> self(this);
    // Only going away is acted on. On return the match stays paused until the player resumes it.
    focusListener_ = engine::ApplicationEvents::OnApplicationPause.Add([self](bool away) {
        if (MatchPauseScreen* s = self.Get(); s && away) s->Pause();
    });
}

// The event is static and outlives this component, so the listener has to be taken off by its id.
void MatchPauseScreen::OnDestroy() { engine::ApplicationEvents::OnApplicationPause.Remove(focusListener_); }

bool MatchPauseScreen::Showing() const {
    const Game* g = game.Get();
    return g && g->GameState() == Gameplay_State::Pause;
}

void MatchPauseScreen::Update() {
    using engine::Input;
    const bool back = Input::GetKeyDown(SDL_SCANCODE_ESCAPE) || Input::GetKeyDown(SDL_SCANCODE_AC_BACK);
    const bool p = Input::GetKeyDown(SDL_SCANCODE_P);
    if (!back && !p) return;
    // P never reaches the dialog hook. When the hook returns true the press is used up; without
    // this return the same press would also pause or resume the match.
    if (back && Game::shopHooks.closeTopDialog && Game::shopHooks.closeTopDialog()) return;
    const Game* g = game.Get();
    const Gameplay_State state = g ? g->GameState() : Gameplay_State::None;
    if (state == Gameplay_State::Pause) {
        Resume();
    } else if (state == Gameplay_State::Ingame) {
        // P does nothing outside Ingame and Pause, while a back key falls through to the callback
        // below.
        Pause();
    } else if (back && onBackOutsidePlay) {
        onBackOutsidePlay();
    }
}

void MatchPauseScreen::Pause() {
    Game* g = game.Get();
    // The focus event can arrive in any state, so a pregame, a finished match or one already
    // paused is left alone.
    if (!g || g->GameState() != Gameplay_State::Ingame) return;
    g->PauseGame();
    if (GameObject* p = panel.Get()) p->SetActive(true);
}

void MatchPauseScreen::Resume() {
    // The panel is hidden before the state is tested, so it goes away even if the match has
    // already left Pause by another route.
    if (GameObject* p = panel.Get()) p->SetActive(false);
    if (Game* g = game.Get(); g && g->GameState() == Gameplay_State::Pause) g->ResumeGame();
}

void MatchPauseScreen::Leave() {
    if (GameData* data = GameData::instance) data->LoadMenu();
}

}  // namespace fw
