#pragma once

#include <cstdint>

#include "engine/core/ref.h"
#include "modes/solo_postgame_ui.h"
#include "modes/survival_settlement.h"

namespace fw::engine {
class GameObject;
class Widget;
}  // namespace fw::engine

namespace fw {

class SurvivalMode;

/// The survival post-game screen (a SoloPostGameUI). When it first opens it shows a showcase of the player's
/// fighter, runs the settlement (RunSurvivalSettlement) and shows the result: the win or loss
/// banner, the player's statistics, the coins and diamonds paid, and the ways on: exactly one
/// of the next level (a won regular match), replay (a lost one) and continue (after the free
/// trial), each starting a regular match at the stored level; the chest gift, extra coins for a
/// rewarded ad, back to the menu, and the armory and shop shortcuts once those screens exist.
class SurvivalPostGameUI : public SoloPostGameUI {
public:
    engine::Ref<SurvivalMode> survival;
    engine::Ref<engine::GameObject> NextLevelButton, ReplayButton, ContinueButton;
    /// The armory and shop shortcuts.
    engine::Ref<engine::GameObject> ArmoryButton, ShopButton;
    /// The anchor of the showcase fighter.
    engine::Ref<engine::Widget> posLeft;

    /// The settlement's values.
    std::int64_t totalGoldWin = 0;
    std::int32_t totalDiamondWin = 0;
    std::int32_t multiple = 1;

    /// Set by the menu once it has the armory panel it opens on when GameData::toArmory is
    /// set; the armory shortcut shows only then.
    static inline bool armoryReady = false;

    static SurvivalPostGameUI* Create(engine::GameObject& root, SurvivalMode& mode);

    /// Shows the screen; the first time, the showcase, the settlement and the result.
    void Open();

    /// Button handlers.
    /// Two gifts in a row are free common chests; after them a gift needs a rewarded ad, whose
    /// completion starts the count again (a rare chest from survival level 20 on).
    void OpenGift() override;
    /// A rewarded ad that pays totalGoldWin × multiple coins more.
    void GetMoreCoins() override;
    void BackToMenu() override;
    /// A regular survival match at the stored level (3 energy) when online; the no-internet
    /// panel otherwise.
    void ContinueSurvival();
    /// The menu, opening on the armory.
    void LoadArmory();
    /// The shop's chest tab over this screen.
    void LoadShop();

private:
    void Fill(bool win, bool trial);
};

}  // namespace fw
