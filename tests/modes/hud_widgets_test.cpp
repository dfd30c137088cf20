// The HUD button for things that are not always possible.
#include "modes/hud_widgets.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_root.h"
#include "support/test_host.h"

namespace fw {
namespace {

// `possible` stands in for the game's condition and `used` counts the actions that really ran.
TEST(HudActionButton, ARefusedPressShakesDimsAndDoesNothing) {
    test::TestHost host;
    engine::GameObject* root = engine::GameObject::Create("UI");
    root->AddComponent<engine::UIRoot>();
    bool possible = false;
    int used = 0;
    HudActionButton* b =
        HudActionButton::Create(*root, "Skill", "ui_btn_green", engine::Anchor::Center, {0, 0}, {170, 150}, "Heal");
    b->usable = [&] { return possible; };
    b->action = [&] { ++used; };
    host.Step(1);
    // The dimming follows `usable` when a frame runs, so a step is needed before the tint can be
    // checked.
    EXPECT_TRUE(b->Dimmed());
    EXPECT_EQ(b->GetButton()->color, HudActionButton::DimTint);
    // The click reaches the handler even while dimmed; the refusal happens there, and it starts
    // the shake.
    b->GetButton()->onClick.Invoke();
    EXPECT_EQ(used, 0);
    EXPECT_GT(b->ShakeLeft(), 0.0f);
    host.Step(2);
    EXPECT_NE(b->transform->LocalPosition().x, 0.0f) << "it swings while it shakes";
    // With the two frames above this outlasts the shake, and the offset has to be exactly 0,
    // without a remainder.
    host.StepSeconds(HudActionButton::ShakeSeconds);
    EXPECT_EQ(b->ShakeLeft(), 0.0f);
    EXPECT_EQ(b->transform->LocalPosition().x, 0.0f) << "and comes back to its place";

    possible = true;
    host.Step(1);
    EXPECT_FALSE(b->Dimmed());
    b->GetButton()->onClick.Invoke();
    EXPECT_EQ(used, 1);
    EXPECT_EQ(b->ShakeLeft(), 0.0f);
}

}  // namespace
}  // namespace fw
