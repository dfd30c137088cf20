/*
 * Collects the active children, derives columns and rows from their number, and sets each one's
 * local position from its index.
 */
#include "engine/ui/grid.h"

#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"

namespace fw::engine {

void Grid::Reposition() {
    if (!gameObject) return;
    std::vector<Transform*> cells;
    for (const auto& child : gameObject->Children())
        if (child->ActiveSelf() && !child->Destroying()) cells.push_back(&child->transform);
    const int n = static_cast<int>(cells.size());
    if (n == 0) return;
    const int perLine = maxPerLine > 0 ? maxPerLine : n;
    // Rounds up: 7 cells at 3 per line need 3 lines.
    const int lines = (n + perLine - 1) / perLine;
    const int along = std::min(n, perLine);
    const bool horizontal = arrangement == Arrangement::Horizontal;
    const int cols = horizontal ? along : lines;
    const int rows = horizontal ? lines : along;
    Vec2 offset{};
    // Three columns of 200 start at -200, putting the middle one on the origin. A partly filled
    // last line keeps the block's offset and is not centred by itself.
    if (centered) offset = {-(cols - 1) * cellWidth * 0.5f, -(rows - 1) * cellHeight * 0.5f};
    for (int i = 0; i < n; ++i) {
        const int inLine = i % perLine, line = i / perLine;
        const int col = horizontal ? inLine : line;
        const int row = horizontal ? line : inLine;
        cells[i]->SetLocalPosition(offset + Vec2{col * cellWidth, row * cellHeight});
    }
}

}  // namespace fw::engine
