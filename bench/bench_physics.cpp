// The physics step of the match at its worst (see worst_match.h): six fighters alive or as
// fresh ragdolls, 150 segment-cast arrows in flight, effects playing. Each iteration is one
// whole frame of the loop; the time reported is the time spent in PhysicsWorld::Step only
// (the engine's sync before and after b2World::Step, with the step itself), next to Box2D's
// own timing of b2World::Step and their ratio.
//
// The "counted" runs take a fixed number of frames for scripts/bench-instructions, which
// counts the instructions of PhysicsWorld::Step and of b2World::Step inside it under callgrind.
#include <benchmark/benchmark.h>

#include "engine/physics/physics_world.h"
#include "instruction_count.h"
#include "worst_match.h"

using fw::bench::Fighters;
using fw::bench::WorstMatch;

namespace {

constexpr int kCountedFrames = 600;

void BM_WorstPhysicsStep(benchmark::State& state, Fighters fighters) {
    WorstMatch match(fighters);
    fw::bench::counted = fw::bench::Counted::PhysicsSteps;
    double physics = 0.0, box2d = 0.0;
    for (auto _ : state) {
        if (match.BatchOver()) match.Hold();
        WorstMatch::ResetPhysicsClock();
        match.Frame();
        state.SetIterationTime(WorstMatch::PhysicsSeconds());
        physics += WorstMatch::PhysicsSeconds();
        box2d += WorstMatch::Box2DSeconds();
    }
    fw::bench::counted = fw::bench::Counted::Nothing;
    const double frames = static_cast<double>(state.iterations());
    state.counters["box2d_us"] = box2d / frames * 1e6;
    state.counters["engine_over_box2d"] = box2d > 0.0 ? physics / box2d : 0.0;
    state.counters["bodies"] = static_cast<double>(fw::engine::PhysicsWorld::BodyCount());
    state.counters["arrows_low"] = match.ArrowsAtBatchEnd();
    state.counters["dead"] = match.DeadFighters();
}
BENCHMARK_CAPTURE(BM_WorstPhysicsStep, alive, Fighters::Alive)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_WorstPhysicsStep, dead, Fighters::Dead)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_WorstPhysicsStep, alive_counted, Fighters::Alive)
    ->UseManualTime()
    ->Iterations(kCountedFrames)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_WorstPhysicsStep, dead_counted, Fighters::Dead)
    ->UseManualTime()
    ->Iterations(kCountedFrames)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
