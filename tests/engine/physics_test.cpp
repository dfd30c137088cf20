/*
 * Runs Box2D simulations through the engine's components and checks poses, contacts, queries and
 * joints after a number of fixed steps. The fixture resets the physics world for each test, and
 * MakeBox builds an object with a body and a box collider. Helper components either record what
 * the callbacks report or act from inside them, and the tests read their fields once the host has
 * stepped. A kinematic body follows its transform, while a dynamic body writes its pose back to
 * the transform. Tests often step between a change and its check, because many changes reach the
 * body only in a step.
 */
#include <ostream>
#include <string>
#include <vector>

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"
#include "support/test_host.h"

using namespace fw::engine;

namespace {

// Has to match the host's fixed step: Driver moves by velocity * kStep in each FixedUpdate, and
// the speeds read back later agree only if both use the same step.
constexpr float kStep = 1.0f / 60.0f;

class PhysicsTest : public ::testing::Test {
protected:
    // The host member is built before this body runs, so physics is reset and installed with a
    // host already in place. Body and joint counts in the tests are absolute and need a world
    // without leftovers.
    PhysicsTest() {
        PhysicsWorld::Reset();
        InstallPhysics();
    }

    // A box with a body of the given type, made at `pos` (the body takes the pose it is made at).
    static GameObject* MakeBox(const char* name, Vec2 pos, RigidbodyType2D type, Vec2 size = {1, 1},
                               bool trigger = false, GameObject* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        // Position is set in world terms, so a parent's offset is cancelled in the local position.
        // It has to come before the body is added.
        go->transform.SetPosition(pos);
        go->AddComponent<Rigidbody2D>(Rigidbody2DDef{.bodyType = type});
        // Added after the body, so the collider joins it directly; the other way round it would
        // first get a static body of its own.
        go->AddComponent<BoxCollider2D>(BoxCollider2DDef{.size = size, .isTrigger = trigger});
        return go;
    }

    fw::test::TestHost host;
};

TEST_F(PhysicsTest, FallingBoxLandsOnStaticBoxAndWritesWorldPoseBack) {
    MakeBox("ground", {0, 0}, RigidbodyType2D::Static, {10, 1});
    // The falling box is a child of a moved parent: the write-back is in world terms.
    GameObject* holder = GameObject::Create("holder");
    // World x 0 under a parent at x 2 means local x -2, which is what the write-back has to keep.
    holder->transform.SetPosition({2, 0});
    GameObject* box = MakeBox("box", {0, 5}, RigidbodyType2D::Dynamic, {1, 1}, false, holder);

    host.Step(30);
    const float midFall = box->transform.Position().y;
    EXPECT_LT(midFall, 5.0f);
    // The box would rest at y 1.0 (half of the ground's height 1 plus half of its own), so a value
    // above 1.2 means it is still in the air.
    EXPECT_GT(midFall, 1.2f);

    host.StepSeconds(2.0f);
    EXPECT_NEAR(box->transform.Position().y, 1.0f, 0.05f);
    EXPECT_NEAR(box->transform.Position().x, 0.0f, 1e-3f);
    EXPECT_NEAR(box->transform.LocalPosition().x, -2.0f, 1e-3f);
    EXPECT_NEAR(box->transform.Rotation(), 0.0f, 0.5f);
    EXPECT_NEAR(box->GetComponent<Rigidbody2D>()->Velocity().y, 0.0f, 0.05f);
}

// An arrow that casts from its previous tip to its current tip every step and handles the
// hits in order: teammates are passed, the first enemy stops it.
struct CastingArrow : Component {
    // The first FixedUpdate has no earlier tip to cast from, so it only stores one.
    bool hasTip = false;
    Vec2 lastTip;
    std::vector<std::vector<std::string>> casts;  // names per cast that hit something
    std::string stoppedAt;
    SegmentHit stopHit;
    // One buffer handed to each cast and read straight afterwards.
    std::vector<SegmentHit> hits;

    // The right end of a box of length 1 centred on the object.
    Vec2 Tip() const { return transform->TransformPoint({0.5f, 0.0f}); }
    void FixedUpdate() override {
        Vec2 tip = Tip();
        // Casting ends for good once something has stopped the arrow, so stopHit keeps the first
        // result.
        if (hasTip && stoppedAt.empty()) {
            PhysicsWorld::SegmentCastAll(lastTip, tip, hits);
            std::vector<std::string> names;
            for (const SegmentHit& h : hits) {
                // The cast may report the arrow's own box, which must not count as a hit.
                if (h.gameObject == gameObject) continue;
                names.push_back(h.gameObject->name);
                // The loop goes on after the stop so that names holds the full cast, while this
                // test lets only the first object without the Team tag be stored.
                if (stoppedAt.empty() && !h.gameObject->CompareTag("Team")) {
                    stoppedAt = h.gameObject->name;
                    stopHit = h;
                }
            }
            if (!names.empty()) casts.push_back(names);
        }
        // Moves on even when nothing was hit, so that consecutive casts join end to end and leave
        // no gap for a thin box.
        lastTip = tip;
        hasTip = true;
    }
};

TEST_F(PhysicsTest, FastArrowFindsThinKinematicBoxAndTeammateFirst) {
    GameObject* mate = MakeBox("Teammate", {10.4f, 0}, RigidbodyType2D::Kinematic, {0.3f, 2}, true);
    mate->tag = "Team";
    GameObject* enemy = MakeBox("Enemy", {11.2f, 0}, RigidbodyType2D::Kinematic, {0.3f, 2}, true);
    enemy->tag = "Enemy";
    GameObject* arrow = MakeBox("Arrow", {0, 0}, RigidbodyType2D::Dynamic, {1, 0.05f}, true);
    auto* rb = arrow->GetComponent<Rigidbody2D>();
    rb->gravityScale = 0.0f;
    rb->SetVelocity({110, 0});
    auto* probe = arrow->AddComponent<CastingArrow>();
    // The arrow travels 110 / 60 = 1.83 units a step, against 0.9 for three box widths.
    ASSERT_GT(110.0f * kStep, 0.3f * 3);  // the box is far thinner than one step's travel

    // The tip starts at 0.5 and stands at about 9.67 after five moves and 11.5 after six. The near
    // faces, at 10.25 and 11.05, both lie between these, so the sixth move crosses them together.
    host.Step(12);
    ASSERT_EQ(probe->stoppedAt, "Enemy");
    // Both boxes lie within one step's travel: one cast reports them, nearest first.
    ASSERT_EQ(probe->casts.size(), 1u);
    EXPECT_EQ(probe->casts[0], (std::vector<std::string>{"Teammate", "Enemy"}));
    // The hit lies on the face turned to the arrow, half a width before the centre: 11.2 - 0.15 =
    // 11.05. The normal points back along the flight.
    EXPECT_NEAR(probe->stopHit.point.x, 11.2f - 0.15f, 1e-3f);
    EXPECT_NEAR(probe->stopHit.normal.x, -1.0f, 1e-4f);
    EXPECT_EQ(probe->stopHit.collider, enemy->GetComponent<BoxCollider2D>());
    // A fraction of the cast segment, not of the whole flight: (11.05 - 9.67) / 1.83 is about
    // 0.75.
    EXPECT_GT(probe->stopHit.fraction, 0.0f);
    EXPECT_LE(probe->stopHit.fraction, 1.0f);
}

TEST_F(PhysicsTest, SegmentQueriesHandleEdgeCases) {
    MakeBox("solid", {5, 0}, RigidbodyType2D::Static, {1, 1});
    MakeBox("sensor", {3, 0}, RigidbodyType2D::Kinematic, {1, 1}, true);
    GameObject* hidden = MakeBox("hidden", {7, 0}, RigidbodyType2D::Static, {1, 1});
    hidden->SetActive(false);
    std::vector<SegmentHit> hits;

    EXPECT_EQ(PhysicsWorld::SegmentCastAll({1, 0}, {1, 0}, hits), 0u);  // zero length: nothing, no abort
    ASSERT_EQ(PhysicsWorld::SegmentCastAll({0, 0}, {10, 0}, hits), 2u);
    EXPECT_EQ(hits[0].gameObject->name, "sensor");
    // The sensor is 1 wide and centred at 3, so its near face is 2.5 from the start.
    EXPECT_NEAR(hits[0].distance, 2.5f, 1e-3f);
    EXPECT_EQ(hits[1].gameObject->name, "solid");
    // The last argument leaves triggers out, which drops the sensor and moves the solid box to
    // index 0.
    ASSERT_EQ(PhysicsWorld::SegmentCastAll({0, 0}, {10, 0}, hits, false), 1u);
    EXPECT_EQ(hits[0].gameObject->name, "solid");
    // Starting inside a box does not report that box.
    ASSERT_EQ(PhysicsWorld::SegmentCastAll({3, 0}, {10, 0}, hits), 1u);
    EXPECT_EQ(hits[0].gameObject->name, "solid");

    auto first = PhysicsWorld::SegmentCast({10, 0}, {0, 0});
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->gameObject->name, "solid");  // the hidden one is out of the world
    // Cast from the right, so the point is on the far side of the solid box: 5 + 0.5.
    EXPECT_NEAR(first->point.x, 5.5f, 1e-3f);

    // No step follows: switching an object on puts its collider back in reach of queries at once.
    hidden->SetActive(true);
    first = PhysicsWorld::SegmentCast({10, 0}, {0, 0});
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->gameObject->name, "hidden");

    EXPECT_EQ(PhysicsWorld::OverlapPoint({3.2f, 0.2f})->gameObject->name, "sensor");
    EXPECT_EQ(PhysicsWorld::OverlapPoint({3.2f, 0.2f}, false), nullptr);
    std::vector<BoxCollider2D*> found;
    // The size is the full extent. A width of 2.2 around x 4 spans 2.9 to 5.1 and reaches both
    // boxes; 0.5 spans 3.75 to 4.25 and fits in the gap between 3.5 and 4.5.
    EXPECT_EQ(PhysicsWorld::OverlapBox({4, 0}, {2.2f, 0.5f}, 0, found), 2u);
    EXPECT_EQ(PhysicsWorld::OverlapBox({4, 0}, {0.5f, 0.5f}, 0, found), 0u);
    // Every box holding a point: what a cast starting there does not report.
    std::vector<BoxCollider2D*> holding;
    // Spans x 2.95 to 3.45 and y -0.25 to 0.25, so the point (3.2, 0.2) lies in it and in the
    // sensor.
    MakeBox("inner", {3.2f, 0}, RigidbodyType2D::Static, {0.5f, 0.5f});
    ASSERT_EQ(PhysicsWorld::OverlapPointAll({3.2f, 0.2f}, holding), 2u);
    EXPECT_EQ(holding[0]->gameObject->name, "sensor");  // made first
    EXPECT_EQ(holding[1]->gameObject->name, "inner");
    ASSERT_EQ(PhysicsWorld::OverlapPointAll({3.2f, 0.2f}, holding, false), 1u);
    EXPECT_EQ(holding[0]->gameObject->name, "inner");
    EXPECT_EQ(PhysicsWorld::OverlapPointAll({3.2f, 5.0f}, holding), 0u);
}

// The order must match the names array in PrintTo, which is indexed by the enum's value.
enum class Reaction { SetType, Destroy, Create, ColliderOff };

struct ReactionCase {
    // Makes the target a sensor, so the contact arrives through OnTriggerEnter2D instead of
    // OnCollisionEnter2D.
    bool trigger;
    Reaction reaction;
};

// GoogleTest finds this overload by argument lookup and uses it to describe the parameter, so it
// has to stay in the namespace of ReactionCase.
void PrintTo(const ReactionCase& c, std::ostream* os) {
    const char* names[] = {"SetType", "Destroy", "Create", "ColliderOff"};
    *os << (c.trigger ? "trigger " : "collision ") << names[static_cast<int>(c.reaction)];
}

// Acts on the first contact, from inside the callback, and notes what the world looked like.
struct Reactor : Component {
    Reaction reaction = Reaction::SetType;
    // Counts every contact, also those after the first that are otherwise ignored.
    int calls = 0;
    bool lockedInside = false;
    bool typeStillDynamicInside = false;
    Ref<GameObject> created;

    void React(BoxCollider2D& other) {
        // Acting once keeps the body counts predictable: a second contact in the Create case would
        // add another body.
        if (calls++ > 0) return;
        // Box2D does not allow bodies or fixtures to be made or destroyed during its step, so the
        // world must report itself locked here.
        lockedInside = PhysicsWorld::Locked();
        auto* rb = gameObject->GetComponent<Rigidbody2D>();
        switch (reaction) {
            case Reaction::SetType:
                rb->SetType(RigidbodyType2D::Kinematic);
                // Read straight after SetType: the Box2D body still has its old type because the
                // request is held until the step is over.
                typeStillDynamicInside = rb->Body()->GetType() == b2_dynamicBody;
                break;
            case Reaction::Destroy:
                Destroy(other.gameObject);
                break;
            case Reaction::Create: {
                GameObject* go = GameObject::Create("spawned");
                go->transform.SetPosition({20, 20});
                // The impulse is given while the world is locked, so it has to be kept until the
                // body can take it.
                go->AddComponent<Rigidbody2D>()->AddImpulse({0, 5});
                go->AddComponent<BoxCollider2D>();
                created = go;
                break;
            }
            case Reaction::ColliderOff:
                // Switches off the faller's own box, not the one it touched.
                gameObject->GetComponent<BoxCollider2D>()->SetEnabled(false);
                break;
        }
    }
    void OnTriggerEnter2D(BoxCollider2D& other) override { React(other); }
    void OnCollisionEnter2D(const Collision2D& c) override { React(*c.collider); }
};

class PhysicsReactionTest : public PhysicsTest, public ::testing::WithParamInterface<ReactionCase> {};

TEST_P(PhysicsReactionTest, ChangesAskedForInsideCallbacksApplyAfterTheStep) {
    const ReactionCase param = GetParam();
    GameObject* target = MakeBox("target", {0, 0}, RigidbodyType2D::Kinematic, {4, 1}, param.trigger);
    // The faller's underside starts at 0.7 and the target's top is at 0.5, so contact comes after
    // a fall of 0.2, well within the second that is stepped.
    GameObject* faller = MakeBox("faller", {0, 1.2f}, RigidbodyType2D::Dynamic);
    auto* reactor = faller->AddComponent<Reactor>();
    reactor->reaction = param.reaction;
    // Both boxes already have bodies, so this is 2; the Destroy case must end with 1 and the
    // Create case with 3.
    const std::size_t bodiesBefore = PhysicsWorld::BodyCount();

    host.StepSeconds(1.0f);
    ASSERT_GE(reactor->calls, 1);
    EXPECT_TRUE(reactor->lockedInside);
    auto* rb = faller->GetComponent<Rigidbody2D>();
    switch (param.reaction) {
        case Reaction::SetType:
            // Together the two checks show the delay: still dynamic inside the callback, kinematic
            // after the step.
            EXPECT_TRUE(reactor->typeStillDynamicInside);
            EXPECT_EQ(rb->Body()->GetType(), b2_kinematicBody);
            break;
        case Reaction::Destroy:
            EXPECT_EQ(GameObject::Find("target"), nullptr);
            EXPECT_EQ(PhysicsWorld::BodyCount(), bodiesBefore - 1);
            break;
        case Reaction::Create: {
            ASSERT_TRUE(reactor->created);
            auto* made = reactor->created->GetComponent<Rigidbody2D>();
            ASSERT_NE(made->Body(), nullptr);
            EXPECT_NE(made->gameObject->GetComponent<BoxCollider2D>()->Fixture(), nullptr);
            // Without the impulse, gravity would have pulled the new body below the 20 it was made
            // at.
            EXPECT_GT(reactor->created->transform.Position().y, 20.0f);  // the impulse given early counted
            EXPECT_EQ(PhysicsWorld::BodyCount(), bodiesBefore + 1);
            break;
        }
        case Reaction::ColliderOff:
            EXPECT_EQ(faller->GetComponent<BoxCollider2D>()->Fixture(), nullptr);
            // On the solid target the faller would rest at y 1.0, so a value below 0 means that it
            // fell through.
            EXPECT_LT(faller->transform.Position().y, 0.0f);  // nothing holds it any more
            break;
    }
    (void)target;
}

// ColliderOff has no trigger case: a sensor does not hold the faller up, so falling past it would
// prove nothing.
INSTANTIATE_TEST_SUITE_P(Callbacks, PhysicsReactionTest,
                         ::testing::Values(ReactionCase{true, Reaction::SetType},
                                           ReactionCase{false, Reaction::SetType},
                                           ReactionCase{true, Reaction::Destroy},
                                           ReactionCase{false, Reaction::Destroy}, ReactionCase{true, Reaction::Create},
                                           ReactionCase{false, Reaction::Create},
                                           ReactionCase{false, Reaction::ColliderOff}));

struct TriggerLog : Component {
    std::vector<std::string> log;
    void OnTriggerEnter2D(BoxCollider2D& o) override { log.push_back("enter " + o.gameObject->tag); }
    void OnTriggerStay2D(BoxCollider2D& o) override {
        // Stay is reported step after step for as long as the boxes overlap. A repeat of the last
        // line is dropped, so the log has the same length whatever the number of steps.
        if (log.empty() || log.back() != "stay " + o.gameObject->tag) log.push_back("stay " + o.gameObject->tag);
    }
    void OnTriggerExit2D(BoxCollider2D& o) override { log.push_back("exit " + o.gameObject->tag); }
};

TEST_F(PhysicsTest, TriggerEnterStayExitCarryTheOtherObjectsTag) {
    // The wall is solid and only the probe is a trigger; one trigger in the pair is enough for
    // both sides to get trigger callbacks.
    GameObject* wall = MakeBox("wall", {3, 0}, RigidbodyType2D::Kinematic, {1, 4});
    wall->tag = "Enemy";
    auto* wallLog = wall->AddComponent<TriggerLog>();
    GameObject* probe = MakeBox("probe", {0, 0}, RigidbodyType2D::Dynamic, {0.5f, 0.5f}, true);
    probe->tag = "Arrow";
    auto* rb = probe->GetComponent<Rigidbody2D>();
    rb->gravityScale = 0;
    // The probe's front reaches the wall's face at 2.5 after about 0.38 s, and its back leaves 3.5
    // after about 0.63 s, so 1.5 s cover the whole crossing.
    rb->SetVelocity({6, 0});
    auto* probeLog = probe->AddComponent<TriggerLog>();

    host.StepSeconds(1.5f);
    EXPECT_EQ(probeLog->log, (std::vector<std::string>{"enter Enemy", "stay Enemy", "exit Enemy"}));
    EXPECT_EQ(wallLog->log, (std::vector<std::string>{"enter Arrow", "stay Arrow", "exit Arrow"}));
}

struct HingeCase {
    float scaleX;
    bool turnAfterBuild;  // the figure is made facing right and turned before it falls
    float restLocal;      // the arm's local rotation in the rest pose
    float lower, upper;
    // Lets the hinge flip its own limits on a mirrored figure: -30 to 0 then acts as 0 to 30. When
    // false, the limits are used as given.
    bool mirrorLimits;
    // The reading of JointAngle, which has the opposite sign on a mirrored figure.
    float expectedAngle;  // where gravity leaves the arm, at a limit
};

void PrintTo(const HingeCase& c, std::ostream* os) {
    *os << "scale " << c.scaleX << (c.turnAfterBuild ? " (turned)" : "") << " rest " << c.restLocal << " limits ("
        << c.lower << ", " << c.upper << ")" << (c.mirrorLimits ? " mirrored" : "");
}

class PhysicsHingeTest : public PhysicsTest, public ::testing::WithParamInterface<HingeCase> {};

// A shoulder held in place and an arm hanging out sideways; the arm turns dynamic and swings
// down until the limit stops it. Facing left, the same visual bend reads the opposite angle.
TEST_P(PhysicsHingeTest, LimitedArmStaysInRangeOnBothSides) {
    const HingeCase param = GetParam();
    GameObject* figure = GameObject::Create("figure");
    figure->transform.SetPosition({0, 5});
    // When the turn comes later, the figure is built with scale 1 so that the joint is first made
    // facing right.
    figure->transform.SetLocalScale({param.turnAfterBuild ? 1.0f : param.scaleX, 1});
    GameObject* shoulder = GameObject::Create("shoulder", figure);
    shoulder->AddComponent<Rigidbody2D>(Rigidbody2DDef{.bodyType = RigidbodyType2D::Kinematic});
    shoulder->AddComponent<BoxCollider2D>(BoxCollider2DDef{.size = {0.4f, 0.4f}});
    GameObject* arm = GameObject::Create("arm", figure);
    // The arm is 2 long, so its inner end lies at local x 0.2 when unrotated, inside the
    // shoulder's box. The anchor at -1 is that end.
    arm->transform.SetLocalPosition({1.2f, 0});
    arm->transform.SetLocalRotation(param.restLocal);
    // Kinematic at first: the arm has to hold its rest pose while the joint is made, or gravity
    // would shift the zero angle.
    auto* armBody = arm->AddComponent<Rigidbody2D>(Rigidbody2DDef{.bodyType = RigidbodyType2D::Kinematic});
    arm->AddComponent<BoxCollider2D>(BoxCollider2DDef{.size = {2, 0.2f}});
    auto* hinge =
        arm->AddComponent<HingeJoint2D>(HingeJoint2DDef{.connectedBody = shoulder->GetComponent<Rigidbody2D>(),
                                                        .anchor = {-1, 0},
                                                        .useLimits = true,
                                                        .lowerAngle = param.lower,
                                                        .upperAngle = param.upper,
                                                        .mirrorLimits = param.mirrorLimits});
    host.Step(2);
    if (param.turnAfterBuild) {
        // Mirroring moves the arm to the other side and changes its world angle, so the steps
        // after it give the joint time to take the turned pose as its new zero.
        figure->transform.SetLocalScale({param.scaleX, 1});
        host.Step(2);
    }
    ASSERT_TRUE(hinge->Connected());
    // The angle is measured from the rest pose, whatever the arm's local rotation: a rest of 20
    // also reads 0 here.
    EXPECT_NEAR(hinge->JointAngle(), 0.0f, 1e-3f);
    const Vec2 pivot = arm->transform.TransformPoint({-1, 0});
    // Read after the turn, since the limits in effect depend on the side the figure faces.
    const float lo = hinge->EffectiveLowerAngle(), hi = hinge->EffectiveUpperAngle();

    armBody->SetType(RigidbodyType2D::Dynamic);
    // Both start at the rest angle 0, which is itself one end of each range in the table.
    float minSeen = 0, maxSeen = 0;
    for (int i = 0; i < 120; ++i) {
        host.Step();
        // Tracked on every step, because a swing past the limit could be over by the time the arm
        // has settled.
        minSeen = std::min(minSeen, hinge->JointAngle());
        maxSeen = std::max(maxSeen, hinge->JointAngle());
    }
    // The limits are held by an iterative solver, so 2 degrees of slack are allowed.
    EXPECT_GE(minSeen, lo - 2.0f);
    EXPECT_LE(maxSeen, hi + 2.0f);
    // With a rest of 20 the arm ends at local -10. On a mirrored figure the joint reads +30, yet
    // the local rotation still falls by 30, as the negative scale reverses the sense of the angle.
    EXPECT_NEAR(hinge->JointAngle(), param.expectedAngle, 2.0f);
    // Seen in the figure's own frame the arm bends down by the same amount on both sides.
    EXPECT_NEAR(arm->transform.LocalRotation(), param.restLocal - 30.0f, 2.0f);
    // The pivot held: the arm's inner end is still at the shoulder.
    const Vec2 pivotNow = arm->transform.TransformPoint({-1, 0});
    EXPECT_NEAR(pivotNow.x, pivot.x, 0.05f);
    EXPECT_NEAR(pivotNow.y, pivot.y, 0.05f);
}

// Limits (0, 30) without mirroring and (-30, 0) with it must give the same result at scale -1. The
// last case is built facing right, but its limits are already those for facing left.
INSTANTIATE_TEST_SUITE_P(Sides, PhysicsHingeTest,
                         ::testing::Values(HingeCase{1, false, 0, -30, 0, false, -30},  // facing right
                                           HingeCase{-1, false, 0, 0, 30, false, 30},   // facing left, its own table
                                           HingeCase{-1, false, 0, -30, 0, true, 30},   // facing left, mirrored here
                                           HingeCase{1, false, 0, -30, 0, true, -30},   // nothing to mirror
                                           HingeCase{1, false, 20, -30, 0, false, -30},
                                           HingeCase{-1, true, 20, 0, 30, false, 30}));

// Moves its kinematic body's transform at a constant speed and turn rate.
struct Driver : Component {
    Vec2 velocity{6, 2};
    // In degrees a second: 90 / 60 turns the part by 1.5 degrees a step.
    float spin = 90;
    bool driving = true;
    void FixedUpdate() override {
        if (!driving) return;
        // Writes the transform and leaves the body alone; the body's velocity has to be worked out
        // from this movement, 0.1 in x a step.
        transform->SetPosition(transform->Position() + velocity * kStep);
        transform->SetRotation(transform->Rotation() + spin * kStep);
    }
};

TEST_F(PhysicsTest, KinematicBodyDrivenByItsTransformKeepsItsMomentumWhenDynamic) {
    GameObject* part = MakeBox("part", {0, 0}, RigidbodyType2D::Kinematic);
    auto* driver = part->AddComponent<Driver>();
    auto* rb = part->GetComponent<Rigidbody2D>();
    host.Step(30);
    // A body one step behind would be 0.1 off, far outside this tolerance.
    EXPECT_NEAR(rb->Position().x, part->transform.Position().x, 1e-3f);  // the body keeps up

    // Must come before the change of type, or the driver would go on placing a part that the
    // simulation now moves.
    driver->driving = false;
    rb->SetType(RigidbodyType2D::Dynamic);
    // Read without a step in between, so the momentum has to be there as soon as the type changes.
    EXPECT_NEAR(rb->Velocity().x, 6.0f, 1e-2f);
    EXPECT_NEAR(rb->Velocity().y, 2.0f, 1e-2f);
    EXPECT_NEAR(rb->AngularVelocity(), 90.0f, 0.5f);
    const float x0 = part->transform.Position().x;
    host.Step(6);
    // Six steps at 6 units a second carry it 0.6 further, although nothing moves the transform any
    // more.
    EXPECT_NEAR(part->transform.Position().x - x0, 6.0f * 6 * kStep, 0.02f);
}

TEST_F(PhysicsTest, KinematicBodyJumpsWhenItsTransformIsPlacedFarAway) {
    GameObject* part = MakeBox("part", {0, 0}, RigidbodyType2D::Kinematic);
    // Lets the body settle at the origin, so the move that follows counts as a jump and not as its
    // starting pose.
    host.Step();
    part->transform.SetPosition({40, -3});
    host.Step();
    auto* rb = part->GetComponent<Rigidbody2D>();
    EXPECT_NEAR(rb->Position().x, 40.0f, 1e-4f);
    // Followed as a motion, 40 units in one step would mean 2400 units a second; a jump leaves no
    // speed behind.
    EXPECT_NEAR(rb->Velocity().x, 0.0f, 1e-4f);
    EXPECT_EQ(PhysicsWorld::OverlapPoint({40, -3})->gameObject, part);
}

struct MirrorCase {
    float scaleX;
    // The offset 1 times the scale; the width is 2 times its absolute value. At -2 the box spans
    // -4 to 0, so its centre is -2 and its width 4.
    float centerX;
    float width;
};

void PrintTo(const MirrorCase& c, std::ostream* os) { *os << "scale x " << c.scaleX; }

class PhysicsMirrorTest : public PhysicsTest, public ::testing::WithParamInterface<MirrorCase> {};

TEST_P(PhysicsMirrorTest, ColliderFollowsANegativeScale) {
    const MirrorCase param = GetParam();
    GameObject* figure = GameObject::Create("figure");
    GameObject* part = GameObject::Create("part", figure);
    part->AddComponent<Rigidbody2D>(Rigidbody2DDef{.bodyType = RigidbodyType2D::Kinematic});
    auto* col = part->AddComponent<BoxCollider2D>(BoxCollider2DDef{.size = {2, 1}, .offset = {1, 0}});
    // Gives the collider a step at scale 1, so the next one has to update an existing box.
    host.Step();
    figure->transform.SetLocalScale({param.scaleX, 1});  // turned after it was made
    host.Step();

    Bounds2D b = col->Bounds();
    EXPECT_NEAR(b.Center().x, param.centerX, 1e-4f);
    EXPECT_NEAR(b.Size().x, param.width, 1e-4f);
    EXPECT_EQ(PhysicsWorld::OverlapPoint({param.centerX, 0.3f}), col);
    // The mirror image of the centre lies outside the box, so a box left on the old side would be
    // found here.
    EXPECT_EQ(PhysicsWorld::OverlapPoint({-param.centerX, 0.3f}), nullptr);
    EXPECT_TRUE(col->OverlapPoint({param.centerX, 0.3f}));
}

INSTANTIATE_TEST_SUITE_P(Scales, PhysicsMirrorTest,
                         ::testing::Values(MirrorCase{1, 1, 2}, MirrorCase{-1, -1, 2}, MirrorCase{-2, -2, 4}));

TEST_F(PhysicsTest, CollidersJoinTheNearestBodyAndFallBackToAStaticOne) {
    GameObject* root = GameObject::Create("root");
    auto* early = root->AddComponent<BoxCollider2D>();  // before the body exists
    EXPECT_EQ(early->AttachedRigidbody(), nullptr);
    EXPECT_EQ(PhysicsWorld::BodyCount(), 1u);  // a static body of its own
    // The early collider moves over to the new body and its static one goes away, so the count
    // stays at 1.
    auto* rb = root->AddComponent<Rigidbody2D>(Rigidbody2DDef{.bodyType = RigidbodyType2D::Kinematic});
    GameObject* child = GameObject::Create("child", root);
    child->transform.SetLocalPosition({3, 0});
    auto* part = child->AddComponent<BoxCollider2D>();

    EXPECT_EQ(early->AttachedRigidbody(), rb);
    EXPECT_EQ(part->AttachedRigidbody(), rb);
    EXPECT_EQ(PhysicsWorld::BodyCount(), 1u);  // one compound body
    root->transform.SetPosition({0, 4});
    host.Step();
    // The child's offset (3, 0) plus the root's new place (0, 4): moving the root carries the
    // child's box along.
    EXPECT_EQ(PhysicsWorld::OverlapPoint({3, 4}), part);

    Destroy(rb);
    host.Step();
    EXPECT_EQ(part->AttachedRigidbody(), nullptr);
    // With the shared body gone, each of the two colliders gets a static body of its own, at the
    // place where it stood.
    EXPECT_EQ(PhysicsWorld::BodyCount(), 2u);
    EXPECT_EQ(PhysicsWorld::OverlapPoint({3, 4}), part);
    EXPECT_EQ(PhysicsWorld::OverlapPoint({0, 4}), early);
}

TEST_F(PhysicsTest, JointGoesWithItsComponentOrItsConnectedBody) {
    GameObject* anchorBox = MakeBox("anchor", {0, 5}, RigidbodyType2D::Kinematic, {0.4f, 0.4f});
    // Centred at 1.2 with a half length of 1, so the anchor at -1 lies at x 0.2, within the anchor
    // box.
    GameObject* arm = MakeBox("arm", {1.2f, 5}, RigidbodyType2D::Dynamic, {2, 0.2f});
    auto* hinge = arm->AddComponent<HingeJoint2D>(
        HingeJoint2DDef{.connectedBody = anchorBox->GetComponent<Rigidbody2D>(), .anchor = {-1, 0}});
    host.Step(10);
    ASSERT_TRUE(hinge->Connected());
    // The arm is free to swing, but its pinned end has to stay at the height of the anchor.
    EXPECT_NEAR(arm->transform.TransformPoint({-1, 0}).y, 5.0f, 0.05f);

    Destroy(anchorBox);
    host.Step();
    EXPECT_EQ(hinge->connectedBody, nullptr);
    EXPECT_FALSE(hinge->Connected());
    host.Step(30);
    EXPECT_FALSE(hinge->Connected());  // not pinned to the world instead
    // The arm's centre started at 5 and now falls freely.
    EXPECT_LT(arm->transform.Position().y, 4.5f);

    GameObject* other = MakeBox("other", arm->transform.Position() + Vec2{-1.2f, 0}, RigidbodyType2D::Kinematic);
    // Naming a new body is enough: the next step makes the joint again, with no call to connect.
    hinge->connectedBody = other->GetComponent<Rigidbody2D>();
    host.Step();
    EXPECT_TRUE(hinge->Connected());
    Destroy(hinge);
    host.Step();
    // Asks Box2D itself, because the hinge component is gone and can no longer be questioned.
    EXPECT_EQ(PhysicsWorld::Box2DWorld().GetJointCount(), 0);
}

TEST_F(PhysicsTest, InstantiatedRigKeepsItsJointInsideTheCopy) {
    auto rig = GameObject::CreateTemplate("rig");
    GameObject* a = rig->CreateChild("a");
    auto* bodyA = a->AddComponent<Rigidbody2D>(Rigidbody2DDef{.bodyType = RigidbodyType2D::Kinematic});
    a->AddComponent<BoxCollider2D>();
    GameObject* b = rig->CreateChild("b");
    b->transform.SetLocalPosition({1, 0});
    b->AddComponent<Rigidbody2D>();
    b->AddComponent<BoxCollider2D>();
    // The pointer leads to the template's own body, so the clone has to swap it for the matching
    // body in the copy.
    b->AddComponent<HingeJoint2D>(HingeJoint2DDef{.connectedBody = bodyA, .anchor = {-0.5f, 0}});
    EXPECT_EQ(PhysicsWorld::BodyCount(), 0u);  // a template is not in the world

    GameObject* copy = Instantiate(*rig);
    host.Step();
    auto* hinge = copy->transform.Find("b")->gameObject->GetComponent<HingeJoint2D>();
    EXPECT_EQ(hinge->connectedBody, copy->transform.Find("a")->gameObject->GetComponent<Rigidbody2D>());
    EXPECT_TRUE(hinge->Connected());
    // Both bodies belong to the copy; the template still adds none.
    EXPECT_EQ(PhysicsWorld::BodyCount(), 2u);
}

TEST_F(PhysicsTest, DisabledObjectsLeaveTheSimulationAndComeBackWhereTheyWereMoved) {
    GameObject* box = MakeBox("box", {0, 0}, RigidbodyType2D::Dynamic);
    box->GetComponent<Rigidbody2D>()->gravityScale = 0;
    box->SetActive(false);
    // Moved while it has no part in the simulation, so the body cannot follow until it is switched
    // on again.
    box->transform.SetPosition({8, 8});
    host.Step(5);
    EXPECT_EQ(PhysicsWorld::OverlapPoint({0, 0}), nullptr);
    box->SetActive(true);
    host.Step();
    EXPECT_EQ(PhysicsWorld::OverlapPoint({8, 8})->gameObject, box);
    // The body takes the transform's new place; one that kept its old pose would have written 0
    // back here.
    EXPECT_NEAR(box->transform.Position().x, 8.0f, 1e-4f);
}

TEST_F(PhysicsTest, ExplicitMassSetsTheResponseToAnImpulse) {
    GameObject* box = MakeBox("box", {0, 0}, RigidbodyType2D::Dynamic, {2, 2});
    auto* rb = box->GetComponent<Rigidbody2D>();
    rb->gravityScale = 0;
    EXPECT_NEAR(rb->Mass(), 1.0f, 1e-5f);  // not the area × density of 4
    // A plain field, picked up by the next step; an impulse before that would still meet the old
    // mass. 8 / 4 then gives the speed 2.
    rb->mass = 4;
    host.Step();
    rb->AddImpulse({8, 0});
    EXPECT_NEAR(rb->Velocity().x, 2.0f, 1e-4f);
    rb->useAutoMass = true;
    box->GetComponent<BoxCollider2D>()->density = 0.5f;
    host.Step();
    // Auto mass is area times density: 2 * 2 * 0.5 = 2, and the explicit 4 no longer counts.
    EXPECT_NEAR(rb->Mass(), 2.0f, 1e-4f);
}

// ---- far from the origin, and parts at rest ----------------------------------------------

struct TriggerCount : Component {
    int enters = 0, exits = 0;
    void OnTriggerEnter2D(BoxCollider2D&) override { ++enters; }
    void OnTriggerExit2D(BoxCollider2D&) override { ++exits; }
};

// A fighter's part as the game builds one: a turned figure, a bone with the body, the hit box
// on a turned child of the bone.
struct Part {
    GameObject* figure;
    GameObject* bone;
    GameObject* hit;
    Rigidbody2D* body;
    BoxCollider2D* box;
};

Part MakePart(Vec2 at, RigidbodyType2D type, float scaleX = 1.0f) {
    Part p;
    p.figure = GameObject::Create("figure");
    p.figure->transform.SetPosition(at);
    // The rotations add up along the chain: the bone stands at 30 - 12 = 18 degrees in the world
    // and the hit box at 38 when the scale is 1.
    p.figure->transform.SetRotation(30);
    p.figure->transform.SetLocalScale({scaleX, 1});
    p.bone = GameObject::Create("bone", p.figure);
    p.bone->transform.SetLocalPosition({0.7f, 1.1f});
    p.bone->transform.SetLocalRotation(-12);
    p.body = p.bone->AddComponent<Rigidbody2D>(Rigidbody2DDef{.bodyType = type, .gravityScale = 0});
    p.hit = GameObject::Create("hit", p.bone);
    p.hit->transform.SetLocalPosition({0.4f, 0.1f});
    p.hit->transform.SetLocalRotation(20);
    // The hit object has no body, so its box joins the one on the bone above it, turned by 20
    // degrees against it.
    p.box = p.hit->AddComponent<BoxCollider2D>(BoxCollider2DDef{.size = {1, 0.5f}});
    return p;
}

class PhysicsFarTest : public PhysicsTest, public ::testing::WithParamInterface<float> {};

// A falling ragdoll's part crossing a large trigger keeps its one contact however far from the
// origin it falls: its box never changed on its body, so it must not be rebuilt (a rebuilt
// box leaves the trigger and enters it again) because world coordinates round differently.
TEST_P(PhysicsFarTest, AMovingPartIsNotRebuiltForRounding) {
    const float y = GetParam();
    GameObject* zone = GameObject::Create("zone");
    zone->transform.SetPosition({0, y});
    // A collider without a body of its own, so it gets a static one and stays put.
    zone->AddComponent<BoxCollider2D>(BoxCollider2DDef{.size = {40, 40}, .isTrigger = true});
    const Part p = MakePart({0.3f, y + 0.2f}, RigidbodyType2D::Dynamic);
    p.body->SetVelocity({1.5f, -4.0f});
    p.body->SetAngularVelocity(40);
    // Added before the first step, so the one enter is not missed.
    auto* count = p.hit->AddComponent<TriggerCount>();

    // In 1.5 s the part moves about 2.25 right and 6 down, far from the zone's edges at 20, so any
    // exit would come from a rebuilt box.
    host.Step(90);
    EXPECT_EQ(count->enters, 1);
    EXPECT_EQ(count->exits, 0);
}

// A part moved on its body takes its box along, far away and mirrored too.
TEST_P(PhysicsFarTest, APartMovedOnItsBodyMovesItsBox) {
    const float y = GetParam();
    for (const float scaleX : {1.0f, -1.0f}) {
        const Part p = MakePart({0, y}, RigidbodyType2D::Kinematic, scaleX);
        host.Step();
        const Vec2 before = p.hit->transform.Position();
        EXPECT_EQ(PhysicsWorld::OverlapPoint(before), p.box) << "scale " << scaleX;
        // Shifts the box by 2 along the bone. Its corners are only about 0.56 from its centre, so
        // the old centre is clear of it afterwards.
        p.hit->transform.SetLocalPosition({2.4f, 0.1f});
        host.Step();
        EXPECT_EQ(PhysicsWorld::OverlapPoint(p.hit->transform.Position()), p.box) << "scale " << scaleX;
        EXPECT_EQ(PhysicsWorld::OverlapPoint(before), nullptr) << "scale " << scaleX;
        // Removed and stepped away before the next pass, so that a box from this one cannot answer
        // its queries.
        Destroy(p.figure);
        host.Step();
    }
}

// Floats near 3000 are about 0.00024 apart and near 20000 about 0.002, so the same local offset
// rounds differently at each height.
INSTANTIATE_TEST_SUITE_P(Heights, PhysicsFarTest, ::testing::Values(0.0f, 3000.0f, 20000.0f));

// A kinematic part that came to rest on its pose is skipped until something moves it; it still
// follows its figure, and a velocity given by game code does not carry it off its pose.
TEST_F(PhysicsTest, KinematicPartAtRestStillFollowsItsFigureAndOnlyIt) {
    const Part p = MakePart({0, 0}, RigidbodyType2D::Kinematic);
    // Gives the part time to come to rest, so the checks below start from the skipped state.
    host.Step(10);
    const Vec2 pose = p.bone->transform.Position();
    EXPECT_NEAR(p.body->Position().x, pose.x, 1e-5f);

    // Were it obeyed, one step would carry the body 5 / 60 = 0.083 off its pose.
    p.body->SetVelocity({5, 0});
    host.Step();
    EXPECT_NEAR(p.body->Position().x, pose.x, 1e-5f);

    // Only the parent is moved; the part has to notice through its world pose, as its own local
    // values stay the same.
    p.figure->transform.SetPosition({0.5f, 0});
    host.Step();
    EXPECT_NEAR(p.body->Position().x, p.bone->transform.Position().x, 1e-4f);
    EXPECT_NEAR(p.body->Position().x, pose.x + 0.5f, 1e-4f);
    // 30 from the figure and -12 from the bone: moving the figure must leave the angle alone.
    EXPECT_NEAR(p.body->Rotation(), 18.0f, 1e-3f);
}

}  // namespace
