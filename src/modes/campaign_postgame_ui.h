#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "modes/campaign_settlement.h"
#include "modes/solo_postgame_ui.h"

namespace fw::engine {
class GameObject;
class Label;
class Sprite;
class Widget;
}  // namespace fw::engine

namespace fw {

class CampaignMode;

/// The campaign's post-game screen (a SoloPostGameUI). When it first opens it runs the settlement
/// (RunCampaignSettlement) and shows the result: the win or loss banner, the stars, the
/// player's statistics, each mission with its mark, prize and currency icon, the coins and
/// diamonds paid, and the ways on: back to the map, replay, the next level, the chest gift and
/// extra coins for a rewarded ad.
class CampaignPostGameUI : public SoloPostGameUI {
public:
    engine::Ref<CampaignMode> campaign;
    /// One entry per mission row.
    std::vector<engine::Ref<engine::Label>> lbMission, lbPrize;
    std::vector<engine::Ref<engine::Sprite>> sprUnit;
    std::vector<engine::Ref<engine::Widget>> sprIconShow;
    engine::Ref<engine::GameObject> NextLevelButton;
    /// The stars earned, one per mission row (on or off).
    std::vector<engine::Ref<engine::Sprite>> stars;

    /// The settlement's values (see RunCampaignSettlement).
    std::int32_t totalGoldWin = 0;
    std::int32_t totalDiamondWin = 0;
    std::int32_t starCount = 0;
    std::int32_t multiple = 1;

    static CampaignPostGameUI* Create(engine::GameObject& root, CampaignMode& mode, int rows);

    /// Shows the screen; the first time, runs the settlement and fills the screen.
    void Open();
    /// The settlement's full result (valid once Settled).
    const SettlementResult& Result() const { return result_; }

    /// Button handlers.
    /// Two gifts in a row are free common chests; after them a gift needs a rewarded ad, whose
    /// completion starts the count again (a rare chest from world 1 on).
    void OpenGift() override;
    /// A rewarded ad that pays totalGoldWin × multiple coins more.
    void GetMoreCoins() override;
    /// To the menu, which opens on the campaign map.
    void BackToMenu() override;
    /// The level after this one, when online (otherwise the no-internet panel).
    void NextLevel();
    void Replay();

    /// The prize text of a mission reward: "+amount", or 40 % of it on a replay.
    static std::string PrizeText(std::int32_t rAmount, bool replay);

private:
    void Fill();
    SettlementResult result_;
};

}  // namespace fw
