#pragma once

// The offscreen app the screenshot tools draw the game's screens with.

#include <cstdio>
#include <string>
#include <utility>

#include "engine/app/app.h"
#include "engine/core/random.h"
#include "engine/core/routine.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"

namespace fw::shots {

struct Size {
    int w, h;
};

/// A headless app of one window size on the offscreen backend, with the profile in memory and a
/// fixed random seed, that steps frames and writes PNGs named `<prefix>_<what>_<w>x<h>.png` into
/// a folder. One at a time: it clears the frame world when it starts and when it goes.
class ShotHost {
public:
    ShotHost(std::string dir, std::string prefix, Size size)
        : dir_(std::move(dir)), prefix_(std::move(prefix)), size_(size),
          app_(engine::AppOptions{.headless = true, .width = size.w, .height = size.h, .mute = true},
               engine::App::Backend::Offscreen) {
        engine::World::Clear();
        engine::RoutineScheduler::Clear();
        engine::SceneManager::Reset();
        engine::Time::Reset();
        app_.Init();
        engine::Prefs::UseMemory();
        engine::Random::InitState(7);
    }
    ~ShotHost() {
        engine::World::Clear();
        engine::SceneManager::Reset();
    }
    ShotHost(const ShotHost&) = delete;
    ShotHost& operator=(const ShotHost&) = delete;

    void Step(int frames) {
        for (int i = 0; i < frames; ++i) app_.Frame(1.0f / 60.0f, false);
    }
    /// Writes the last frame and prints its path.
    void Save(const std::string& what) {
        const std::string path =
            dir_ + "/" + prefix_ + "_" + what + "_" + std::to_string(size_.w) + "x" + std::to_string(size_.h) + ".png";
        if (app_.SaveScreenshot(path)) std::printf("%s\n", path.c_str());
    }

private:
    std::string dir_, prefix_;
    Size size_;
    engine::App app_;
};

}  // namespace fw::shots
