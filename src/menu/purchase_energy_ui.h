#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace fw::engine {
class GameObject;
class Label;
}  // namespace fw::engine

namespace fw {

/// The energy panel of the shop hub, opened when a match needs more energy than the player
/// has. Until the shop sells energy it offers nothing but closing: it says what a match costs,
/// what the player has and how energy comes back.
///
/// `onPurchaseSuccess` is the start of the match that asked for the panel; the shop's energy
/// offers run it after a purchase (RunPurchaseSuccess). Closing the panel runs nothing.
class PurchaseEnergyUI : public engine::Component {
public:
    /// Run after a successful energy purchase; stays set until replaced.
    std::function<void()> onPurchaseSuccess;
    engine::Ref<engine::Label> lbMessage;

    /// Builds the dialog under `parent`, hidden.
    static PurchaseEnergyUI* Create(engine::GameObject& parent);

    void SetOnPurchaseSuccess(std::function<void()> done) { onPurchaseSuccess = std::move(done); }
    /// Refreshes the message with the energy the player has now.
    void OnEnable() override;
    /// What a successful purchase does after the energy is granted: runs onPurchaseSuccess (if
    /// set) and closes the panel.
    void RunPurchaseSuccess();
    /// Hides the panel without running anything.
    void Close();
};

}  // namespace fw
