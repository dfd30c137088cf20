#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/tween.h"

namespace fw {

/// Puts `tween` back at its start, playing forward, and holds it there: its first value is
/// applied (a button that pops in is invisible again) and it waits to be played.
void RewindTween(engine::Tween& tween);

/// Plays the tweens forward one at a time in list order, waiting `gap` game seconds after each
/// start. A tween that is gone is skipped but keeps its turn, so the others keep their timing.
/// Start it with StartRoutine; it pauses with the game (time scale 0).
engine::Routine PlayTweensInTurn(std::vector<engine::Ref<engine::Tween>> tweens, float gap);

}  // namespace fw
