/*
 * Follows an aim from the pointer to the arrow. A drag source reports window pixels, the
 * controller turns the pull into a direction and a strength, the fighter aims and its guide draws
 * the flight, and the release shoots. Pulls are written in world units and converted to pixels
 * through the camera, so the expected strengths do not depend on the window size. Tests with an
 * archer call SetUpInput before Archer. The last tests cover refilling mana through the same
 * controller.
 */
#include <vector>

#include <gtest/gtest.h>

#include "combat/arrow.h"
#include "combat/bow.h"
#include "combat/drag_screen.h"
#include "combat/guide_line_drawer.h"
#include "combat/player_controller.h"
#include "combat/stickman.h"
#include "combat/trajectory_predictor.h"
#include "data/player_data.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/ui/drag_area.h"
#include "support/test_host.h"

namespace fw {
namespace {

using engine::GameObject;
using engine::Vec2;

// Window pixels of a world point, through the camera the controller reads.
Vec2 Px(Vec2 world) { return engine::Camera::CurrentView(engine::App::OutputSize()).WorldToScreen(world); }

TEST(TrajectoryPredictorTest, FollowsTwoAndAHalfTimesTheWorldsGravity) {
    struct Case {
        float t;
        Vec2 v, p0, expected;
    };
    // The drop is half of 2.5 * 9.81 times t squared: 12.2625 after 1 s and a quarter of it,
    // 3.065625, after 0.5 s. In the last row the height is 2 + 20 * 0.5 = 12 less that drop.
    for (const Case c : {Case{0.0f, {50.0f, 10.0f}, {3.0f, -2.0f}, {3.0f, -2.0f}},
                         Case{1.0f, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, -12.2625f}},
                         Case{0.5f, {10.0f, 20.0f}, {1.0f, 2.0f}, {6.0f, 12.0f - 3.065625f}}}) {
        const Vec2 p = TrajectoryPredictor::CalculatePosition(c.t, c.v, c.p0);
        EXPECT_NEAR(p.x, c.expected.x, 1e-4f) << c.t;
        EXPECT_NEAR(p.y, c.expected.y, 1e-4f) << c.t;
    }
}

class AimTest : public ::testing::Test {
protected:
    // Input is shared static state, so it is reset before and after each test; a pointer left
    // pressed would otherwise leak into the next one.
    AimTest() {
        engine::InstallPhysics();
        engine::PhysicsWorld::Reset();
        engine::Input::Reset();
    }
    ~AimTest() override { engine::Input::Reset(); }

    GuideLineDrawer* Drawer() {
        GuideLineDrawer* d = GameObject::Create("Guide")->AddComponent<GuideLineDrawer>();
        // One frame has to pass before the guide's dots can be read.
        host.Step(1);
        return d;
    }

    // A bare fighter facing right with a one-arrow bow, aimed by a controller fed by a drag source.
    Stickman* Archer() {
        GameObject* go = GameObject::Create("Player");
        go->transform.SetPosition({-30.0f, 0.0f});
        Stickman* s = go->AddComponent<Stickman>();
        // Left is the half of the field the fighter stands on, so it faces right. Side() gives the
        // facing: 1 for right, -1 for left.
        s->SetSide(Player_Side::Left);
        BowItem data;
        data.bowMaxVelocity = 80.0f;
        Bow* bow = s->EquipPlayer(data, Jewel{});
        bow->drawer.emplace_back(go->CreateChild("Guide")->AddComponent<GuideLineDrawer>());
        // Writes through the controller, which is null until SetUpInput has run.
        controller->archer = s;
        return s;
    }

    void SetUpInput() {
        GameObject* go = GameObject::Create("DragArea");
        dragger = go->AddComponent<DragScreen>();
        // Raw input is off so that only the calls a test makes move the drag; tests that inject
        // pointer events turn it on again.
        dragger->readRawInput = false;
        controller = go->AddComponent<PlayerController>();
        controller->dragger = dragger;
        host.Step(1);
    }

    static std::size_t ArrowCount() {
        std::size_t n = 0;
        for (GameObject* go : engine::World::Objects()) n += go->GetComponent<Arrow>() != nullptr;
        return n;
    }

    test::TestHost host;
    DragScreen* dragger = nullptr;
    PlayerController* controller = nullptr;
};

TEST_F(AimTest, AGuideLineShowsItsFirstDotsAlongTheFlight) {
    GuideLineDrawer* d = Drawer();
    ASSERT_EQ(d->dots.size(), static_cast<std::size_t>(GuideLineDrawer::DotCount));
    EXPECT_FALSE(d->Showing());

    const Vec2 start{-20.0f, 3.0f};
    // The direction has length 2, yet the dots below are expected at a speed of 80 * 0.5 = 40, so
    // only its direction may count and not its length.
    d->ShowShootLine({2.0f, 0.0f}, start, 80.0f, 0.5f, 5);
    for (int i = 0; i < GuideLineDrawer::DotCount; ++i) {
        const GameObject* dot = d->dots[static_cast<std::size_t>(i)].Get();
        ASSERT_NE(dot, nullptr);
        EXPECT_EQ(dot->ActiveSelf(), i < 5) << i;
        if (i >= 5) continue;
        // Dots are 0.02 s of flight apart, and dot 0 at time 0 sits exactly on the start.
        const Vec2 expected =
            TrajectoryPredictor::CalculatePosition(0.02f * static_cast<float>(i), {40.0f, 0.0f}, start);
        EXPECT_NEAR(dot->transform.Position().x, expected.x, 1e-4f) << i;
        EXPECT_NEAR(dot->transform.Position().y, expected.y, 1e-4f) << i;
    }
    EXPECT_EQ(d->dots[0]->transform.Position(), start);

    // A shorter line leaves the dots beyond it as they were.
    d->ShowShootLine({1.0f, 0.0f}, start, 80.0f, 0.5f, 2);
    EXPECT_TRUE(d->dots[4]->ActiveSelf());

    // Must also clear dots 2 to 4, which the shorter line left showing.
    d->HideShootLine();
    EXPECT_FALSE(d->Showing());
}

TEST_F(AimTest, AZeroDirectionGivesNoSpeedSoTheDotsOnlyFall) {
    GuideLineDrawer* d = Drawer();
    // Too short to be normalised. If it were, the third dot, at 0.04 s, would stand 80 * 0.04 =
    // 3.2 units to the right and fail the check on x.
    d->ShowShootLine({1e-6f, 0.0f}, {1.0f, 1.0f}, 80.0f, 1.0f, 3);
    for (int i = 0; i < 3; ++i) {
        const Vec2 p = d->dots[static_cast<std::size_t>(i)]->transform.Position();
        EXPECT_FLOAT_EQ(p.x, 1.0f) << i;
        EXPECT_LE(p.y, 1.0f) << i;
    }
}

struct PullCase {
    float pull;  // world units
    float force;
};

class PullTest : public AimTest, public ::testing::WithParamInterface<PullCase> {};

// Strength is the pull divided by 12.5 and capped at 1: a pull of 6.25 gives 0.5, and 20 gives no
// more than 12.5 does.
TEST_P(PullTest, DrawStrengthGrowsWithThePullUpToTwelveAndAHalfUnits) {
    SetUpInput();
    dragger->OnPointerDown(Px({0.0f, 0.0f}));
    dragger->OnDrag(Px({GetParam().pull, 0.0f}));
    EXPECT_NEAR(controller->DraggingForce(), GetParam().force, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Pulls, PullTest,
                         ::testing::Values(PullCase{0.0f, 0.0f}, PullCase{6.25f, 0.5f}, PullCase{12.5f, 1.0f},
                                           PullCase{20.0f, 1.0f}));

TEST_F(AimTest, PullingRightAimsLeftAndReleasingShootsAtTheDrawnStrength) {
    SetUpInput();
    Stickman* s = Archer();
    dragger->OnPointerDown(Px({0.0f, 0.0f}));
    dragger->OnDrag(Px({6.25f, 0.0f}));
    // The archer started out facing right, so aiming has turned it round.
    EXPECT_FLOAT_EQ(s->Side(), -1.0f);
    EXPECT_TRUE(s->aimingYa);

    dragger->OnPointerUp();
    EXPECT_EQ(s->arrows, 1);
    ASSERT_EQ(ArrowCount(), 1u);
    for (GameObject* go : engine::World::Objects()) {
        if (const Arrow* a = go->GetComponent<Arrow>()) {
            // Half strength at a full-draw speed of 80 gives 40, and it is negative because the
            // shot goes left.
            EXPECT_NEAR(a->velocity.x, -40.0f, 0.05f);
        }
    }
    EXPECT_FALSE(controller->line.visible);
}

// A press and release at one point has no pull and so no direction; it must not cost an arrow.
TEST_F(AimTest, APressWithoutMovementShootsNothing) {
    SetUpInput();
    Stickman* s = Archer();
    dragger->OnPointerDown(Px({0.0f, 0.0f}));
    dragger->OnPointerUp();
    EXPECT_EQ(s->arrows, 0);
    EXPECT_EQ(ArrowCount(), 0u);
}

// Archer is not called, so the controller has no fighter to aim. The line still runs from the
// press to the pointer, two points, and the release must cope with the missing archer.
TEST_F(AimTest, WithoutAnArcherTheLineShowsButNothingShoots) {
    SetUpInput();
    dragger->OnPointerDown(Px({0.0f, 0.0f}));
    dragger->OnDrag(Px({8.0f, 2.0f}));
    EXPECT_TRUE(controller->line.visible);
    EXPECT_EQ(controller->line.points.size(), 2u);
    dragger->OnPointerUp();
    EXPECT_EQ(ArrowCount(), 0u);
}

TEST_F(AimTest, ASecondFingerDoesNotRestartTheDragButLiftingItEndsIt) {
    SetUpInput();
    Stickman* s = Archer();
    dragger->readRawInput = true;
    const Vec2 press = Px({0.0f, 0.0f});

    engine::Input::Inject({1, engine::PointerPhase::Down, press});
    engine::Input::Inject({1, engine::PointerPhase::Move, Px({5.0f, 0.0f})});
    engine::Input::Inject({2, engine::PointerPhase::Down, Px({20.0f, 10.0f})});
    // Reads all three events in one update; the second press must leave the start point at the
    // first finger's.
    dragger->Update();
    EXPECT_EQ(dragger->startDrag, press);
    EXPECT_TRUE(dragger->dragging);

    // Drops the events already handled, so the next update sees the lift alone and not the presses
    // again.
    engine::Input::BeginFrame();
    engine::Input::Inject({2, engine::PointerPhase::Up, Px({20.0f, 10.0f})});
    dragger->Update();
    // The first finger is still down here: any lift ends the drag, and the release shoots.
    EXPECT_FALSE(dragger->dragging);
    EXPECT_EQ(s->arrows, 1);
}

TEST_F(AimTest, MovesOfAPointerPressedElsewhereAreNotADrag) {
    SetUpInput();
    dragger->readRawInput = true;
    int moves = 0;
    dragger->onDragging.Add([&moves](Vec2) { ++moves; });
    engine::Input::Inject({3, engine::PointerPhase::Down, {10.0f, 10.0f}});
    // The new frame discards the press before the dragger has read it, so the move arrives for a
    // pointer it never saw go down.
    engine::Input::BeginFrame();  // the press went to someone else this frame
    engine::Input::Inject({3, engine::PointerPhase::Move, {40.0f, 10.0f}});
    dragger->Update();
    EXPECT_EQ(moves, 0);
}

TEST_F(AimTest, AUIDragAreaFeedsTheDragInWindowPixels) {
    SetUpInput();
    Stickman* s = Archer();
    engine::DragArea* area = GameObject::Create("Area")->AddComponent<engine::DragArea>();
    // Binding turns raw input off; otherwise one touch would reach the dragger twice, from the
    // area and from the input state.
    dragger->BindTo(*area);
    EXPECT_FALSE(dragger->readRawInput);

    area->onPointerDown.Invoke({.id = 1, .windowPosition = Px({0.0f, 0.0f})});
    area->onDrag.Invoke({.id = 1, .windowPosition = Px({-12.5f, 0.0f})});
    EXPECT_FLOAT_EQ(controller->DraggingForce(), 1.0f);
    EXPECT_FLOAT_EQ(s->Side(), 1.0f);
    area->onPointerUp.Invoke({.id = 1, .windowPosition = Px({-12.5f, 0.0f})});
    EXPECT_EQ(s->arrows, 1);
}

// One payment case: what the player owns before, whether mana is refilled, and what is left
// afterwards.
struct PotionCase {
    const char* name;
    std::int64_t potions, coins;
    bool refilled;
    std::int64_t potionsAfter, coinsAfter;
};

class PotionTest : public AimTest, public ::testing::WithParamInterface<PotionCase> {};

TEST_P(PotionTest, APotionOrThreeHundredCoinsRefillsMana) {
    const PotionCase c = GetParam();
    SetUpInput();
    Stickman* s = Archer();
    // A low starting value that differs from the maximum, so a refusal and a refill can be told
    // apart.
    s->PlayerCurrentMana = 5.0f;
    PlayerData::SetManaPotion(c.potions);
    PlayerData::SetCoin(c.coins);
    int used = 0;
    controller->OnUseMana.Add([&used] { ++used; });

    controller->RestoreMana();
    // The event must fire once for a refill and not at all when the payment is refused.
    EXPECT_EQ(used, c.refilled ? 1 : 0);
    EXPECT_FLOAT_EQ(s->PlayerCurrentMana, c.refilled ? s->PlayerMaxMana : 5.0f);
    EXPECT_EQ(PlayerData::ManaPotion(), c.potionsAfter);
    EXPECT_EQ(PlayerData::Coin(), c.coinsAfter);
}

// A potion is used before coins, so the 500 coins stay whole. 299 is one short of the price and
// nothing is taken; exactly 300 is enough and leaves 0.
INSTANTIATE_TEST_SUITE_P(Payments, PotionTest,
                         ::testing::Values(PotionCase{"PotionFirst", 2, 500, true, 1, 500},
                                           PotionCase{"CoinsShort", 0, 299, false, 0, 299},
                                           PotionCase{"CoinsEnough", 0, 300, true, 0, 0}),
                         [](const ::testing::TestParamInfo<PotionCase>& tp) { return std::string(tp.param.name); });

// Restoring does not look at the current mana first, so a potion is used up even when there is
// nothing to refill.
TEST_F(AimTest, APotionIsSpentEvenAtFullMana) {
    SetUpInput();
    Stickman* s = Archer();
    s->PlayerCurrentMana = s->PlayerMaxMana;
    PlayerData::SetManaPotion(1);
    controller->RestoreMana();
    EXPECT_EQ(PlayerData::ManaPotion(), 0);
}

}  // namespace
}  // namespace fw
