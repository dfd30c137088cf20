#pragma once

#include <array>
#include <cstdint>

#include "data/reward_ring.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace fw::engine {
class Button;
class GameObject;
class TweenAlpha;
class TweenScale;
}  // namespace fw::engine

namespace fw {

class RewardTile;

/// The victory spin after a won match: ten reward tiles in a ring, a highlight that runs round it
/// and stops on the prize, once more for a rewarded video (never on the same tile), and both
/// prizes granted on Continue. Opened by the shop hub's ShowVictorySpin(level).
class VictorySpinUI : public engine::Component {
public:
    /// Seconds between two steps of the highlight, and before the first spin.
    static constexpr float StepSeconds = 0.1f;
    static constexpr float FirstSpinWait = 1.5f;

    /// The ring's rewards, built per opening.
    RewardRing::Tiles cRewards{};
    /// The tiles in ring order; tile i shows reward i.
    std::array<engine::Ref<RewardTile>, RewardRing::TileCount> items;
    /// The highlight frame, with its alpha tween.
    engine::Ref<engine::GameObject> choose;
    engine::Ref<engine::TweenAlpha> chooseFade;
    /// The buttons' appearance.
    engine::Ref<engine::TweenScale> SpinAgain, Continue;
    /// Tiles of the first and second prize; −1 for none.
    std::int32_t prize1 = -1, prize2 = -1;

    /// The panel (inactive) under `parent`.
    static VictorySpinUI* Create(engine::GameObject& parent);

    /// Builds the ring for `level`'s bracket, fades the tiles in one after another and starts
    /// the first spin after FirstSpinWait seconds. The hub shows the panel first.
    void SetVictorySpin(std::int32_t level);
    /// Starts a spin after `waitBefore` seconds.
    void Spin(float waitBefore);
    /// The spin-again button: a rewarded video, then a second spin. Only after the first prize
    /// and once per opening.
    void WatchVideoSpinAgain();
    /// The continue button: grants the prizes and hides the panel. Nothing before the first prize.
    void CloseSpin();

    /// Where the highlight stands (−1 before the first step).
    int HighlightTile() const { return position_; }
    bool Spinning() const { return spinning_; }
    bool IsOpen() const;

private:
    engine::Routine SpinRoutine(float wait);
    engine::Routine RevealRoutine();
    void MoveHighlight(int tile);
    int position_ = -1;
    bool spinning_ = false;
};

}  // namespace fw
