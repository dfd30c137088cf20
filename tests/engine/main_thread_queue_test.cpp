/*
 * Exercises the queue that carries work from any thread to the main thread. Tasks go in through
 * Post and are run by a frame of the host or directly by RunPending, in the order they were
 * posted. The queue is static but opens and closes with the app, so each test makes its own
 * TestHost, and the shutdown test ends one host's scope before it makes another.
 */
#include "engine/core/main_thread_queue.h"

#include <atomic>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "support/test_host.h"

using namespace fw::engine;

namespace {

// Sees, in its Update, what the queue delivered earlier in the same frame.
struct Watcher : Component {
    int* delivered = nullptr;
    std::vector<int> seen;
    void Update() override { seen.push_back(*delivered); }
};

}  // namespace

TEST(MainThreadQueue, RunsOnceAFrameBeforeUpdateAndLaterPostsWaitForTheNextFrame) {
    fw::test::TestHost host;
    int delivered = 0;
    auto* w = GameObject::Create("w")->AddComponent<Watcher>();
    w->delivered = &delivered;
    // This frame runs with nothing posted and gives the watcher its first entry, 0.
    host.Step();
    std::vector<int> order;
    MainThreadQueue::Post([&] {
        order.push_back(1);
        ++delivered;
        // Posted while the queue runs: next frame.
        MainThreadQueue::Post([&] {
            order.push_back(3);
            ++delivered;
        });
    });
    MainThreadQueue::Post([&] { order.push_back(2); });
    host.Step();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    host.Step();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(w->seen, (std::vector<int>{0, 1, 2})) << "each frame's Update sees what that frame delivered";
}

TEST(MainThreadQueue, PostsFromManyThreadsAtOnceAllRunOnTheMainThreadInEachThreadsOrder) {
    fw::test::TestHost host;
    constexpr int kThreads = 8, kPosts = 500;
    std::vector<std::vector<int>> got(kThreads);
    int offMain = 0;
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            // Each thread waits until all eight have started, so their posts really do compete
            // instead of coming one thread after another.
            ++ready;
            while (ready < kThreads) std::this_thread::yield();
            for (int i = 0; i < kPosts; ++i)
                MainThreadQueue::Post([&, t, i] {
                    offMain += !MainThreadQueue::IsMainThread();
                    got[t].push_back(i);  // unguarded: only ever touched on the main thread
                });
        });
    int frames = 0;
    auto total = [&] {
        std::size_t n = 0;
        for (auto& g : got) n += g.size();
        return n;
    };
    // The main thread drains the queue while the workers are still posting. The frame cap turns a
    // lost task into a failed check instead of an endless loop.
    while (total() < static_cast<std::size_t>(kThreads * kPosts) && frames < 100000) {
        host.Step();
        ++frames;
    }
    for (auto& t : threads) t.join();
    host.Step();
    EXPECT_EQ(offMain, 0);
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(got[t].size(), static_cast<std::size_t>(kPosts));
        for (int i = 0; i < kPosts; ++i) ASSERT_EQ(got[t][i], i);
    }
}

TEST(MainThreadQueue, AfterShutdownPostsAreDroppedAndWhatWaitedIsFreedUnrun) {
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> watch = token;
    bool ran = false;
    {
        fw::test::TestHost host;
        MainThreadQueue::Post([&ran, token] { ran = true; });
        // From here the task's capture is the sole owner of the int, so the weak pointer tells
        // whether the task itself has been destroyed.
        token.reset();
        EXPECT_EQ(MainThreadQueue::PendingCount(), 1u);
    }  // the app shuts down with the task still waiting
    EXPECT_FALSE(ran);
    EXPECT_TRUE(watch.expired()) << "dropped: its captures are freed";
    EXPECT_FALSE(MainThreadQueue::IsOpen());

    auto late = std::make_shared<int>(0);
    std::weak_ptr<int> lateWatch = late;
    // The lambda is mutable so that it can reset its own copy of the pointer. Once the local one
    // is reset too, only a task kept by the closed queue could hold the int alive.
    std::thread worker([&, late]() mutable {
        EXPECT_FALSE(MainThreadQueue::Post([late] {}));
        late.reset();
    });
    worker.join();
    late.reset();
    EXPECT_TRUE(lateWatch.expired());
    EXPECT_EQ(MainThreadQueue::PendingCount(), 0u);

    // A new app opens it again.
    fw::test::TestHost host;
    EXPECT_TRUE(MainThreadQueue::Post([&ran] { ran = true; }));
    host.Step();
    EXPECT_TRUE(ran);
}

TEST(MainThreadQueue, AThrowingTaskIsRethrownAndTheOnesBehindItStillRun) {
    fw::test::TestHost host;
    std::vector<int> order;
    MainThreadQueue::Post([&] { order.push_back(1); });
    MainThreadQueue::Post([] { throw std::runtime_error("bad task"); });
    MainThreadQueue::Post([&] { order.push_back(3); });
    // The first call runs task 1 and stops at the throwing task, which is used up and not tried
    // again. The second call therefore finds one task left and returns 1.
    EXPECT_THROW(MainThreadQueue::RunPending(), std::runtime_error);
    EXPECT_EQ(order, std::vector<int>{1});
    EXPECT_EQ(MainThreadQueue::RunPending(), 1u);
    EXPECT_EQ(order, (std::vector<int>{1, 3}));
}
