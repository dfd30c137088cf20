#pragma once

#include "engine/core/component.h"

namespace fw::engine {

/// Lays its object's active children out in cells, in child order, leaving no gap for hidden
/// ones: the first cell's centre is the object's origin, rows run right and lines run down
/// (Horizontal), or columns run down and lines run right (Vertical). Call Reposition after
/// showing, hiding, adding or removing children; it also runs once at Start.
class Grid : public Component {
public:
    enum class Arrangement { Horizontal, Vertical };

    Arrangement arrangement = Arrangement::Horizontal;
    /// Cell size in layout pixels.
    float cellWidth = 200.0f;
    float cellHeight = 200.0f;
    /// Cells per line before starting the next; 0 or less puts every cell on one line.
    int maxPerLine = 0;
    /// Centres the whole block on the origin instead of starting at it (star rows).
    bool centered = false;

    void Start() override { Reposition(); }
    /// Moves the active children to their cells now. Children being destroyed are skipped.
    void Reposition();
};

}  // namespace fw::engine
