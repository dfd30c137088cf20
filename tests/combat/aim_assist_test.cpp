// Aim assist's arc: the flight it draws is the flight the arrow takes, to the same first hit,
// and it replaces the short guide only while the setting is on. And the colour-blind cues: what
// they read off a fighter and whom they mark as the player.

#include <gtest/gtest.h>

#include <vector>

#include "combat/aim_arc.h"
#include "combat/arrow.h"
#include "combat/bow.h"
#include "combat/damage_over_time.h"
#include "combat/guide_line_drawer.h"
#include "combat/player_controller.h"
#include "combat/status_cues.h"
#include "combat/stickman.h"
#include "combat/stickman_part.h"
#include "data/game_settings.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"
#include "support/bare_fighter.h"
#include "support/test_host.h"

namespace fw {
namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vec2;

// Sets up a clean physics world with seeded randomness and offers builders for the field: armed
// fighters, body parts, ground and shields. The builders return the object that carries the
// collider where a test compares it with what an arrow hit.
class AimAssist : public ::testing::Test {
protected:
    AimAssist() {
        engine::InstallPhysics();
        engine::PhysicsWorld::Reset();
        engine::Random::InitState(5);
    }
    // The event is static, so listeners added during a test would outlive the objects they refer
    // to and be called by the next test's setting changes. This body runs before the host member
    // is destroyed.
    ~AimAssist() override { GameSettings::OnChange.Clear(); }

    // Gives the fighter a bow with one shooting position and a full-draw speed of 80, and attaches
    // one guide by hand, which the guide test reads as drawer[0].
    static Stickman* Armed(int team, Vec2 at, Player_Side side) {
        Stickman* s = test::BareFighter(team, at, side);
        BowItem b;
        b.ID = 3;
        b.bowMaxVelocity = 80.0f;
        b.shootPositions = {{0.9f, 0.0f}};
        Bow* bow = s->EquipPlayer(b, Jewel{});
        bow->drawer.emplace_back(s->gameObject->CreateChild("Guide")->AddComponent<GuideLineDrawer>());
        return s;
    }
    // Adds a hit box under a fighter and links it back through StickmanPart, so a hit on the box
    // can be traced to its owner and team.
    static GameObject* Part(Stickman* owner, Vec2 at, Vec2 size = {1.5f, 6.0f}) {
        GameObject* go = owner->gameObject->CreateChild("Part");
        go->transform.SetPosition(at);
        // A kinematic body is not moved by gravity, so the box stays where the test put it.
        go->AddComponent<engine::Rigidbody2D>(engine::Rigidbody2DDef{.bodyType = engine::RigidbodyType2D::Kinematic});
        go->AddComponent<engine::BoxCollider2D>(engine::BoxCollider2DDef{.size = size});
        go->AddComponent<StickmanPart>()->s = owner;
        return go;
    }
    static GameObject* Ground(Vec2 at, Vec2 size) {
        GameObject* g = GameObject::Create("Ground");
        g->tag = "Ground";
        g->transform.SetPosition(at);
        g->AddComponent<engine::BoxCollider2D>(engine::BoxCollider2DDef{.size = size});
        return g;
    }
    // Returns the inner trigger, not the effect object around it, because the trigger holds the
    // collider and is what the prediction must name as its target.
    static GameObject* Shield(GameObject* under, Vec2 at) {
        GameObject* shield = under->CreateChild("ShieldEffect");
        shield->transform.SetPosition(at);
        GameObject* trigger = shield->CreateChild("ShieldTrigger");
        trigger->tag = "Shield";
        trigger->AddComponent<engine::BoxCollider2D>(engine::BoxCollider2DDef{.size = {2.0f, 10.0f}, .isTrigger = true});
        return trigger;
    }
    // Skips objects already marked for destruction, which can still be in the world's list. Null
    // when no arrow is left.
    static Arrow* Flying() {
        for (GameObject* go : engine::World::Objects())
            if (Arrow* a = go->GetComponent<Arrow>(); a && !go->Destroying()) return a;
        return nullptr;
    }

    test::TestHost host;
};

// One shot with its expected end. The same velocity goes to the prediction and to the real arrow,
// so any difference between the two paths comes from how they fly.
struct Flight {
    const char* name;
    Vec2 velocity;
    const char* target;  // the object the arrow ends in: "enemy", "ground", "shield", "" (leaves)
};

// Joins the shared field builders with the table of shots, so each shot starts from a freshly
// reset world.
class AimArcTest : public AimAssist, public ::testing::WithParamInterface<Flight> {};

// One field for every flight: a teammate in front, an enemy behind it, the enemy's shield up
// high, and a floor far off.
TEST_P(AimArcTest, EndsWhereTheArrowEnds) {
    const Flight f = GetParam();
    Stickman* shooter = Armed(0, {-40.0f, 0.0f}, Player_Side::Left);
    Stickman* mate = test::BareFighter(0, {-25.0f, 0.0f}, Player_Side::Left);
    Stickman* enemy = test::BareFighter(1, {10.0f, 0.0f}, Player_Side::Right);
    Part(mate, {-25.0f, 0.0f});
    GameObject* enemyPart = Part(enemy, {10.0f, 0.0f});
    GameObject* shield = Shield(enemy->gameObject, {0.0f, 14.0f});
    GameObject* ground = Ground({0.0f, -24.0f}, {120.0f, 4.0f});
    host.Step(1);

    const Vec2 from{-38.0f, 0.0f};
    AimArc arc;
    // Only the shooter's team and side are passed, not the shooter itself, so the prediction has
    // to tell teammate from enemy by team.
    AimArc::Predict(from, f.velocity, shooter->teamID, shooter->Side(), arc);
    const std::string expected = f.target;
    // An empty name maps to null, and the two checks below then demand that the arc reports no hit
    // and no target.
    GameObject* want = expected == "enemy" ? enemyPart : expected == "ground" ? ground : expected == "shield" ? shield : nullptr;
    EXPECT_EQ(arc.hits, want != nullptr);
    EXPECT_EQ(arc.target.Get(), want) << (arc.target ? arc.target->name : "nothing") << " after " << arc.points.size()
                                      << " points, ending at " << arc.points.back().x << ", " << arc.points.back().y;
    // The direction of the last stretch is taken further down from the final two points, so a
    // single point must stop the test here.
    ASSERT_GE(arc.points.size(), 2u);
    EXPECT_EQ(arc.points.front(), from);

    // The real arrow, shot the same way, flies the same steps.
    shooter->holdingWeapon->ShootArrowFromPosition(from, f.velocity, shooter->TeamColor());
    // Held as a Ref because the arrow can be destroyed while the host steps; the Ref then tests
    // false, where a raw pointer would dangle.
    Ref<Arrow> arrow = Flying();
    ASSERT_TRUE(arrow);
    arrow->velocity = f.velocity;  // the skill shot's own speed: the same as the prediction's
    // Starts at 1 because point 0 is the start, and leaves out the last point, where the arrow may
    // stop partway through a step. With 20 points it compares 1 to 18, and the end is checked
    // separately below.
    for (std::size_t i = 1; i + 1 < arc.points.size() && arrow && arrow->flying; ++i) {
        host.Step(1);
        // Asked again after the step, which may just have stopped or destroyed the arrow.
        if (arrow && arrow->flying) {
            EXPECT_NEAR(arrow->transform->Position().x, arc.points[i].x, 1e-3f) << "step " << i;
            EXPECT_NEAR(arrow->transform->Position().y, arc.points[i].y, 1e-3f) << "step " << i;
        }
    }
    // Carries the arrow over the final stretch left out of the loop, so that its hit has happened
    // before it is examined.
    host.Step(2);
    if (expected == "enemy" || expected == "ground") {
        ASSERT_TRUE(arrow);
        EXPECT_FALSE(arrow->flying);
        // A stuck arrow becomes a child of what it hit, so it would move along with a body part.
        EXPECT_EQ(arrow->transform->Parent(), &want->transform);
        const Vec2 dir = arc.points.back() - arc.points[arc.points.size() - 2];
        // The arrow rests StickDepth further along its flight than the point of contact. Stepping
        // back by that depth gives the contact point, which must equal the arc's end.
        const Vec2 tip = arrow->transform->Position() - dir.Normalized() * Arrow::StickDepth;
        EXPECT_NEAR(tip.x, arc.points.back().x, 1e-3f);
        EXPECT_NEAR(tip.y, arc.points.back().y, 1e-3f);
    } else if (expected == "shield") {
        EXPECT_FALSE(arrow) << "the shield stops the arrow";
    } else {
        EXPECT_TRUE(Arrow::OutOfBox(arc.points.back()));
    }
}

// The first shot meets the teammate's box at x -25 before the enemy's at x 10, which shows that an
// arrow passes through its own team. The last flies away from every target and must end outside
// the field's bounds.
INSTANTIATE_TEST_SUITE_P(
    Shots, AimArcTest,
    ::testing::Values(Flight{"FlatThroughTheTeammateIntoTheEnemy", {100.0f, 2.0f}, "enemy"},
                      Flight{"HighIntoTheEnemysShield", {40.0f, 26.0f}, "shield"},
                      Flight{"LowIntoTheFloor", {20.0f, -5.0f}, "ground"},
                      Flight{"BackwardsOffTheField", {-90.0f, 60.0f}, ""}),
    [](const ::testing::TestParamInfo<Flight>& tp) { return std::string(tp.param.name); });

TEST_F(AimAssist, TheWholeArcReplacesTheShortGuideOnlyWhileTheSettingIsOn) {
    Stickman* player = Armed(0, {-40.0f, 0.0f}, Player_Side::Left);
    Ground({0.0f, -24.0f}, {120.0f, 4.0f});
    host.Step(1);
    GuideLineDrawer* guide = player->holdingWeapon->drawer[0].Get();
    // Counts the dots that exist and are active; each true condition adds 1.
    const auto dotsShown = [guide] {
        int n = 0;
        for (const auto& d : guide->dots) n += d && d->ActiveSelf();
        return n;
    };

    player->Aim({1.0f, 0.3f}, 0.8f);
    EXPECT_GT(dotsShown(), 0);
    EXPECT_TRUE(guide->Arc().points.empty());

    GameSettings::SetAimAssist(true);
    // Aims again because the guide is drawn by Aim; the checks look at what this new draw leaves
    // behind.
    player->Aim({1.0f, 0.3f}, 0.8f);
    EXPECT_EQ(dotsShown(), 0);
    ASSERT_GT(guide->Arc().points.size(), 20u) << "the whole flight, not its first moments";
    EXPECT_TRUE(guide->Arc().hits);
    // Any draw shows its flight, also below the short guide's threshold.
    player->Aim({1.0f, 0.3f}, 0.1f);
    EXPECT_FALSE(guide->Arc().points.empty());

    player->Attack(0.8f);
    host.Step(3);
    EXPECT_FALSE(guide->Showing()) << "the shot hides the arc";

    GameSettings::SetAimAssist(false);
    player->Aim({1.0f, 0.3f}, 0.8f);
    // The old arc must be emptied, not just hidden, when the short guide takes over again.
    EXPECT_TRUE(guide->Arc().points.empty());
    EXPECT_GT(dotsShown(), 0);
}

TEST_F(AimAssist, TheCuesReadEachEffectOffItsFighter) {
    Stickman* a = test::BareFighter(0, {-30.0f, 0.0f}, Player_Side::Left);
    Stickman* b = test::BareFighter(1, {30.0f, 0.0f}, Player_Side::Right);
    GameObject* platform = GameObject::Create("Platform");
    a->groundUnder = platform->AddComponent<engine::Rigidbody2D>(
        engine::Rigidbody2DDef{.bodyType = engine::RigidbodyType2D::Kinematic});
    EXPECT_EQ(FighterStatus::Of(*a), FighterStatus{});

    // The effects go from b to a, so the check that b's own status stays empty catches a mix-up of
    // source and victim.
    b->Burn(a, 1.0f);
    b->Poison(a, 1.0f);
    a->isFreeze = true;
    Shield(a->gameObject, {-30.0f, 0.0f});
    EXPECT_EQ(FighterStatus::Of(*a), (FighterStatus{true, true, true, true}));
    EXPECT_EQ(FighterStatus::Of(*b), FighterStatus{});

    // Burn and poison end with their ticking; freeze with its flag; a broken shield is gone.
    a->isFreeze = false;
    // Outlasts both burn and poison. Nothing breaks the shield in that time, so it alone must
    // still be reported.
    host.StepSeconds(4.5f);
    const FighterStatus later = FighterStatus::Of(*a);
    EXPECT_FALSE(later.burning);
    EXPECT_FALSE(later.poisoned);
    EXPECT_FALSE(later.frozen);
    EXPECT_TRUE(later.shielded);
}

// The text depends on how many controllers exist, not only on the fighter. With one controller its
// archer is YOU; adding a second turns the same fighter into P1 although nothing about it changed.
// A fighter without a controller has no marker.
TEST_F(AimAssist, TheMarkerNamesTheFightersHumansAim) {
    Stickman* left = test::BareFighter(0, {-30.0f, 0.0f}, Player_Side::Left);
    Stickman* right = test::BareFighter(1, {30.0f, 0.0f}, Player_Side::Right);
    EXPECT_EQ(StatusCueView::MarkerText(*left), "");
    auto* one = GameObject::Create("Input")->AddComponent<PlayerController>();
    one->archer = left;
    EXPECT_EQ(StatusCueView::MarkerText(*left), "YOU");
    EXPECT_EQ(StatusCueView::MarkerText(*right), "");
    auto* two = GameObject::Create("Input2")->AddComponent<PlayerController>();
    two->archer = right;
    EXPECT_EQ(StatusCueView::MarkerText(*left), "P1");
    EXPECT_EQ(StatusCueView::MarkerText(*right), "P2");
}

}  // namespace
}  // namespace fw
