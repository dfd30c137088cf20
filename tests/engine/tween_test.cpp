/*
 * Drives tweens by hand and through the frame loop, checking their curves, what they do at the
 * ends of the range and the properties they write. The fixture shares one position tween that
 * takes x from 0 to 100 in one second, so under a linear curve x reads as a hundred times the
 * factor, and a counter of its finishes. Some tests call Step with chosen times, others let the
 * host run whole frames, and the widget test calls Sample to apply one point of the curve without
 * any time passing.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/frame_hooks.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/sprite.h"
#include "engine/ui/tween_kinds.h"
#include "engine/ui/ui_input.h"
#include "engine/ui/ui_root.h"
#include "support/test_host.h"

using namespace fw::engine;

namespace {

TEST(TweenEaseTest, CurvesAtChosenPoints) {
    struct Case {
        Ease ease;
        float t;
        float value;
    };
    // The Back curves leave the 0 to 1 range on purpose: BackIn at 0.5 is 2.70158 * 0.125 -
    // 1.70158 * 0.25, about -0.0877, and BackOut mirrors it to 1.0877. SmoothStep at 0.9 is 3 *
    // 0.81 - 2 * 0.729 = 0.972.
    const std::vector<Case> cases = {
        {Ease::Linear, 0.25f, 0.25f},        {Ease::EaseIn, 0.5f, 0.25f},
        {Ease::EaseOut, 0.5f, 0.75f},        {Ease::EaseInOut, 0.25f, 0.125f},
        {Ease::EaseInOut, 0.75f, 0.875f},    {Ease::BackIn, 0.5f, -0.0876975f},
        {Ease::BackOut, 0.5f, 1.0876975f},   {Ease::BounceOut, 0.5f, 0.765625f},
        {Ease::BounceIn, 0.5f, 0.234375f},   {Ease::BounceOut, 0.9f, 0.988125f},
        {Ease::SmoothStep, 0.25f, 0.15625f}, {Ease::SmoothStep, 0.5f, 0.5f},
        {Ease::SmoothStep, 0.9f, 0.972f},    {Ease::Linear, -1.0f, 0.0f},
        {Ease::Linear, 2.0f, 1.0f},  // t is clamped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.ease) << " at " << c.t);
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.value, 1e-5f);
    }
    // The ends must be exact, not merely near: later tests compare a finished tween's position
    // with EXPECT_EQ, and a rounding error here would leave it just short of its target.
    for (Ease e : {Ease::Linear, Ease::EaseIn, Ease::EaseOut, Ease::EaseInOut, Ease::BackIn, Ease::BackOut,
                   Ease::BounceIn, Ease::BounceOut, Ease::SmoothStep}) {
        EXPECT_EQ(EaseValue(e, 0.0f), 0.0f);
        EXPECT_EQ(EaseValue(e, 1.0f), 1.0f);
    }
}

class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* go = GameObject::Create("tweened");
        tween = go->AddComponent<TweenPosition>();
        tween->from = {0, 0};
        tween->to = {100, 0};
        tween->duration = 1.0f;
        tween->onFinished.Add([this] { ++finished; });
    }
    float X() const { return tween->transform->LocalPosition().x; }

    fw::test::TestHost host;
    TweenPosition* tween = nullptr;
    int finished = 0;
};

TEST_F(TweenTest, StylesWrapAtTheEnds) {
    struct Case {
        TweenStyle style;
        std::vector<float> steps;
        float factor;
        bool forward;
        int finished;
        bool enabled;
    };
    // Loop keeps the remainder, so 0.5 + 0.7 gives 0.2. PingPong folds the total: 3.25 is forward,
    // back, forward, then a quarter of the way back, which gives 0.75 with the direction reversed.
    // Neither counts as finished; just Once stops at 1, reports it and disables itself.
    const std::vector<Case> cases = {
        {TweenStyle::Once, {0.5f}, 0.5f, true, 0, true},
        {TweenStyle::Once, {0.5f, 0.7f}, 1.0f, true, 1, false},
        {TweenStyle::Loop, {0.5f, 0.7f}, 0.2f, true, 0, true},
        {TweenStyle::Loop, {3.25f}, 0.25f, true, 0, true},
        {TweenStyle::PingPong, {0.5f, 0.7f}, 0.8f, false, 0, true},
        {TweenStyle::PingPong, {0.5f, 0.7f, 1.0f}, 0.2f, true, 0, true},
        {TweenStyle::PingPong, {2.5f}, 0.5f, true, 0, true},
        {TweenStyle::PingPong, {3.25f}, 0.75f, false, 0, true},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const Case& c = cases[i];
        tween->style = c.style;
        // One tween serves all the cases, so what the last one left must be undone: a Once case
        // leaves it disabled and a PingPong case may leave it running backward. The direction is
        // set before the reset because the reset goes to the start of the current direction.
        tween->SetEnabled(true);
        tween->PlayForward();
        tween->ResetToBeginning();
        finished = 0;
        for (float dt : c.steps) tween->Step(dt);
        EXPECT_NEAR(tween->Factor(), c.factor, 1e-5f);
        EXPECT_NEAR(X(), 100.0f * c.factor, 1e-3f);
        EXPECT_EQ(tween->PlayingForward(), c.forward);
        EXPECT_EQ(finished, c.finished);
        EXPECT_EQ(tween->Enabled(), c.enabled);
    }
}

TEST_F(TweenTest, ReverseResetAndDelay) {
    tween->ease = Ease::EaseOut;
    tween->Step(1.0f);
    EXPECT_EQ(X(), 100.0f);
    EXPECT_EQ(finished, 1);

    // Reverse from the end runs the same curve back to `from`.
    tween->PlayReverse();
    // The factor falls from 1 to 0.5, where EaseOut gives 0.75. A fresh ease-out starting at the
    // far end would have read 25 instead.
    tween->Step(0.5f);
    EXPECT_NEAR(X(), 75.0f, 1e-3f);
    tween->Step(0.5f);
    EXPECT_EQ(X(), 0.0f);
    EXPECT_EQ(finished, 2);
    EXPECT_FALSE(tween->Enabled());

    // Reset applies the start of the current direction and re-arms the delay.
    tween->ease = Ease::Linear;
    tween->delay = 0.5f;
    tween->PlayForward();
    tween->ResetToBeginning();
    EXPECT_EQ(X(), 0.0f);
    // A marker position the tween would never produce, so any write during the delay shows up.
    tween->transform->SetLocalPosition({-7, 0});
    tween->Step(0.3f);
    EXPECT_EQ(X(), -7.0f);  // still waiting: nothing applied
    tween->Step(0.4f);      // 0.2 s past the delay
    EXPECT_NEAR(X(), 20.0f, 1e-3f);
    tween->ResetToBeginning();
    // The reset restored the full 0.5 s delay, so 0.4 s is still inside it; with the delay already
    // spent the factor would be 0.4.
    tween->Step(0.4f);
    EXPECT_EQ(tween->Factor(), 0.0f);
}

TEST_F(TweenTest, APingPongReversedMidWayTurnsRoundWhereItIs) {
    tween->style = TweenStyle::PingPong;
    tween->Restart();
    tween->Step(0.75f);
    ASSERT_TRUE(tween->PlayingForward());
    tween->PlayReverse();
    // Reversing keeps the place and changes only the direction: 0.75 goes down to 0.5. The next
    // 0.75 spends 0.5 reaching `from` and the remaining 0.25 going forward.
    tween->Step(0.25f);
    EXPECT_NEAR(tween->Factor(), 0.5f, 1e-5f);
    EXPECT_FALSE(tween->PlayingForward());
    tween->Step(0.75f);  // through `from` and forward again
    EXPECT_NEAR(tween->Factor(), 0.25f, 1e-5f);
    EXPECT_TRUE(tween->PlayingForward());
}

// Makes a tween from its Update, the way game code starts one in the middle of a frame.
class TweenMaker : public Component {
public:
    TweenPosition* made = nullptr;
    void Update() override {
        // Update runs again on later frames, and a second tween would replace the pointer the test
        // is watching.
        if (made) return;
        made = gameObject->AddComponent<TweenPosition>();
        made->to = {100, 0};
        made->duration = 1.0f;
    }
};

TEST_F(TweenTest, ATweenMovesFromTheFrameItStartedAndAManualOneOnlyWhenStepped) {
    auto* maker = GameObject::Create("maker")->AddComponent<TweenMaker>();
    host.Step(1);
    ASSERT_NE(maker->made, nullptr);
    EXPECT_EQ(maker->made->Factor(), 0.0f) << "made during Update: it waits for its Start, like an Update would";
    host.Step(1);
    EXPECT_NEAR(maker->made->Factor(), 1.0f / 60.0f, 1e-6f);

    tween->manual = true;
    // Read rather than assumed to be zero, because the fixture's tween was already present during
    // the two frames above.
    const float before = tween->Factor();
    host.Step(10);
    EXPECT_EQ(tween->Factor(), before) << "the frame loop leaves a manual tween to its owner";
    tween->Step(0.5f);
    EXPECT_NEAR(tween->Factor(), before + 0.5f, 1e-5f);
}

TEST_F(TweenTest, FrameLoopStepsOnRealTimeUnlessAskedForGameTime) {
    // The hooks are static and outlive the test, so they are saved before InstallUI and put back
    // at the end. The checks between are EXPECTs, which carry on after a failure; an ASSERT would
    // return early and skip the restore.
    void (*savedAnimate)(float, float) = FrameHooks::animate;
    void (*savedRoute)(Vec2) = FrameHooks::routeInput;
    InstallUI();
    Time::timeScale = 0.0f;  // paused
    host.Step(30);
    // Thirty frames of 1/60 s make half a second. The tolerance of 0.5 is less than the 1.67 units
    // one frame moves, so a single frame too many or too few fails.
    EXPECT_NEAR(X(), 50.0f, 0.5f);
    tween->ignoreTimeScale = false;
    host.Step(30);
    EXPECT_NEAR(X(), 50.0f, 0.5f);
    Time::timeScale = 1.0f;
    // Thirty frames would cover the remaining half; the ten extra show that it stays at the end
    // and finishes once.
    host.Step(40);
    EXPECT_EQ(X(), 100.0f);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(tween->Enabled());
    FrameHooks::animate = savedAnimate;
    FrameHooks::routeInput = savedRoute;
}

TEST_F(TweenTest, WidgetTweensActOnTheirWidget) {
    GameObject* root = GameObject::Create("ui");
    root->AddComponent<UIRoot>();
    GameObject* go = GameObject::Create("bar", root);
    Sprite* sprite = go->AddComponent<Sprite>("ui_progress_fill", 400.0f, 40.0f);

    auto* alpha = go->AddComponent<TweenAlpha>();
    alpha->from = 0.0f;
    alpha->to = 1.0f;
    alpha->Sample(0.25f);
    EXPECT_FLOAT_EQ(sprite->alpha, 0.25f);

    auto* colour = go->AddComponent<TweenColor>();
    colour->from = Color::White;
    colour->to = Color{1, 0, 0, 1};
    colour->Sample(0.5f);
    EXPECT_EQ(sprite->color, (Color{1, 0.5f, 0.5f, 1}));

    auto* fill = go->AddComponent<TweenFill>();
    fill->from = 0.0f;
    fill->to = 2.0f;  // applied values stay within 0..1
    fill->Sample(0.25f);
    EXPECT_FLOAT_EQ(sprite->fillAmount, 0.5f);
    fill->Sample(1.0f);
    EXPECT_FLOAT_EQ(sprite->fillAmount, 1.0f);

    auto* scale = go->AddComponent<TweenScale>();
    scale->from = {0, 0};
    scale->to = {1, 1};
    scale->ease = Ease::BackOut;
    // Value computes a point without applying it; at 0.6 BackOut gives about 1.10.
    EXPECT_GT(scale->Value(0.6f).x, 1.0f);  // overshoots before settling
    scale->Sample(1.0f);
    EXPECT_EQ(go->transform.LocalScale(), Vec2(1, 1));

    auto* turn = go->AddComponent<TweenRotation>();
    turn->from = 0.0f;
    turn->to = 720.0f;
    turn->Sample(0.75f);
    // 0.75 of 720 stays 540: the angle is not wrapped, so a tween can make more than one full
    // turn.
    EXPECT_FLOAT_EQ(go->transform.LocalRotation(), 540.0f);
}

}  // namespace
