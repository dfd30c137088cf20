#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "menu/title_screen.h"
#include "support/test_host.h"

using namespace fw;
using engine::PointerEvent;
using engine::PointerPhase;

TEST(TitleScreen, ADragDrawsTheBowAndReleaseLoosesAnArrow) {
    fw::test::TestHost host;
    BuildTitleScene();
    auto* title = engine::GameObject::Find("Title")->GetComponent<TitleScreen>();
    ASSERT_NE(title, nullptr);

    // Window pixels of a 1280 × 720 window: press right of the archer, pull down and left.
    engine::Input::Inject({0, PointerPhase::Down, {700, 400}});
    host.Step();
    engine::Input::Inject({0, PointerPhase::Move, {560, 470}});
    host.Step();
    EXPECT_TRUE(title->Aiming());
    EXPECT_TRUE(title->Arrows().empty());
    engine::Input::Inject({0, PointerPhase::Up, {560, 470}});
    host.Step();
    EXPECT_FALSE(title->Aiming());
    ASSERT_EQ(title->Arrows().size(), 1u);
    const auto& arrow = title->Arrows()[0];
    EXPECT_GT(arrow.velocity.x, 0.0f) << "pulling back-left shoots forward-right";
    EXPECT_LT(arrow.velocity.y, 0.0f) << "and upward (layout y grows downward)";

    // A tap is not a shot.
    engine::Input::Inject({0, PointerPhase::Down, {300, 300}});
    host.Step();
    engine::Input::Inject({0, PointerPhase::Up, {302, 301}});
    host.Step();
    EXPECT_EQ(title->Arrows().size(), 1u);

    // The arrow falls, lands and is cleared after a while.
    host.StepSeconds(5.0f);
    EXPECT_TRUE(title->Arrows().empty());
}
