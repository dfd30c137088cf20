#pragma once

#include <span>

#include "modes/world_look.h"

namespace fw {

/// The looks of the six worlds, in world order: a green meadow at noon, sand dunes at dusk, a
/// snowy mountain pass, a volcanic ridge with embers, a moonlit keep, and a citadel of floating
/// temples above the clouds.
std::span<const WorldLook> WorldLooks();

}  // namespace fw
