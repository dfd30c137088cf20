/*
 * Moves a content object behind a fixed panel in response to drags, the wheel and code, working in
 * layout pixels. Pointer moves shift the content at once and add up in dragAccum_; Update turns
 * that sum into a velocity each frame, then uses it to coast after release. Every shift goes
 * through MoveContent, and ConstrainOffset measures how far the result lies out of bounds, so it
 * has to be asked again after each move. An enabled CenterOnChild takes over from coasting and the
 * spring once the drag ends.
 */
#include "engine/ui/scroll_view.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/center_on_child.h"
#include "engine/ui/ui_root.h"

namespace fw::engine {

// Can return null, so callers must check.
GameObject* ScrollView::Content() const {
    if (GameObject* c = content.Get()) return c;
    if (!gameObject) return nullptr;
    for (const auto& child : gameObject->Children())
        if (!child->Destroying()) return child.get();
    return nullptr;
}

Vec2 ScrollView::Mask(Vec2 v) const {
    if (movement == Movement::Horizontal) return {v.x, 0.0f};
    if (movement == Movement::Vertical) return {0.0f, v.y};
    return v;
}

void ScrollView::MoveContent(Vec2 layoutDelta) {
    GameObject* c = Content();
    if (!c || !c->Parent()) return;
    Vec2 d = Mask(layoutDelta);
    // The content's position is in its parent's space; take the delta there.
    Affine2 parentM{};
    WidgetPlacement pp;
    if (!c->Parent()->GetComponent<UIRoot>() && UIPlacementOf(*c->Parent(), nullptr, pp, true)) parentM = pp.toLayout;
    // The inverse undoes the parent's scale and rotation: under a parent scaled by 2, a layout
    // delta of 10 becomes a local step of 5. ApplyDirection leaves the parent's translation out,
    // as a delta needs.
    c->transform.SetLocalPosition(c->transform.LocalPosition() + parentM.Inverse().ApplyDirection(d));
}

Vec2 ScrollView::ConstrainOffset() const {
    GameObject* c = Content();
    UIRect bounds;
    if (!c || !UIBoundsOf(*c, true, bounds)) return {};
    const UIRect view = LayoutRect();
    // For a view from 0 to 100 and content 300 long: a start at 20 gives -20, a start at -250 (end
    // at 50) gives 50, and a start at -100 gives 0. Content no longer than the view is pinned to
    // the start.
    auto axis = [](float v0, float vSize, float c0, float cSize) {
        if (cSize <= vSize) return v0 - c0;
        if (c0 > v0) return v0 - c0;
        if (c0 + cSize < v0 + vSize) return (v0 + vSize) - (c0 + cSize);
        return 0.0f;
    };
    return Mask({axis(view.x, view.w, bounds.x, bounds.w), axis(view.y, view.h, bounds.y, bounds.h)});
}

void ScrollView::ResetPosition() {
    GameObject* c = Content();
    UIRect bounds;
    velocity_ = {};
    if (!c || !UIBoundsOf(*c, true, bounds)) return;
    const UIRect view = LayoutRect();
    MoveContent({view.x - bounds.x, view.y - bounds.y});
}

void ScrollView::Scroll(Vec2 wheel) {
    if (Dragging()) return;  // the finger holding the content wins
    Vec2 d{};
    switch (movement) {
        case Movement::Vertical:
            d = {0.0f, wheel.y};
            break;
        case Movement::Horizontal:
            d = {wheel.y - wheel.x, 0.0f};
            break;
        case Movement::Unrestricted:
            d = {-wheel.x, wheel.y};
            break;
    }
    // A wheel turn off the view's axis leaves coasting and centring undisturbed.
    if (d.SqrLength() <= 0.0f) return;
    velocity_ = {};
    MoveContent(d * wheelStep);
    if (restrictWithinBounds) MoveContent(ConstrainOffset());
    if (auto* centre = gameObject->GetComponent<CenterOnChild>(); centre && centre->IsActiveAndEnabled())
        centre->Recenter();
}

void ScrollView::ScrollIntoView(const UIRect& r, float margin) {
    velocity_ = {};
    const UIRect view = LayoutRect();
    // With a view from 0 to 100 and margin 10, the target range is 10 to 90: a rectangle from 85
    // to 105 moves by -15, one starting at -5 moves by 15.
    auto axis = [margin](float v0, float vSize, float r0, float rSize) {
        const float lo = v0 + margin, hi = v0 + vSize - margin;
        if (rSize > hi - lo || r0 < lo) return lo - r0;  // too big: show its start
        if (r0 + rSize > hi) return hi - (r0 + rSize);
        return 0.0f;
    };
    MoveContent({axis(view.x, view.w, r.x, r.w), axis(view.y, view.h, r.y, r.h)});
    // Bounds win over the margin, so an item at the very start of the content ends up flush with
    // the panel's edge.
    if (restrictWithinBounds) MoveContent(ConstrainOffset());
}

void ScrollView::OnPointerDown(const UIPointer& p) {
    if (Dragging()) return;  // one finger drags; others are held but ignored
    // Dragging() tests for an id of 0 or more, so a negative id would not count as a drag.
    dragPointer_ = p.id;
    velocity_ = {};
    dragAccum_ = {};
    if (auto* centre = gameObject->GetComponent<CenterOnChild>()) centre->Stop();
    onDragStarted.Invoke();
}

void ScrollView::OnPointerMove(const UIPointer& p) {
    if (p.id != dragPointer_) return;
    Vec2 d = Mask(p.delta);
    if (restrictWithinBounds) {
        // Past an edge the content follows at half speed, so the edge is felt.
        Vec2 off = ConstrainOffset();
        // The offset points back inside, so opposite signs mean moving further out: with off.x at
        // -20, a move of 8 becomes 4 while -8 keeps its full length.
        if (off.x != 0.0f && off.x * d.x < 0.0f) d.x *= 0.5f;
        if (off.y != 0.0f && off.y * d.y < 0.0f) d.y *= 0.5f;
    }
    MoveContent(d);
    dragAccum_ += d;
}

void ScrollView::EndDrag() {
    // Cleared before the event, so handlers already see Dragging() as false.
    dragPointer_ = -1;
    onDragFinished.Invoke();
    if (auto* centre = gameObject->GetComponent<CenterOnChild>(); centre && centre->IsActiveAndEnabled()) {
        velocity_ = {};
        centre->Recenter();
    }
}

void ScrollView::OnPointerUp(const UIPointer& p) {
    if (p.id == dragPointer_) EndDrag();
}

void ScrollView::OnPointerCancel(const UIPointer& p) {
    if (p.id == dragPointer_) EndDrag();
}

// Drops the drag without raising onDragFinished.
void ScrollView::OnDisable() {
    dragPointer_ = -1;
    velocity_ = {};
}

void ScrollView::RemapReferences(const CloneMap& map) { content = map.Map(content); }

void ScrollView::Update() {
    const float dt = Time::unscaledDeltaTime;
    if (!(dt > 0.0f)) return;
    if (Dragging()) {
        // Averages the old velocity with this frame's: 10 pixels in 0.02 s is 500, so from rest it
        // reads 250, then 375. A finger held still halves it each frame, so pausing before release
        // kills the momentum.
        velocity_ = Vec2::Lerp(velocity_, dragAccum_ / dt, 0.5f);
        dragAccum_ = {};
        return;
    }
    auto* centre = gameObject->GetComponent<CenterOnChild>();
    if (centre && centre->IsActiveAndEnabled()) return;  // the centring spring owns the content
    if (velocity_.SqrLength() > 1.0f) {
        MoveContent(velocity_ * dt);
        // The exponential makes the decay independent of frame rate; at the default 6, about 5 %
        // of the speed is left after half a second.
        velocity_ *= std::exp(-momentumDamping * dt);
    } else {
        velocity_ = {};
    }
    if (!restrictWithinBounds) return;
    Vec2 off = ConstrainOffset();
    if (off.SqrLength() <= 0.0f) return;
    // Coasting outward stops at the edge; the spring brings the content back.
    if (off.x != 0.0f) velocity_.x = 0.0f;
    if (off.y != 0.0f) velocity_.y = 0.0f;
    // Within half a pixel the content jumps home, since the exponential approach below would never
    // quite arrive.
    if (off.SqrLength() < 0.25f) {
        MoveContent(off);
    } else {
        // At strength 12 and 60 frames a second, each frame closes about 18 % of the gap.
        MoveContent(off * (1.0f - std::exp(-springStrength * dt)));
    }
}

}  // namespace fw::engine
