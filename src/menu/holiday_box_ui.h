#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "data/reward_ring.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace fw::engine {
class GameObject;
class Label;
class TweenAlpha;
class TweenScale;
}  // namespace fw::engine

namespace fw {

class RewardTile;

/// The holiday box screen after a won match in the holiday season: the ten box slots with the
/// ones collected in the match lit, then one reward per collected box drawn from a ring like the
/// victory spin's (its own brackets: 40 and 60), once more for a rewarded video, and everything
/// drawn granted on Continue. Opened by the shop hub's ShowHollidayBox(num, level).
class HollidayBoxRewardUI : public engine::Component {
public:
    static constexpr int SlotCount = 10;

    RewardRing::Tiles cRewards{};
    /// Tile i shows the reward of box i.
    std::array<engine::Ref<RewardTile>, SlotCount> items;
    /// The box slots, each fading to full (collected) or half (not) opacity.
    std::array<engine::Ref<engine::TweenAlpha>, SlotCount> boxes;
    /// One burst per opened box.
    std::array<engine::Ref<engine::TweenScale>, SlotCount> effectOpens;
    engine::Ref<engine::TweenScale> OpenButton, OpenAgainButton, ContinueButton;
    /// Boxes collected, 0 to 10.
    std::int32_t numItem = 0;
    /// Every reward drawn since the screen opened, in order.
    std::vector<ChestReward> listRewards;
    /// "You got 3/10 holliday boxes!"
    engine::Ref<engine::Label> gotNumber;

    static HollidayBoxRewardUI* Create(engine::GameObject& parent);

    /// Opens with `num` boxes (held to 0..10) for `level`: the pool for the level's bracket, the
    /// count line, and the slots fading in one by one before the open button shows.
    void ShowRewardBox(std::int32_t num, std::int32_t level);
    /// The open button: OpenNow(true).
    void OpenBox();
    /// The video button: a rewarded video, then OpenNow(false).
    void OpenAgain();
    /// The continue button: RewardPlayer, then the screen hides.
    void Close();
    /// Draws one reward per box (uniformly from the pool, repeats allowed), shows them on the
    /// first numItem tiles and appends them to listRewards; the open-again button follows when
    /// `canAgain`, the continue button after.
    void OpenNow(bool canAgain);
    /// Grants every reward of listRewards in order.
    void RewardPlayer();

    bool IsOpen() const;
    /// Times the boxes were opened since the screen opened (0, 1 or 2).
    int Openings() const { return openings_; }

private:
    engine::Routine SlotsRoutine();
    engine::Routine RevealRoutine(bool canAgain);
    int openings_ = 0;
};

}  // namespace fw
