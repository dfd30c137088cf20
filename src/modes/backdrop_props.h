#pragma once

#include "modes/world_look.h"

namespace fw {

class BackdropPainter;

/// Draws one prop of `look`: trees, a windmill, cacti, pyramids, a volcano, a castle, floating
/// islands and a temple (see PropKind). Each is drawn from its foot (or, floating, the top of its
/// rock) upward, `prop.size` units tall; a prop on a ridge stands on the ridge line under it.
void DrawProp(BackdropPainter& painter, const Prop& prop, const WorldLook& look);

}  // namespace fw
