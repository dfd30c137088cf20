/*
 * Runs a timed duel from the first spawn to the result line. Start hooks a listener that swaps the
 * screens whenever the base Game changes state, so the match code never touches their visibility
 * itself. StartGame resets the score, spawns both fighters and launches the clock routine; each
 * death scores for the other side and goes back through the same spawn path, which rebinds input,
 * bars and computer archers to the new fighter. When the clock runs out, Endgame fixes winSide
 * before it raises PostGame, because the result screen reads it while opening.
 */
#include "modes/two_players_mode.h"

#include <algorithm>
#include <cstdio>

#include "combat/player_controller.h"
#include "combat/stickman_ai.h"
#include "data/game_data.h"
#include "data/game_utils.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "modes/animated_background_controller.h"
#include "modes/replay_session.h"
#include "modes/two_players_screens.h"
#include "services/ad_waterfall.h"
#include "services/analytics_manager.h"

namespace fw {

using engine::Vec2;

namespace {
StickmanAI* AiOf(Stickman* s) { return s ? s->gameObject->GetComponent<StickmanAI>() : nullptr; }
}  // namespace

// Headshots matter only on equal kills: 5 kills to 4 gives 1 even with 0 headshots to 4, while 3
// to 3 with 1 headshot to 2 gives 2.
std::int32_t TwoPlayersMode::DecideWinSide(std::int32_t leftKill, std::int32_t rightKill, std::int32_t leftHeadshot,
                                           std::int32_t rightHeadshot) {
    if (leftKill > rightKill) return 1;
    if (rightKill > leftKill) return 2;
    if (leftHeadshot > rightHeadshot) return 1;
    if (rightHeadshot > leftHeadshot) return 2;
    return 0;
}

std::string TwoPlayersMode::ResultText(std::int32_t side) {
    if (side == 1) return "Player 1 Wins";
    if (side == 2) return "Player 2 Wins";
    return "DRAW!";
}

std::string TwoPlayersMode::ResultLine() const {
    const char* result = winSide == 1 ? "left" : winSide == 2 ? "right" : "draw";
    char line[256];
    // The time field is the seconds played, not the seconds left: with playTime at 0 it prints 60.
    // winSide must be decided before this is called.
    std::snprintf(line, sizeof line,
                  "duel result=%s winSide=%d left kills=%d headshots=%d right kills=%d headshots=%d time=%d", result,
                  winSide, leftKill, leftHeadshot, rightKill, rightHeadshot, MatchSeconds - playTime);
    return line;
}

// --- set-up --------------------------------------------------------------------------------------

void TwoPlayersMode::Start() {
    // The listener holds a Ref, so a state change after this object is gone does nothing. It has
    // to be in place before PrepareGame, whose move to Pregame is what opens the first screen.
    engine::Ref<TwoPlayersMode> self(this);
    stateListener_ = OnGameStateChange.Add([self](Gameplay_State s) {
        if (TwoPlayersMode* m = self.Get()) m->OnStateChanged(s);
    });
    PrepareGame();
}

void TwoPlayersMode::PrepareGame() { Game::PrepareGame(); }

void TwoPlayersMode::OnStateChanged(Gameplay_State state) {
    auto show = [](engine::Component* c, bool shown) {
        if (c) c->gameObject->SetActive(shown);
    };
    TwoPlayersPregameUI* pre = pregame.Get();
    TwoPlayersIngameUI* in = ingame.Get();
    TwoPlayersPostGameUI* post = postgame.Get();
    TwoPlayersPauseUI* pause = pausegame.Get();
    switch (state) {
        case Gameplay_State::Pregame:
            if (pre) pre->Open();
            show(in, false);
            show(post, false);
            show(pause, false);
            break;
        case Gameplay_State::Ingame:
            show(pre, false);
            show(in, true);
            show(post, false);
            show(pause, false);
            break;
        case Gameplay_State::Pause:
            // The in-game screen stays visible under the pause screen; going back to Ingame hides
            // the pause screen again.
            show(pause, true);
            break;
        case Gameplay_State::PostGame:
            show(pre, false);
            show(in, false);
            // A replayed match ends on the replay's own panel: it was settled and paid once, when played.
            if (post && !ReplaySession::Replaying()) post->Open();
            show(pause, false);
            break;
        case Gameplay_State::None:
            break;
    }
}

// --- the match -----------------------------------------------------------------------------------

void TwoPlayersMode::StartGame() {
    // A second press of the start button finds the state already past Pregame and cannot spawn a
    // second pair or start a second clock.
    if (GameState() != Gameplay_State::Pregame) return;
    AnimatedBackgroundController::Ensure()->ShowBackground(currentWorld);
    leftKill = leftHeadshot = rightKill = rightHeadshot = 0;
    playTime = MatchSeconds;
    SpawnPlayerLeft();
    SpawnPlayerRight();
    StartRoutine(clockTickTick());
    Game::StartGame();
    if (AnalyticsManager* a = AnalyticsManager::instance) a->LogPlay2Players();
}

Stickman* TwoPlayersMode::SpawnSide(bool left) {
    const Vec2 half = GameUtils::GetScreenWorldSize();
    // Scales the screen's world size to the spawn area: a size of 56.9 by 32 gives a box of 40 by
    // 10.
    const Vec2 box{half.x * 40.0f / 56.9f, half.y * 10.0f / 32.0f};
    Stickman* s = SpawnStickman({.name = "Player",
                                 .position = GetSpawnPosition(left, box),
                                 .side = left ? Player_Side::Left : Player_Side::Right,
                                 .team = left ? 0 : 1,
                                 .playerlevel = 0,
                                 .outfitid = left ? leftOutfit : rightOutfit,
                                 .bowid = left ? leftBow : rightBow});
    if (!s) return nullptr;
    // The side's input must be handed to each new fighter, or it would go on driving the fallen
    // one.
    if (PlayerController* pc = (left ? controllerLeft : controllerRight).Get()) pc->archer = s;
    engine::Ref<TwoPlayersIngameUI> ui = ingame;
    s->OnHealthChange.Add([ui, left](float a) {
        TwoPlayersIngameUI* u = ui.Get();
        if (!u) return;
        left ? u->ShowPlayerHealthLeft(a) : u->ShowPlayerHealthRight(a);
    });
    s->OnManaChange.Add([ui, left](float a) {
        TwoPlayersIngameUI* u = ui.Get();
        if (!u) return;
        left ? u->ShowPlayerManaLeft(a) : u->ShowPlayerManaRight(a);
    });
    // The bars still show the last fighter's values after a respawn, so they are filled again
    // here.
    if (TwoPlayersIngameUI* u = ui.Get()) {
        if (left) {
            u->ShowPlayerHealthLeft(1.0f);
            u->ShowPlayerManaLeft(1.0f);
        } else {
            u->ShowPlayerHealthRight(1.0f);
            u->ShowPlayerManaRight(1.0f);
        }
    }
    (left ? left_ : right_) = s;
    return s;
}

void TwoPlayersMode::SpawnPlayerLeft() {
    SpawnSide(true);
    WireComputers();
}

void TwoPlayersMode::SpawnPlayerRight() {
    SpawnSide(false);
    WireComputers();
}

void TwoPlayersMode::WireComputers() {
    if (!settings.autoplay) return;
    // Each side's computer aims at whoever stands on the other side now.
    for (Stickman* s : {LeftFighter(), RightFighter()}) {
        if (!s || !s->IsAlive()) continue;
        // An archer that survived the other's death already has its computer; it is reused and
        // only gets the new target.
        StickmanAI* ai = AiOf(s);
        if (!ai) ai = s->gameObject->AddComponent<StickmanAI>();
        ai->archer = s;
        ai->SetLevel(settings.aiLevel);
        // During the very first spawn the right side is still empty, so the left computer gets a
        // null target until the right spawn wires both again.
        ai->SetTarget(s == LeftFighter() ? RightFighter() : LeftFighter());
        // A fighter who replaces one killed after the end comes in with its computer switched off.
        ai->SetEnabled(GameState() != Gameplay_State::PostGame);
    }
}

// The point goes to the side opposite the fallen fighter whoever shot the arrow, so the killer is
// ignored. A fighter that has already been replaced matches neither side and returns early, so one
// body cannot score twice.
void TwoPlayersMode::StickmanDie(Stickman* s, Stickman*, bool headshot) {
    if (!s) return;
    const bool counting = GameState() == Gameplay_State::Ingame || GameState() == Gameplay_State::Pause;
    if (s == RightFighter()) {
        if (counting) {
            ++leftKill;
            if (headshot) ++leftHeadshot;
        }
        SpawnPlayerRight();
    } else if (s == LeftFighter()) {
        if (counting) {
            ++rightKill;
            if (headshot) ++rightHeadshot;
        }
        SpawnPlayerLeft();
    } else {
        return;
    }
    std::erase_if(sticks, [s](const engine::Ref<Stickman>& r) { return !r || r.Get() == s; });
    engine::Destroy(s->gameObject, BodyLifetime);
}

engine::Routine TwoPlayersMode::clockTickTick() {
    while (playTime > 0) {
        // The wait is in game time, so a pause holds the clock. From 60 the screen is told 59
        // first and 0 last.
        co_await engine::WaitSeconds(1.0f);
        --playTime;
        if (TwoPlayersIngameUI* u = ingame.Get()) u->ShowTime(playTime);
    }
    // Stopping comes before Endgame so that routines started by the end of the match are not
    // stopped with the old ones.
    StopAllRoutines();
    Endgame();
}

void TwoPlayersMode::Endgame() {
    // Keeps the result, its event and the interstitial to one time per match.
    if (GameState() == Gameplay_State::PostGame) return;
    winSide = DecideWinSide(leftKill, rightKill, leftHeadshot, rightHeadshot);
    // The computers put their bows down with the final whistle.
    for (Stickman* s : {LeftFighter(), RightFighter()})
        if (StickmanAI* ai = AiOf(s)) ai->SetEnabled(false);
    Game::Endgame();
    engine::Log::Info("Duel over: " + ResultText(winSide));
    OnResult.Invoke(ResultLine());
    ShowInterstitialWaterfall();
}

void TwoPlayersMode::OnDestroy() {
    // Leaving from the pause screen must not leave the next scene stopped.
    engine::Time::timeScale = 1.0f;
    OnGameStateChange.Remove(stateListener_);
    Game::OnDestroy();
}

}  // namespace fw
