#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace fw::engine {
class GameObject;
class Label;
}  // namespace fw::engine

namespace fw {

/// The energy panel of the shop hub, opened when a match needs more energy than the player has:
/// 6 energy for 2500 coins, 15 for a rewarded video, 30 for 100 diamonds. The profile caps energy
/// at its maximum, so near the cap a purchase adds less.
///
/// `onPurchaseSuccess` is the start of the match that asked for the panel; every successful
/// purchase runs it and closes the panel (RunPurchaseSuccess). Closing the panel runs nothing.
class PurchaseEnergyUI : public engine::Component {
public:
    /// Run after a successful energy purchase; stays set until replaced.
    std::function<void()> onPurchaseSuccess;
    engine::Ref<engine::Label> lbMessage;

    static constexpr std::int64_t SixEnergyCoins = 2500;
    static constexpr std::int64_t ThirtyEnergyDiamonds = 100;

    /// Builds the dialog under `parent`, hidden.
    static PurchaseEnergyUI* Create(engine::GameObject& parent);

    void SetOnPurchaseSuccess(std::function<void()> done) { onPurchaseSuccess = std::move(done); }
    /// Refreshes the message with the energy the player has now.
    void OnEnable() override;
    /// With 2500 coins: takes them and adds 6 energy in one save transaction, then
    /// RunPurchaseSuccess. With fewer nothing happens and the panel stays.
    void Buy6Energy();
    /// A rewarded video; when it pays, 15 energy, RunPurchaseSuccess and "reward_energy".
    void Buy15Energy();
    /// With 100 diamonds: takes them and adds 30 energy, then RunPurchaseSuccess.
    void Buy30Energy();
    /// What a successful purchase does after the energy is granted: runs onPurchaseSuccess (if
    /// set) and closes the panel.
    void RunPurchaseSuccess();
    /// Hides the panel without running anything.
    void Close();
};

}  // namespace fw
