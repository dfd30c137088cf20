#pragma once

#include <array>
#include <cstdint>

#include "data/chest_reward.h"

namespace fw {

class GameData;

/// The ring of ten rewards that the victory spin and the holiday box draw from, by level bracket,
/// with L = level + 1:
///
/// | tile | bracket 0         | bracket 1           | bracket 2           |
/// |------|-------------------|---------------------|---------------------|
/// | 0    | 30 × L coins      | 40 × L coins        | 50 × L coins        |
/// | 1    | 40 × L coins      | 50 × L coins        | 60 × L coins        |
/// | 2    | 50 × L coins      | 60 × L coins        | 70 × L coins        |
/// | 3    | 1 mana potion     | 2 mana potions      | 10 mana potions     |
/// | 4    | 2 mana potions    | 4 mana potions      | 15 mana potions     |
/// | 5    | 3 mana potions    | 6 mana potions      | 20 mana potions     |
/// | 6    | 5 diamonds        | 10 diamonds         | 15 diamonds         |
/// | 7    | a bow of rank 1   | a bow, rank 1 or 2  | a bow, rank 1 to 3  |
/// | 8    | an outfit, rank 1 | an outfit, 1 or 2   | an outfit, 1 to 3   |
/// | 9    | a jewel of rank 1 | a jewel, 1 or 2     | a jewel, 1 to 3     |
///
/// Items are drawn once per build, uniformly among the chest-available templates (outfits from
/// the blue set): exactly rank 1 in bracket 0, any rank from 1 up in the others.
struct RewardRing {
    static constexpr int TileCount = 10;
    using Tiles = std::array<ChestReward, TileCount>;

    /// The victory spin's bracket: level below 20 is 0, 20 to 59 is 1, 60 and above 2.
    static int SpinBracket(int level);
    /// The holiday box's bracket: level / 20 below 2 (levels up to 39) is 0, 2 (40 to 59) is 1,
    /// 3 or more (60 and above) 2.
    static int HolidayBracket(int level);

    /// The ten rewards of `bracket` (held to 0..2) for `level`. Item tiles whose draw finds no
    /// template hold id −1, which the grant refuses.
    static Tiles Build(int bracket, int level, const GameData& data);

    /// The tile a spin ends on: `steps` tiles on from `start`, round the ring.
    static constexpr int Advance(int start, int steps) { return ((start + steps) % TileCount + TileCount) % TileCount; }
    /// The second prize's tile: the landing tile, or the next one when it is the first prize's,
    /// so the two are never the same tile.
    static constexpr int SecondPrize(int landing, int prize1) {
        return landing == prize1 ? Advance(landing, 1) : landing;
    }

    /// One spin's draw: the highlight starts on tile `start` and takes `steps` steps (20 to 29),
    /// so it stops on Landing(); every tile is equally likely.
    struct SpinDraw {
        int steps = 0;
        int start = 0;
        constexpr int Landing() const { return Advance(start, steps); }
    };
    /// Draws a spin from engine::Random: the step count first, then the start tile. The spin
    /// screen animates it; a headless player takes Landing() at once.
    static SpinDraw DrawSpin();
};

/// Grants one reward: coins, diamonds and mana potions to the profile; an outfit, bow or jewel to
/// the inventory at level 0 (which refuses it when full). Returns false for a reward that was not
/// granted (an item the inventory refused, an unknown type or a negative amount).
bool GrantChestReward(const ChestReward& reward);

}  // namespace fw
