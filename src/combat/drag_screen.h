#pragma once

#include <utility>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/vec2.h"

namespace fw::engine {
class DragArea;
}

namespace fw {

/// The touch source of the aiming input: turns presses, drags and releases on the screen into
/// three events. Positions are window pixels (y down).
///
/// Pointers reach it through the three handlers, either from a screen-covering UI drag area
/// (BindTo) or, with `readRawInput`, straight from the frame's pointer events: then only
/// pointers that went down here count, and pointers the UI took (buttons) are left alone.
class DragScreen : public engine::Component {
public:
    /// Where the running drag was pressed, in window pixels.
    engine::Vec2 startDrag{};
    /// Where the running drag was last seen, in window pixels.
    engine::Vec2 endDrag{};
    /// A press is held.
    bool dragging = false;

    /// Raised with startDrag when a drag begins.
    engine::Event<engine::Vec2> onDragStart;
    /// Raised with endDrag on every move of a held pointer.
    engine::Event<engine::Vec2> onDragging;
    /// Raised when any pointer lifts.
    engine::Event<> onDragEnd;

    /// Read the frame's raw pointer events in Update (when no UI drag area feeds the handlers).
    bool readRawInput = true;
    /// With raw input, only presses within this part of the window start a drag: from
    /// areaLeft to areaRight, as fractions of its width (the whole width by default; the duel
    /// gives each player a half). Moves and the lift of a held pointer count wherever they go,
    /// so a mouse drag stays with the half where it started.
    float areaLeft = 0.0f;
    float areaRight = 1.0f;
    /// True when a press at `screen` (window pixels) lies in the area.
    bool InArea(engine::Vec2 screen) const;

    engine::ListenerId AddOnDragStart(engine::Event<engine::Vec2>::Handler h) { return onDragStart.Add(std::move(h)); }
    engine::ListenerId AddOnDragging(engine::Event<engine::Vec2>::Handler h) { return onDragging.Add(std::move(h)); }
    engine::ListenerId AddOnDragEnd(engine::Event<>::Handler h) { return onDragEnd.Add(std::move(h)); }
    void RemoveOnDragStart(engine::ListenerId id) { onDragStart.Remove(id); }
    void RemoveOnDragging(engine::ListenerId id) { onDragging.Remove(id); }
    void RemoveOnDragEnd(engine::ListenerId id) { onDragEnd.Remove(id); }

    /// Feeds the handlers from `area`'s pointer events (window pixels) and stops reading raw
    /// input. The subscription ends with this component or at the next BindTo.
    void BindTo(engine::DragArea& area);

    /// A pointer went down. Ignored while a drag is held (a second finger does not restart it).
    void OnPointerDown(engine::Vec2 screen);
    /// A held pointer moved.
    void OnDrag(engine::Vec2 screen);
    /// A pointer went up: the drag ends, whichever finger lifted.
    void OnPointerUp();

    void Update() override;
    void OnDestroy() override;

private:
    void Unbind();
    engine::Ref<engine::DragArea> area_;
    engine::ListenerId downId_ = 0, dragId_ = 0, upId_ = 0;

    // Pointers whose press this source saw (raw input): only their moves and lifts count.
    static constexpr int kMaxHeld = 10;
    int held_[kMaxHeld] = {};
    int heldCount_ = 0;
    bool Held(int id) const;
    void Forget(int id);
};

}  // namespace fw
