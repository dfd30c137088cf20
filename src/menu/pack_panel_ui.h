#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace fw::engine {
class GameObject;
class Label;
}  // namespace fw::engine

namespace fw {

class ChestRewardItem;

/// One of the four pack panels: what the pack holds, its price, and Buy through the purchase
/// store. A pack whose items do not fit in the inventory is refused before anything is asked of
/// the store, with a notice.
class PackPanelUI : public engine::Component {
public:
    /// The pack's product id (ShopPacks).
    std::string sku;
    /// The product id of the purchase under way ("" until the first).
    std::string skuPack;
    /// The success action handed to the purchase manager: grants the pack bought (ShopPacks::
    /// Grant) and closes the panel if it is still there.
    std::function<void()> OnBuyPack;
    engine::Ref<engine::Label> lbPrice;
    std::vector<engine::Ref<ChestRewardItem>> contents;

    /// Builds the panel of `sku` (hidden) under `parent`.
    static PackPanelUI* Create(engine::GameObject& parent, const std::string& sku);

    /// Shows the panel with its contents.
    void Show();
    /// Refused with a notice when the pack's items do not fit; otherwise buys `sku` through
    /// the purchase manager.
    void BuyPack();
    /// Grants the row of `skuPack` and closes the panel; an id that names no pack grants
    /// nothing and leaves it open.
    void BuyPackGame();
    /// Grants the row of `sku_iap` and closes the panel (a purchase reported from outside the
    /// buy flow). Returns whether a pack was granted.
    bool CheckPackIap(const std::string& sku_iap);
    void Close();
};

}  // namespace fw
