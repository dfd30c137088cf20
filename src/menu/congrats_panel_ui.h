#pragma once

#include <cstdint>
#include <vector>

#include "data/chest_reward.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace fw::engine {
class Button;
class GameObject;
class Grid;
class Label;
class TweenScale;
}  // namespace fw::engine

namespace fw {

class ChestAnimate;
class ChestRewardItem;

/// The chest reveal: the chest of the kind drops in and shakes, bursts open in a light, and
/// its rewards fly out one by one into a row, each in its rank's colour with its own sound;
/// then Continue appears. Continue grants the rewards (the chest waits in the save until then)
/// and closes the panel; it is the panel's only way out.
class CongratsPanelUI : public engine::Component {
public:
    engine::Ref<ChestAnimate> commonChest, rareChest, epicChest;
    /// The reward tiles, at least ChestTables::MaxRewards.
    std::vector<engine::Ref<ChestRewardItem>> items;
    engine::Ref<engine::Grid> gridItem;
    /// The light the tiles fly out of.
    engine::Ref<engine::GameObject> anhsang;
    engine::Ref<engine::TweenScale> continueButton;
    engine::Ref<engine::Label> lbTitle, lbHint;
    /// The rewards being shown.
    std::vector<ChestReward> rewards;
    std::int32_t chestID = 0;

    /// Raised after Continue has granted the rewards (the front screen refreshes its armory
    /// badge).
    engine::Event<> OnGranted;

    /// Builds the panel (hidden) under `parent`.
    static CongratsPanelUI* Create(engine::GameObject& parent);

    /// Shows `list` from chest `chestID`: the light hidden, Continue hidden, tile i showing
    /// reward i (the others hidden), the grid laid out, and the chest model of the kind
    /// (common for 0, rare for 1, epic for anything else).
    void SetShow(const std::vector<ChestReward>& list, std::int32_t chestID);
    /// The chest is open: the light and the tiles' flight, 0.12 s apart, then Continue.
    void OpenChest();
    /// Grants the rewards in order and hides the panel. When the save cannot keep them they are
    /// not granted and the panel stays, saying so.
    void Continue();
    /// Esc: opens the chest at once, or continues once Continue shows.
    void Back();
    bool IsShowing() const;
    /// True once Continue shows.
    bool CanContinue() const { return canContinue_; }

private:
    engine::Routine Reveal();
    engine::RoutineHandle reveal_{};
    bool canContinue_ = false;
};

}  // namespace fw
