#pragma once

#include "engine/core/event.h"
#include "engine/ui/widget.h"

namespace fw::engine {

/// An invisible region that reports the pointers that go down on it: where they go down, every
/// move while held (wherever it is), and where they go up. Several pointers may be held at once;
/// each event names its pointer.
class DragArea : public Widget {
public:
    DragArea() { blocksInput = true; }

    Event<const UIPointer&> onPointerDown;
    Event<const UIPointer&> onDrag;
    /// Also raised when the pointer is handed elsewhere. An area hidden or destroyed while held
    /// reports nothing more for that pointer.
    Event<const UIPointer&> onPointerUp;

    bool AcceptsInput() const override { return true; }
    void OnPointerDown(const UIPointer& p) override { onPointerDown.Invoke(p); }
    void OnPointerMove(const UIPointer& p) override { onDrag.Invoke(p); }
    void OnPointerUp(const UIPointer& p) override { onPointerUp.Invoke(p); }
    void OnPointerCancel(const UIPointer& p) override { onPointerUp.Invoke(p); }
};

}  // namespace fw::engine
