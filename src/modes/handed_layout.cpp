/*
 * Switches registered HUD objects between their right-handed places and left-handed ones when the
 * setting changes. Owners register pieces through Mirror or Place, which act at once if the left
 * layout is already showing, so registration may come before or after Awake. Apply then moves the
 * pieces only when the side really changes, because mirroring is a toggle: running it twice for
 * the same side would put them back. Objects are held as Refs, and ones that no longer resolve are
 * skipped.
 */
#include "modes/handed_layout.h"

#include <vector>

#include "data/game_settings.h"
#include "engine/core/game_object.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_root.h"
#include "modes/hud_widgets.h"

namespace fw {

using engine::Anchor;
using engine::GameObject;
using engine::Vec2;

namespace {

Anchor Mirrored(Anchor a) {
    switch (a) {
        case Anchor::Left: return Anchor::Right;
        case Anchor::Right: return Anchor::Left;
        case Anchor::TopLeft: return Anchor::TopRight;
        case Anchor::TopRight: return Anchor::TopLeft;
        case Anchor::BottomLeft: return Anchor::BottomRight;
        case Anchor::BottomRight: return Anchor::BottomLeft;
        default: return a;
    }
}

void MirrorWidgets(GameObject& obj) {
    std::vector<engine::Widget*> widgets;
    obj.GetComponents(widgets);
    for (engine::Widget* w : widgets) {
        // A pivot of 0 becomes 1, so a fill that grew rightwards from its left edge now grows
        // leftwards from its right edge; a centre pivot of 0.5 stays.
        w->pivot.x = 1.0f - w->pivot.x;
        if (auto* label = dynamic_cast<engine::Label*>(w)) {
            if (label->alignment == engine::TextAlignH::Left) {
                label->alignment = engine::TextAlignH::Right;
            } else if (label->alignment == engine::TextAlignH::Right) {
                label->alignment = engine::TextAlignH::Left;
            }
        }
        if (auto* sprite = dynamic_cast<engine::Sprite*>(w); sprite && sprite->fillDirection == engine::FillDirection::Horizontal)
            sprite->invertFill = !sprite->invertFill;
    }
}

void MirrorObject(GameObject& obj) {
    if (engine::Widget* primary = engine::PrimaryWidget(obj)) primary->anchor = Mirrored(primary->anchor);
    MirrorWidgets(obj);
    // Offsets count from the anchor, so both must flip together: TopRight with (-90, 90) becomes
    // TopLeft with (90, 90).
    const Vec2 p = obj.transform.LocalPosition();
    const Vec2 flipped{-p.x, p.y};
    // A HUD button keeps its own resting place (it shakes around it).
    if (auto* button = obj.GetComponent<HudActionButton>()) {
        button->SetHome(flipped);
    } else {
        obj.transform.SetLocalPosition(flipped);
    }
    for (const auto& child : obj.Children()) MirrorObject(*child);
}

}  // namespace

void HandedLayout::MirrorTree(GameObject& obj) { MirrorObject(obj); }

void HandedLayout::MoveTo(GameObject& obj, Anchor anchor, Vec2 position) {
    if (engine::Widget* primary = engine::PrimaryWidget(obj)) primary->anchor = anchor;
    // SetHome is needed here too, since HudActionButton::Update writes its home back each frame
    // and would undo a plain move.
    if (auto* button = obj.GetComponent<HudActionButton>()) {
        button->SetHome(position);
    } else {
        obj.transform.SetLocalPosition(position);
    }
}

void HandedLayout::Mirror(GameObject& obj) {
    mirrored_.emplace_back(&obj);
    if (left_) MirrorTree(obj);
}

void HandedLayout::Place(GameObject& obj, Anchor leftAnchor, Vec2 leftPosition) {
    // The current anchor and position are saved before any move, since they are what Apply returns
    // to for the right hand.
    const engine::Widget* primary = engine::PrimaryWidget(obj);
    placed_.push_back({&obj, leftAnchor, primary ? primary->anchor : Anchor::None, leftPosition,
                       obj.transform.LocalPosition()});
    if (left_) MoveTo(obj, leftAnchor, leftPosition);
}

void HandedLayout::Apply(bool left) {
    if (left == left_) return;
    left_ = left;
    for (const auto& ref : mirrored_)
        if (GameObject* obj = ref.Get()) MirrorTree(*obj);
    for (const Placed& p : placed_)
        if (GameObject* obj = p.object.Get())
            MoveTo(*obj, left ? p.leftAnchor : p.rightAnchor, left ? p.leftPosition : p.rightPosition);
}

void HandedLayout::Refresh() { Apply(GameSettings::LeftHanded()); }

void HandedLayout::Awake() {
    engine::Ref<HandedLayout> self(this);
    listener_ = GameSettings::OnChange.Add([self] {
        if (HandedLayout* h = self.Get()) h->Refresh();
    });
    Refresh();
}

void HandedLayout::OnDestroy() {
    if (listener_) GameSettings::OnChange.Remove(listener_);
    // Cleared so that a second call removes nothing.
    listener_ = 0;
}

}  // namespace fw
