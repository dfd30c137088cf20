#pragma once

namespace fw::engine {

/// How long the program has been running, for start-up measurements in the log.
struct ProcessClock {
    /// Call first thing in main: the moment MillisecondsSinceMain counts from.
    static void MarkMain();
    /// Milliseconds since MarkMain (since the first call of this function when never marked).
    static double MillisecondsSinceMain();
    /// Milliseconds since the operating system started the process (it includes loading the
    /// program and its libraries), to the system's tick, 10 ms on Linux; −1 when unknown.
    static double ProcessAgeMilliseconds();
};

}  // namespace fw::engine
