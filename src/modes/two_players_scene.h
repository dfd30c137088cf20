#pragma once

#include "modes/two_players_mode.h"

namespace fw {

/// Builds the "gameplay-2players" scene: camera, the world backgrounds, spawn grid and screen
/// walls, the effect controllers, the duel and its four screens, and one aiming input per side:
/// a drag that starts on that half of the window (so two fingers, or one mouse, serve both), a
/// game controller (the first for the left player, the second for the right one) and, for the
/// right player, the arrow keys with Space or Enter. `world` is the battlefield shown first.
///
/// The result line is printed on standard output when the duel ends; a headless run without
/// --frames then stops.
TwoPlayersMode* BuildTwoPlayersScene(const TwoPlayersSettings& settings, int world = 0);
/// The same with the settings read from the running app's command line (--autoplay,
/// --ai-level, --world).
void BuildTwoPlayersSceneFromOptions();

}  // namespace fw
