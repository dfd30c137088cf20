/*
 * Helpers that create the common UI objects in one call: a named node at a position under a
 * parent, with a label, sprite or button component on it. The label, sprite and button builders
 * all go through AddUINode, and each returns its new component so the caller can adjust it
 * further.
 */
#include "menu/ui_build.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"

namespace fw {

using engine::GameObject;
using engine::Vec2;

GameObject* AddUINode(GameObject* parent, const std::string& name, Vec2 position) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform.SetLocalPosition(position);
    return o;
}

engine::Label* AddUILabel(GameObject* parent, const std::string& name, Vec2 position, const std::string& text,
                          int fontSize, bool bold, engine::TextAlignH alignment, float maxWidth) {
    auto* label = AddUINode(parent, name, position)->AddComponent<engine::Label>();
    label->text = text;
    label->fontSize = fontSize;
    label->bold = bold;
    label->alignment = alignment;
    label->maxWidth = maxWidth;
    // A left or right aligned line starts or ends at the given point.
    if (alignment == engine::TextAlignH::Left) label->pivot = {0.0f, 0.5f};
    if (alignment == engine::TextAlignH::Right) label->pivot = {1.0f, 0.5f};
    return label;
}

engine::Sprite* AddUISprite(GameObject* parent, const std::string& name, Vec2 position, const std::string& sprite,
                            float width, float height) {
    return AddUINode(parent, name, position)->AddComponent<engine::Sprite>(sprite, width, height);
}

engine::Button* AddUIButton(GameObject* parent, const std::string& name, Vec2 position, const std::string& sprite,
                            float width, float height, const std::string& caption, int fontSize) {
    GameObject* o = AddUINode(parent, name, position);
    auto* button = o->AddComponent<engine::Button>(sprite, width, height);
    // UICaption finds this label by the name "Caption", so the two strings must stay the same.
    AddUILabel(o, "Caption", {0.0f, -4.0f}, caption, fontSize, true);
    return button;
}

// Looks through direct children only and stops at the first one with that name. Callers must
// handle null, which comes back when the button has no object or no such child.
engine::Label* UICaption(const engine::Button& button) {
    if (!button.gameObject) return nullptr;
    for (const auto& child : button.gameObject->Children())
        if (child->name == "Caption") return child->GetComponent<engine::Label>();
    return nullptr;
}

}  // namespace fw
