#pragma once

namespace fw {

/// The armory on its own (the menu holds it as its panel 4): the panel in armory mode over its
/// backdrop, Esc and Back going to the menu. With --dev, G gives a handful of items and coins
/// to try it with.
void BuildArmoryScene();

}  // namespace fw
