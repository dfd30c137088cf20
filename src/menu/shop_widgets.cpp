/*
 * Builds the shop's price buttons, shades and dialogs from the menu's widget helpers, adding the
 * icon and price layout and the shop's own shade colour.
 */
#include "menu/shop_widgets.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"

namespace fw::shop {

using engine::GameObject;

engine::Button* AddPriceButton(GameObject& parent, const std::string& name, const std::string& look, engine::Vec2 pos,
                               engine::Vec2 size, const std::string& icon, const std::string& price,
                               std::function<void()> onClick, engine::Label** priceLabel) {
    // The button gets no text of its own; the price is a separate label, so it can make room for
    // the icon.
    engine::Button* button = AddButton(parent, name, look, pos, size, "", 0, std::move(onClick));
    const float iconSize = size.y * 0.62f;
    const bool withIcon = !icon.empty();
    if (withIcon)
        AddSprite(*button->gameObject, "Icon", icon, {-size.x * 0.5f + iconSize * 0.5f + 18.0f, -3.0f},
                  {iconSize, iconSize});
    engine::Label* label = AddText(*button->gameObject, "Price", {withIcon ? iconSize * 0.5f : 0.0f, -4.0f}, price,
                                   static_cast<int>(size.y * 0.42f));
    // On a 300 by 100 button the icon is 62 wide and ends at x = -70; the label, 198 wide and
    // centred at 31, starts at -68. Without an icon it is centred and 276 wide.
    label->width = size.x - (withIcon ? iconSize + 40.0f : 24.0f);
    if (priceLabel) *priceLabel = label;
    return button;
}

engine::Sprite* AddShade(GameObject& parent, engine::Color color) { return menu::AddShade(parent, color); }

GameObject* AddDialog(GameObject& parent, const std::string& name, engine::Vec2 size) {
    return menu::AddDialog(parent, name, size, Shade);
}

}  // namespace fw::shop
