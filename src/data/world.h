#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/level.h"

namespace fw {

/// One world of the campaign map: its levels in map order. A world holds at most 100 levels
/// (a level is named world × 100 + level).
struct World {
    std::int32_t id = 0;
    /// Shown in titles.
    std::string name;
    /// Read from the map; no screen uses it.
    std::int32_t price = 0;
    std::vector<Level> levelList;

    std::int32_t LevelCount() const { return static_cast<std::int32_t>(levelList.size()); }
};

}  // namespace fw
