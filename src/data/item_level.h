#pragma once

#include <algorithm>
#include <cstdint>

namespace fw {

/// The highest upgrade level an outfit, bow or jewel can have.
///
/// Upgrades never come near it: one level of the cheapest item costs 200 × 1.05^level coins,
/// about 8e12 at level 500, far beyond any economy of the game. It is also low enough that every
/// stat stays finite for every item the catalogue may hold: the health curve gives
/// 100 × 1.08^500 ≈ 5e18, an item with the steepest growth (levelMultiple 1.1) and the largest
/// base (100,000) gives 1.1^500 × 1e5 ≈ 5e25, and even a lethal hit (maximum health × 100)
/// doubled by a critical stays near 1e29, far below the float limit of 3.4e38.
inline constexpr std::int32_t MaxItemLevel = 500;

/// `level` within 0 to MaxItemLevel: what the stat formulas use, whatever a save or a caller
/// hands them.
constexpr std::int32_t ClampItemLevel(std::int32_t level) { return std::clamp(level, 0, MaxItemLevel); }

}  // namespace fw
