/*
 * Presses the campaign screens' buttons on a timer, choosing the action from the mode's game state
 * on every update. One timer, waited_, serves the pregame, respawn and post-game waits, so it is
 * cleared between them. It counts unscaled time, which slow motion does not stretch.
 */
#include "modes/campaign_autoplay.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "modes/campaign_ingame_ui.h"
#include "modes/campaign_mode.h"
#include "modes/campaign_postgame_ui.h"
#include "modes/replay_session.h"
#include "modes/campaign_screens.h"

namespace fw {

void CampaignAutoplay::Update() {
    CampaignMode* mode = campaign.Get();
    if (!mode) return;
    const float dt = engine::Time::unscaledDeltaTime;
    if (mode->GameState() == Gameplay_State::Pregame) {
        waited_ += dt;
        if (waited_ >= StartDelay)
            if (CampaignPregameUI* pre = mode->pregame.Get()) {
                waited_ = 0.0f;
                pre->StartPlayGame();
            }
        return;
    }
    if (mode->GameState() == Gameplay_State::PostGame) {
        waited_ += dt;
        // The timer keeps running during a replay, so the report can open as soon as the replay
        // ends.
        if (readReport_ || waited_ < StartDelay || ReplaySession::Replaying()) return;
        readReport_ = true;
        if (CampaignPostGameUI* post = mode->postgame.Get()) post->ShowFightReport();
        return;
    }
    CampaignIngameUI* ui = mode->ingame.Get();
    const engine::GameObject* offer = ui ? ui->groupRespawn.Get() : nullptr;
    if (!ui || !offer || !offer->ActiveInHierarchy() || askedForVideo_) {
        // Clearing the timer while no offer is open gives a new offer its full delay.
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
