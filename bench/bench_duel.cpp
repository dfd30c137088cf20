// A whole headless duel: the battlefield screen, its start pressed by --autoplay, 60 seconds of
// two computer archers at level 300 and the result screen, on the real frame loop without
// drawing — what `fletchwar --headless --scene gameplay-2players --autoplay` does. The time is
// the CPU time of one duel from the scene's build to its result line.
#include <cstdint>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/app/app.h"
#include "engine/core/random.h"
#include "engine/core/routine.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/prefs/prefs.h"
#include "modes/two_players_scene.h"

using namespace fw::engine;

namespace {

void BM_HeadlessAutoplayDuel(benchmark::State& state) {
    Prefs::UseMemory();
    App app(AppOptions{.headless = true, .mute = true}, App::Backend::None);
    app.Init();
    std::int64_t frames = 0;
    std::uint64_t seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        World::Clear();
        RoutineScheduler::Clear();
        Time::Reset();
        PhysicsWorld::Reset();
        Random::InitState(seed++);
        state.ResumeTiming();
        bool over = false;
        fw::TwoPlayersMode* mode = fw::BuildTwoPlayersScene({.autoplay = true, .aiLevel = 300});
        mode->OnResult.Add([&over](const std::string&) { over = true; });
        // A duel is 60 s of play after a 0.8 s pause on the battlefield screen.
        for (int i = 0; i < 60 * 70 && !over; ++i) {
            app.Frame(1.0f / 60.0f, false);
            ++frames;
        }
        if (!over) state.SkipWithError("the duel did not end");
    }
    state.counters["frames_per_duel"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    World::Clear();
}
BENCHMARK(BM_HeadlessAutoplayDuel)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
