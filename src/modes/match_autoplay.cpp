#include "modes/match_autoplay.h"

#include "combat/game.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "modes/match_ingame_ui.h"
#include "modes/replay_session.h"

namespace fw {

void MatchAutoplay::Update() {
    Game* g = game.Get();
    if (!g) return;
    const float dt = engine::Time::unscaledDeltaTime;
    if (g->GameState() == Gameplay_State::Pregame) {
        waited_ += dt;
        if (waited_ >= StartDelay && pressStart) {
            waited_ = 0.0f;
            pressStart();
        }
        return;
    }
    if (g->GameState() == Gameplay_State::PostGame) {
        // The computer reads its fight report on the result screen (not at a replay's end).
        waited_ += dt;
        if (readReport_ || waited_ < StartDelay || ReplaySession::Replaying()) return;
        readReport_ = true;
        if (readReport) readReport();
        return;
    }
    MatchIngameUI* ui = offerScreen.Get();
    const engine::GameObject* offer = ui ? ui->groupRespawn.Get() : nullptr;
    if (!ui || !offer || !offer->ActiveInHierarchy() || askedForVideo_) {
        waited_ = 0.0f;
        return;
    }
    waited_ += dt;
    if (waited_ < RespawnDelay) return;
    // One request: with no video ready the offer simply runs out, as for a player.
    askedForVideo_ = true;
    ui->WatchVideoToRespawn();
}

}  // namespace fw
