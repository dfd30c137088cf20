/*
 * Draws a bot difficulty at random from the level's two bounds.
 */
#include "data/level.h"

#include "engine/core/random.h"

namespace fw {

std::int32_t Level::botDifficulty() const { return engine::Random::Range(minDifficulty, maxDifficulty); }

}  // namespace fw
