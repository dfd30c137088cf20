/*
 * Ends a practice round and offers what to do next. Create builds the Finish button and a hidden
 * panel, Start listens for the game's state, and the change to PostGame makes Show fill the panel
 * and open it. Finish only asks the game to end the round, so a round that ends in another way
 * reaches the same panel. The panel's buttons open the report, work on the replay held by
 * ReplaySession, or load a new round. Callbacks hold a Ref to this component and do nothing once
 * it is gone.
 */
#include "modes/practice_result.h"

#include <string>

#include "combat/combat_record.h"
#include "combat/stickman.h"
#include "engine/app/app.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_root.h"
#include "modes/fight_report_hook.h"
#include "modes/hud_widgets.h"
#include "modes/practice_game.h"
#include "modes/replay_library.h"
#include "modes/replay_session.h"

namespace fw {

using engine::Anchor;
using engine::Color;
using engine::GameObject;

PracticeResult* PracticeResult::Create(PracticeGame& g) {
    GameObject* root = GameObject::Create("PracticeResult");
    auto* uiRoot = root->AddComponent<engine::UIRoot>();
    uiRoot->sortingOrder = 500;
    auto* result = root->AddComponent<PracticeResult>();
    result->game = &g;
    engine::Ref<PracticeResult> self(result);

    // Left of the score, as the pause button is right of it.
    engine::Button* finish =
        hud::AddButton(*root, "Finish", "ui_btn_normal", Anchor::Top, {-230.0f, 58.0f}, {160.0f, 84.0f}, "Finish", 32);
    finish->onClick.Add([self] {
        if (PracticeResult* r = self.Get())
            if (PracticeGame* pg = r->game.Get()) pg->EndRound();
    });
    result->finish_ = finish->gameObject;

    GameObject* screen = root->CreateChild("Panel");
    // Takes the input meant for the widgets beneath it while the panel is open. The box is a child
    // of the same object, so the two are switched on and off together.
    auto* dim = screen->AddComponent<engine::Sprite>("ui_white", 1920.0f, 1080.0f);
    dim->anchor = Anchor::Center;
    dim->color = Color{0.0f, 0.0f, 0.0f, 0.45f};
    dim->blocksInput = true;
    GameObject* panel = screen->CreateChild("Box");
    auto* box = panel->AddComponent<engine::Sprite>("ui_panel", 1240.0f, 560.0f);
    box->anchor = Anchor::Center;
    engine::Label* title = hud::AddLabel(*panel, "Title", Anchor::None, {0.0f, -200.0f}, 72);
    title->text = "Practice over";
    result->score_ = hud::AddLabel(*panel, "Score", Anchor::None, {0.0f, -110.0f}, 40);
    result->kept_ = hud::AddLabel(*panel, "Kept", Anchor::None, {0.0f, -40.0f}, 28);

    struct Action {
        const char* name;
        const char* caption;
        const char* sprite;
        void (PracticeResult::*press)();
    };
    const Action actions[] = {{"Report", "Fight report", "ui_btn_normal", &PracticeResult::ShowReport},
                              {"WatchAgain", "Watch again", "ui_btn_yellow", &PracticeResult::WatchAgain},
                              {"Keep", "Keep replay", "ui_btn_normal", &PracticeResult::KeepReplay},
                              {"Again", "New round", "ui_btn_green", &PracticeResult::PlayAgain}};
    for (int i = 0; i < 4; ++i) {
        // The positions fall at -435, -145, 145 and 435, even about the middle, with 20 units
        // between buttons 270 wide.
        engine::Button* b = hud::AddButton(*panel, actions[i].name, actions[i].sprite, Anchor::None,
                                           {-435.0f + 290.0f * static_cast<float>(i), 130.0f}, {270.0f, 110.0f},
                                           actions[i].caption, 34);
        auto press = actions[i].press;
        b->onClick.Add([self, press] {
            if (PracticeResult* r = self.Get()) (r->*press)();
        });
        // Index 0 is the report, so that entry has to stay first in the table. Hiding it leaves a
        // gap, since the other places come from i.
        if (i == 0 && !FightReportHook::open) b->gameObject->SetActive(false);
    }
    result->panel_ = screen;
    screen->SetActive(false);
    return result;
}

// Needs game to be set already: without one there is nothing to listen to and the panel stays
// shut. The listener id is kept for OnDestroy.
void PracticeResult::Start() {
    engine::Ref<PracticeResult> self(this);
    if (PracticeGame* g = game.Get())
        listener_ = g->OnGameStateChange.Add([self](Gameplay_State state) {
            if (PracticeResult* r = self.Get(); r && state == Gameplay_State::PostGame) r->Show();
        });
}

void PracticeResult::OnDestroy() {
    if (PracticeGame* g = game.Get()) g->OnGameStateChange.Remove(listener_);
}

bool PracticeResult::Open() const {
    const GameObject* p = panel_.Get();
    return p && p->ActiveSelf();
}

// Finish is hidden ahead of the replay test, because a round that is over has no use for it in
// either case. The texts are filled before the panel is switched on.
void PracticeResult::Show() {
    if (GameObject* f = finish_.Get()) f->SetActive(false);
    // A replayed round ends on the replay's own panel.
    if (ReplaySession::Replaying()) return;
    PracticeGame* g = game.Get();
    if (engine::Label* l = score_.Get(); l && g) {
        const Stickman* p = g->player.Get();
        // There may be no record, and the time is then a dash. Otherwise it is cut to whole
        // seconds: 83.9 shows as 83 s.
        const auto record = g->Record();
        l->text = "Archers beaten: " + std::to_string(g->opponentsDefeated) +
                  "   \xC2\xB7   fallen: " + std::to_string(g->playerDeaths) + "   \xC2\xB7   time " +
                  (record ? std::to_string(static_cast<int>(record->Time())) + " s" : std::string("-"));
        (void)p;
    }
    // Three cases: no recording at all, a recording without a file path, for which the line stays
    // blank, and one with a path.
    if (engine::Label* l = kept_.Get())
        l->text = !ReplaySession::Last() ? "[FFB070FF]This round has no replay (a game controller played it).[-]"
                  : ReplaySession::LastPath().empty() ? ""
                                                      : "[B8C4DCFF]The replay is in the last 20 kept.[-]";
    if (GameObject* p = panel_.Get()) p->SetActive(true);
    // A scripted headless run is over with the round: nothing more happens in it.
    if (engine::App* app = engine::App::instance; app && app->Options().headless && app->Options().frames <= 0) {
        app->Quit();
        return;
    }
    // The computer that played the round reads its report too, so a scripted run shows it.
    if (g && g->settings.autoplay) ShowReport();
}

void PracticeResult::ShowReport() {
    PracticeGame* g = game.Get();
    // The hook is tested again because Show calls this directly, without the button that Create
    // hides when the hook is empty.
    if (g && FightReportHook::open) FightReportHook::open(*gameObject, g->Record(), 0);
}

void PracticeResult::WatchAgain() {
    std::string error;
    if (!ReplaySession::Watch(ReplaySession::Last(), "practice", false, error)) engine::Log::Error(error);
}

void PracticeResult::KeepReplay() {
    std::string error;
    // Pin returns the kept file's path, or an empty one with the reason in error. Only a non-empty
    // path is passed on to ReplaySession.
    const std::string path = ReplayLibrary::Pin(ReplaySession::LastPath(), error);
    if (path.empty()) {
        engine::Log::Warning("Replay: not pinned (" + error + ")");
        if (engine::Label* l = kept_.Get()) l->text = "[FFB070FF]The replay could not be kept.[-]";
        return;
    }
    ReplaySession::Pinned(path);
    if (engine::Label* l = kept_.Get()) l->text = "[9CE39CFF]Kept: the replay stays until you delete it.[-]";
}

void PracticeResult::PlayAgain() { engine::SceneManager::LoadSceneAsync("practice"); }

}  // namespace fw
