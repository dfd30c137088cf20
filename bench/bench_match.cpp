// Whole frames of the match at its worst (see worst_match.h): update, the fixed step, routines,
// tweens, and the sorted draw list, without rasterizing it (the GPU's work in the window build,
// measured by bench_draw). Held steady between batches, outside the timing.
//
// BM_WorstFrame: six fighters alive or as fresh ragdolls, 150 arrows in flight.
// BM_WorstFrameArrows/N: the same with N arrows in flight; the slope over N is the cost of one
// more arrow (scripts/bench-instructions prints it in instructions).
// The "counted" runs take a fixed number of frames for scripts/bench-instructions.
#include <benchmark/benchmark.h>

#include "instruction_count.h"
#include "worst_match.h"

using fw::bench::Fighters;
using fw::bench::WorstMatch;

namespace {

constexpr int kCountedFrames = 600;

void RunFrames(benchmark::State& state, WorstMatch& match) {
    fw::bench::counted = fw::bench::Counted::Frames;
    for (auto _ : state) {
        if (match.BatchOver()) {
            state.PauseTiming();
            match.Hold();
            state.ResumeTiming();
        }
        match.Frame();
    }
    fw::bench::counted = fw::bench::Counted::Nothing;
    state.counters["arrows_low"] = match.ArrowsAtBatchEnd();
    state.counters["objects"] = static_cast<double>(match.Objects());
    state.counters["drawn"] = static_cast<double>(match.Drawn());
}

void BM_WorstFrame(benchmark::State& state, Fighters fighters) {
    WorstMatch match(fighters);
    RunFrames(state, match);
}
BENCHMARK_CAPTURE(BM_WorstFrame, alive, Fighters::Alive)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_WorstFrame, dead, Fighters::Dead)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_WorstFrame, alive_counted, Fighters::Alive)
    ->Iterations(kCountedFrames)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_WorstFrame, dead_counted, Fighters::Dead)
    ->Iterations(kCountedFrames)
    ->Unit(benchmark::kMicrosecond);

void BM_WorstFrameArrows(benchmark::State& state) {
    WorstMatch match(Fighters::Alive, static_cast<int>(state.range(0)));
    RunFrames(state, match);
}
BENCHMARK(BM_WorstFrameArrows)->ArgName("arrows")->Arg(0)->Arg(75)->Arg(150)->Arg(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WorstFrameArrows)
    ->Name("BM_WorstFrameArrows_counted")
    ->ArgName("arrows")
    ->Arg(0)
    ->Arg(300)
    ->Iterations(kCountedFrames)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
