/*
 * Builds mirrored lists of spawn points for the two screen halves and picks one for a fighter.
 * CreateGrid has to run first to fill the lists; GetNextSpawnPoint then sorts one side into
 * preferred and fallback points, draws at random from the better group that has any, and adds
 * jitter. A chosen point is not reserved: the caller passes the occupied ones on each call.
 */
#include "combat/spawn_grid.h"

#include <cmath>
#include <limits>

#include "data/game_utils.h"
#include "engine/core/random.h"

namespace fw {

using engine::Vec2;

void SpawnGrid::Awake() { CreateGrid(); }

void SpawnGrid::CreateGrid() { CreateGrid(GameUtils::GetScreenWorldSize()); }

void SpawnGrid::CreateGrid(Vec2 screenHalfSize) {
    ScreenSize = screenHalfSize;
    const float w = ScreenSize.x, h = ScreenSize.y, g = gridSize;
    LeftSpawn.clear();
    RightSpawn.clear();
    // A cell size of 0 would divide by zero; with no columns both lists stay empty and
    // GetNextSpawnPoint uses its fixed position.
    const int columns = g > 0.0f ? static_cast<int>(w / g) : 0;
    const int rows = g > 0.0f ? static_cast<int>(h / g) : 0;
    for (int i = 3; i < columns; ++i) {
        for (int j = 0; j < rows; ++j) {
            const float y = g * static_cast<float>(j);
            const float x = g * static_cast<float>(i);
            if (y > bestY) bestY = y;
            // With half sizes (40, 22) and g = 7, x is 21 or 28 and y must be below 8, so rows 0
            // and 7 pass and 14 does not.
            if (w > x && y < h - 2.0f * g) {
                RightSpawn.push_back({x, y});
                LeftSpawn.push_back({-x, y});
                // Row 0 is the centre line; mirroring it would list the same point twice.
                if (j > 0) {
                    RightSpawn.push_back({x, -y});
                    LeftSpawn.push_back({-x, -y});
                }
            }
        }
    }
    gridCreated = true;
}

Vec2 SpawnGrid::GetNextSpawnPoint(std::span<const Vec2> existPoints, bool left, Vec2 boxed) const {
    const std::vector<Vec2>& side = left ? LeftSpawn : RightSpawn;
    const float g = gridSize;
    std::vector<Vec2> preferred, fallback;
    for (const Vec2& p : side) {
        if ((boxed.x > 0.0f && std::fabs(p.x) > boxed.x) || (boxed.y > 0.0f && std::fabs(p.y) > boxed.y)) {
            fallback.push_back(p);
            continue;
        }
        bool roomy = true;
        bool free = true;
        for (const Vec2& e : existPoints) {
            const float d = Vec2::Distance(p, e);
            if (d < g) roomy = false;
            // The sideways test rules out points straight above or below a fighter, however far
            // away they are.
            if (d < 2.0f * g || std::fabs(e.x - p.x) < g) {
                free = false;
                break;
            }
        }
        if (free) preferred.push_back(p);
        if (roomy) fallback.push_back(p);
    }

    Vec2 chosen;
    if (!preferred.empty()) {
        chosen = preferred[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(preferred.size())))];
    } else if (!fallback.empty()) {
        chosen = fallback[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(fallback.size())))];
    } else if (!side.empty()) {
        // Every point is boxed in and crowded: take the one with the most room around it.
        float bestRoom = -1.0f;
        for (const Vec2& p : side) {
            float room = std::numeric_limits<float>::max();
            for (const Vec2& e : existPoints) room = std::fmin(room, Vec2::Distance(p, e));
            if (room > bestRoom) {
                bestRoom = room;
                chosen = p;
            }
        }
    } else {
        // A screen too narrow for any column still gets the fighter on its own half.
        chosen = {(left ? -0.7f : 0.7f) * ScreenSize.x, 0.0f};
    }
    // For the default cell of 7 this is 0.28 units either way.
    const float jitter = g / 25.0f;
    chosen.x += engine::Random::Range(-jitter, jitter);
    chosen.y += engine::Random::Range(-jitter, jitter);
    return chosen;
}

}  // namespace fw
