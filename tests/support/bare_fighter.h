#pragma once

#include "combat/stickman.h"
#include "engine/core/game_object.h"
#include "engine/core/vec2.h"

namespace fw::test {

/// A fighter without the rig: one object with the Stickman component, on its team and side.
inline Stickman* BareFighter(int team, engine::Vec2 position, Player_Side side) {
    engine::GameObject* go = engine::GameObject::Create(team == 0 ? "Blue" : "Red");
    go->transform.SetPosition(position);
    Stickman* s = go->AddComponent<Stickman>();
    s->teamID = team;
    s->SetSide(side);
    return s;
}

}  // namespace fw::test
