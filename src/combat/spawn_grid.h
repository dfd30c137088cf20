#pragma once

#include <span>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/vec2.h"

namespace fw {

/// Spawn points on both halves of the screen, on a square grid of `gridSize` world units.
///
/// The grid is built when the component wakes (or by CreateGrid): columns from 3 × gridSize
/// outward, rows from the centre line up and down, keeping two cells clear of the top.
/// Points are (x, y) in world units; the match is flat, so the third axis is always 0.
class SpawnGrid : public engine::Component {
public:
    /// Half the screen's width (x) and height (y) in world units, taken when the grid is built.
    engine::Vec2 ScreenSize{};
    std::vector<engine::Vec2> LeftSpawn;
    std::vector<engine::Vec2> RightSpawn;
    bool gridCreated = false;
    /// Cell size in world units; above 0.
    float gridSize = 7.0f;
    /// The highest row height met while building (rows that were too high included).
    float bestY = 0.0f;

    void Awake() override;

    /// Builds the grid for the current screen (GameUtils::GetScreenWorldSize).
    void CreateGrid();
    /// Builds the grid for a screen of the given half sizes.
    void CreateGrid(engine::Vec2 screenHalfSize);

    /// A free point on one half, jittered by up to gridSize / 25 on each axis.
    ///
    /// `existPoints` are the fighters already on that half. `boxed` limits |x| and |y| of the
    /// preferred points on each axis where it is above 0 ((0, 0): no box).
    /// When no grid point qualifies at all (every point of the side is boxed in and crowded, or
    /// the screen is too narrow for a column), the result is still usable: the side's grid point
    /// farthest from the existing fighters, or with an empty grid the point at 70 % of the half
    /// width on the centre line of that side.
    engine::Vec2 GetNextSpawnPoint(std::span<const engine::Vec2> existPoints, bool left, engine::Vec2 boxed) const;
};

}  // namespace fw
