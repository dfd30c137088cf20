/*
 * Builds the menu's widgets as small trees of engine objects, so that screens share one look.
 * AddObject makes the placed child that the other builders start from, except AddPopIn, which adds
 * a tween to an object that already exists. The pointers returned refer to objects and components
 * hanging under the caller's parent. Panels, shades and dialogs are centred at (960, 540), so
 * their parent's origin must be the layout's top-left corner.
 */
#include "menu/menu_widgets.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/tween_kinds.h"
#include "modes/dialog_animations.h"

namespace fw::menu {

using engine::GameObject;

GameObject* AddObject(GameObject& parent, const std::string& name, engine::Vec2 pos) {
    GameObject* obj = parent.CreateChild(name);
    obj->transform.SetLocalPosition(pos);
    return obj;
}

engine::Label* AddText(GameObject& parent, const std::string& name, engine::Vec2 pos, const std::string& text, int size,
                       engine::Color color, engine::TextAlignH align, bool bold) {
    auto* label = AddObject(parent, name, pos)->AddComponent<engine::Label>();
    label->text = text;
    label->fontSize = size;
    label->color = color;
    label->alignment = align;
    label->bold = bold;
    // The pivot moves to the aligned end, so `pos` marks where left text starts or right text
    // stops; centred text keeps the label's own pivot.
    if (align == engine::TextAlignH::Left) label->pivot = {0.0f, 0.5f};
    if (align == engine::TextAlignH::Right) label->pivot = {1.0f, 0.5f};
    return label;
}

engine::Sprite* AddSprite(GameObject& parent, const std::string& name, const std::string& sprite, engine::Vec2 pos,
                          engine::Vec2 size, engine::Color tint) {
    auto* s = AddObject(parent, name, pos)->AddComponent<engine::Sprite>(sprite, size.x, size.y);
    s->color = tint;
    return s;
}

engine::Button* AddButton(GameObject& parent, const std::string& name, const std::string& sprite, engine::Vec2 pos,
                          engine::Vec2 size, const std::string& caption, int captionSize,
                          std::function<void()> onClick) {
    GameObject* obj = AddObject(parent, name, pos);
    auto* button = obj->AddComponent<engine::Button>(sprite, size.x, size.y);
    // Calling an empty std::function throws, so a button without an action gets no listener.
    if (onClick) button->onClick.Add(std::move(onClick));
    // A caption shrinks to its button rather than spill past it (larger text, long words).
    if (!caption.empty()) AddText(*obj, "Caption", {0.0f, -3.0f}, caption, captionSize)->width = size.x - 24.0f;
    return button;
}

GameObject* AddPanel(GameObject& parent, const std::string& name, engine::Vec2 size) {
    GameObject* panel = AddObject(parent, name);
    // Both sides must be positive for a plate; without one, the panel itself blocks no pointers.
    if (size.x > 0.0f && size.y > 0.0f)
        AddSprite(*panel, "Plate", "ui_panel", {960.0f, 540.0f}, size)->blocksInput = true;
    return panel;
}

engine::Sprite* AddShade(GameObject& parent, engine::Color color) {
    auto* shade =
        AddObject(parent, "Shade", {960.0f, 540.0f})->AddComponent<engine::Sprite>("ui_white", 1920.0f, 1080.0f);
    shade->color = color;
    shade->blocksInput = true;
    return shade;
}

GameObject* AddDialog(GameObject& parent, const std::string& name, engine::Vec2 size, engine::Color shadeColor) {
    GameObject* dialog = AddObject(parent, name);
    engine::Sprite* shade = AddShade(*dialog, shadeColor);
    // The plate has its own object so that the pop scales it and its contents about the centre
    // while the shade keeps its full size.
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
    // The entrance needs both tweens, so it is added once they are set up; the fade (0.18 s) is
    // shorter than the pop (0.22 s).
    auto* entrance = dialog->AddComponent<DialogAnimations>();
    entrance->tscl = pop;
    entrance->tapl = fade;
    // To show or hide the dialog, switch this object's parent: hiding the box alone would leave
    // the shade up and still taking pointers.
    return box;
}

engine::TweenScale* AddPopIn(GameObject& obj, float seconds, engine::Vec2 to, engine::Vec2 from) {
    auto* pop = obj.AddComponent<engine::TweenScale>();
    pop->from = from;
    pop->to = to;
    pop->duration = seconds;
    pop->ease = engine::Ease::BackOut;
    // Switched off so that adding the tween does not start it; ShowPopIn plays it later.
    pop->SetEnabled(false);
    return pop;
}

void ShowPopIn(engine::TweenScale* pop, bool show) {
    if (!pop) return;
    // The object is made active before the restart, so the tween plays on an object that is shown.
    pop->gameObject->SetActive(show);
    if (show) {
        pop->Restart();
    } else {
        // Stopped first and rewound second, so no running tween moves the scale away from its
        // start again.
        pop->SetEnabled(false);
        pop->ResetToBeginning();
    }
}

}  // namespace fw::menu
