#include "modes/match_autoplay.h"

#include "combat/game.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "modes/match_ingame_ui.h"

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
