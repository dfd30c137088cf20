#include "engine/core/main_thread_queue.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace fw::engine {

namespace {

struct QueueState {
    std::mutex mutex;
    std::vector<MainThreadQueue::Task> tasks;
    // The batch being run; kept between frames so an ordinary frame allocates nothing.
    std::vector<MainThreadQueue::Task> running;
    bool runningNow = false;
    bool open = false;
    std::thread::id mainThread = std::this_thread::get_id();
};

// Never destroyed: a worker thread that outlives main() may still post, and must find a
// closed queue rather than a destroyed one.
QueueState& State() {
    static QueueState* state = new QueueState();
    return *state;
}

}  // namespace

bool MainThreadQueue::Post(Task task) {
    QueueState& s = State();
    {
        std::lock_guard lock(s.mutex);
        if (s.open) {
            s.tasks.push_back(std::move(task));
            return true;
        }
    }
    // Dropped outside the lock: its captures may post or take other locks as they go.
    task = nullptr;
    return false;
}

std::size_t MainThreadQueue::RunPending() {
    QueueState& s = State();
    {
        std::lock_guard lock(s.mutex);
        if (s.tasks.empty() || s.runningNow) return 0;
        s.tasks.swap(s.running);
        s.runningNow = true;
    }
    std::size_t ran = 0;
    for (std::size_t i = 0; i < s.running.size(); ++i) {
        Task task = std::move(s.running[i]);
        try {
            if (task) task();
        } catch (...) {
            // The tasks behind it go back to the front of the queue, in order.
            std::lock_guard lock(s.mutex);
            if (s.open)
                s.tasks.insert(s.tasks.begin(),
                               std::make_move_iterator(s.running.begin() + static_cast<std::ptrdiff_t>(i) + 1),
                               std::make_move_iterator(s.running.end()));
            s.running.clear();
            s.runningNow = false;
            throw;
        }
        ++ran;
    }
    std::lock_guard lock(s.mutex);
    s.running.clear();
    s.runningNow = false;
    return ran;
}

void MainThreadQueue::Open() {
    QueueState& s = State();
    std::lock_guard lock(s.mutex);
    s.open = true;
    s.mainThread = std::this_thread::get_id();
}

void MainThreadQueue::Close() {
    QueueState& s = State();
    std::vector<Task> dropped;
    {
        std::lock_guard lock(s.mutex);
        s.open = false;
        dropped.swap(s.tasks);
    }
}

bool MainThreadQueue::IsOpen() {
    QueueState& s = State();
    std::lock_guard lock(s.mutex);
    return s.open;
}

std::size_t MainThreadQueue::PendingCount() {
    QueueState& s = State();
    std::lock_guard lock(s.mutex);
    return s.tasks.size();
}

bool MainThreadQueue::IsMainThread() {
    QueueState& s = State();
    std::lock_guard lock(s.mutex);
    return s.mainThread == std::this_thread::get_id();
}

void CheckMainThread(const char* what) {
    if (MainThreadQueue::IsMainThread()) return;
    // The log is the main thread's; write straight to stderr and stop before game state is hurt.
    std::fprintf(stderr, "Error: %s ran off the main thread\n", what);
    std::fflush(stderr);
    std::abort();
}

}  // namespace fw::engine
