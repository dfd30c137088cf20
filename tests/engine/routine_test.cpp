/*
 * Tests coroutine routines run on a component: waits in game time, real time, frames and physics
 * steps, nesting, exceptions, and the ways a routine can be ended early. Runner's routines append
 * to a log and hold a Guard, so a test can check both how far a body got and whether its frame was
 * destroyed. Tests start a routine, advance the host by frames or seconds, then compare the log,
 * the guard count and the scheduler's number of live routines.
 */
#include "engine/core/routine.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "support/test_host.h"

using namespace fw::engine;

namespace {

// Lives as a local in a coroutine body, so the counter rises when the body finishes and also when
// a suspended frame is destroyed.
struct Guard {
    int* counter;
    explicit Guard(int* c) : counter(c) {}
    ~Guard() { ++*counter; }
};

struct Runner : Component {
    std::vector<std::string> log;
    int guardsDestroyed = 0;
    // Negative until the wait has ended, so a wait that never ends can be told from one that ended
    // at time 0.
    double finishedAt = -1;

    Routine WaitGame(float s) {
        co_await WaitSeconds(s);
        // Takes the unscaled clock, so a wait in game seconds can be compared with the real time
        // it took.
        finishedAt = Time::unscaledTime;
    }
    Routine Child(std::string name, int frames) {
        // Built only once the body runs, so a child that was never reached adds nothing to the
        // count.
        Guard g(&guardsDestroyed);
        log.push_back(name + ".begin");
        co_await WaitFrames(frames);
        log.push_back(name + ".end");
    }
    Routine Parent() {
        Guard g(&guardsDestroyed);
        log.push_back("parent.begin");
        co_await Child("a", 2);
        co_await Child("b", 3);
        log.push_back("parent.end");
    }
    Routine Steps(int n) {
        co_await WaitPhysicsSteps(n);
        log.push_back("steps");
    }
    Routine Thrower() {
        co_await WaitFrames(1);
        throw std::runtime_error("boom");
    }
    Routine NestedThrower() {
        try {
            co_await Thrower();
        } catch (const std::runtime_error& e) {
            log.push_back(std::string("caught ") + e.what());
        }
    }
    // Takes a pointer because the handle does not exist until StartRoutine returns. The body reads
    // it only after its first wait, when the caller has assigned it; without that wait it would
    // read an empty handle.
    Routine StopsItself(RoutineHandle* self) {
        Guard g(&guardsDestroyed);
        co_await WaitFrames(1);
        StopRoutine(*self);
        log.push_back("after stop");  // runs on to the next wait, then ends
        co_await WaitFrames(1);
        log.push_back("never");
    }
    Routine DestroysOwnObject() {
        Guard g(&guardsDestroyed);
        co_await WaitFrames(1);
        Destroy(gameObject);
        co_await WaitFrames(1);
        log.push_back("never");
    }
};

class RoutineTest : public ::testing::Test {
protected:
    fw::test::TestHost host;
    // Declared after host, since members are built in order and the object needs a running host.
    Runner* runner = GameObject::Create("runner")->AddComponent<Runner>();
};

}  // namespace

struct TimeScaleCase {
    float timeScale;
    float waitSeconds;
    double expectRealSeconds;  // -1: never within the run
};

// The base fixture is a plain Test, so the parameter interface is added here to make TEST_P
// usable.
class RoutineTimeScale : public RoutineTest, public ::testing::WithParamInterface<TimeScaleCase> {};

TEST_P(RoutineTimeScale, GameSecondsFollowTheTimeScale) {
    const auto& c = GetParam();
    Time::timeScale = c.timeScale;
    runner->StartRoutine(runner->WaitGame(c.waitSeconds));
    // Longer than the largest finite expectation of 2 seconds, so a wait still open at the end
    // counts as never ending.
    host.StepSeconds(3.0f);
    if (c.expectRealSeconds < 0) {
        EXPECT_LT(runner->finishedAt, 0) << "game time stands still at time scale 0";
        EXPECT_EQ(RoutineScheduler::Count(), 1u);
    } else {
        // Allows one and a half frames at 60 per second, 0.025 s, because a wait can end only on a
        // frame.
        EXPECT_NEAR(runner->finishedAt, c.expectRealSeconds, 1.5 / 60.0);
        EXPECT_EQ(RoutineScheduler::Count(), 0u);
    }
}

// One game second at scale 0.5 takes 1 / 0.5 = 2 real seconds. A wait of zero seconds is expected
// at about the first frame.
INSTANTIATE_TEST_SUITE_P(Scales, RoutineTimeScale,
                         ::testing::Values(TimeScaleCase{1.0f, 1.0f, 1.0}, TimeScaleCase{0.5f, 1.0f, 2.0},
                                           TimeScaleCase{0.0f, 1.0f, -1}, TimeScaleCase{1.0f, 0.0f, 1.0 / 60}));

TEST_F(RoutineTest, RealSecondsIgnoreThePause) {
    Time::timeScale = 0.0f;
    struct Real : Component {
        double at = -1;
        Routine Go() {
            co_await WaitRealSeconds(0.5f);
            at = Time::unscaledTime;
        }
    };
    auto* r = GameObject::Create("r")->AddComponent<Real>();
    r->StartRoutine(r->Go());
    host.StepSeconds(1.0f);
    EXPECT_NEAR(r->at, 0.5, 1.5 / 60.0);
}

TEST_F(RoutineTest, NestedRoutinesRunInOrder) {
    runner->StartRoutine(runner->Parent());
    EXPECT_EQ(runner->log, (std::vector<std::string>{"parent.begin", "a.begin"})) << "runs at once to its first wait";
    // Child a's two frames are over, and the parent goes on to start b within the same tick.
    host.Step(2);
    EXPECT_EQ(runner->log.back(), "b.begin");
    host.Step(3);
    EXPECT_EQ(runner->log,
              (std::vector<std::string>{"parent.begin", "a.begin", "a.end", "b.begin", "b.end", "parent.end"}));
    // One guard each for a, b and the parent.
    EXPECT_EQ(runner->guardsDestroyed, 3);
    EXPECT_EQ(RoutineScheduler::Count(), 0u);
}

TEST_F(RoutineTest, StoppingANestedChainDestroysEveryFrame) {
    RoutineHandle h = runner->StartRoutine(runner->Parent());
    // Two frames finish a, and the third is the first of b's three.
    host.Step(3);  // inside child b
    runner->StopRoutine(h);
    EXPECT_EQ(runner->guardsDestroyed, 3) << "child a ended normally; child b and the parent are unwound";
    host.Step(5);
    EXPECT_EQ(runner->log.back(), "b.begin");
    EXPECT_EQ(RoutineScheduler::Count(), 0u);
    runner->StopRoutine(h);  // stale handle: ignored
}

TEST_F(RoutineTest, PhysicsStepWaitsCountFixedSteps) {
    runner->StartRoutine(runner->Steps(3));
    host.Step(2);  // two frames of 1/60 s: two physics steps
    EXPECT_TRUE(runner->log.empty());
    host.Step(1);
    EXPECT_EQ(runner->log, (std::vector<std::string>{"steps"}));
    // At time scale 0 no step is taken, so the wait does not end.
    Time::timeScale = 0.0f;
    // A second wait of one step. The log still holds the one entry from before, so its size must
    // stay 1.
    runner->StartRoutine(runner->Steps(1));
    host.Step(10);
    EXPECT_EQ(runner->log.size(), 1u);
}

TEST_F(RoutineTest, ExceptionsAreRethrownFromTheTick) {
    runner->StartRoutine(runner->Thrower());
    // With no routine above it to catch the exception, it leaves through the host's step, and the
    // scheduler still has to drop the routine.
    EXPECT_THROW(host.Step(), std::runtime_error);
    EXPECT_EQ(RoutineScheduler::Count(), 0u);
    runner->StartRoutine(runner->NestedThrower());
    // Here the exception passes through the co_await into the parent's try block, so the tick sees
    // none.
    EXPECT_NO_THROW(host.Step(2));
    EXPECT_EQ(runner->log, (std::vector<std::string>{"caught boom"}));
}

TEST_F(RoutineTest, StopFromInsideAndDestroyFromInside) {
    RoutineHandle h;
    // The address of h is passed before h is assigned, so h has to be declared beforehand and
    // outlive the routine.
    h = runner->StartRoutine(runner->StopsItself(&h));
    // Enough frames to pass the second wait, so a stop that failed would show up as "never" in the
    // log.
    host.Step(3);
    EXPECT_EQ(runner->log, (std::vector<std::string>{"after stop"}));
    EXPECT_EQ(runner->guardsDestroyed, 1);

    // A routine that destroys its own object ends with it, at the end of that frame.
    runner->StartRoutine(runner->DestroysOwnObject());
    // A second routine on the same object, which must end along with the one that destroys it. The
    // object is gone after the step, so the checks use the static counts and not runner.
    runner->StartRoutine(runner->Parent());
    host.Step(1);
    EXPECT_EQ(World::ObjectCount(), 0u);
    EXPECT_EQ(RoutineScheduler::Count(), 0u);
}

TEST_F(RoutineTest, DeactivationEndsRoutines) {
    runner->StartRoutine(runner->Parent());
    runner->gameObject->SetActive(false);
    EXPECT_EQ(RoutineScheduler::Count(), 0u);
    // Parent and a had begun; b was never started, so it has no guard. No frame is stepped, so the
    // frames must be destroyed within SetActive itself.
    EXPECT_EQ(runner->guardsDestroyed, 2);
    EXPECT_FALSE(runner->StartRoutine(runner->Parent())) << "an inactive object starts no routine";
}
