#include "menu/shop_widgets.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/tween_kinds.h"
#include "modes/dialog_animations.h"

namespace fw::shop {

using engine::GameObject;

engine::Button* AddPriceButton(GameObject& parent, const std::string& name, const std::string& look, engine::Vec2 pos,
                               engine::Vec2 size, const std::string& icon, const std::string& price,
                               std::function<void()> onClick, engine::Label** priceLabel) {
    engine::Button* button = AddButton(parent, name, look, pos, size, "", 0, std::move(onClick));
    const float iconSize = size.y * 0.62f;
    const bool withIcon = !icon.empty();
    if (withIcon)
        AddSprite(*button->gameObject, "Icon", icon, {-size.x * 0.5f + iconSize * 0.5f + 18.0f, -3.0f},
                  {iconSize, iconSize});
    engine::Label* label = AddText(*button->gameObject, "Price", {withIcon ? iconSize * 0.5f : 0.0f, -4.0f}, price,
                                   static_cast<int>(size.y * 0.42f));
    label->width = size.x - (withIcon ? iconSize + 40.0f : 24.0f);
    if (priceLabel) *priceLabel = label;
    return button;
}

engine::Sprite* AddShade(GameObject& parent, engine::Color color) {
    auto* shade =
        AddObject(parent, "Shade", {960.0f, 540.0f})->AddComponent<engine::Sprite>("ui_white", 1920.0f, 1080.0f);
    shade->color = color;
    shade->blocksInput = true;
    return shade;
}

GameObject* AddDialog(GameObject& parent, const std::string& name, engine::Vec2 size) {
    GameObject* dialog = AddObject(parent, name);
    engine::Sprite* shade = AddShade(*dialog);
    GameObject* box = AddObject(*dialog, "Box", {960.0f, 540.0f});
    box->AddComponent<engine::Sprite>("ui_panel", size.x, size.y)->blocksInput = true;
    auto* pop = box->AddComponent<engine::TweenScale>();
    pop->from = {0.7f, 0.7f};
    pop->to = {1.0f, 1.0f};
    pop->duration = 0.22f;
    pop->ease = engine::Ease::BackOut;
    auto* fade = shade->gameObject->AddComponent<engine::TweenAlpha>();
    fade->from = 0.0f;
    fade->to = 1.0f;
    fade->duration = 0.18f;
    auto* entrance = dialog->AddComponent<DialogAnimations>();
    entrance->tscl = pop;
    entrance->tapl = fade;
    return box;
}

}  // namespace fw::shop
