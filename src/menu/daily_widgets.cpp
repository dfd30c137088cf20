/*
 * Builds the small UI pieces of the daily screens as child objects of whatever parent is passed
 * in. Each helper creates a named child, attaches its component, places it and returns a raw
 * pointer for the caller to adjust. AddPanel and AddButton make their own text through AddText,
 * and Caption later finds a button's text again by its child name.
 */
#include "menu/daily_widgets.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"

namespace fw::daily_ui {

using engine::Anchor;
using engine::GameObject;
using engine::Vec2;

// The shade sits on the panel object itself and the plate is its child, so showing or hiding the
// panel takes both along. Since the plate is returned, a caller reaches the panel to activate it
// through the plate's parent.
GameObject* AddPanel(GameObject& parent, const std::string& name, Vec2 size, const std::string& title) {
    GameObject* panel = parent.CreateChild(name);
    auto* shade = panel->AddComponent<engine::Sprite>("ui_white", 1920.0f, 1080.0f);
    shade->anchor = Anchor::Center;
    shade->color = engine::Color{0.02f, 0.03f, 0.08f, 0.62f};
    shade->blocksInput = true;
    GameObject* plate = panel->CreateChild("Plate");
    auto* sprite = plate->AddComponent<engine::Sprite>("ui_panel", size.x, size.y);
    sprite->blocksInput = true;
    // With y down, the top edge is at minus half the height: a plate 800 high puts its title at
    // -400 + 62 = -338.
    if (!title.empty()) AddText(*plate, "Title", {0.0f, -size.y * 0.5f + 62.0f}, title, 60, Gold);
    panel->SetActive(false);
    return plate;
}

engine::Label* AddText(GameObject& parent, const std::string& name, Vec2 pos, const std::string& text, int size,
                       engine::Color color, engine::TextAlignH align) {
    GameObject* obj = parent.CreateChild(name);
    auto* label = obj->AddComponent<engine::Label>();
    label->text = text;
    label->fontSize = size;
    label->bold = true;
    label->alignment = align;
    label->color = color;
    label->outlineWidth = 3.0f;
    // The pivot follows the alignment so that `pos` marks the edge the text grows from. Centred
    // text keeps the label's own pivot.
    if (align == engine::TextAlignH::Left) label->pivot = {0.0f, 0.5f};
    if (align == engine::TextAlignH::Right) label->pivot = {1.0f, 0.5f};
    obj->transform.SetLocalPosition(pos);
    return label;
}

engine::Sprite* AddSprite(GameObject& parent, const std::string& name, const std::string& sprite, Vec2 pos, Vec2 size) {
    GameObject* obj = parent.CreateChild(name);
    auto* s = obj->AddComponent<engine::Sprite>(sprite, size.x, size.y);
    obj->transform.SetLocalPosition(pos);
    return s;
}

engine::Button* AddButton(GameObject& parent, const std::string& name, const std::string& sprite, Vec2 pos, Vec2 size,
                          const std::string& caption, int captionSize, std::function<void()> onClick) {
    GameObject* obj = parent.CreateChild(name);
    auto* button = obj->AddComponent<engine::Button>(sprite, size.x, size.y);
    obj->transform.SetLocalPosition(pos);
    AddText(*obj, "Caption", {0.0f, -3.0f}, caption, captionSize);
    // An empty function is not added, so a button may be made without an action and given one
    // later.
    if (onClick) button->onClick.Add(std::move(onClick));
    return button;
}

// Looks through direct children for the name AddButton gives its text, so renaming that child
// breaks the lookup. A button from AddClose has no such child and gives null.
engine::Label* Caption(engine::Button* button) {
    if (!button) return nullptr;
    for (const auto& child : button->gameObject->Children())
        if (child->name == "Caption") return child->GetComponent<engine::Label>();
    return nullptr;
}

engine::Button* AddClose(GameObject& plate, Vec2 plateSize, std::function<void()> onClick) {
    GameObject* obj = plate.CreateChild("Close");
    auto* button = obj->AddComponent<engine::Button>("ui_btn_close", 96.0f, 96.0f);
    // A plate of 1000 × 700 puts the cross at (500 - 64, -350 + 76) = (436, -274), measured from
    // the plate's centre.
    obj->transform.SetLocalPosition({plateSize.x * 0.5f - 64.0f, -plateSize.y * 0.5f + 76.0f});
    if (onClick) button->onClick.Add(std::move(onClick));
    return button;
}

}  // namespace fw::daily_ui
