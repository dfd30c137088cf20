#pragma once

#include <utility>

#include "engine/app/app.h"
#include "engine/core/routine.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"

namespace fw::test {

/// Drives the real frame loop with no window: fixed frame steps, nothing drawn.
class TestHost {
public:
    explicit TestHost(engine::App::Backend backend = engine::App::Backend::None)
        : TestHost(engine::AppOptions{.headless = true, .mute = true}, backend) {}
    /// A host whose app has these options (a screen size, say).
    explicit TestHost(engine::AppOptions options, engine::App::Backend backend = engine::App::Backend::None)
        : app_(std::move(options), backend) {
        engine::World::Clear();
        engine::RoutineScheduler::Clear();
        engine::SceneManager::Reset();
        engine::Time::Reset();
        engine::Prefs::UseMemory();
        engine::Input::Reset();
        app_.Init();
    }
    ~TestHost() {
        engine::World::Clear();
        engine::SceneManager::Reset();
        engine::Time::Reset();
    }

    /// Runs `frames` frames of `dt` real seconds each.
    void Step(int frames = 1, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < frames; ++i) app_.Frame(dt, false);
    }
    /// Runs frames until `seconds` of real time have passed.
    void StepSeconds(float seconds, float dt = 1.0f / 60.0f) {
        Step(static_cast<int>(seconds / dt + 0.5f), dt);
    }
    engine::App& App() { return app_; }

private:
    engine::App app_;
};

}  // namespace fw::test
