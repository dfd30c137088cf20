#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "combat/stickman.h"
#include "engine/app/app.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "player_model.h"

namespace fw::balance {

/// The simulator steps every match at a fixed 60 frames a second.
inline constexpr float kFrame = 1.0f / 60.0f;

/// A fresh frame world for the next match, as loading a scene would leave it.
void ClearWorld();

/// Starts the headless `app`, seeds the random source with `seed` and loads the game data into
/// a fresh world. False, with the reason in `error`, when the app or the content does not start.
bool StartRun(engine::App& app, std::uint64_t seed, std::string& error);

/// What stepping one match left: the mode's result line (empty when the limit came first) and
/// the frames stepped after the start button.
struct DrivenMatch {
    std::string line;
    int frames = 0;
};

/// Presses the pregame's start button of a freshly built solo match and steps it until it
/// prints its result line, its mode goes or `limitSeconds` of game time pass. The player's
/// fighter (each new one, after a revive) is played by a ModelPlayer of `skill`; the respawn
/// offer is let go after a second, since the modelled players watch no ads. `Mode` is a
/// campaign or survival mode: OnResult, Player(), and the pregame and in-game screens with
/// StartPlayGame(), groupRespawn and NoThanks().
template <class Mode>
DrivenMatch DriveMatch(engine::App& app, const engine::Ref<Mode>& modeRef, const PlayerSkill& skill,
                       float limitSeconds) {
    DrivenMatch out;
    Mode* mode = modeRef.Get();
    if (!mode) return out;
    // Shared with the handler, which lives as long as the mode does (past this call).
    auto line = std::make_shared<std::string>();
    mode->OnResult.Add([line](const std::string& l) { *line = l; });
    app.Frame(kFrame, false);
    app.Frame(kFrame, false);
    if (auto* pre = mode->pregame.Get()) pre->StartPlayGame();
    float declineWait = 0.0f;
    const int frameLimit = static_cast<int>(limitSeconds / kFrame);
    for (; out.frames < frameLimit && line->empty() && modeRef; ++out.frames) {
        if (Stickman* p = mode->Player(); p && !p->gameObject->template GetComponent<ModelPlayer>()) {
            auto* model = p->gameObject->template AddComponent<ModelPlayer>();
            model->skill = skill;
            model->archer = p;
            model->mode = modeRef.Get();
        }
        if (auto* ui = mode->ingame.Get(); ui && ui->groupRespawn && ui->groupRespawn->ActiveInHierarchy()) {
            declineWait += kFrame;
            if (declineWait > 1.0f) {
                declineWait = 0.0f;
                ui->NoThanks();
            }
        }
        app.Frame(kFrame, false);
    }
    out.line = *line;
    return out;
}

}  // namespace fw::balance
