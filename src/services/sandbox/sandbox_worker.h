#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace fw {

/// The thread a sandbox service answers on: tasks run in the order they fall due, one at a
/// time, `delay` real seconds after they were posted. Like a real platform service, it never
/// runs anything on the main thread.
///
/// Destroying the worker stops it: the task that is running finishes, the rest are dropped.
/// Make it the last member of its owner, so it stops before what its tasks use goes away.
class SandboxWorker {
public:
    using Task = std::function<void()>;

    SandboxWorker();
    ~SandboxWorker();
    SandboxWorker(const SandboxWorker&) = delete;
    SandboxWorker& operator=(const SandboxWorker&) = delete;

    /// Thread-safe. Tasks due at the same moment run in posting order.
    void Post(double delaySeconds, Task task);

private:
    using Clock = std::chrono::steady_clock;
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::multimap<Clock::time_point, Task> tasks_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace fw
