#pragma once

#include <cstddef>
#include <functional>

namespace fw::engine {

/// Work handed to the main thread by other threads (ad networks, analytics, file writers).
///
/// Any thread may Post a closure; the frame loop runs the queue once per frame, at one fixed
/// point (after the frame's time is set, before the UI sees the pointers), so a closure always
/// runs on the main thread between two phases, never inside a component's callback.
///
/// The queue opens when the app starts (Open) and closes when it shuts down (Close). A closure
/// posted while the queue is closed, or still waiting when it closes, is dropped: destroyed
/// without running, on the thread that happens to drop it. Posting stays safe at any time, even
/// while the program's static objects are being torn down.
class MainThreadQueue {
public:
    using Task = std::function<void()>;

    /// Queues `task` to run on the main thread at the next RunPending. Thread-safe.
    /// Returns false, and drops the task, when the queue is closed.
    static bool Post(Task task);

    /// Runs, in posting order, every task posted before this call. Tasks they post wait for the
    /// next call, so a task that posts itself cannot stall the frame. An exception from a task
    /// is rethrown after the tasks behind it are put back at the front of the queue.
    /// Returns how many tasks ran. @warning Main thread only.
    static std::size_t RunPending();

    /// Opens the queue and makes the calling thread the main thread (App::Init).
    static void Open();
    /// Closes the queue and drops what is waiting (App shutdown).
    static void Close();
    static bool IsOpen();
    /// Tasks waiting now.
    static std::size_t PendingCount();

    /// True on the thread that last opened the queue (before any Open: the thread that first
    /// used the queue).
    static bool IsMainThread();
};

/// Stops the program with a message naming `what` when called off the main thread. Game
/// callbacks that other threads schedule check it before they run.
void CheckMainThread(const char* what);

}  // namespace fw::engine
