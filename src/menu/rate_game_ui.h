#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace fw::engine {
class GameObject;
}

namespace fw {

class ShopUI;

/// The rate prompt, a dialog of the shop hub. Its object is shown by ShopUI::OpenRateGame; it
/// shows `groupRateNormal` for RateGameType 0 and `groupRate5stars` (the one with the coin
/// reward) for 1.
class RateGameUI : public engine::Component {
public:
    /// Coins RateNow adds when the prompt offers them (RateGameType 1).
    static constexpr std::int64_t RewardCoins = 8000;

    engine::Ref<ShopUI> controller;
    engine::Ref<engine::GameObject> groupRateNormal;
    engine::Ref<engine::GameObject> groupRate5stars;

    /// Builds the dialog under `parent`, hidden.
    static RateGameUI* Create(engine::GameObject& parent, ShopUI& controller);

    /// Picks the layout for the controller's RateGameType.
    void OnEnable() override;

    /// PlayerRateGame = 1, the store page, the reward for type 1, closed, "player_rate_game".
    void RateNow();
    /// Hides the prompt.
    void Close();
};

}  // namespace fw
