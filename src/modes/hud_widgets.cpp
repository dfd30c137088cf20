/*
 * Builds the pieces of the match HUD and runs the button that refuses a press when its action is
 * not possible. The hud functions set up objects or components and hand back the part a caller
 * will change later. HudActionButton::Create assembles a button with its labels and pill, and
 * routes clicks to Press. Press and Update both ask usable: Press to choose between the action and
 * a shake, Update to choose the tint each frame. Update also owns the position, writing home_ or a
 * swing around it, so moves must go through SetHome.
 */
#include "modes/hud_widgets.h"

#include <cmath>

#include "data/player_data.h"
#include "engine/audio/mixer.h"
#include "engine/audio/tone.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"

namespace fw {

using engine::Anchor;
using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace hud {

engine::Label* AddLabel(GameObject& parent, const std::string& name, Anchor anchor, Vec2 pos, int size,
                        engine::TextAlignH align) {
    GameObject* obj = parent.CreateChild(name);
    auto* label = obj->AddComponent<engine::Label>();
    // Width is left at the label's default, so callers with a column or plate to fit set it
    // afterwards.
    label->anchor = anchor;
    label->fontSize = size;
    label->bold = true;
    label->alignment = align;
    label->color = Color::White;
    label->outlineWidth = TextOutline;
    obj->transform.SetLocalPosition(pos);
    return label;
}

engine::Sprite* AddBar(GameObject& parent, const std::string& name, Anchor anchor, Vec2 pos, Vec2 size, Color fill) {
    GameObject* back = parent.CreateChild(name);
    auto* trough = back->AddComponent<engine::Sprite>("ui_hud_bar_back", size.x, size.y);
    trough->anchor = anchor;
    back->transform.SetLocalPosition(pos);
    GameObject* front = back->CreateChild("Fill");
    // The fill is inset by 4 on each side: a 200 by 30 trough gets a 192 by 22 fill whose left
    // edge sits at -96. The pivot on that edge keeps it in place when the width changes later.
    auto* f = front->AddComponent<engine::Sprite>("ui_hud_bar_fill", size.x - 8.0f, size.y - 8.0f);
    f->pivot = {0.0f, 0.5f};
    f->color = fill;
    front->transform.SetLocalPosition({-size.x * 0.5f + 4.0f, 0.0f});
    return f;
}

engine::Sprite* AddPlate(GameObject& parent, const std::string& name, Anchor anchor, Vec2 pos, Vec2 size) {
    GameObject* obj = parent.CreateChild(name);
    auto* plate = obj->AddComponent<engine::Sprite>("ui_hud_plate", size.x, size.y);
    plate->anchor = anchor;
    obj->transform.SetLocalPosition(pos);
    return plate;
}

engine::Button* AddButton(GameObject& parent, const std::string& name, const std::string& sprite, Anchor anchor,
                          Vec2 pos, Vec2 size, const std::string& caption, int captionSize) {
    GameObject* obj = parent.CreateChild(name);
    auto* button = obj->AddComponent<engine::Button>(sprite, size.x, size.y);
    button->anchor = anchor;
    obj->transform.SetLocalPosition(pos);
    // With no caption there is no label child at all, so callers must not expect one.
    if (!caption.empty()) {
        engine::Label* text = AddLabel(*obj, "Caption", Anchor::None, {0.0f, -4.0f}, captionSize);
        text->text = caption;
        text->width = size.x - 36.0f;
    }
    return button;
}

engine::Sprite* AddBackdrop(GameObject& screen, float alpha) {
    auto* dim = screen.AddComponent<engine::Sprite>("ui_white", 1920.0f, 1080.0f);
    dim->anchor = Anchor::Center;
    dim->color = Color{0.0f, 0.0f, 0.0f, alpha};
    dim->blocksInput = true;
    return dim;
}

// Only the value label is returned, because the title is set once; the value has no text until the
// caller gives it one.
engine::Label* AddStat(GameObject& parent, const std::string& name, const std::string& title, Vec2 pos) {
    engine::Label* t = AddLabel(parent, name + "Title", Anchor::None, pos, 30);
    t->text = title;
    t->color = Color::FromBytes(190, 204, 230);
    t->width = 210.0f;  // larger text shrinks to its column
    engine::Label* value = AddLabel(parent, name, Anchor::None, {pos.x, pos.y + 44.0f}, 46);
    value->width = 210.0f;
    return value;
}

GameObject* AddBanner(GameObject& parent, const std::string& name, const std::string& text, const std::string& sprite,
                      Color textColor, Vec2 pos) {
    GameObject* obj = parent.CreateChild(name);
    obj->AddComponent<engine::Sprite>(sprite, 720.0f, 130.0f);
    obj->transform.SetLocalPosition(pos);
    engine::Label* l = AddLabel(*obj, "Text", Anchor::None, {0.0f, -4.0f}, 84);
    l->text = text;
    l->color = textColor;
    l->width = 680.0f;
    obj->SetActive(false);
    return obj;
}

}  // namespace hud

namespace {

// A short low buzz: "not now". Made on first use; nothing is made while the mixer is silent.
void PlayRefusal() {
    if (PlayerData::Sound() != 1 || engine::Mixer::IsSilent()) return;
    static const engine::AudioClip clip = engine::MakeTone(150.0f, 0.14f, 0.4f);
    engine::Mixer::PlayClip(clip, 0.6f);
}

constexpr Color kDetailColor = Color::FromBytes(160, 210, 255);

}  // namespace

HudActionButton* HudActionButton::Create(GameObject& parent, const std::string& name, const std::string& sprite,
                                         Anchor anchor, Vec2 pos, Vec2 size, const std::string& caption) {
    GameObject* obj = parent.CreateChild(name);
    auto* button = obj->AddComponent<engine::Button>(sprite, size.x, size.y);
    button->anchor = anchor;
    obj->transform.SetLocalPosition(pos);
    auto* self = obj->AddComponent<HudActionButton>();
    self->button_ = button;
    if (!caption.empty()) {
        // Offsets scale with the height: at 150 the name sits 30 above the centre and the pill 36
        // below it.
        engine::Label* title = hud::AddLabel(*obj, "Name", Anchor::None, {0.0f, -size.y * 0.2f}, 34);
        title->text = caption;
        title->width = size.x - 16.0f;  // larger text shrinks to the button rather than spill
        self->caption_ = title;
    }
    // The cost or count sits on a dark pill: light text stays readable on any button colour.
    GameObject* pillObj = obj->CreateChild("Pill");
    auto* pill = pillObj->AddComponent<engine::Sprite>("ui_hud_bar_back", size.x - 24.0f, 44.0f);
    pillObj->transform.SetLocalPosition({0.0f, size.y * 0.24f});
    self->pill_ = pill;
    engine::Label* detail = hud::AddLabel(*pillObj, "Detail", Anchor::None, {0.0f, -2.0f}, 27);
    detail->width = size.x - 40.0f;
    detail->outlineWidth = 0.0f;
    detail->color = kDetailColor;
    self->detail_ = detail;
    engine::Ref<HudActionButton> ref(self);
    button->onClick.Add([ref] {
        if (HudActionButton* b = ref.Get()) b->Press();
    });
    return self;
}

void HudActionButton::SetIcon(const std::string& sprite, Vec2 size) {
    // The first call makes the icon and places it; later calls only swap picture and size. At a
    // height of 150 it sits 25.5 above the centre.
    if (!icon_) {
        GameObject* iconObj = gameObject->CreateChild("Icon");
        icon_ = iconObj->AddComponent<engine::Sprite>(sprite, size.x, size.y);
        const float h = button_ ? button_->height : 150.0f;
        iconObj->transform.SetLocalPosition({0.0f, -h * 0.17f});
    }
    icon_->spriteName = sprite;
    icon_->SetSize(size.x, size.y);
}

void HudActionButton::Awake() {
    // Create sets button_ itself; this covers a component added by hand to an object that already
    // has a button.
    if (!button_) button_ = gameObject->GetComponent<engine::Button>();
}

void HudActionButton::Press() {
    if (!usable || usable()) {
        if (action) action();
        return;
    }
    // Pressing again during a shake restarts it at full length.
    shakeLeft_ = ShakeSeconds;
    PlayRefusal();
}

void HudActionButton::SetHome(Vec2 position) {
    home_ = position;
    homeKnown_ = true;
    transform->SetLocalPosition(position);
}

void HudActionButton::ApplyTint() {
    const Color tint = dimmed_ ? DimTint : Color::White;
    if (engine::Button* b = button_.Get()) b->color = tint;
    // The icon goes half transparent as well as grey, while the texts take fixed greys rather than
    // DimTint.
    if (engine::Sprite* s = icon_.Get()) s->color = dimmed_ ? Color{0.6f, 0.6f, 0.6f, 0.5f} : Color::White;
    if (engine::Label* l = caption_.Get()) l->color = dimmed_ ? Color::FromBytes(200, 200, 206) : Color::White;
    if (engine::Label* l = detail_.Get()) l->color = dimmed_ ? Color::FromBytes(150, 154, 166) : kDetailColor;
}

void HudActionButton::Update() {
    // Without an earlier SetHome call, the place where the button was built becomes its home on
    // the first frame.
    if (!homeKnown_) {
        home_ = transform->LocalPosition();
        homeKnown_ = true;
    }
    // usable runs every frame, so it should be cheap and free of side effects; the colours are
    // written only when the answer changes.
    const bool dim = usable && !usable();
    if (dim != dimmed_) {
        dimmed_ = dim;
        ApplyTint();
    }
    // The shake runs on real time, so it also shows while the game runs slow.
    if (shakeLeft_ > 0.0f) {
        shakeLeft_ = std::max(0.0f, shakeLeft_ - engine::Time::unscaledDeltaTime);
        // k falls from 1 to 0, giving four sine swings that fade as they go. With 0.28125 s left,
        // k is 0.9375, the sine peaks at 1 and the swing is about 13.1; at 0 the swing is 0, so
        // the button ends at home.
        const float k = shakeLeft_ / ShakeSeconds;
        const float swing = std::sin((1.0f - k) * 6.2831853f * 4.0f) * ShakeAmplitude * k;
        transform->SetLocalPosition({home_.x + swing, home_.y});
    } else {
        transform->SetLocalPosition(home_);
    }
}

}  // namespace fw
