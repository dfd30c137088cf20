#pragma once

namespace fw {

/// The armory on its own, until the menu holds it: the panel in armory mode over its backdrop,
/// Esc and Back going to the "title" scene. With --dev, G gives a handful of items and coins to
/// try it with.
void BuildArmoryScene();

}  // namespace fw
