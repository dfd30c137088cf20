#pragma once

#include "modes/campaign_mode.h"

namespace fw {

/// Builds the "gameplay-campaign" scene for the level PlayerData::LastPlayedCampaign: camera,
/// backdrop, spawn grid and screen walls, the effect controllers, the aiming input, the
/// campaign mode, its four screens (pregame, in-game, pause, post-game), the win, loss and
/// boss banners and, with `settings.autoplay`, the computer that presses the buttons.
///
/// The match's result line is printed on standard output when the post-game screen opens; a
/// headless run without --frames then ends, so a script can play levels one by one.
CampaignMode* BuildCampaignScene(const CampaignSettings& settings);
/// The same with the settings read from the running app's command line (--autoplay,
/// --ai-level, --dev).
void BuildCampaignSceneFromOptions();

}  // namespace fw
