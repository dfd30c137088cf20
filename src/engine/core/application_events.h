#pragma once

#include "engine/core/event.h"

namespace fw::engine {

/// Notifications about the program as a whole, raised by the app on the main thread.
struct ApplicationEvents {
    /// Raised with true when the game pauses because its window is minimised or loses focus,
    /// and with false when it comes back. Raised once per change.
    static inline Event<bool> OnApplicationPause;
};

}  // namespace fw::engine
