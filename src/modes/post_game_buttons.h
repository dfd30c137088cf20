#pragma once

#include "engine/core/ref.h"
#include "engine/core/vec2.h"

namespace fw::engine {
class GameObject;
}

namespace fw {

class Game;

/// What every post-game screen offers about the fight just played, as two buttons on its
/// panel: "Fight report" opens the report card over `screen` (when the menus can draw it), and
/// "Watch again" plays the match's replay, after which the menu follows. `yours` is the side the
/// report calls "you" (0 left, -1 for two players).
void AddFightButtons(engine::GameObject& panel, engine::GameObject& screen, Game& game, int yours,
                     engine::Vec2 reportAt, engine::Vec2 watchAt, engine::Vec2 size);

}  // namespace fw
