#pragma once

// Marks the code a callgrind run counts. scripts/bench-instructions starts the benchmarks under
// valgrind with collection off; only what runs inside a CountedRegion is counted, so set-up,
// warm-up and the resets between batches stay out of the figures. Outside valgrind a region
// costs a handful of instructions.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define FW_BENCH_CALLGRIND 1
#endif

namespace fw::bench {

/// Which part of the frame a benchmark wants counted.
enum class Counted {
    Nothing,
    /// Only PhysicsWorld::Step (with the b2World::Step inside it).
    PhysicsSteps,
    /// The whole frame: update, fixed steps, draw list.
    Frames,
};

/// Set by each benchmark before it runs.
inline Counted counted = Counted::Nothing;

/// Counts instructions from construction to destruction when `what` is being counted.
class CountedRegion {
public:
    explicit CountedRegion(Counted what) : on_(what != Counted::Nothing && what == counted) { Toggle(); }
    ~CountedRegion() { Toggle(); }
    CountedRegion(const CountedRegion&) = delete;
    CountedRegion& operator=(const CountedRegion&) = delete;

private:
    void Toggle() const {
#ifdef FW_BENCH_CALLGRIND
        if (on_) CALLGRIND_TOGGLE_COLLECT;
#endif
    }
    bool on_;
};

}  // namespace fw::bench
