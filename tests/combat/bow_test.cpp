/*
 * Checks the bow from the draw to the arrow's end: volleys, guide lines, hits on parts, ground and
 * shields, removal outside the box, and the look of the bow itself. The BowRange fixture builds
 * fighters without a rig, arms them through EquipPlayer and adds the guide lines by hand. Tests
 * then either go through Attack or Shoot, which take a draw strength, or call ShootOne for a shot
 * from a chosen point. For impacts, colliders usually go in first, a step is run, the shot is
 * made, and the host advances time until the outcome shows.
 */
#include "combat/bow.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "combat/arrow.h"
#include "combat/guide_line_drawer.h"
#include "combat/stickman.h"
#include "combat/stickman_part.h"
#include "data/game_utils.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/particle_effect.h"
#include "engine/render/sorting_layers.h"
#include "support/bare_fighter.h"
#include "support/test_host.h"

namespace fw {
namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vec2;

// A small range: bare fighters (no rig) with a bow, body parts and shields placed by hand.
class BowRange : public ::testing::Test {
protected:
    // The host member is already built when this body runs. The physics world is shared state and
    // is emptied for each test, and the fixed seed makes random draws repeat from run to run.
    BowRange() {
        engine::InstallPhysics();
        engine::PhysicsWorld::Reset();
        engine::Random::InitState(11);
    }

    static Stickman* Fighter(int team, Vec2 position, Player_Side side) {
        return test::BareFighter(team, position, side);
    }

    // Equips first, then reads numArrow from the resulting bow and adds that many guide lines.
    // Tests that index drawer or loop over it rely on this; with an empty list the loops would
    // check nothing.
    static Bow* Arm(Stickman* s, const BowItem& data) {
        Bow* bow = s->EquipPlayer(data, Jewel{});
        for (int i = 0; i < bow->numArrow; ++i)
            bow->drawer.emplace_back(s->gameObject->CreateChild("Guide")->AddComponent<GuideLineDrawer>());
        return bow;
    }

    // The part is linked both ways, to the fighter through s and back through parts. With the
    // default size, a part at x = -10 reaches from -10.75 to -9.25.
    static StickmanPart* Part(Stickman* owner, Vec2 world, Vec2 size = {1.5f, 6.0f}) {
        GameObject* go = owner->gameObject->CreateChild("Part");
        go->transform.SetPosition(world);
        go->AddComponent<engine::Rigidbody2D>(engine::Rigidbody2DDef{.bodyType = engine::RigidbodyType2D::Kinematic});
        go->AddComponent<engine::BoxCollider2D>(engine::BoxCollider2DDef{.size = size});
        StickmanPart* part = go->AddComponent<StickmanPart>();
        part->s = owner;
        owner->parts.emplace_back(part);
        return part;
    }

    // A shield as the fighters raise it: an effect object with a child trigger tagged "Shield".
    static GameObject* Shield(GameObject* under, Vec2 world) {
        GameObject* shield = under ? under->CreateChild("ShieldEffect") : GameObject::Create("ShieldEffect");
        shield->transform.SetPosition(world);
        GameObject* trigger = shield->CreateChild("ShieldTrigger");
        trigger->tag = "Shield";
        // The collider sits on the child while the parent is returned, so a test that sees the
        // returned object vanish knows the whole effect went, not just its trigger. The trigger
        // reaches one unit to each side of the given x.
        trigger->AddComponent<engine::BoxCollider2D>(
            engine::BoxCollider2DDef{.size = {2.0f, 10.0f}, .isTrigger = true});
        return shield;
    }

    // Objects marked for destruction may still be listed by the world, so they are skipped. The
    // result keeps the world's order, which the tests use to tell a later arrow from an earlier
    // one.
    static std::vector<Arrow*> Arrows() {
        std::vector<Arrow*> out;
        for (GameObject* go : engine::World::Objects())
            if (Arrow* a = go->GetComponent<Arrow>(); a && !go->Destroying()) out.push_back(a);
        return out;
    }

    // Shoots from the given point without a draw. The last arrow in world order is taken as the
    // new one, so with other arrows in the air this depends on new objects being listed last. An
    // empty list gives null, as back() must not be called on it.
    static Arrow* ShootOne(Stickman* shooter, Vec2 from, Vec2 dir) {
        shooter->holdingWeapon->ShootArrowFromPosition(from, dir, shooter->TeamColor());
        std::vector<Arrow*> all = Arrows();
        return all.empty() ? nullptr : all.back();
    }

    // Three shoot points are given whatever numArrow is, so a bow with fewer arrows has spare
    // points that must stay unused. The speed of 80 belongs to a full draw.
    static BowItem Catalogue(int numArrow, int repeatArrow) {
        BowItem b;
        b.ID = 3;
        b.numArrow = numArrow;
        b.repeatArrow = repeatArrow;
        b.bowMaxVelocity = 80.0f;
        b.shootPositions = {{0.9f, 0.0f}, {0.85f, 0.22f}, {0.85f, -0.22f}};
        return b;
    }

    test::TestHost host;
};

struct VolleyCase {
    int numArrow;
    int repeatArrow;
};

class VolleyTest : public BowRange, public ::testing::WithParamInterface<VolleyCase> {};

TEST_P(VolleyTest, EachVolleyReleasesOneArrowPerShootPointAndCountsOnce) {
    const VolleyCase c = GetParam();
    Stickman* s = Fighter(0, {-30.0f, 0.0f}, Player_Side::Left);
    Arm(s, Catalogue(c.numArrow, c.repeatArrow));

    // The first volley leaves inside this call, before any time passes. The fighter's count goes
    // up by one per volley, even when three arrows leave together.
    s->Attack(1.0f);
    EXPECT_EQ(Arrows().size(), static_cast<std::size_t>(c.numArrow));
    EXPECT_EQ(s->arrows, 1);

    // The wait grows with the number of volleys: two get 0.25 s, three get 0.35 s. With 3 arrows
    // and 2 volleys this must end with 6 arrows in the world but a count of 2.
    host.StepSeconds(0.1f * static_cast<float>(c.repeatArrow) + 0.05f);
    EXPECT_EQ(Arrows().size(), static_cast<std::size_t>(c.numArrow * c.repeatArrow));
    EXPECT_EQ(s->arrows, c.repeatArrow);
}

INSTANTIATE_TEST_SUITE_P(Bows, VolleyTest,
                         ::testing::Values(VolleyCase{1, 1}, VolleyCase{3, 1}, VolleyCase{1, 3}, VolleyCase{3, 2}));

TEST_F(BowRange, RepeatVolleysLeaveFromTheFirstReleaseAndAimLower) {
    Stickman* s = Fighter(0, {-30.0f, 0.0f}, Player_Side::Left);
    Bow* bow = Arm(s, Catalogue(1, 2));
    const Vec2 firstPoint = bow->GetCurrenShootPositions()[0];

    s->Attack(1.0f);
    ASSERT_EQ(Arrows().size(), 1u);
    const Vec2 firstVelocity = Arrows()[0]->velocity;
    // The fighter moves between the volleys: the repeat still leaves from the kept point.
    s->transform->SetPosition({-30.0f, 10.0f});
    host.StepSeconds(0.15f);

    std::vector<Arrow*> all = Arrows();
    ASSERT_EQ(all.size(), 2u);
    Arrow* repeat = all[1];
    // Aimed along (point − centre − (0, 0.12)): the same speed, a little lower.
    const Vec2 expected = Vec2{0.9f, -0.12f}.Normalized() * bow->bowMaxVelocity;
    // The direction (0.9, -0.12) is about 0.908 long, so at speed 80 the expected velocity is
    // about (79.3, -10.6). Just x is compared closely; y is checked to be below the first arrow's,
    // because the repeat may already have flown for part of the wait.
    EXPECT_NEAR(repeat->velocity.x, expected.x, 1e-3f);
    EXPECT_LT(repeat->velocity.y, firstVelocity.y);
    EXPECT_NEAR(firstPoint.y, 0.0f, 1e-4f);
    // The fighter now stands at y = 10, so an arrow below the old point at y = 0 shows that it did
    // not leave from the moved bow.
    EXPECT_LT(repeat->transform->Position().y, firstPoint.y);
}

TEST_F(BowRange, ArrowsCarryTheShootersDamageSkinAndTeamColour) {
    Stickman* s = Fighter(1, {30.0f, 0.0f}, Player_Side::Right);
    Bow* bow = Arm(s, Catalogue(1, 1));
    // Set after the bow is equipped, so the 17 on the arrow shows that the damage was not fixed
    // when the bow was armed.
    s->PlayerDamage = 17.0f;
    bow->Shoot(0.5f, s->TeamColor(), {});
    ASSERT_EQ(Arrows().size(), 1u);
    Arrow* a = Arrows()[0];
    EXPECT_FLOAT_EQ(a->damage, 17.0f);
    EXPECT_EQ(a->color, GameUtils::RedTeam);
    EXPECT_TRUE(a->flying);
    EXPECT_FALSE(a->fromSkill);
    // Facing left, the bow's forward is −x; half strength gives half speed.
    EXPECT_NEAR(a->velocity.x, -0.5f * bow->bowMaxVelocity, 1e-3f);
    EXPECT_NEAR(a->velocity.y, 0.0f, 1e-3f);
}

struct GuideCase {
    float force;
    bool shown;
};

class GuideThresholdTest : public BowRange, public ::testing::WithParamInterface<GuideCase> {};

// The pair 0.29 and 0.3 pins the edge: the threshold itself already shows the lines. Two arrows
// are used so that both guide lines have to follow.
TEST_P(GuideThresholdTest, GuideLinesChangeOnlyFromThreeTenths) {
    Stickman* s = Fighter(0, {-30.0f, 0.0f}, Player_Side::Left);
    Bow* bow = Arm(s, Catalogue(2, 1));
    bow->ShowShootLine(GetParam().force);
    for (const auto& d : bow->drawer) EXPECT_EQ(d->Showing(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Forces, GuideThresholdTest,
                         ::testing::Values(GuideCase{0.0f, false}, GuideCase{0.29f, false}, GuideCase{0.3f, true},
                                           GuideCase{1.0f, true}));

TEST_F(BowRange, AWeakDrawLeavesShownGuideLinesAsTheyWere) {
    Stickman* s = Fighter(0, {-30.0f, 0.0f}, Player_Side::Left);
    Bow* bow = Arm(s, Catalogue(1, 1));
    bow->ShowShootLine(0.8f);
    // Kept by value, so the exact comparison below shows that the weak draw did not move the dot.
    const Vec2 farDot = bow->drawer[0]->dots[4]->transform.Position();
    bow->ShowShootLine(0.29f);
    EXPECT_TRUE(bow->drawer[0]->Showing());
    EXPECT_EQ(bow->drawer[0]->dots[4]->transform.Position(), farDot);
}

TEST_F(BowRange, TeammatesArePassedAndTheEnemyBehindIsHit) {
    Stickman* shooter = Fighter(0, {-40.0f, 0.0f}, Player_Side::Left);
    Arm(shooter, Catalogue(1, 1));
    shooter->PlayerDamage = 10.0f;
    Stickman* mate = Fighter(0, {-25.0f, 0.0f}, Player_Side::Left);
    Stickman* enemy = Fighter(1, {-10.0f, 0.0f}, Player_Side::Right);
    // The teammate's part covers x from -25.75 to -24.25 right on the line of flight, so the arrow
    // has to go through it to reach the enemy at -10.
    Part(mate, {-25.0f, 0.0f});
    StickmanPart* target = Part(enemy, {-10.0f, 0.0f});
    host.Step(1);

    // A Ref turns empty when its object is destroyed. The last check relies on that, where a plain
    // pointer would dangle.
    Ref<Arrow> arrow = ShootOne(shooter, {-38.0f, 0.0f}, {1.0f, 0.0f});
    ASSERT_TRUE(arrow);
    host.StepSeconds(0.5f);

    ASSERT_TRUE(arrow);
    EXPECT_FALSE(arrow->flying);
    EXPECT_EQ(arrow->transform->Parent(), &target->gameObject->transform);
    EXPECT_FLOAT_EQ(mate->PlayerCurrentHealth, mate->PlayerMaxHealth);
    EXPECT_LT(enemy->PlayerCurrentHealth, enemy->PlayerMaxHealth);

    // Stuck in the part, the arrow goes where the part goes.
    const Vec2 before = arrow->transform->Position();
    target->transform->SetPosition(target->transform->Position() + Vec2{0.0f, 5.0f});
    EXPECT_NEAR(arrow->transform->Position().y, before.y + 5.0f, 1e-4f);

    // A stuck arrow stays for a limited time: counting the 0.5 s before, it has to be gone within
    // 5.7 s of the shot.
    host.StepSeconds(5.2f);
    EXPECT_FALSE(arrow);
}

TEST_F(BowRange, GroundStopsAnArrowWithoutDamage) {
    Stickman* shooter = Fighter(0, {-40.0f, 0.0f}, Player_Side::Left);
    Arm(shooter, Catalogue(1, 1));
    GameObject* ground = GameObject::Create("Bar");
    ground->tag = "Ground";
    ground->transform.SetPosition({-20.0f, 0.0f});
    // The bar reaches from x = -21 to -19. The later limit of -18.5 is half a unit past its far
    // face, so an arrow that flew on through it fails the test.
    ground->AddComponent<engine::BoxCollider2D>(engine::BoxCollider2DDef{.size = {2.0f, 8.0f}});
    host.Step(1);

    Ref<Arrow> arrow = ShootOne(shooter, {-38.0f, 0.0f}, {1.0f, 0.0f});
    host.StepSeconds(0.5f);
    ASSERT_TRUE(arrow);
    EXPECT_FALSE(arrow->flying);
    EXPECT_EQ(arrow->transform->Parent(), &ground->transform);
    EXPECT_LT(arrow->transform->Position().x, -18.5f);
}

// Who raised the shield and where it stands, against an arrow of the right-side (red) team.
struct ShieldCase {
    const char* name;
    int ownerTeam;  // -1: a shield with no fighter above it
    float shieldX;
    Player_Side shooterFacing;
    Vec2 shotFrom;
    Vec2 shotDir;
    // One flag covers both outcomes: a blocking shield and the blocked arrow go together, and a
    // passed shield leaves both in place.
    bool blocked;
};

class ShieldTest : public BowRange, public ::testing::WithParamInterface<ShieldCase> {};

TEST_P(ShieldTest, OnlyAnOpposingShieldBlocks) {
    const ShieldCase c = GetParam();
    Stickman* shooter = Fighter(1, {45.0f, 0.0f}, c.shooterFacing);
    Arm(shooter, Catalogue(1, 1));
    GameObject* under = nullptr;
    if (c.ownerTeam >= 0) {
        // Team 1 means the shooter's own shield, not a teammate's; team 0 brings in a separate
        // fighter on the left.
        Stickman* owner = c.ownerTeam == 1 ? shooter : Fighter(0, {-45.0f, 0.0f}, Player_Side::Left);
        under = owner->gameObject;
    }
    Ref<GameObject> shield = Shield(under, {c.shieldX, 0.0f});
    host.Step(1);

    Ref<Arrow> arrow = ShootOne(shooter, c.shotFrom, c.shotDir);
    ASSERT_TRUE(arrow);
    host.StepSeconds(0.8f);

    EXPECT_EQ(!shield, c.blocked);
    EXPECT_EQ(!arrow, c.blocked);
}

// The two lone cases differ just in where the shield stands, -5 or 30. With no fighter above it,
// position decides: it blocks on the half that the red shooter faces and is passed on the
// shooter's own half.
INSTANTIATE_TEST_SUITE_P(
    Sides, ShieldTest,
    ::testing::Values(
        ShieldCase{"EnemyShieldOnTheLeft", 0, -5.0f, Player_Side::Right, {40.0f, 0.0f}, {-1.0f, 0.0f}, true},
        ShieldCase{"OwnShieldIsPassed", 1, 30.0f, Player_Side::Right, {40.0f, 0.0f}, {-1.0f, 0.0f}, false},
        // Shooting backwards into one's own shield must not break it.
        ShieldCase{"OwnShieldBehindIsPassed", 1, 50.0f, Player_Side::Left, {40.0f, 0.0f}, {1.0f, 0.0f}, false},
        ShieldCase{"LoneShieldOnTheFacedHalf", -1, -5.0f, Player_Side::Right, {40.0f, 0.0f}, {-1.0f, 0.0f}, true},
        ShieldCase{"LoneShieldOnTheOwnHalf", -1, 30.0f, Player_Side::Right, {40.0f, 0.0f}, {-1.0f, 0.0f}, false}),
    [](const ::testing::TestParamInfo<ShieldCase>& tp) { return std::string(tp.param.name); });

// What already holds the arrow's tip when a step begins: the cast alone does not see it.
enum class Holder { EnemyShield, EnemyPart, TeammatePart };

struct StartInsideCase {
    const char* name;
    Holder holder;
    bool raisedInFlight;  // put round the arrow after it flew a while, else round the shot point
};

class StartInsideTest : public BowRange, public ::testing::WithParamInterface<StartInsideCase> {};

TEST_P(StartInsideTest, WhatHoldsTheTipIsMetFirst) {
    const StartInsideCase c = GetParam();
    Stickman* shooter = Fighter(0, {-40.0f, 0.0f}, Player_Side::Left);
    Arm(shooter, Catalogue(1, 1));
    shooter->PlayerDamage = 10.0f;
    Stickman* mate = Fighter(0, {-45.0f, 0.0f}, Player_Side::Left);
    Stickman* enemy = Fighter(1, {10.0f, 0.0f}, Player_Side::Right);
    // A second target further on. In the teammate case the arrow must end in it; in the other
    // cases the nearer holder has to stop the arrow first.
    StickmanPart* behind = Part(enemy, {10.0f, 0.0f});

    // A lambda, because the holder is built at one of two moments, before the shot or in
    // mid-flight. A shield is 2 wide and a part 1.5, so centred on x = -20 either one encloses the
    // shot point.
    auto place = [&](Vec2 at) -> Ref<GameObject> {
        switch (c.holder) {
            case Holder::EnemyShield:
                return Ref<GameObject>(Shield(enemy->gameObject, at));
            case Holder::EnemyPart:
                return Ref<GameObject>(Part(enemy, at)->gameObject);
            case Holder::TeammatePart:
                return Ref<GameObject>(Part(mate, at)->gameObject);
        }
        return {};
    };
    const Vec2 start{-20.0f, 0.0f};
    Ref<GameObject> holder;
    if (!c.raisedInFlight) holder = place(start);
    host.Step(1);

    Ref<Arrow> arrow = ShootOne(shooter, c.raisedInFlight ? Vec2{-38.0f, 0.0f} : start, {1.0f, 0.0f});
    ASSERT_TRUE(arrow);
    if (c.raisedInFlight) {
        // Six steps give the arrow some flight, and the check after them makes sure that it has
        // met nothing before the holder is put on it.
        host.Step(6);
        ASSERT_TRUE(arrow && arrow->flying);
        holder = place(arrow->transform->Position());
    }
    host.StepSeconds(0.8f);

    switch (c.holder) {
        case Holder::EnemyShield:
            EXPECT_FALSE(arrow) << "blocked arrows go at once";
            EXPECT_FALSE(holder) << "the shield breaks";
            // An arrow that broke the shield must not also wound the fighter who raised it.
            EXPECT_FLOAT_EQ(enemy->PlayerCurrentHealth, enemy->PlayerMaxHealth);
            break;
        case Holder::EnemyPart:
            ASSERT_TRUE(arrow && holder);
            EXPECT_FALSE(arrow->flying);
            EXPECT_EQ(arrow->transform->Parent(), &holder->transform);
            EXPECT_LT(enemy->PlayerCurrentHealth, enemy->PlayerMaxHealth);
            break;
        case Holder::TeammatePart:
            ASSERT_TRUE(arrow);
            EXPECT_EQ(arrow->transform->Parent(), &behind->gameObject->transform) << "passed the teammate";
            EXPECT_FLOAT_EQ(mate->PlayerCurrentHealth, mate->PlayerMaxHealth);
            EXPECT_LT(enemy->PlayerCurrentHealth, enemy->PlayerMaxHealth);
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Holders, StartInsideTest,
                         ::testing::Values(StartInsideCase{"ShotFromInsideAnEnemyShield", Holder::EnemyShield, false},
                                           StartInsideCase{"ShieldRaisedAroundTheArrow", Holder::EnemyShield, true},
                                           StartInsideCase{"ShotFromInsideAnEnemyPart", Holder::EnemyPart, false},
                                           StartInsideCase{"EnemyPartMovedOntoTheArrow", Holder::EnemyPart, true},
                                           StartInsideCase{"TeammatePartIsStillPassed", Holder::TeammatePart, false}),
                         [](const ::testing::TestParamInfo<StartInsideCase>& tp) {
                             return std::string(tp.param.name);
                         });

TEST_F(BowRange, AnArrowOutOfTheBoxGoesAtTheFirstStepAfterItsFirstSecond) {
    Stickman* shooter = Fighter(0, {-30.0f, 0.0f}, Player_Side::Left);
    Arm(shooter, Catalogue(1, 1));
    // The value is used as a half width: the box edge lies at 1.5 times it, and the shot starts 5
    // units beyond that edge.
    const float halfWidth = GameUtils::GetScreenWorldSize().x;
    Ref<Arrow> arrow = ShootOne(shooter, {1.5f * halfWidth + 5.0f, 0.0f}, {1.0f, 0.0f});
    ASSERT_TRUE(arrow);
    ASSERT_TRUE(arrow->CheckOutOfBox());

    float lastSeen = 0.0f;
    for (int frame = 0; frame < 120 && arrow; ++frame) {
        // Read before the step, so after the loop this holds the arrow's age just before the step
        // that removed it. The cap of 120 frames ends the loop if the arrow is never removed.
        lastSeen = arrow->aliveTime;
        host.Step(1);
    }
    EXPECT_FALSE(arrow);
    // Together the two checks pin the removal to a single step: with a step of 0.02 s, for
    // example, the last age seen would have to lie above 0.98 and be at most 1.
    EXPECT_LE(lastSeen, 1.0f);
    EXPECT_GT(lastSeen + engine::Time::fixedDeltaTime, 1.0f);
}

TEST_F(BowRange, AnArrowAboveTheScreenIsKeptAndFallsBack) {
    Stickman* shooter = Fighter(0, {-30.0f, 0.0f}, Player_Side::Left);
    Arm(shooter, Catalogue(1, 1));
    Ref<Arrow> arrow = ShootOne(shooter, {0.0f, 40.0f}, {0.0f, 1.0f});
    // Two seconds is past the first second, in which an arrow outside the box is spared, so it
    // survives here because height alone does not count as leaving.
    host.StepSeconds(2.0f);
    ASSERT_TRUE(arrow);
    EXPECT_TRUE(arrow->flying);
    EXPECT_GT(arrow->transform->Position().y, 40.0f);
    // Rotation follows the velocity: still climbing, nose up.
    EXPECT_NEAR(arrow->transform->Rotation(), 90.0f, 1e-3f);
}

TEST_F(BowRange, TheBoxReachesHalfAScreenPastTheSidesAndTheBottom) {
    const Vec2 half = GameUtils::GetScreenWorldSize();
    struct Case {
        Vec2 p;
        bool out;
    };
    // Points 0.1 beyond the side and bottom edges are out, while one ten half-heights up is not:
    // the box has no top. The printed point tells which case failed.
    for (const Case c : {Case{{0.0f, 0.0f}, false}, Case{{1.5f * half.x + 0.1f, 0.0f}, true},
                         Case{{-1.5f * half.x - 0.1f, 0.0f}, true}, Case{{0.0f, -1.5f * half.y - 0.1f}, true},
                         Case{{0.0f, 10.0f * half.y}, false}})
        EXPECT_EQ(Arrow::OutOfBox(c.p), c.out) << c.p.x << ", " << c.p.y;
}

TEST_F(BowRange, ThrowingTheBowReleasesItAndItsRestingArrows) {
    Stickman* s = Fighter(0, {-30.0f, 0.0f}, Player_Side::Left);
    Bow* bow = Arm(s, Catalogue(3, 1));
    // Shown first so that the last check has something to be hidden; with lines that were never
    // shown it would pass on its own.
    bow->ShowShootLine(1.0f);
    bow->ThrowIt();
    host.StepSeconds(0.5f);
    EXPECT_LT(bow->transform->Position().y, -0.5f);
    for (const auto& f : bow->fakeArrow) {
        ASSERT_TRUE(f);
        EXPECT_LT(f->transform.Position().y, -0.5f);
    }
    for (const auto& d : bow->drawer) EXPECT_FALSE(d->Showing());
}

TEST_F(BowRange, SetWeaponShowsOnlyTheActiveShootPointsAndColoursBowZeroByTeam) {
    BowItem zero = Catalogue(2, 1);
    zero.ID = 0;
    Stickman* red = Fighter(1, {30.0f, 0.0f}, Player_Side::Right);
    Bow* bow = Arm(red, zero);
    // Asserted because the lines below index up to 2. The third point and its resting arrow exist
    // although numArrow is 2; they are just switched off.
    ASSERT_EQ(bow->shootPoints.size(), 3u);
    EXPECT_TRUE(bow->shootPoints[1]->ActiveSelf());
    EXPECT_FALSE(bow->shootPoints[2]->ActiveSelf());
    EXPECT_TRUE(bow->fakeArrow[1]->ActiveSelf());
    EXPECT_FALSE(bow->fakeArrow[2]->ActiveSelf());
    EXPECT_EQ(bow->stringStartColor, GameUtils::RedTeam);
    EXPECT_EQ(bow->bowColor, bow->bowRed);
}

TEST_F(BowRange, PullingMovesTheStringMiddleAlongThePullAndAShotReleasesIt) {
    Stickman* s = Fighter(0, {-30.0f, 0.0f}, Player_Side::Left);
    Bow* bow = Arm(s, Catalogue(1, 1));
    const Vec2 rest = bow->stringMidPos->transform.LocalPosition();
    const Vec2 ends = bow->stringStartPos->transform.LocalPosition() + bow->stringEndPos->transform.LocalPosition();
    EXPECT_EQ(rest, ends * 0.5f);

    // A hand behind and a little above the bow: only the pull axis follows it.
    bow->LineDrag(bow->transform->TransformPoint({-0.8f, 0.3f}));
    // LineDrag takes a world point, so the hand was given in the bow's own space and converted. Of
    // (-0.8, 0.3) just the -0.8 reaches the string.
    EXPECT_NEAR(bow->stringMidPos->transform.LocalPosition().x, -0.8f, 1e-4f);
    EXPECT_NEAR(bow->stringMidPos->transform.LocalPosition().y, 0.0f, 1e-4f);

    bow->Shoot(1.0f, s->TeamColor(), {});
    EXPECT_EQ(bow->stringMidPos->transform.LocalPosition(), rest);
    EXPECT_FALSE(bow->fakeArrow[0]->ActiveSelf());
    // This bow has one arrow, so the spare resting arrows must stay hidden when the active one
    // comes back.
    bow->ShowFakeArrowAgain();
    EXPECT_TRUE(bow->fakeArrow[0]->ActiveSelf());
    EXPECT_FALSE(bow->fakeArrow[1]->ActiveSelf());
}

TEST_F(BowRange, DisplayFiguresPutTheStringAndTheBowsEffectsOnTheDisplayLayer) {
    Stickman* s = Fighter(0, {-30.0f, 0.0f}, Player_Side::Left);
    Bow* bow = Arm(s, Catalogue(1, 1));
    // Added after the bow was equipped, so FixString has to find the bow's child effects when it
    // is called.
    auto* glow = bow->gameObject->CreateChild("Glow")->AddComponent<engine::ParticleEffect>();
    glow->sortingOrder = 4;
    bow->FixString();
    EXPECT_EQ(bow->sortingLayer, engine::SortingLayers::kUpOfUp);
    EXPECT_EQ(bow->gameObject->layer, 10);
    EXPECT_FLOAT_EQ(bow->stringWidth, 0.01f);
    EXPECT_EQ(glow->sortingLayer, engine::SortingLayers::kUpOfUp);
    EXPECT_EQ(glow->sortingOrder, 105);
    EXPECT_EQ(glow->gameObject->layer, 10);
}

TEST_F(BowRange, ABowIsBuiltFromItsItemWithItsOwnWeaponDefaults) {
    const BowItem item = Catalogue(3, 2);
    Bow* bow = Arm(Fighter(0, {-20, 0}, Player_Side::Left), item);
    EXPECT_EQ(bow->ID, 3);
    EXPECT_EQ(bow->numArrow, 3);
    EXPECT_EQ(bow->repeatArrow, 2);
    EXPECT_EQ(bow->shootPositions, item.shootPositions);
    // The scene parts come from the item's shoot points; the weapon's own state from its defaults.
    ASSERT_EQ(bow->shootPoints.size(), item.shootPositions.size());
    // The item's shoot points are offsets in the bow's own space, so they must turn up unchanged
    // as local positions.
    EXPECT_EQ(bow->shootPoints[1]->transform.LocalPosition(), item.shootPositions[1]);
    EXPECT_FLOAT_EQ(bow->stringWidth, 0.06f);
    EXPECT_FALSE(bow->thrown);
}

}  // namespace
}  // namespace fw
