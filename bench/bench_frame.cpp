// One frame of the loop with 1,000 idle objects and 100 routines waiting on timers and frames.
#include <benchmark/benchmark.h>

#include "engine/app/app.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"

using namespace fw::engine;

namespace {

// Gives the engine one virtual Update call per object and next to no work inside it, so the frame
// cost is mostly the loop's own.
struct Idle : Component {
    int ticks = 0;
    void Update() override { ++ticks; }
};

struct Ticker : Component {
    int laps = 0;
    // Never finishes, so all 100 routines stay scheduled for the whole run, alternating between a
    // frame wait and a timer wait.
    Routine Loop(int frames, float seconds) {
        for (;;) {
            co_await WaitFrames(frames);
            co_await WaitSeconds(seconds);
            ++laps;
        }
    }
};

void BM_FrameWithIdleObjectsAndRoutines(benchmark::State& state) {
    Prefs::UseMemory();
    App app(AppOptions{.headless = true, .mute = true}, App::Backend::None);
    app.Init();
    for (int i = 0; i < 1000; ++i) GameObject::Create("idle")->AddComponent<Idle>();
    for (int i = 0; i < 100; ++i) {
        auto* t = GameObject::Create("ticker")->AddComponent<Ticker>();
        // Waits range over 1 to 3 frames and 0 to 0.2 seconds, so wake-ups are staggered; i = 7
        // gives 2 frames and 0.1 seconds.
        t->StartRoutine(t->Loop(1 + i % 3, 0.05f * static_cast<float>(i % 5)));
    }
    // Runs untimed, which keeps first-frame work for the new objects out of the figures.
    app.Frame(1.0f / 60.0f, false);
    for (auto _ : state) app.Frame(1.0f / 60.0f, false);
    state.counters["objects"] = static_cast<double>(World::ObjectCount());
    state.counters["routines"] = static_cast<double>(RoutineScheduler::Count());
    // Must follow the counters, which read the live world.
    World::Clear();
}
BENCHMARK(BM_FrameWithIdleObjectsAndRoutines)->Unit(benchmark::kMicrosecond);

}  // namespace
