// Routines must not allocate once started: a frame of waiting and resuming routines makes no
// heap allocation. Every form of global operator new and delete is replaced in this test
// program (its own, so no other test runs on these) to count the allocations.
#include <atomic>
#include <cstdlib>
#include <new>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "support/test_host.h"

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace

namespace {
void* Counted(std::size_t size) noexcept {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
}  // namespace

void* operator new(std::size_t size) {
    if (void* p = Counted(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = Counted(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Counted(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Counted(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

using namespace fw::engine;

namespace {
struct Looper : Component {
    int laps = 0;
    Routine Loop(int frames, float seconds) {
        for (;;) {
            co_await WaitFrames(frames);
            co_await WaitSeconds(seconds);
            co_await WaitPhysicsSteps(1);
            ++laps;
        }
    }
};
}  // namespace

TEST(RoutineAllocation, WaitingAndResumingAllocateNothing) {
    fw::test::TestHost host;
    std::vector<Looper*> loopers;
    for (int i = 0; i < 100; ++i) {
        auto* l = GameObject::Create("looper")->AddComponent<Looper>();
        l->StartRoutine(l->Loop(1 + i % 3, 0.02f * static_cast<float>(i % 4)));
        loopers.push_back(l);
    }
    host.Step(10);  // the first laps may grow buffers once
    counting = true;
    host.Step(120);
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
    int laps = 0;
    for (auto* l : loopers) laps += l->laps;
    EXPECT_GT(laps, 100 * 10) << "the routines really ran";
}
