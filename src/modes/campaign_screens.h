#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "modes/match_pause_ui.h"

namespace fw::engine {
class GameObject;
class Label;
class Sprite;
}  // namespace fw::engine

namespace fw {

class CampaignMode;

/// The campaign's pregame screen: "Campaign", the world and level, the level's missions and
/// the world's picture, with the start and back buttons.
class CampaignPregameUI : public engine::Component {
public:
    engine::Ref<CampaignMode> campaign;
    engine::Ref<engine::Label> lbLevel, lbWorld;
    /// One label per mission row.
    std::vector<engine::Ref<engine::Label>> lbMission;
    engine::Ref<engine::Sprite> sprWorld;

    /// Builds the screen under `root` with `rows` mission rows (inactive until shown).
    static CampaignPregameUI* Create(engine::GameObject& root, CampaignMode& mode, int rows);
    /// Shows the screen and fills it from the level being played.
    void Open();

    /// The mode's StartGame, then the audio ad unless one is already playing.
    void StartPlayGame();
    /// Back to the menu.
    void BackToMenu();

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
