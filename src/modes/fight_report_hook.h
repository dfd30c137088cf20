#pragma once

#include <functional>
#include <memory>

namespace fw::engine {
class GameObject;
}

namespace fw {

class CombatRecord;

/// Opens the fight report card of a match over the screen. The card lives with the menus,
/// above the modes; the menu layer sets `open` when the game starts. Unset, the post-game
/// screens show no report button.
struct FightReportHook {
    /// Builds the card under `parent` (an object under a UIRoot) for `record`; `yours` is the
    /// side the report calls "you" (0 left, 1 right, -1 for two players, named by colour).
    static inline std::function<void(engine::GameObject& parent, std::shared_ptr<const CombatRecord> record, int yours)>
        open;
};

}  // namespace fw
