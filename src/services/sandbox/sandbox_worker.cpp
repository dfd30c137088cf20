/*
 * Runs posted tasks on one thread, from a map sorted by due time. Post and the destructor change
 * the map and the stop flag under the mutex, then wake Run, which checks everything again after
 * each wait.
 */
#include "services/sandbox/sandbox_worker.h"

#include <algorithm>

namespace fw {

SandboxWorker::SandboxWorker() : thread_([this] { Run(); }) {}

SandboxWorker::~SandboxWorker() {
    std::multimap<Clock::time_point, Task> dropped;
    {
        // The dropped tasks are destroyed after the join, outside the lock, because destroying
        // their captures may run code that calls Post.
        std::lock_guard lock(mutex_);
        stopping_ = true;
        dropped.swap(tasks_);
    }
    wake_.notify_all();
    thread_.join();
}

void SandboxWorker::Post(double delaySeconds, Task task) {
    const auto due = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(std::max(0.0, delaySeconds)));
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        tasks_.emplace(due, std::move(task));
    }
    wake_.notify_all();
}

void SandboxWorker::Run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (tasks_.empty()) {
            wake_.wait(lock);
            continue;
        }
        auto first = tasks_.begin();
        if (first->first > Clock::now()) {
            wake_.wait_until(lock, first->first);
            continue;
        }
        Task task = std::move(first->second);
        tasks_.erase(first);
        // Unlocked while the task runs, so the task itself can call Post.
        lock.unlock();
        task();
        task = nullptr;  // its captures go before the next wait
        lock.lock();
    }
}

}  // namespace fw
