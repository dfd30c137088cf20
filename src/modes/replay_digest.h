#pragma once

#include <cstdint>

namespace fw {

/// A hash of the fight as it stands: every body part's pose, every arrow's position and every
/// fighter's health and mana, in the order the scene holds them. Two runs of one fight agree
/// on it to the last bit; a replay compares it with the recording's when the match ends.
std::uint64_t MatchDigest();

}  // namespace fw
