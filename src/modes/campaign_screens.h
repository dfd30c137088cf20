#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "modes/match_pause_ui.h"
#include "modes/solo_pregame_ui.h"

namespace fw::engine {
class GameObject;
class Label;
}  // namespace fw::engine

namespace fw {

class CampaignMode;

/// The campaign's pregame screen (a SoloPregameUI): "Campaign", the world and level, the
/// level's missions and the world's picture, with the start and back buttons.
class CampaignPregameUI : public SoloPregameUI {
public:
    engine::Ref<CampaignMode> campaign;
    /// One label per mission row.
    std::vector<engine::Ref<engine::Label>> lbMission;

    /// Builds the screen under `root` with `rows` mission rows (inactive until shown).
    static CampaignPregameUI* Create(engine::GameObject& root, CampaignMode& mode, int rows);
    /// Shows the screen and fills it from the level being played.
    void Open();

private:
    std::vector<engine::Ref<engine::GameObject>> rowStars_;
};

/// The campaign's pause screen, over the in-game screen: resume, or leave for the menu.
class CampaignPauseUI : public MatchPauseUI {
public:
    engine::Ref<CampaignMode> campaign;

    static CampaignPauseUI* Create(engine::GameObject& root, CampaignMode& mode);
};

}  // namespace fw
