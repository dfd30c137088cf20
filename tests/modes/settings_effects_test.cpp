// What the settings do outside the match screens: the loudness and the text size handed to the
// engine at once (the Sound switch too, through its own event), the camera kept still without
// screen shake, and the mirror of a screen's pieces.

#include <gtest/gtest.h>

#include "combat/stickman.h"
#include "data/game_data.h"
#include "data/game_settings.h"
#include "data/player_data.h"
#include "engine/audio/mixer.h"
#include "engine/audio/music.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_root.h"
#include "modes/animated_background_controller.h"
#include "modes/handed_layout.h"
#include "modes/settings_applier.h"
#include "support/test_host.h"

namespace fw {
namespace {

using engine::Anchor;
using engine::GameObject;
using engine::Vec2;

// Moves the player's settings and reads back what the engine ended up with. The path is setter,
// change event, then the applier or camera controller, and last the static values of the mixer,
// music player and label, or the camera's position. The applier has to be in place before a
// setting can reach the engine, so the first two tests call Ensure and step once before any
// change. The mirror test stands apart: it builds a small widget tree and calls HandedLayout on it
// directly.
class SettingsEffects : public ::testing::Test {
protected:
    // The volumes, the text scale and both events are static and outlive a test. Without this
    // reset, a test that ended at volume 0.6 would pass that level on to the next one, and old
    // listeners would still be subscribed.
    void TearDown() override {
        engine::Label::SetTextScale(1.0f);
        engine::Mixer::SetEffectsVolume(1.0f);
        engine::MusicPlayer::SetMasterVolume(1.0f);
        GameSettings::OnChange.Clear();
        PlayerData::OnSoundChange.Clear();
    }
    test::TestHost host;
};

TEST_F(SettingsEffects, TheEngineHearsAndShowsEveryChangeAtOnce) {
    SettingsApplier::Ensure();
    host.Step();
    EXPECT_FLOAT_EQ(engine::Mixer::EffectsVolume(), 1.0f);
    EXPECT_FLOAT_EQ(engine::MusicPlayer::MasterVolume(), 1.0f);
    EXPECT_FLOAT_EQ(engine::Label::TextScale(), 1.0f);

    // The setters take percent and the engine takes factors: 40 becomes 0.4 and 125 becomes 1.25.
    // No frame is stepped before the checks, so the values must arrive within the setter calls.
    GameSettings::SetEffectsSlider(40);
    GameSettings::SetMusicSlider(25);
    GameSettings::SetTextSize(125);
    EXPECT_FLOAT_EQ(engine::Mixer::EffectsVolume(), 0.4f);
    EXPECT_FLOAT_EQ(engine::MusicPlayer::MasterVolume(), 0.25f);
    EXPECT_FLOAT_EQ(engine::Label::TextScale(), 1.25f);

    // The settings panel's Sound switch: silent from the next frame, and back at 40 %.
    PlayerData::SetSound(0);
    host.Step();
    EXPECT_FLOAT_EQ(engine::Mixer::EffectsVolume(), 0.0f);
    // The slider still holds 40 while the switch is off, so switching on has to give 0.4 back and
    // not full volume.
    PlayerData::SetSound(1);
    host.Step();
    EXPECT_FLOAT_EQ(engine::Mixer::EffectsVolume(), 0.4f);
}

TEST_F(SettingsEffects, TheSoundSwitchActsWithoutWaitingForAFrame) {
    SettingsApplier::Ensure();
    host.Step();
    GameSettings::SetEffectsSlider(60);
    // No frame runs between the switch and the check: the applier hears the switch itself.
    PlayerData::SetSound(0);
    EXPECT_FLOAT_EQ(engine::Mixer::EffectsVolume(), 0.0f);
    PlayerData::SetSound(1);
    EXPECT_FLOAT_EQ(engine::Mixer::EffectsVolume(), 0.6f);

    // Once the applier is gone the switch moves nothing.
    engine::Destroy(SettingsApplier::instance->gameObject);
    // The step gives the destruction a frame to finish, so the next switch really meets a game
    // without the applier. The volume then stays at the 0.6 left by the last switch-on.
    host.Step();
    PlayerData::SetSound(0);
    EXPECT_FLOAT_EQ(engine::Mixer::EffectsVolume(), 0.6f);
}

TEST_F(SettingsEffects, WithoutScreenShakeAHardHitLeavesTheCameraStill) {
    GameObject::Create("GameData")->AddComponent<GameData>();
    engine::Camera* camera = GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
    // The camera rests away from the origin, so code that snapped it back to zero would fail the
    // test as well as code that shook it.
    camera->transform->SetPosition({5.0f, -2.0f});
    AnimatedBackgroundController::Ensure();
    host.Step();
    GameSettings::SetScreenShake(false);
    Stickman::OnShakeCamera.Invoke({30.0f, 40.0f});
    // The position is compared exactly on each of 20 frames, which also catches a shake that
    // starts late or returns to rest before the end.
    for (int f = 0; f < 20; ++f) {
        host.Step();
        EXPECT_EQ(camera->transform->Position(), (Vec2{5.0f, -2.0f}));
    }
    GameSettings::SetScreenShake(true);
    Stickman::OnShakeCamera.Invoke({30.0f, 40.0f});
    host.Step(3);
    EXPECT_NE(camera->transform->Position(), (Vec2{5.0f, -2.0f}));
}

TEST_F(SettingsEffects, MirroringAPieceTwiceGivesItBackAsItWas) {
    GameObject* root = GameObject::Create("UI");
    root->AddComponent<engine::UIRoot>();
    GameObject* group = root->CreateChild("Group");
    group->AddComponent<engine::Widget>()->anchor = Anchor::TopLeft;
    group->transform.SetLocalPosition({24.0f, 30.0f});
    GameObject* barObj = group->CreateChild("Bar");
    auto* bar = barObj->AddComponent<engine::Sprite>("ui_hud_bar_fill", 300.0f, 30.0f);
    bar->pivot = {0.0f, 0.5f};
    barObj->transform.SetLocalPosition({100.0f, 40.0f});
    GameObject* nameObj = group->CreateChild("Name");
    auto* name = nameObj->AddComponent<engine::Label>();
    name->alignment = engine::TextAlignH::Left;
    name->pivot = {0.0f, 0.5f};
    const engine::UIRect barBefore = bar->LayoutRect();

    HandedLayout::MirrorTree(*group);
    EXPECT_EQ(engine::PrimaryWidget(*group)->anchor, Anchor::TopRight);
    EXPECT_EQ(name->alignment, engine::TextAlignH::Right);
    EXPECT_TRUE(bar->invertFill);
    const engine::UIRect barMirrored = bar->LayoutRect();
    // The mirror axis is the middle of a 1920 wide screen. If the bar's left edge lay at 124, its
    // right edge must now lie at 1920 - 124 = 1796.
    EXPECT_NEAR(barMirrored.x + barMirrored.w, 1920.0f - barBefore.x, 1e-3f);
    EXPECT_EQ(barMirrored.y, barBefore.y);

    // Mirroring has to be its own inverse, because the same call serves both directions. Anchor,
    // alignment, fill direction, pivot and rectangle are all compared with their starting values.
    HandedLayout::MirrorTree(*group);
    EXPECT_EQ(engine::PrimaryWidget(*group)->anchor, Anchor::TopLeft);
    EXPECT_EQ(name->alignment, engine::TextAlignH::Left);
    EXPECT_FALSE(bar->invertFill);
    EXPECT_EQ(bar->pivot, (Vec2{0.0f, 0.5f}));
    EXPECT_EQ(bar->LayoutRect(), barBefore);
}

}  // namespace
}  // namespace fw
