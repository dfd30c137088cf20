#pragma once

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/ui/widget.h"

namespace fw::engine {

class GameObject;

/// A clipped window onto a larger `content` that a pointer drags, with momentum after release
/// and a spring back inside the bounds. Its rectangle is the visible panel: children are drawn
/// and touched only inside it. With a CenterOnChild on the same object, a release centres the
/// nearest child instead of coasting.
///
/// Runs on real time (the UI keeps working while the game is paused).
class ScrollView : public Widget {
public:
    enum class Movement { Horizontal, Vertical, Unrestricted };

    ScrollView() { blocksInput = true; }

    Movement movement = Movement::Horizontal;
    /// The object that moves (a descendant). Null: the first child.
    Ref<GameObject> content;
    /// After release the speed falls by e^(−momentumDamping × seconds).
    float momentumDamping = 6.0f;
    /// Keeps the content's edges at the panel's edges (a shorter content sits at the start).
    bool restrictWithinBounds = true;
    /// Rate (1/s) at which content dragged past its bounds returns.
    float springStrength = 12.0f;
    /// Layout pixels the content moves per notch of the mouse wheel.
    float wheelStep = 120.0f;

    Event<> onDragStarted;
    Event<> onDragFinished;

    GameObject* Content() const;
    bool Dragging() const { return dragPointer_ >= 0; }
    /// Layout pixels per second.
    Vec2 Velocity() const { return velocity_; }

    /// Puts the content's start (left or top edge) at the panel's start and stops it.
    void ResetPosition();
    /// Moves the content by `layoutDelta` layout pixels, limited to the movement's axes.
    void MoveContent(Vec2 layoutDelta);
    /// How far (layout pixels) the content must move to sit inside the bounds; {0, 0} when it does.
    Vec2 ConstrainOffset() const;
    /// Stops any coasting.
    void StopMomentum() { velocity_ = {}; }
    /// Turns of the mouse wheel (Input::WheelDelta, notches): wheel up brings the start of the
    /// content into view. A horizontal view also takes the vertical wheel. The content stops at
    /// its bounds (no spring), and with a CenterOnChild the nearest child is centred after.
    void Scroll(Vec2 wheelNotches);
    /// Moves the content the least that puts `layoutRect` inside the panel (as much of it as
    /// fits), `margin` layout pixels in from the edges. Stops any coasting.
    void ScrollIntoView(const UIRect& layoutRect, float margin = 0.0f);

    bool AcceptsInput() const override { return true; }
    bool ClipsChildren() const override { return true; }
    void OnPointerDown(const UIPointer& p) override;
    void OnPointerMove(const UIPointer& p) override;
    void OnPointerUp(const UIPointer& p) override;
    void OnPointerCancel(const UIPointer& p) override;
    void Update() override;
    void OnDisable() override;
    void RemapReferences(const CloneMap& map) override;

    /// `v` with the components off the movement's axes zeroed.
    Vec2 Mask(Vec2 v) const;

private:
    void EndDrag();

    int dragPointer_ = -1;
    Vec2 velocity_{};
    Vec2 dragAccum_{};
};

}  // namespace fw::engine
