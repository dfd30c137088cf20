#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace fw::engine {
class Label;
class Sprite;
}  // namespace fw::engine

namespace fw {

/// The daily reward panel (menu panel 1): a cycle of day tiles with today's lit, claimed once,
/// or twice over after a rewarded video. Claiming refills energy and the shop's free videos and
/// moves the cycle on; then the front screen shows.
class DailyRewardUI : public engine::Component {
public:
    /// The prizes of a week, one per tile: coins when positive, diamonds (the absolute value)
    /// when negative, a chest when 0. The last tile is day 7.
    static constexpr std::int32_t DefaultPrizes[7] = {300, -5, 500, -10, 800, -15, 0};

    /// Back to the front screen (the menu's panel switcher sets it).
    std::function<void()> controller;
    std::vector<engine::Ref<engine::Sprite>> sprBGItem, sprFGItem;
    std::vector<engine::Ref<engine::Label>> lbPrize;
    /// One entry per tile; the cycle's length.
    std::vector<std::int32_t> prize{std::begin(DefaultPrizes), std::end(DefaultPrizes)};
    /// Today's tile: set by the front screen from the stored record when the menu arrives.
    static inline std::int32_t checkOrder = 0;

    static DailyRewardUI* Create(engine::GameObject& parent);

    /// Labels every tile but the last with "+" and its prize's absolute value, and gives each
    /// tile its look: today's lit, the ones before tinted grey, the ones after white.
    void OnEnable() override;
    void Refresh();
    /// Grants today's prize once, then the front screen. A day already claimed (the panel opened
    /// again from the front screen) pays nothing: the player is told to come back tomorrow.
    void Claim();
    /// A rewarded video, then today's prize twice over (an epic chest for a chest day), then the
    /// front screen. Without a finished video nothing happens and the panel stays.
    void ClaimX2();
    bool IsOpen() const;

private:
    bool ClaimOpen() const;
    void Grant(std::int32_t factor);
    void Leave();
};

}  // namespace fw
