#pragma once

#include "engine/core/vec2.h"

namespace fw::engine {

/// Points where the engine's own layers join the frame loop without the core knowing them.
/// Each is set once at start by the layer that owns it (physics, UI); null means "nothing".
struct FrameHooks {
    /// One physics step of `dt` game seconds: the world step, the deferred changes and the
    /// dispatch of hit and trigger events.
    static inline void (*physicsStep)(float dt) = nullptr;
    /// Pointer routing to the UI, once per frame before the fixed steps, with the size in
    /// pixels of the window the pointer positions are in.
    static inline void (*routeInput)(Vec2 windowSize) = nullptr;
    /// Tweens and other animation, once per frame after Update and the routines.
    static inline void (*animate)(float dt, float unscaledDt) = nullptr;

    /// The real seconds a frame runs, given the frame's measured (and clamped) time. Called
    /// once at the start of every frame that runs (not while the window is away), after the
    /// frame's input was polled and before anything else of the frame: a recorded match sets it
    /// to log each frame's time and input, a replay to hand the recorded ones back.
    static inline float (*frameTime)(float dt) = nullptr;
    /// How many frames the next pass of the program's loop runs: 1 normally, 2 for double
    /// speed, 0 to only draw the picture again (slow motion by repetition). Asked once per pass.
    static inline int (*framesPerPass)() = nullptr;
    /// Around drawing only, never around the game's own work: a replay's kill-cam zooms the
    /// picture without moving the camera the game reads.
    static inline void (*beforeRender)() = nullptr;
    static inline void (*afterRender)() = nullptr;
};

}  // namespace fw::engine
