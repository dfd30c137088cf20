#pragma once

#include <cstdint>
#include <random>
#include <span>
#include <vector>

namespace fw::engine {

/// The game's one source of randomness. Seed it (--seed N) to repeat a run exactly.
class Random {
public:
    static void InitState(std::uint64_t seed);
    /// Integer draw: a <= n < b. An empty range (b <= a) gives a.
    static int Range(int a, int b);
    /// Real draw: a <= x <= b (the bounds may come in either order).
    static float Range(float a, float b);
    /// Real draw in [0, 1].
    static float Value();
    /// The seed last set (a random one at start when none is given).
    static std::uint64_t Seed();

    /// The underlying engine, for standard distributions (shuffles and the like).
    static std::mt19937_64& Engine();

    /// The generator's full state as words (a few hundred): put back with LoadState, the source
    /// draws the same numbers again from that point on, whatever was drawn since. The words are
    /// the generator's own text form, so they belong to this build's standard library.
    static std::vector<std::uint64_t> SaveState();
    /// False, with the state left as it was, unless `words` is a state SaveState gave.
    static bool LoadState(std::span<const std::uint64_t> words);
};

}  // namespace fw::engine
