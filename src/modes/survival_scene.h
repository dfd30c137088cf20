#pragma once

#include "modes/survival_mode.h"

namespace fw {

/// Builds the "gameplay-survival" scene at the stored survival level (the free trial when
/// GameData::IsFreeTrial is set): camera, the world backgrounds, spawn grid and screen walls,
/// the effect controllers, the aiming input (a drag anywhere, or a game controller), the
/// survival mode, its four screens, the win, loss and boss banners and, with
/// `settings.autoplay`, the computer that presses the buttons.
///
/// The match's result line is printed on standard output when the post-game screen opens; a
/// headless run without --frames then ends.
SurvivalMode* BuildSurvivalScene(const SurvivalSettings& settings);
/// The same with the settings read from the running app's command line (--autoplay,
/// --ai-level, --dev).
void BuildSurvivalSceneFromOptions();

}  // namespace fw
