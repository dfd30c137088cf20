// Cost of aim assist's arc: the arrow's whole flight predicted up to its first hit, as the game
// does for each arrow of a volley on every frame of a drag while aim assist is on. Measured in
// the match at its worst (worst_match.h: six fighters with their bodies, shields and effects in
// the physics world), for a flat shot into the other side and for a lob that flies the longest.
// Target: under 0.2 ms for a flight, so a three-arrow bow stays well inside a frame.
#include <benchmark/benchmark.h>

#include "combat/aim_arc.h"
#include "worst_match.h"

using fw::AimArc;
using fw::bench::Fighters;
using fw::bench::WorstMatch;
using fw::engine::Vec2;

namespace {

void BM_AimArc(benchmark::State& state, Vec2 velocity) {
    WorstMatch match(Fighters::Alive);
    for (int i = 0; i < WorstMatch::kBatchFrames; ++i) match.Frame();
    AimArc arc;
    std::size_t points = 0;
    int hits = 0;
    for (auto _ : state) {
        AimArc::Predict({-45.0f, 0.0f}, velocity, 0, 1.0f, arc);
        points += arc.points.size();
        hits += arc.hits ? 1 : 0;
        benchmark::DoNotOptimize(arc.points.data());
    }
    state.counters["steps"] = static_cast<double>(points) / static_cast<double>(state.iterations());
    state.counters["hits"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK_CAPTURE(BM_AimArc, flat, Vec2{100.0f, 4.0f})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_AimArc, lob, Vec2{45.0f, 60.0f})->Unit(benchmark::kMicrosecond);

}  // namespace
