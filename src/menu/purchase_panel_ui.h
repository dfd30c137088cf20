#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace fw::engine {
class Button;
class GameObject;
class Label;
class Sprite;
}  // namespace fw::engine

namespace fw {

class PurchaseItem;
class ShopPanels;

/// The shop's tabbed panel: chests, coins for diamonds, diamonds for money, and free coins and
/// diamonds for rewarded videos. Each time it is shown it builds its offer tiles again from the
/// offer strings and refreshes the video allowances.
class PurchasePanelUI : public engine::Component {
public:
    /// Offer strings "price:amount:product id" (ShopOffers), one per tile.
    std::vector<std::string> coinPurchase, diamondPurchase;
    std::vector<engine::Ref<PurchaseItem>> coinItems, diamondItems;
    engine::Ref<engine::GameObject> GroupChest, GroupCoin, GroupDiamond, GroupFreeReward;
    engine::Ref<engine::Sprite> sprChest, sprCoin, sprDiamond, sprFree;
    engine::Ref<ShopPanels> controller;
    engine::Ref<engine::Label> lbNumVideoCoin, lbNumVideoDiamond;
    engine::Ref<engine::Label> lbCommonTime, lbRareTime, lbEpicTime;
    engine::Ref<engine::GameObject> btnCommonBuy, btnCommonFree, btnRareBuy, btnRareFree, btnEpicBuy, btnEpicFree;

    /// Builds the panel (hidden) under `parent` with tiles for the current ShopOffers.
    static PurchasePanelUI* Create(engine::GameObject& parent, ShopPanels& controller);

    /// Offer set-up and the allowances, each time the panel is shown.
    void OnEnable() override;

    /// Shows tab 0 (chests), 1 (coins), 2 (diamonds) or 3 (free) and marks its button; any
    /// other id changes nothing.
    void SetPanel(std::int32_t id);
    /// The tab shown now (0 to 3).
    std::int32_t CurrentTab() const { return tab_; }
    /// "Today's left: " and NumVideoCoinLeft / NumVideoDiamondLeft.
    void ShowNumVideoLeft();
    /// While videos are left: a rewarded video, then 1200 coins, one video fewer and the
    /// event "reward_morecoin".
    void WatchVideoGetCoin();
    /// The same with 5 diamonds and "reward_morediamond".
    void WathVideoGetDiamond();
    /// Hides the panel.
    void BackToMenu();

    /// The chest tab's clocks: the buy button while a kind's free copy is not ready, the free
    /// button when it is, and its countdown line.
    void ShowTimeChest(std::int64_t commonLeft, std::int64_t rareLeft, std::int64_t epicLeft);
    /// 2000 coins, 80 diamonds, 150 diamonds: checked, paid and opened (ShopPanels::BuyChest).
    void BuyCommonChest();
    void BuyRareChest();
    void BuyEpicChest();
    /// The free copies: the common one after a rewarded video, the others at once.
    void FreeOpenCommonChest();
    void FreeOpenRareChest();
    void FreeOpenEpicChest();

private:
    std::int32_t tab_ = 0;
};

}  // namespace fw
