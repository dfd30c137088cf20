#pragma once

#include "engine/core/ref.h"
#include "modes/match_ingame_ui.h"

namespace fw::engine {
class GameObject;
}

namespace fw {

class CampaignMode;

/// The campaign's in-game screen: the one-player match screen (MatchIngameUI) with the level's
/// world and number as its title and the kills against the level's goal as its progress.
class CampaignIngameUI : public MatchIngameUI {
public:
    engine::Ref<CampaignMode> campaign;

    /// Builds the screen under `root` (inactive until the mode shows it).
    static CampaignIngameUI* Create(engine::GameObject& root, CampaignMode& mode);
};

}  // namespace fw
