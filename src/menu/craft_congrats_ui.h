#pragma once

#include <array>
#include <span>

#include "data/inventory_item.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace fw::engine {
class Button;
class GameObject;
class Label;
class TweenPosition;
class TweenScale;
}  // namespace fw::engine

namespace fw {

class ArmorySlot;
class ArmoryUI;
class UpgradeBurst;

/// The forge's result panel: the three melted items pop in one after another and slide
/// together, then vanish; the new item grows in their place with the title and the continue
/// button. Shown over the armory (a backdrop takes every pointer around it).
class CraftCongratsUI : public engine::Component {
public:
    /// Seconds between the inputs popping in, and before they slide together.
    static constexpr float InputInterval = 0.08f;
    static constexpr float MovePause = 0.3f;

    std::array<engine::Ref<ArmorySlot>, 3> inputSlots;
    engine::Ref<ArmorySlot> outputSlot;
    /// Scale tweens of the title and the continue button (0 until revealed).
    engine::Ref<engine::TweenScale> title, continueButton;
    engine::Ref<ArmoryUI> controller;

    /// Further parts: the inputs' move and scale tweens, the output's scale tween, and the line
    /// under the title saying what came out.
    std::array<engine::Ref<engine::TweenPosition>, 3> inputMoves;
    std::array<engine::Ref<engine::TweenScale>, 3> inputScales;
    engine::Ref<engine::TweenScale> outputScale;
    engine::Ref<UpgradeBurst> outputBurst;
    engine::Ref<engine::Label> lbTitle, lbResult;

    /// Builds the panel, hidden, under `parent`.
    static CraftCongratsUI* Create(engine::GameObject* parent);

    /// Shows the three input items and the new item `resultItem` (`success`: the forge reached
    /// the higher rank), and plays the reveal.
    void ShowPanel(std::span<const InventoryItem> items, const InventoryItem& resultItem, ArmoryUI* controller,
                   bool success);
    /// Back to the forge: its inputs emptied, the grid rebuilt, the panel hidden.
    void Continue();
    /// Stops the inputs' move tweens and hides the input tiles.
    void HideOldItems();
    /// Ends the reveal at once (its last step: the new item, the title and the button shown).
    void SkipReveal();

    bool Shown() const;
    /// True once the new item, the title and the continue button have been revealed.
    bool Revealed() const { return revealed_; }

private:
    engine::Routine RevealRoutine();
    void Reveal();

    engine::RoutineHandle reveal_{};
    bool revealed_ = false;
};

}  // namespace fw
