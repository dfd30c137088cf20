#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/vec2.h"

namespace fw::engine {
class GameObject;
class Label;
class Sprite;
}  // namespace fw::engine

namespace fw {

/// Gold: coins bought with diamonds; Diamond: diamonds bought with money.
enum class Purchase_Type { Gold = 0, Diamond = 1 };

/// One offer tile of the shop's coin or diamond tab.
class PurchaseItem : public engine::Component {
public:
    std::string sku;
    /// Coins or diamonds granted.
    std::int32_t amount = 0;
    /// Diamonds asked (coin offers).
    std::int32_t intPrice = 0;
    /// Money asked (diamond offers).
    float floatPrice = 0.0f;
    engine::Ref<engine::Sprite> sprCoin;
    engine::Ref<engine::Label> lbPrice, lbAmount;
    Purchase_Type pType = Purchase_Type::Gold;
    /// The amount captured when a money purchase starts, granted on success.
    std::int32_t coinAmount = 0;
    /// The success action handed to the purchase manager: adds the amount captured when that
    /// purchase started. It holds no reference to the tile, so a purchase confirmed after the
    /// tile is gone still grants.
    std::function<void()> OnBuyCoin;

    /// Builds a tile under `parent` at `position`.
    static PurchaseItem* Create(engine::GameObject& parent, engine::Vec2 position);

    /// A coin offer: `amount` coins for `price` diamonds; icon "ui_shop_icon_gold_pack_<id+1>".
    void SetItemPurchaseGold(std::int32_t amount, std::int32_t price, const std::string& sku, std::int32_t id);
    /// A diamond offer: `amount` diamonds for `price` in money ("$" and the price); icon
    /// "ui_shop_icon_diamon_pack_<id+1>".
    void SetItemPurchaseDiamond(std::int32_t amount, float price, const std::string& sku, std::int32_t id);

    /// Gold: when the hub's CheckEnoughDiamond(intPrice) holds, takes the diamonds and adds the
    /// coins in one save transaction. Diamond: buys `sku` through the purchase manager; its
    /// confirmation adds `coinAmount` diamonds, once per confirmed purchase.
    void ClickBuy();
    /// Adds `coinAmount` diamonds.
    void BuyDiamond();
    /// Adds `amount` diamonds when `sku_iap` is this tile's product (a purchase reported from
    /// outside the buy flow).
    void CheckDiamondIap(const std::string& sku_iap);

    /// The pixel size an offer icon is drawn at (bigger heaps for later offers).
    static float IconSize(std::int32_t id);

private:
    void SetIcon(const std::string& prefix, std::int32_t id);
    void ShowPrice(const std::string& text, bool inDiamonds);
    engine::Ref<engine::Sprite> sprPriceIcon;
};

}  // namespace fw
