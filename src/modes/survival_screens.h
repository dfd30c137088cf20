#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "modes/match_ingame_ui.h"
#include "modes/match_pause_ui.h"
#include "modes/solo_pregame_ui.h"

namespace fw::engine {
class GameObject;
class Label;
}  // namespace fw::engine

namespace fw {

class SurvivalMode;

/// The survival pregame screen (a SoloPregameUI): "Survival - Level N", the world and its
/// picture, what the rung asks (or, in the free trial, what the day's trial gives), and the
/// start and back buttons.
class SurvivalPregameUI : public SoloPregameUI {
public:
    engine::Ref<SurvivalMode> survival;
    /// What the rung asks: the level points to earn and the boss, or the free trial's rules.
    engine::Ref<engine::Label> lbGoal;

    static SurvivalPregameUI* Create(engine::GameObject& root, SurvivalMode& mode);
    /// Shows the screen and fills it from the ladder.
    void Open();
};

/// The survival in-game screen: the one-player match screen (MatchIngameUI) with the world and
/// the survival level as its title and the level points against the target as its progress.
class SurvivalIngameUI : public MatchIngameUI {
public:
    engine::Ref<SurvivalMode> survival;

    static SurvivalIngameUI* Create(engine::GameObject& root, SurvivalMode& mode);
};

/// The survival pause screen.
class SurvivalPauseUI : public MatchPauseUI {
public:
    engine::Ref<SurvivalMode> survival;

    static SurvivalPauseUI* Create(engine::GameObject& root, SurvivalMode& mode);
};

}  // namespace fw
