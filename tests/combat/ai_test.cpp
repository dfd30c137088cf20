/*
 * Checks the computer archer in two layers. The first calls its calculations directly with tables
 * of levels, angles and distances, where no fighter is needed. The second puts two armed fighters
 * 80 units apart under a test host, attaches the AI to one of them and steps time, judging the
 * result by the aim points it picks and by the shooter's arrow count.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "combat/bow.h"
#include "combat/stickman.h"
#include "combat/stickman_ai.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/physics/physics_world.h"
#include "support/bare_fighter.h"
#include "support/test_host.h"

namespace fw {
namespace {

using engine::GameObject;
using engine::Vec2;

// The expected delay is delayFactor times rnd, so level 45 with rnd 0.85 must give 1.5 * 0.85 =
// 1.275.
struct LevelCase {
    int level;
    float delayFactor;  // DelayAttack ÷ rnd
    float chance;
};

class AILevelTest : public ::testing::TestWithParam<LevelCase> {};

TEST_P(AILevelTest, TempoAndAccuracyFollowTheLevel) {
    const LevelCase c = GetParam();
    for (float rnd : {0.85f, 1.0f, 1.15f}) {
        StickmanAI ai;
        ai.Level = c.level;
        ai.rnd = rnd;
        EXPECT_NEAR(ai.DelayAttack(), c.delayFactor * rnd, 1e-5f) << c.level;
        // The tolerance is half of level 0's expected 0.001, so a chance of exactly zero would
        // still fail there.
        EXPECT_NEAR(ai.ChanceToHit(), c.chance, 5e-4f) << c.level;
    }
}

// The rows sit on the bends of the curves. The delay factor is 2 up to level 10 and 1 from level
// 80, and level 45, midway, expects 1.5. Levels 357 and 500 both expect 0.3, which pins the cap on
// the chance.
INSTANTIATE_TEST_SUITE_P(Levels, AILevelTest,
                         ::testing::Values(LevelCase{0, 2.0f, 0.001f}, LevelCase{10, 2.0f, 0.009955f},
                                           LevelCase{45, 1.5f, 0.044024f}, LevelCase{80, 1.0f, 0.076921f},
                                           LevelCase{100, 1.0f, 0.095208f}, LevelCase{357, 1.0f, 0.3f},
                                           LevelCase{500, 1.0f, 0.3f}));

struct AngleCase {
    const char* name;
    float side;
    Vec2 target;  // from a chest at the origin
    float expected;
};

class AIAngleTest : public ::testing::TestWithParam<AngleCase> {};

// The angle is measured from the facing direction, not from the x axis: the target {-10, 10} with
// side -1 expects 45, where a plain arctangent would give 135.
TEST_P(AIAngleTest, TheBaseAngleIsPositiveAboveTheChestForEitherFacing) {
    const AngleCase c = GetParam();
    EXPECT_NEAR(StickmanAI::BaseAngle({0.0f, 0.0f}, c.target, c.side), c.expected, 1e-3f);
}

// OnTheChest covers a target with no direction at all, which must give 0 and not an undefined
// angle.
INSTANTIATE_TEST_SUITE_P(Facings, AIAngleTest,
                         ::testing::Values(AngleCase{"RightAhead", 1.0f, {10.0f, 0.0f}, 0.0f},
                                           AngleCase{"RightAbove", 1.0f, {10.0f, 10.0f}, 45.0f},
                                           AngleCase{"RightBelow", 1.0f, {10.0f, -10.0f}, -45.0f},
                                           AngleCase{"LeftAhead", -1.0f, {-10.0f, 0.0f}, 0.0f},
                                           AngleCase{"LeftAbove", -1.0f, {-10.0f, 10.0f}, 45.0f},
                                           AngleCase{"LeftBelow", -1.0f, {-10.0f, -10.0f}, -45.0f},
                                           AngleCase{"OnTheChest", 1.0f, {0.0f, 0.0f}, 0.0f}),
                         [](const ::testing::TestParamInfo<AngleCase>& tp) { return std::string(tp.param.name); });

TEST(AIAimTest, GravityAllowanceDependsOnTheHeightDifference) {
    engine::Random::InitState(5);
    struct Case {
        float h, lo, hi;
    };
    // Heights of 5 and -5 still belong to the level band; 5.5 and -5.5 are just past it and need
    // more or less allowance.
    for (const Case c : {Case{0.0f, 14.0f, 14.5f}, Case{5.0f, 14.0f, 14.5f}, Case{-5.0f, 14.0f, 14.5f},
                         Case{5.5f, 16.0f, 17.0f}, Case{-5.5f, 12.0f, 12.5f}}) {
        // The allowance is drawn at random within its band, so repeated draws are checked against
        // the bounds.
        for (int i = 0; i < 50; ++i) {
            const float a = StickmanAI::GravityAllowance(c.h);
            EXPECT_GE(a, c.lo) << c.h;
            EXPECT_LE(a, c.hi) << c.h;
        }
    }
}

// The values fit 0.2 degrees per unit away from 80: (100 - 80) * 0.2 = 4. The sign of the distance
// does not matter, and a target at 60 lowers the aim by 4.
TEST(AIAimTest, DistanceCorrectionRaisesTheAimBeyondEightyUnits) {
    StickmanAI ai;
    EXPECT_NEAR(ai.DistanceCorrection(100.0f), 4.0f, 1e-5f);
    EXPECT_NEAR(ai.DistanceCorrection(-100.0f), 4.0f, 1e-5f);
    EXPECT_NEAR(ai.DistanceCorrection(80.0f), 0.0f, 1e-5f);
    EXPECT_NEAR(ai.DistanceCorrection(60.0f), -4.0f, 1e-5f);
}

class AIMatchTest : public ::testing::Test {
protected:
    // Random is seeded so that the sampled aim points and the tempo repeat from run to run.
    AIMatchTest() {
        engine::InstallPhysics();
        engine::PhysicsWorld::Reset();
        engine::Random::InitState(21);
    }

    static Stickman* Fighter(int team, Vec2 position, Player_Side side) {
        Stickman* s = test::BareFighter(team, position, side);
        s->EquipPlayer(BowItem{}, Jewel{});
        return s;
    }

    StickmanAI* Computer(Stickman* archer, Stickman* target, int level) {
        StickmanAI* ai = archer->gameObject->AddComponent<StickmanAI>();
        ai->SetLevel(level);
        ai->SetTarget(target);
        return ai;
    }

    test::TestHost host;
};

TEST_F(AIMatchTest, AimPointsLieNearOrFarFromTheSpine) {
    Stickman* me = Fighter(1, {40.0f, 0.0f}, Player_Side::Right);
    Stickman* target = Fighter(0, {-40.0f, 5.0f}, Player_Side::Left);
    StickmanAI* ai = Computer(me, target, 500);
    int near = 0;
    for (int i = 0; i < 400; ++i) {
        const Vec2 p = ai->GetPositionToAttack();
        EXPECT_FLOAT_EQ(p.x, -40.0f);
        const float offset = std::fabs(p.y - 5.0f);
        EXPECT_TRUE(offset <= 6.5f || (offset >= 9.0f && offset <= 30.0f)) << offset;
        // Adds 1 for each point in the near band; offsets between 6.5 and 9 belong to neither band
        // and fail the check above.
        near += offset <= 6.5f;
    }
    // ChanceToHit 0.3 at this level: about 120 of 400.
    EXPECT_GT(near, 70);
    // The limits lie 50 either side of the expected 120, over five standard deviations (about 9.2
    // each), so they hold for other seeds too.
    EXPECT_LT(near, 170);
}

TEST_F(AIMatchTest, AttacksAtItsTempoAndOnlyWhileBothLive) {
    Stickman* me = Fighter(1, {40.0f, 0.0f}, Player_Side::Right);
    Stickman* target = Fighter(0, {-40.0f, 0.0f}, Player_Side::Left);
    StickmanAI* ai = Computer(me, target, 0);
    host.Step(1);
    ASSERT_GE(ai->rnd, 0.85f);
    ASSERT_LE(ai->rnd, 1.15f);
    const float delay = ai->DelayAttack();

    // Stops 0.1 s before the attack is due; the next wait then passes that moment by 0.1 s and
    // adds the aiming time.
    host.StepSeconds(delay - 0.1f);
    EXPECT_EQ(me->arrows, 0);
    // The attack starts after the delay and the shot leaves 0.4 s later.
    host.StepSeconds(0.2f + StickmanAI::AimSeconds + 0.05f);
    EXPECT_EQ(me->arrows, 1);

    target->PlayerCurrentHealth = 0.0f;
    // Long enough for two more attacks, so an unchanged count shows that the dead target stopped
    // them.
    host.StepSeconds(2.0f * delay + 1.0f);
    EXPECT_EQ(me->arrows, 1);
}

TEST_F(AIMatchTest, ARefusedAimStillTriesTheShotWhichIsRefusedWhileFrozen) {
    Stickman* me = Fighter(1, {40.0f, 0.0f}, Player_Side::Right);
    Stickman* target = Fighter(0, {-40.0f, 0.0f}, Player_Side::Left);
    StickmanAI* ai = Computer(me, target, 0);
    ai->SetEnabled(false);
    host.Step(1);
    ai->SetEnabled(true);
    host.Step(1);

    // Attacks by hand, since the wait that follows is far shorter than the level 0 tempo of at
    // least 1.7 s and no automatic attack falls into it.
    ai->AttackTarget();
    // Set once the attack has begun and kept until after the release is due, so the shot itself
    // has to be refused.
    me->isFreeze = true;
    host.StepSeconds(StickmanAI::AimSeconds + 0.05f);
    EXPECT_EQ(me->arrows, 0);

    me->isFreeze = false;
    ai->AttackTarget();
    host.StepSeconds(StickmanAI::AimSeconds + 0.05f);
    EXPECT_EQ(me->arrows, 1);
}

}  // namespace
}  // namespace fw
