#pragma once

#include <atomic>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include <unistd.h>

#include "engine/app/app.h"
#include "engine/core/paths.h"
#include "engine/core/routine.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"

namespace fw::test {

/// Drives the real frame loop with no window: fixed frame steps, nothing drawn. Each host has a
/// data folder of its own (removed with it), so what a run saves (replays, captures) never
/// lands in the working folder.
class TestHost {
public:
    explicit TestHost(engine::App::Backend backend = engine::App::Backend::None)
        : TestHost(engine::AppOptions{.headless = true, .mute = true}, backend) {}
    /// A host whose app has these options (a screen size, say).
    explicit TestHost(engine::AppOptions options, engine::App::Backend backend = engine::App::Backend::None)
        : app_(std::move(options), backend) {
        static std::atomic<int> serial{0};
        oldDataDir_ = engine::Paths::DataDir();
        dataDir_ = std::filesystem::temp_directory_path() /
                   ("fw_host_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
        std::error_code ec;
        std::filesystem::create_directories(dataDir_, ec);
        engine::Paths::SetDataDir(dataDir_.string());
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
        engine::Paths::SetDataDir(oldDataDir_);
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }

    /// Runs `frames` frames of `dt` real seconds each.
    void Step(int frames = 1, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < frames; ++i) app_.Frame(dt, false);
    }
    /// Runs frames until `seconds` of real time have passed.
    void StepSeconds(float seconds, float dt = 1.0f / 60.0f) { Step(static_cast<int>(seconds / dt + 0.5f), dt); }
    engine::App& App() { return app_; }
    /// This host's data folder.
    const std::filesystem::path& DataDir() const { return dataDir_; }

private:
    std::string oldDataDir_;
    std::filesystem::path dataDir_;
    engine::App app_;
};

}  // namespace fw::test
