// Aiming without a finger: a game controller's stick and buttons, the keyboard for the second
// player of a duel, and a screen split in two drag halves.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "combat/arrow.h"
#include "combat/bow.h"
#include "combat/drag_screen.h"
#include "combat/game.h"
#include "combat/gamepad_aim.h"
#include "combat/keyboard_aim.h"
#include "combat/player_controller.h"
#include "combat/stickman.h"
#include "data/game_data.h"
#include "data/player_data.h"
#include "engine/app/app.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/gamepads.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "support/test_host.h"

namespace fw {
namespace {

using engine::GameObject;
using engine::GamepadAxis;
using engine::GamepadButton;
using engine::Gamepads;
using engine::Vec2;

// The using-declaration makes SpawnStickman public here, so the fixture can spawn a fighter
// directly.
class OpenGame : public Game {
public:
    using Game::SpawnStickman;
};

// Leaves out arrows already marked for destruction. The aiming test destroys the last case's
// arrows and then expects exactly one, so a leftover would break its count.
std::vector<Arrow*> Arrows() {
    std::vector<Arrow*> out;
    for (GameObject* go : engine::World::Objects())
        if (auto* a = go->GetComponent<Arrow>(); a && !go->Destroying()) out.push_back(a);
    return out;
}

// The angle between two directions, in degrees.
float AngleBetween(Vec2 a, Vec2 b) {
    // Rounding can push the dot product of two parallel directions slightly above 1, where acos
    // gives NaN; the clamp keeps it in range. Perpendicular directions give 0, which comes out as
    // 90 degrees.
    const float c = a.Normalized().Dot(b.Normalized());
    return std::acos(std::fmax(-1.0f, std::fmin(1.0f, c))) * 57.29578f;
}

// A rigged fighter on the left, with a controller that the stick, the keys and drags feed.
class DeviceAimTest : public ::testing::Test {
protected:
    // GameData is created before the Game, and a step runs before the fighter is spawned, so both
    // objects are in the running world by then. After that the parts are chained: the pad feeds
    // the controller, which drives the archer and also has the drag source.
    void SetUp() override {
        // Input is shared between tests, so it is cleared here and again in TearDown; a stick or
        // key left held would otherwise reach the next test.
        engine::Input::Reset();
        engine::PhysicsWorld::Reset();
        GameObject::Create("GameData")->AddComponent<GameData>();
        game = GameObject::Create("Game")->AddComponent<OpenGame>();
        host.Step();
        archer = game->SpawnStickman({.name = "Player", .position = {-30.0f, 0.0f}});
        // A fatal failure here ends the set-up and keeps the test body from running, so the tests
        // can use archer unchecked.
        ASSERT_NE(archer, nullptr);
        GameObject* input = GameObject::Create("AimInput");
        drag = input->AddComponent<DragScreen>();
        controller = input->AddComponent<PlayerController>();
        controller->dragger = drag;
        controller->archer = archer;
        pad = input->AddComponent<GamepadAim>();
        pad->controller = controller;
        slot = Gamepads::InjectConnect();
        host.Step();
    }
    void TearDown() override { engine::Input::Reset(); }

    float MaxVelocity() const { return archer->holdingWeapon->bowMaxVelocity; }

    test::TestHost host;
    OpenGame* game = nullptr;
    Stickman* archer = nullptr;
    DragScreen* drag = nullptr;
    PlayerController* controller = nullptr;
    GamepadAim* pad = nullptr;
    int slot = -1;
};

TEST(GamepadAimMapping, TheStickPointsTheShotAndItsPushDrawsTheBow) {
    struct Case {
        Vec2 stick;
        Vec2 direction;
        float strength;
    };
    // The expected strengths fit (length - 0.25) / 0.7, held between 0 and 1: a push of 0.6 gives
    // 0.35 / 0.7 = 0.5, 0.95 just reaches 1, and (0.2, 0.1), about 0.22 long, stays at 0. Stick y
    // grows downwards, so its sign is turned for the direction.
    const float d = 0.70710677f;
    for (const Case& c :
         {Case{{0.0f, 0.0f}, {0.0f, 0.0f}, 0.0f}, Case{{0.2f, 0.1f}, {0.0f, 0.0f}, 0.0f},  // resting in the dead zone
          Case{{1.0f, 0.0f}, {1.0f, 0.0f}, 1.0f}, Case{{-0.6f, 0.0f}, {-1.0f, 0.0f}, 0.5f},
          Case{{0.6f * d, -0.6f * d}, {d, d}, 0.5f},  // pushed up-right: aims up-right
          Case{{0.0f, 0.95f}, {0.0f, -1.0f}, 1.0f},
          Case{{1.0f, 1.0f}, {d, -d}, 1.0f}}) {  // a square gate's corner is full
        const GamepadAim::StickAim aim = GamepadAim::FromStick(c.stick);
        EXPECT_NEAR(aim.strength, c.strength, 1e-5f) << c.stick.x << ", " << c.stick.y;
        EXPECT_NEAR(aim.direction.x, c.direction.x, 1e-5f) << c.stick.x << ", " << c.stick.y;
        EXPECT_NEAR(aim.direction.y, c.direction.y, 1e-5f) << c.stick.x << ", " << c.stick.y;
    }
}

TEST_F(DeviceAimTest, InjectedStickAimsAndTheTriggerOrALooses) {
    struct Case {
        Vec2 stick;
        GamepadButton loose;  // Count: the right trigger
        float expectedAngle;  // world degrees of the shot
        float strength;
    };
    const float d = 0.70710677f;
    for (const Case& c : {Case{{1.0f, 0.0f}, GamepadButton::Count, 0.0f, 1.0f},
                          Case{{0.6f * d, -0.6f * d}, GamepadButton::A, 45.0f, 0.5f},
                          Case{{-0.8f, 0.0f}, GamepadButton::Count, 180.0f, 0.55f / 0.7f}}) {
        SCOPED_TRACE(c.expectedAngle);
        for (Arrow* a : Arrows()) engine::Destroy(a->gameObject);
        Gamepads::InjectAxis(slot, GamepadAxis::LeftX, c.stick.x);
        Gamepads::InjectAxis(slot, GamepadAxis::LeftY, c.stick.y);
        host.Step(10);
        EXPECT_TRUE(pad->Aiming());
        EXPECT_TRUE(archer->aimingYa);
        EXPECT_EQ(archer->Side(), c.stick.x >= 0.0f ? 1.0f : -1.0f);
        // The controller is the fighter's while it aims: the menu focus leaves it alone.
        EXPECT_TRUE(Gamepads::Claimed(slot));
        const int before = archer->arrows;
        // Count serves as a marker for the trigger, which is an axis and not a button. Either way,
        // one step after the press the shot must be counted and the arrow in the world.
        if (c.loose == GamepadButton::Count) {
            Gamepads::InjectAxis(slot, GamepadAxis::RightTrigger, 1.0f);
        } else {
            Gamepads::InjectButton(slot, c.loose, true);
        }
        host.Step();
        EXPECT_EQ(archer->arrows, before + 1);
        const std::vector<Arrow*> shot = Arrows();
        ASSERT_EQ(shot.size(), 1u);
        const Vec2 v = shot[0]->velocity;
        // In the third case the stick is pushed 0.8, which gives 0.55 / 0.7, so the arrow must
        // leave at about 0.79 of the bow's top speed.
        EXPECT_NEAR(v.Length(), MaxVelocity() * c.strength, MaxVelocity() * 0.02f);
        EXPECT_LT(AngleBetween(v, Vec2{1.0f, 0.0f}.Rotated(c.expectedAngle)), 6.0f);
        // Trigger and button are both let go, whichever was used, and the stick is centred, so the
        // next case begins from rest with a fresh press.
        Gamepads::InjectAxis(slot, GamepadAxis::RightTrigger, 0.0f);
        Gamepads::InjectButton(slot, GamepadButton::A, false);
        Gamepads::InjectAxis(slot, GamepadAxis::LeftX, 0.0f);
        Gamepads::InjectAxis(slot, GamepadAxis::LeftY, 0.0f);
        host.Step(30);
    }
}

TEST_F(DeviceAimTest, ALetGoStickKeepsTheStrongestAimForTheShot) {
    Gamepads::InjectAxis(slot, GamepadAxis::LeftX, 1.0f);
    host.Step(5);
    // The stick springs back to the middle over three frames.
    for (float x : {0.6f, 0.3f, 0.0f}) {
        Gamepads::InjectAxis(slot, GamepadAxis::LeftX, x);
        host.Step();
    }
    EXPECT_TRUE(pad->Aiming());
    // On its way back the stick passed 0.6 and 0.3, which by themselves would mean strengths of
    // 0.5 and about 0.07, yet the strongest one is kept.
    EXPECT_FLOAT_EQ(pad->CurrentAim().strength, 1.0f);
    host.Step(20);
    Gamepads::InjectButton(slot, GamepadButton::A, true);
    host.Step();
    ASSERT_EQ(Arrows().size(), 1u);
    EXPECT_NEAR(Arrows()[0]->velocity.Length(), MaxVelocity(), MaxVelocity() * 0.02f);
    EXPECT_FALSE(pad->Aiming());
    // A loose with nothing drawn shoots nothing.
    Gamepads::InjectButton(slot, GamepadButton::A, false);
    // The button has to come up before the second press is a new one. The pause makes the
    // unchanged count come from the missing aim and not from a press too soon after the shot.
    host.Step(30);
    Gamepads::InjectButton(slot, GamepadButton::A, true);
    host.Step();
    EXPECT_EQ(archer->arrows, 1);
}

TEST_F(DeviceAimTest, ShouldersUseSkillsYThePotionAndStartPauses) {
    int paused = 0;
    pad->onPause = [&paused] { ++paused; };
    // Full mana, so that a lack of it cannot stop the skill; half health leaves room for the
    // healing to show.
    archer->PlayerCurrentMana = archer->PlayerMaxMana;
    archer->PlayerCurrentHealth = archer->PlayerMaxHealth * 0.5f;
    Gamepads::InjectButton(slot, GamepadButton::LeftShoulder, true);
    host.Step();
    EXPECT_EQ(archer->skill_use, 1);
    EXPECT_GT(archer->PlayerCurrentHealth, archer->PlayerMaxHealth * 0.5f);

    archer->PlayerCurrentMana = 0.0f;
    PlayerData::SetManaPotion(2);
    Gamepads::InjectButton(slot, GamepadButton::Y, true);
    host.Step();
    EXPECT_EQ(PlayerData::ManaPotion(), 1);
    EXPECT_FLOAT_EQ(archer->PlayerCurrentMana, archer->PlayerMaxMana);

    Gamepads::InjectButton(slot, GamepadButton::Start, true);
    host.Step();
    EXPECT_EQ(paused, 1);
}

TEST_F(DeviceAimTest, AnInactiveAimLeavesTheControllerToTheScreens) {
    bool on = false;
    // The callback reads the local flag by reference, so flipping it later switches the aim on
    // without touching the pad.
    pad->active = [&on] { return on; };
    Gamepads::InjectAxis(slot, GamepadAxis::LeftX, 1.0f);
    host.Step(3);
    EXPECT_FALSE(pad->Aiming());
    EXPECT_FALSE(archer->aimingYa);
    EXPECT_FALSE(Gamepads::Claimed(slot));
    // The stick is still pushed, so the aim begins at the next step without a new movement.
    on = true;
    host.Step();
    EXPECT_TRUE(pad->Aiming());
    // The controller comes out mid-aim: the aim ends with it.
    Gamepads::InjectDisconnect(slot);
    host.Step();
    EXPECT_FALSE(pad->Aiming());
}

TEST_F(DeviceAimTest, TheKeyboardTurnsTheAimSetsTheStrengthAndLooses) {
    // The right player's keys on this fighter, which faces the target on its right.
    auto* keys = controller->gameObject->AddComponent<KeyboardAim>();
    keys->controller = controller;
    // Forward 1 puts the target on the right, which makes Left the pulling key and Right the
    // easing key. Angle and strength are set by hand so that the checks below have a known start.
    keys->forward = 1.0f;
    keys->angle = 0.0f;
    keys->strength = 0.5f;
    host.Step();
    EXPECT_FALSE(keys->Aiming());
    engine::Input::InjectKeyDown(SDL_SCANCODE_UP);
    host.StepSeconds(0.4f);
    engine::Input::InjectKeyUp(SDL_SCANCODE_UP);
    // Turning goes by the time the key is held, so 0.4 s gives 0.4 of TurnSpeed, within 1.5
    // degrees.
    EXPECT_NEAR(keys->angle, KeyboardAim::TurnSpeed * 0.4f, 1.5f);
    EXPECT_TRUE(keys->Aiming());
    // Pulling back (away from the target) draws harder, up to full.
    engine::Input::InjectKeyDown(SDL_SCANCODE_LEFT);
    // Two seconds of pulling starts from 0.5 and has to stop at exactly 1, not run past it.
    host.StepSeconds(2.0f);
    engine::Input::InjectKeyUp(SDL_SCANCODE_LEFT);
    EXPECT_FLOAT_EQ(keys->strength, 1.0f);
    host.Step();
    engine::Input::InjectKeyDown(SDL_SCANCODE_SPACE);
    host.Step();
    engine::Input::InjectKeyUp(SDL_SCANCODE_SPACE);
    ASSERT_EQ(Arrows().size(), 1u);
    const Vec2 v = Arrows()[0]->velocity;
    EXPECT_NEAR(v.Length(), MaxVelocity(), MaxVelocity() * 0.02f);
    EXPECT_LT(AngleBetween(v, Vec2{1.0f, 0.0f}.Rotated(keys->angle)), 6.0f);
    EXPECT_FALSE(keys->Aiming());

    // Easing past the weakest aim stops there, where the guide still shows; Enter looses it.
    engine::Input::InjectKeyDown(SDL_SCANCODE_RIGHT);
    host.StepSeconds(2.0f);
    engine::Input::InjectKeyUp(SDL_SCANCODE_RIGHT);
    EXPECT_FLOAT_EQ(keys->strength, KeyboardAim::MinStrength);
    host.StepSeconds(1.0f);
    engine::Input::InjectKeyDown(SDL_SCANCODE_RETURN);
    host.Step();
    EXPECT_EQ(archer->arrows, 2);
}

TEST(KeyboardAimDirection, UpTurnsTowardTheSkyOnEitherSide) {
    // Made without a game object, since these cases set just forward and angle. The expected
    // vectors are (forward * cos angle, sin angle): forward -1 with 30 degrees gives (-0.866,
    // 0.5), so a positive angle points up on both sides.
    KeyboardAim k;
    struct Case {
        float forward, angle;
        Vec2 expected;
    };
    for (const Case& c : {Case{1.0f, 0.0f, {1.0f, 0.0f}}, Case{-1.0f, 0.0f, {-1.0f, 0.0f}},
                          Case{1.0f, 90.0f, {0.0f, 1.0f}}, Case{-1.0f, 90.0f, {0.0f, 1.0f}},
                          Case{-1.0f, 30.0f, {-0.8660254f, 0.5f}}, Case{-1.0f, -30.0f, {-0.8660254f, -0.5f}}}) {
        k.forward = c.forward;
        k.angle = c.angle;
        EXPECT_NEAR(k.Direction().x, c.expected.x, 1e-5f) << c.forward << " " << c.angle;
        EXPECT_NEAR(k.Direction().y, c.expected.y, 1e-5f) << c.forward << " " << c.angle;
    }
}

// Two drag sources on the two halves of the window, as in the duel.
class HalvesTest : public ::testing::Test {
protected:
    // The area limits are fractions of the window width and meet at 0.5. Both sources write to one
    // log, so the tests can check the order of events across the halves.
    void SetUp() override {
        engine::Input::Reset();
        left = GameObject::Create("Left")->AddComponent<DragScreen>();
        left->areaRight = 0.5f;
        right = GameObject::Create("Right")->AddComponent<DragScreen>();
        right->areaLeft = 0.5f;
        for (DragScreen* d : {left, right}) {
            // d is captured by value because the loop variable is gone by the time the callbacks
            // run; log is reached through this.
            d->onDragStart.Add([this, d](Vec2) { log.push_back(d == left ? "left down" : "right down"); });
            d->onDragEnd.Add([this, d] { log.push_back(d == left ? "left up" : "right up"); });
        }
        host.Step();
    }
    void TearDown() override { engine::Input::Reset(); }
    // Pointer positions are given as fractions of this width, so the tests do not depend on the
    // window size.
    float W() const { return engine::App::OutputSize().x; }

    test::TestHost host;
    DragScreen* left = nullptr;
    DragScreen* right = nullptr;
    std::vector<std::string> log;
};

TEST_F(HalvesTest, AMouseDragStaysWithTheHalfWhereItStarted) {
    engine::Input::Inject({engine::Input::kMouseId, engine::PointerPhase::Down, {W() * 0.25f, 300.0f}});
    host.Step();
    // The pointer crosses into the right half at 0.9 of the width. The press settled who owns the
    // drag, so the left source follows it beyond its own area and the right one does not start.
    engine::Input::Inject({engine::Input::kMouseId, engine::PointerPhase::Move, {W() * 0.9f, 320.0f}});
    host.Step();
    EXPECT_TRUE(left->dragging);
    EXPECT_FALSE(right->dragging);
    EXPECT_FLOAT_EQ(left->endDrag.x, W() * 0.9f);
    engine::Input::Inject({engine::Input::kMouseId, engine::PointerPhase::Up, {W() * 0.9f, 320.0f}});
    host.Step();
    engine::Input::Inject({engine::Input::kMouseId, engine::PointerPhase::Down, {W() * 0.75f, 300.0f}});
    host.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"left down", "left up", "right down"}));
}

TEST_F(HalvesTest, AFingerOnEachHalfDrivesEachSideAtOnce) {
    engine::Input::Inject({1, engine::PointerPhase::Down, {W() * 0.2f, 300.0f}});
    engine::Input::Inject({2, engine::PointerPhase::Down, {W() * 0.8f, 300.0f}});
    host.Step();
    EXPECT_TRUE(left->dragging);
    EXPECT_TRUE(right->dragging);
    // A second finger on the left half does not restart the left drag.
    engine::Input::Inject({3, engine::PointerPhase::Down, {W() * 0.3f, 500.0f}});
    host.Step();
    EXPECT_FLOAT_EQ(left->startDrag.x, W() * 0.2f);
    // Lifting the right player's finger ends only the right drag.
    engine::Input::Inject({2, engine::PointerPhase::Up, {W() * 0.8f, 300.0f}});
    host.Step();
    EXPECT_TRUE(left->dragging);
    EXPECT_FALSE(right->dragging);
    // One left down and no left up: the extra finger neither restarted nor ended the left drag.
    EXPECT_EQ(log, (std::vector<std::string>{"left down", "right down", "right up"}));
}

}  // namespace
}  // namespace fw
