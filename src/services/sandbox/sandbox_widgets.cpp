/*
 * Helpers that hang UI pieces on a parent object: AddLabel builds its label on an object from
 * Child, while AddBlockingBackdrop puts its sprite on the panel itself.
 */
#include "services/sandbox/sandbox_widgets.h"

#include "engine/core/game_object.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_root.h"

namespace fw::sandbox_ui {

using namespace engine;

GameObject* Child(GameObject* parent, const char* name, Vec2 position) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform.SetLocalPosition(position);
    return o;
}

Label* AddLabel(GameObject* parent, const char* name, Vec2 position, int size, bool bold, Color color) {
    auto* l = Child(parent, name, position)->AddComponent<Label>();
    l->fontSize = size;
    l->bold = bold;
    l->color = color;
    return l;
}

Sprite* AddBlockingBackdrop(GameObject* panel, Color color) {
    auto* backdrop = panel->AddComponent<Sprite>("ui_white", UIRoot::kLayoutWidth, UIRoot::kLayoutHeight);
    // With a zero pivot the sprite reaches out from the panel's own position, so it covers the
    // layout only if the panel sits at the origin.
    backdrop->pivot = {0, 0};
    backdrop->color = color;
    backdrop->blocksInput = true;
    return backdrop;
}

}  // namespace fw::sandbox_ui
