#pragma once

#include <cstdint>

namespace fw::engine {

/// Frame timing, written by the frame loop and read by everyone.
/// All values are in seconds; game time (deltaTime, time) is scaled by timeScale.
struct Time {
    /// Game seconds of this frame (unscaledDeltaTime * timeScale). 0 while paused.
    static inline float deltaTime = 0.0f;
    /// Real seconds of this frame, clamped by the loop.
    static inline float unscaledDeltaTime = 0.0f;
    /// Length of one physics step in game seconds (slow motion halves it).
    static inline float fixedDeltaTime = 0.016666668f;
    /// 1 is normal speed, 0 pauses game time, 0.5 is half speed.
    static inline float timeScale = 1.0f;
    /// Game seconds since start.
    static inline double time = 0.0;
    /// Real seconds since start.
    static inline double unscaledTime = 0.0;
    /// Frames begun since start.
    static inline std::int64_t frameCount = 0;
    /// Physics steps taken since start.
    static inline std::int64_t physicsStepCount = 0;

    /// Frame rate the app aims for (the game sets 60).
    static inline int targetFrameRate = 60;

    static constexpr float kDefaultFixedDeltaTime = 0.016666668f;

    /// Back to the start values (tests).
    static void Reset() {
        deltaTime = unscaledDeltaTime = 0.0f;
        fixedDeltaTime = kDefaultFixedDeltaTime;
        timeScale = 1.0f;
        time = unscaledTime = 0.0;
        frameCount = physicsStepCount = 0;
    }
};

}  // namespace fw::engine
