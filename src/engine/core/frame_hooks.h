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
};

}  // namespace fw::engine
