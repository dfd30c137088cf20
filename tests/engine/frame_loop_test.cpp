/*
 * Steps whole frames through a TestHost and checks what a component experiences: the number of
 * fixed steps, their order relative to Update, the frame that receives injected pointers, and the
 * effect of window focus events. A Counter component records its callbacks as the host steps, and
 * each test then compares that record with the expected one.
 */
#include <string>
#include <vector>

#include <SDL_events.h>
#include <gtest/gtest.h>

#include "engine/core/application_events.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "support/test_host.h"

using namespace fw::engine;

namespace {

struct Counter : Component {
    int fixed = 0, updates = 0;
    std::vector<std::string> order;
    std::vector<PointerEvent> seen;
    void FixedUpdate() override {
        ++fixed;
        order.push_back("fixed");
    }
    void Update() override {
        ++updates;
        order.push_back("update");
        for (const PointerEvent& e : Input::PointerEvents()) seen.push_back(e);
    }
};

class FrameLoopTest : public ::testing::Test {
protected:
    // Members are initialized in declaration order, so the host must stay above counter: the
    // GameObject is then created while a host exists.
    fw::test::TestHost host;
    Counter* counter = GameObject::Create("counter")->AddComponent<Counter>();
};

}  // namespace

struct StepCase {
    float timeScale;
    float frameSeconds;
    int frames;
    int expectSteps;
};

class FixedSteps : public FrameLoopTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(FixedSteps, AccumulatorFollowsScaledTimeWithACap) {
    const StepCase& c = GetParam();
    Time::timeScale = c.timeScale;
    // The 60 Hz and 30 Hz cases imply a fixed step of 1/60 s. In the hitch case the clamped 0.1 s
    // would hold six such steps, so the cap of 4 decides: 3 frames give 12.
    host.Step(c.frames, c.frameSeconds);
    EXPECT_EQ(counter->fixed, c.expectSteps);
    EXPECT_EQ(counter->updates, c.frames);
}

INSTANTIATE_TEST_SUITE_P(Cases, FixedSteps,
                         ::testing::Values(StepCase{1.0f, 1.0f / 60.0f, 60, 60},  // one step a frame at 60 Hz
                                           StepCase{1.0f, 1.0f / 30.0f, 30, 60},  // two steps a frame at 30 Hz
                                           StepCase{0.5f, 1.0f / 60.0f, 60, 30},  // slow motion: half the steps
                                           StepCase{0.0f, 1.0f / 60.0f, 60, 0},   // paused game time: none
                                           // A hitch is clamped to 0.1 s and at most 4 steps run; nothing is caught up.
                                           StepCase{1.0f, 2.0f, 3, 12}));

TEST_F(FrameLoopTest, FixedUpdateRunsBeforeUpdate) {
    host.Step(2);
    EXPECT_EQ(counter->order, (std::vector<std::string>{"fixed", "update", "fixed", "update"}));
}

TEST_F(FrameLoopTest, InjectedPointersReachTheNextFrameOnly) {
    Input::Inject({7, PointerPhase::Down, {100, 200}});
    host.Step();
    ASSERT_EQ(counter->seen.size(), 1u);
    EXPECT_EQ(counter->seen[0].id, 7);
    EXPECT_EQ(counter->seen[0].phase, PointerPhase::Down);
    host.Step();
    EXPECT_EQ(counter->seen.size(), 1u) << "a frame's events do not repeat in the next";
    Input::Inject({7, PointerPhase::Up, {100, 200}});
    host.Step();
    ASSERT_EQ(counter->seen.size(), 2u);
    EXPECT_EQ(counter->seen[1].phase, PointerPhase::Up);
}

TEST_F(FrameLoopTest, LosingFocusPausesTheGameUntilItComesBack) {
    // SDL_PushEvent copies the event into SDL's queue, so the local may go out of scope before the
    // next Step handles it.
    auto push = [](Uint8 windowEvent) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = windowEvent;
        SDL_PushEvent(&e);
    };
    std::vector<bool> told;
    const ListenerId id = ApplicationEvents::OnApplicationPause.Add([&told](bool p) { told.push_back(p); });
    host.Step(3);
    push(SDL_WINDOWEVENT_FOCUS_LOST);
    host.Step(30);
    EXPECT_TRUE(host.App().Paused());
    EXPECT_EQ(counter->updates, 3) << "nothing runs while the window is away";
    push(SDL_WINDOWEVENT_FOCUS_GAINED);
    host.Step(2);
    EXPECT_FALSE(host.App().Paused());
    EXPECT_EQ(counter->updates, 5);
    push(SDL_WINDOWEVENT_MINIMIZED);
    push(SDL_WINDOWEVENT_FOCUS_LOST);  // a second reason to pause is not a second pause
    host.Step(4);
    // RESTORED alone lifts the pause, with no FOCUS_GAINED after it, so this one frame takes
    // updates from 5 to 6 and adds a single false to told.
    push(SDL_WINDOWEVENT_RESTORED);
    host.Step(1);
    EXPECT_EQ(counter->updates, 6);
    EXPECT_EQ(told, (std::vector<bool>{true, false, true, false}));
    // The listener holds a reference to the local vector and the event outlives this test, so it
    // has to be removed before told is destroyed.
    ApplicationEvents::OnApplicationPause.Remove(id);
}
