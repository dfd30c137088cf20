/*
 * Exercises event dispatch and the static random generator. The event cases change the listener
 * list, or invoke again, from inside a running callback and then check who was called. The random
 * cases fix the seed with InitState first, so draws repeat between runs, then check range bounds
 * and replay.
 */
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/event.h"
#include "engine/core/random.h"

using fw::engine::Event;
using fw::engine::ListenerId;
using fw::engine::Random;

TEST(Event, ListenersAddedOrRemovedDuringInvoke) {
    Event<int> ev;
    std::vector<std::string> calls;
    // Declared ahead of the lambdas because the second listener captures both by reference and
    // reads them when invoked, by which time b holds its real id.
    ListenerId b = 0, self = 0;
    ev.Add([&](int) { calls.push_back("a"); });
    self = ev.Add([&](int) {
        calls.push_back("self-removing");
        ev.Remove(self);
        ev.Remove(b);  // b comes later in this same invoke: it must not run
        ev.Add([&](int) { calls.push_back("late"); });
    });
    b = ev.Add([&](int) { calls.push_back("b"); });

    ev.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "self-removing"}));
    calls.clear();
    ev.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "late"}));
    EXPECT_EQ(ev.Count(), 2u);
}

TEST(Event, NestedInvokeAndArguments) {
    Event<int, const std::string&> ev;
    int total = 0;
    ev.Add([&](int n, const std::string& s) {
        total += n * static_cast<int>(s.size());
        // Re-entry stops at n == 0: the nested calls see 3, 2, 1, 0 and each adds n times the
        // string length 2, which gives 12.
        if (n > 0) ev.Invoke(n - 1, s);
    });
    ev.Invoke(3, "ab");
    EXPECT_EQ(total, 2 * (3 + 2 + 1));
}

TEST(Random, IntegerRangeExcludesUpperBound) {
    Random::InitState(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int n = Random::Range(3, 7);
        ASSERT_GE(n, 3);
        ASSERT_LT(n, 7);
        seen.insert(n);
    }
    EXPECT_EQ(seen, (std::set<int>{3, 4, 5, 6}));
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(9, 2), 9);
    EXPECT_EQ(Random::Range(-2, -1), -2);
}

TEST(Random, FloatRangeInclusiveAndSeedRepeats) {
    Random::InitState(42);
    std::vector<float> first;
    for (int i = 0; i < 1000; ++i) {
        float x = Random::Range(-1.5f, 2.5f);
        ASSERT_GE(x, -1.5f);
        ASSERT_LE(x, 2.5f);
        float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        first.push_back(x);
    }
    EXPECT_EQ(Random::Range(4.0f, 4.0f), 4.0f);
    Random::InitState(42);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(Random::Range(-1.5f, 2.5f), first[static_cast<std::size_t>(i)]);
        // The result is dropped, but the call keeps the replay in step with the first loop, which
        // drew a Value after every Range.
        Random::Value();
    }
}
