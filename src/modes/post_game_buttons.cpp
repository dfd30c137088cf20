/*
 * Adds the buttons and leaves handlers that run on a later click, when the game or screen may be
 * gone, so the report handler holds refs and looks them up again.
 */
#include "modes/post_game_buttons.h"

#include <string>

#include "combat/game.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "modes/fight_report_hook.h"
#include "modes/hud_widgets.h"
#include "modes/replay_session.h"

namespace fw {

void AddFightButtons(engine::GameObject& panel, engine::GameObject& screen, Game& game, int yours,
                     engine::Vec2 reportAt, engine::Vec2 watchAt, engine::Vec2 size) {
    engine::Ref<Game> gameRef(&game);
    engine::Ref<engine::GameObject> screenRef(&screen);
    if (FightReportHook::open) {
        engine::Button* report = hud::AddButton(panel, "FightReport", "ui_btn_normal", engine::Anchor::None, reportAt,
                                                size, "Fight report", 34);
        report->onClick.Add([gameRef, screenRef, yours] {
            Game* g = gameRef.Get();
            engine::GameObject* s = screenRef.Get();
            // The hook is tested again because it can change after the button was made; if
            // anything is missing, the click does nothing.
            if (g && s && FightReportHook::open) FightReportHook::open(*s, g->Record(), yours);
        });
    }
    engine::Button* watch =
        hud::AddButton(panel, "WatchAgain", "ui_btn_normal", engine::Anchor::None, watchAt, size, "Watch again", 34);
    // Captures nothing: the replay is whatever Last returns at the click, and a failure goes to
    // the log.
    watch->onClick.Add([] {
        std::string error;
        if (!ReplaySession::Watch(ReplaySession::Last(), "", false, error)) engine::Log::Error("Replay: " + error);
    });
}

}  // namespace fw
