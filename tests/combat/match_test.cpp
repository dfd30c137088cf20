// The match frame and its helpers: spawn grid, state event, health bar, holiday boxes, spawning,
// the pose animator's aim, return and death, and the floating texts' lifetime.
#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "combat/bow.h"
#include "combat/combat_record.h"
#include "combat/demo_move.h"
#include "combat/floating_hp_bar.h"
#include "combat/floating_text.h"
#include "combat/follow_transform.h"
#include "combat/game.h"
#include "combat/game_bounder.h"
#include "combat/guide_line_drawer.h"
#include "combat/moving_bar.h"
#include "combat/particles_controller.h"
#include "combat/spawn_grid.h"
#include "combat/stickman_anim.h"
#include "combat/stickman_view.h"
#include "combat/wing_animation.h"
#include "data/game_data.h"
#include "data/game_utils.h"
#include "data/player_data.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/ui/tween_kinds.h"
#include "support/test_host.h"

namespace fw {
namespace {

using engine::GameObject;
using engine::Vec2;

// --- spawn grid ---------------------------------------------------------------------------------

struct GridCase {
    Vec2 half;
    std::vector<Vec2> right;  // expected RightSpawn in order (LeftSpawn mirrors it)
    float bestY;
};

class SpawnGridBuild : public ::testing::TestWithParam<GridCase> {};

// Within a column the order is 0, then each height up and down in turn. Both lists share one
// order, so the left point at an index is the right one with x negated.
TEST_P(SpawnGridBuild, PointsComeColumnByColumnMirroredOnBothHalves) {
    const GridCase& c = GetParam();
    SpawnGrid grid;
    grid.CreateGrid(c.half);
    EXPECT_TRUE(grid.gridCreated);
    EXPECT_FLOAT_EQ(grid.bestY, c.bestY);
    ASSERT_EQ(grid.RightSpawn.size(), c.right.size());
    ASSERT_EQ(grid.LeftSpawn.size(), c.right.size());
    for (std::size_t i = 0; i < c.right.size(); ++i) {
        EXPECT_EQ(grid.RightSpawn[i], c.right[i]) << i;
        EXPECT_EQ(grid.LeftSpawn[i], (Vec2{-c.right[i].x, c.right[i].y})) << i;
    }
}

// With a spacing of 7, the columns are 7 × i for i from 3 up to, but not including, the whole part
// of half.x / 7: 56.9 / 7 gives 8, so 21 to 49, and 30 / 7 gives 4, so 21 alone. Rows must stay
// below half.y − 14. bestY matches the first row that fails this, 7 against a limit of 2 and 21
// against a limit of 18, and it is 0 when there is no column.
INSTANTIATE_TEST_SUITE_P(Screens, SpawnGridBuild,
                         ::testing::Values(
                             // 20 / 7 = 2 columns: none of them is outside the three innermost.
                             GridCase{{20.0f, 16.0f}, {}, 0.0f},
                             // One column at 21; row 7 fails 7 < 16 − 14.
                             GridCase{{30.0f, 16.0f}, {{21, 0}}, 7.0f},
                             // 16:9: columns 21 … 49, rows 0, ±7, ±14 (21 is too close to the top).
                             GridCase{{56.9f, 32.0f},
                                      {{21, 0},   {21, 7},  {21, -7},  {21, 14}, {21, -14}, {28, 0},   {28, 7},
                                       {28, -7},  {28, 14}, {28, -14}, {35, 0},  {35, 7},   {35, -7},  {35, 14},
                                       {35, -14}, {42, 0},  {42, 7},   {42, -7}, {42, 14},  {42, -14}, {49, 0},
                                       {49, 7},   {49, -7}, {49, 14},  {49, -14}},
                                      21.0f}));

// The tolerance applies to x and y separately, so it spans a square around each point and not a
// circle. An empty list gives false.
bool NearAny(Vec2 p, const std::vector<Vec2>& points, float tolerance) {
    for (Vec2 q : points)
        if (std::fabs(p.x - q.x) <= tolerance && std::fabs(p.y - q.y) <= tolerance) return true;
    return false;
}

struct PickCase {
    const char* what;
    Vec2 half;
    std::vector<Vec2> existing;
    bool left;
    // Half extents of a box around the centre that the pick should stay in. {0, 0} sets no limit:
    // the case with a fighter at -21 uses it and still allows points out to -49.
    Vec2 boxed;
    std::vector<Vec2> allowed;  // the grid points the pick may jitter around
};

class SpawnGridPick : public ::testing::TestWithParam<PickCase> {};

// Forty seeds sample the random choice. Each pick must lie within 7 / 25 = 0.28 of an allowed
// point on both axes, plus a little for rounding; the test does not ask that all allowed points
// turn up. Seeding right before the pick lets a failing one be repeated alone.
TEST_P(SpawnGridPick, PicksAFreePointJitteredByAtMostAGridTwentyFifth) {
    const PickCase& c = GetParam();
    SpawnGrid grid;
    grid.CreateGrid(c.half);
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        engine::Random::InitState(seed);
        Vec2 p = grid.GetNextSpawnPoint(c.existing, c.left, c.boxed);
        EXPECT_TRUE(NearAny(p, c.allowed, 7.0f / 25.0f + 1e-4f)) << c.what << " got (" << p.x << ", " << p.y << ")";
    }
}

// The fighter at (-21, 0) rules out its own column and points closer than two cells, 14. (-28, ±7)
// is about 9.9 away and not allowed, (-28, ±14) is about 15.7 away and allowed, and (-35, 0) at
// exactly 14 still counts as free. The box of (28.5, 10) keeps columns 21 and 28 with rows 0 and
// ±7.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpawnGridPick,
    ::testing::Values(PickCase{"no fighters: any left point", {30, 16}, {}, true, {0, 0}, {{-21, 0}}},
                      PickCase{"box keeps the inner points",
                               {56.9f, 32},
                               {},
                               true,
                               {28.5f, 10},
                               {{-21, 0}, {-21, 7}, {-21, -7}, {-28, 0}, {-28, 7}, {-28, -7}}},
                      PickCase{"a fighter at -21 pushes the pick two cells away and off its column",
                               {56.9f, 32},
                               {{-21, 0}},
                               true,
                               {0, 0},
                               {{-35, 0},
                                {-35, 7},
                                {-35, -7},
                                {-35, 14},
                                {-35, -14},
                                {-42, 0},
                                {-42, 7},
                                {-42, -7},
                                {-42, 14},
                                {-42, -14},
                                {-49, 0},
                                {-49, 7},
                                {-49, -7},
                                {-49, 14},
                                {-49, -14},
                                {-28, 14},
                                {-28, -14}}},
                      // Every point is crowded and nothing is outside the box: the roomiest point still comes.
                      PickCase{"crowded grid still gives its point", {30, 16}, {{21, 0.5f}}, false, {0, 0}, {{21, 0}}},
                      // No column at all: a point on the asked half, on the centre line.
                      PickCase{"empty grid gives a point on its half", {20, 16}, {}, true, {0, 0}, {{-14, 0}}},
                      PickCase{"empty grid, right half", {20, 16}, {}, false, {0, 0}, {{14, 0}}}));

// --- the frame --------------------------------------------------------------------------------

class OpenGame : public Game {
public:
    using Game::Endgame;
    using Game::PrepareGame;
    using Game::SpawnStickman;
    // Replaces Game's handler and only records the death, so a test can count how often one
    // reaches the match. The using lines above make the named members callable from the tests.
    void StickmanDie(Stickman* s, Stickman*, bool headshot) override {
        deaths.push_back(s);
        lastHeadshot = headshot;
    }
    std::vector<Stickman*> deaths;
    bool lastHeadshot = false;
};

class MatchFrame : public ::testing::Test {
protected:
    // The physics world is global, so it is reset before anything is created. The catalogue goes
    // up before the match object, and the state callback is added last, so raised holds only the
    // changes made after setup.
    void SetUp() override {
        engine::PhysicsWorld::Reset();
        GameObject::Create("GameData")->AddComponent<GameData>();
        game = GameObject::Create("Game")->AddComponent<OpenGame>();
        game->OnGameStateChange.Add([this](Gameplay_State s) { raised.push_back(s); });
    }
    test::TestHost host;
    // Not owned here: the component belongs to the game object created in SetUp.
    OpenGame* game = nullptr;
    std::vector<Gameplay_State> raised;
};

// Eight calls give five events: the second PrepareGame, the second PauseGame and the SetGameState
// to the state already held raise nothing. Pausing sets the global time scale to 0 and resuming
// puts it back to 1.
TEST_F(MatchFrame, StateEventIsRaisedOncePerActualChange) {
    game->PrepareGame();
    game->PrepareGame();
    game->StartGame();
    game->PauseGame();
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    game->PauseGame();
    game->ResumeGame();
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    game->SetGameState(Gameplay_State::Ingame);
    game->Endgame();
    EXPECT_EQ(raised,
              (std::vector<Gameplay_State>{Gameplay_State::Pregame, Gameplay_State::Ingame, Gameplay_State::Pause,
                                           Gameplay_State::Ingame, Gameplay_State::PostGame}));
    EXPECT_EQ(game->GameState(), Gameplay_State::PostGame);
    EXPECT_EQ(Game::Current(), game);
}

// PlayerData's flag gates the count: with 0 a call changes nothing, and with 1 eleven calls stop
// at 10. StartGame clears the count, so a new match begins from 0.
TEST_F(MatchFrame, HolidayBoxesStopAtTenAndNeedTheHoliday) {
    PlayerData::SetIsHollidayActive(0);
    game->IncreaseHollidayCount({0, 0});
    EXPECT_EQ(game->HollidayBoxCount, 0);
    PlayerData::SetIsHollidayActive(1);
    for (int i = 0; i < 11; ++i) game->IncreaseHollidayCount({0, 0});
    EXPECT_EQ(game->HollidayBoxCount, 10);
    game->StartGame();
    EXPECT_EQ(game->HollidayBoxCount, 0);
}

// Follows one spawn through its results: the fighter is listed in sticks, its bow is parented to
// it with a full drawer, and its health bar hangs under its ground object instead of the fighter.
// Side() is −1 for a fighter placed on the right.
TEST_F(MatchFrame, SpawnedFighterIsEquippedListedBarredAndHeard) {
    const BowItem* bowDef = GameData::instance->GetBowPrefab(0);
    ASSERT_NE(bowDef, nullptr);
    Stickman* s = game->SpawnStickman({.name = "Enemy",
                                       .position = {30, 0},
                                       .side = Player_Side::Right,
                                       .team = 1,
                                       .playerlevel = 2,
                                       .outfitlevel = 3,
                                       .bowlevel = 4,
                                       .jewellevel = 5});
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->gameObject->name, "Enemy");
    EXPECT_EQ(s->teamID, 1);
    EXPECT_EQ(s->PlayerLevel, 2);
    EXPECT_EQ(s->Side(), -1.0f);
    ASSERT_EQ(game->sticks.size(), 1u);
    EXPECT_EQ(game->sticks[0].Get(), s);
    ASSERT_TRUE(s->holdingWeapon);
    EXPECT_EQ(s->holdingWeapon->gameObject->Parent(), s->gameObject);
    EXPECT_EQ(static_cast<int>(s->holdingWeapon->drawer.size()), bowDef->numArrow);
    EXPECT_GT(s->PlayerMaxHealth, 0.0f);
    // The fighter wears copies at the asked levels; the catalogue's items stay at level 0.
    EXPECT_EQ(s->Level, 3);
    EXPECT_EQ(s->holdingWeapon->Level, 4);
    EXPECT_EQ(s->usingJewel.Level, 5);
    EXPECT_EQ(GameData::instance->GetStickmanPrefab(0, false)->Level, 0);
    EXPECT_EQ(bowDef->Level, 0);
    EXPECT_EQ(GameData::instance->GetJewelPrefab(0)->Level, 0);

    GameObject* ground = s->GroundTF();
    ASSERT_NE(ground, nullptr);
    auto* bar = ground->GetComponentInChildren<FloatingHPBar>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->transform->LocalScale(), (Vec2{3.5f, 3.5f}));
    EXPECT_EQ(bar->transform->LocalPosition(), (Vec2{-0.25f, 0.25f}));

    // The first hit halves health and so the bar. The second takes the whole maximum again, which
    // leaves health at minus half the maximum, and the bar must stop at 0 and not turn negative.
    // Damage may come without an attacker, so the source is null.
    s->TakeDamageFromOtherResources(s->PlayerMaxHealth * 0.5f, nullptr, 0);
    EXPECT_NEAR(bar->sprRend.size.x, FloatingHPBar::FullWidth * 0.5f, 1e-4f);
    s->TakeDamageFromOtherResources(s->PlayerMaxHealth, nullptr, 0);
    ASSERT_EQ(game->deaths.size(), 1u);
    EXPECT_EQ(game->deaths[0], s);
    EXPECT_EQ(bar->sprRend.size.x, 0.0f);
}

// The catalogue's own items are raised to 9 first, so a level leaking from them into a fighter
// would show up as 9. No jewel level is asked for, and the fighter's jewel is at 0.
TEST_F(MatchFrame, TemplateLevelsTheArmoryWritesDoNotReachFighters) {
    GameData& data = *GameData::instance;
    data.MutableOutfit(0, true)->Level = 9;
    data.MutableBow(0)->Level = 9;
    data.MutableJewel(0)->Level = 9;
    Stickman* s = game->SpawnStickman({.name = "Player", .outfitlevel = 1, .bowlevel = 2});
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Level, 1);
    EXPECT_EQ(s->holdingWeapon->Level, 2);
    EXPECT_EQ(s->usingJewel.Level, 0);
}

// A missing outfit and a missing bow both end the spawn with null, and neither may leave an
// unfinished fighter in sticks.
TEST_F(MatchFrame, UnknownItemSpawnsNothing) {
    EXPECT_EQ(game->SpawnStickman({.name = "Nobody", .side = Player_Side::Right, .team = 1, .outfitid = 9999}),
              nullptr);
    EXPECT_EQ(game->SpawnStickman({.name = "Unarmed", .bowid = 9999}), nullptr);
    EXPECT_TRUE(game->sticks.empty());
}

TEST_F(MatchFrame, SpawnPositionsCountOnlyTheFightersOnTheAskedHalf) {
    Stickman* a = game->SpawnStickman({.name = "A", .position = {-21, 0}});
    Stickman* b = game->SpawnStickman({.name = "B", .side = Player_Side::Right, .team = 1});
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Positions are set again after spawning, so the halves are counted from known places whatever
    // the spawn did with them.
    a->transform->SetPosition({-21, 0});
    b->transform->SetPosition({0, 0});
    const SpawnGrid& grid = *game->spwnGrid;
    const float jitter = grid.gridSize / 25.0f + 1e-4f;
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        engine::Random::InitState(seed);
        // The fighter at -21 keeps the left pick two cells away and off its column; the one on
        // the centre line lies on neither half.
        const Vec2 left = game->GetSpawnPosition(true, {0, 0});
        // The nearest column still allowed is one cell from the fighter's. Jitter can bring a pick
        // in it closer by gridSize / 25, for a cell of 7 from 7 to 6.72, so that much is taken off
        // the bound.
        EXPECT_GT(std::fabs(left.x + 21.0f), grid.gridSize - jitter) << left.x;
        EXPECT_LT(left.x, 0.0f);
        const Vec2 right = game->GetSpawnPosition(false, {0, 0});
        EXPECT_TRUE(NearAny(right, grid.RightSpawn, jitter)) << right.x << ", " << right.y;
    }
}

// The tween runs vertically through y = 0: both ends keep the spawn's x of 30 and mirror each
// other in y. It may start above or below, hence the fabs, at 0.55 to 0.75 of bestY; a bestY of 21
// would give 11.55 to 15.75. Death must switch it off, or it would go on moving the dead fighter.
TEST_F(MatchFrame, AMovingFighterBobsThroughTheMiddleUntilItDies) {
    const float bestY = game->spwnGrid->bestY;
    ASSERT_GT(bestY, 0.0f);
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        engine::Random::InitState(seed);
        Stickman* s = game->SpawnStickman(
            {.name = "Bobber", .position = {30, 0}, .side = Player_Side::Right, .team = 1, .move = true});
        ASSERT_NE(s, nullptr);
        auto* bob = s->gameObject->GetComponent<engine::TweenPosition>();
        ASSERT_NE(bob, nullptr);
        EXPECT_TRUE(bob->Enabled());
        EXPECT_EQ(bob->style, engine::TweenStyle::PingPong);
        EXPECT_FALSE(bob->ignoreTimeScale) << "a paused match holds it";
        EXPECT_FLOAT_EQ(bob->from.x, 30.0f);
        EXPECT_FLOAT_EQ(bob->to.x, 30.0f);
        EXPECT_FLOAT_EQ(bob->to.y, -bob->from.y);
        EXPECT_GE(std::fabs(bob->from.y), 0.55f * bestY - 1e-4f);
        EXPECT_LE(std::fabs(bob->from.y), 0.75f * bestY + 1e-4f);
        EXPECT_GE(bob->duration, 1.8f);
        EXPECT_LE(bob->duration, 2.4f);
        s->TakeDamageFromOtherResources(s->PlayerMaxHealth * 2.0f, nullptr, 0);
        EXPECT_FALSE(bob->Enabled());
    }
    // Without move the fighter gets no tween component at all, not just a disabled one.
    EXPECT_EQ(game->SpawnStickman({.name = "Still", .position = {30, 0}, .side = Player_Side::Right, .team = 1})
                  ->gameObject->GetComponent<engine::TweenPosition>(),
              nullptr);
}

TEST_F(MatchFrame, WingedOutfitsFlapAndOthersGrowNoWings) {
    int winged = -1;
    // Takes the lowest id whose outfit has wings. Ids without an outfit give null and are passed
    // over, and the loop ends at the first match.
    for (int id = 0; id < 200 && winged < 0; ++id)
        if (const OutfitItem* o = GameData::instance->GetStickmanPrefab(id, false); o && o->look.wings != Wings::None)
            winged = id;
    ASSERT_GE(winged, 0) << "the catalogue has a winged outfit";
    Stickman* plain = game->SpawnStickman({.name = "Plain", .position = {-30, 0}, .side = Player_Side::Left});
    Stickman* angel = game->SpawnStickman(
        {.name = "Angel", .position = {30, 0}, .side = Player_Side::Right, .team = 1, .outfitid = winged});
    ASSERT_TRUE(plain && angel);
    EXPECT_EQ(plain->chest->transform.Find("Wings"), nullptr);
    engine::Transform* wings = angel->chest->transform.Find("Wings");
    ASSERT_NE(wings, nullptr);
    EXPECT_NE(wings->gameObject->GetComponent<WingAnimation>(), nullptr);
    EXPECT_NE(wings->gameObject->GetComponent<WingAnimation2>(), nullptr);
    EXPECT_EQ(angel->gameObject->GetComponent<StickmanView>()->wings.Get(), wings->gameObject)
        << "the body view draws the wings where they hang";

    // Three seconds cover at least one way of every tween (each lasts 1.2 to 2.5 s).
    host.Step(1);
    // The bounds start far beyond real values, so the first frame replaces them. The 180 frames
    // below are three seconds at 60 frames a second.
    float rotLo = 1e9f, rotHi = -1e9f, scaleLo = 1e9f, scaleHi = -1e9f, driftMax = 0.0f;
    const Vec2 rest = wings->LocalPosition();
    for (int frame = 0; frame < 180; ++frame) {
        host.Step(1);
        rotLo = std::min(rotLo, wings->LocalRotation());
        rotHi = std::max(rotHi, wings->LocalRotation());
        scaleLo = std::min(scaleLo, wings->LocalScale().y);
        scaleHi = std::max(scaleHi, wings->LocalScale().y);
        driftMax = std::max(driftMax, (wings->LocalPosition() - rest).Length());
    }
    // The swing goes from at least 2 degrees below rest to at least 1 above, 3 in total, so 2.5
    // leaves room for frames that miss the exact ends. Drift is at least 0.1 on each axis, about
    // 0.14 in length, and gets a similar margin.
    EXPECT_GE(rotHi - rotLo, 2.5f) << "the flap swings a few degrees";
    EXPECT_GE(scaleHi - scaleLo, 0.015f) << "the wings breathe";
    EXPECT_GE(driftMax, 0.1f) << "and drift";
}

// The bar exists as soon as the match does but stays inactive until SetupLenXuong(true), which
// draws a new slide and places the bar at its start. Rocking is a separate random choice: about 20
// of the 40 seeds should have it, and the accepted band of 9 to 31 is wide. Fixed seeds keep the
// count the same in each run.
TEST_F(MatchFrame, TheMovingBarSlidesThroughTheMiddleAndSometimesRocks) {
    MovingBar* bar = game->ThanhLenXuong.Get();
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->gameObject->ActiveSelf());
    EXPECT_EQ(bar->gameObject->tag, "Ground");
    const float bestY = game->spwnGrid->bestY;
    int rocked = 0;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        engine::Random::InitState(seed);
        // Switched off before each draw, so a tween found enabled afterwards was started by this
        // call and not by an earlier seed.
        bar->rotationTween->SetEnabled(false);
        game->SetupLenXuong(true);
        EXPECT_TRUE(bar->gameObject->ActiveSelf());
        const engine::TweenPosition& slide = *bar->positionTween;
        EXPECT_TRUE(slide.Enabled());
        EXPECT_EQ(slide.from.x, 0.0f);
        EXPECT_FLOAT_EQ(slide.to.y, -slide.from.y);
        EXPECT_GE(std::fabs(slide.from.y), 0.7f * bestY - 1e-4f);
        EXPECT_LE(std::fabs(slide.from.y), 0.9f * bestY + 1e-4f);
        EXPECT_GE(slide.duration, 1.8f);
        EXPECT_LE(slide.duration, 2.4f);
        EXPECT_EQ(bar->transform->LocalPosition(), slide.from);
        if (bar->rotationTween->Enabled()) {
            ++rocked;
            EXPECT_GE(bar->rotationTween->duration, 1.0f);
            EXPECT_LE(bar->rotationTween->duration, 1.5f);
        }
    }
    // About half the time.
    EXPECT_GT(rocked, 8);
    EXPECT_LT(rocked, 32);
    game->SetupLenXuong(false);
    EXPECT_FALSE(bar->gameObject->ActiveSelf());
}

// The camera stands off the origin so that walls placed around (0, 0) would fail. Each wall is 4
// thick and its centre lies half of that, 2, beyond the view's edge, so its inner face meets the
// edge. Top and bottom span the view's width, the sides its height. The camera is in place before
// the bounder is added, whose cameraPos must hold its position.
TEST(ScreenWalls, FourWallsSitJustOutsideTheViewAroundTheCamera) {
    test::TestHost host;
    GameObject* cam = GameObject::Create("Main Camera");
    cam->transform.SetPosition({5.0f, -3.0f});
    cam->AddComponent<engine::Camera>();
    auto* bounder = GameObject::Create("Bounder")->AddComponent<GameBounder>();
    const Vec2 half = GameUtils::GetScreenWorldSize();
    const float d = bounder->colDepth;
    EXPECT_EQ(d, 4.0f);
    EXPECT_EQ(bounder->cameraPos, (Vec2{5.0f, -3.0f}));
    struct Wall {
        const engine::Transform* wall;
        Vec2 position, scale;
    };
    for (const Wall w : {Wall{bounder->topCollider, {5.0f, -3.0f + half.y + d / 2}, {2 * half.x, d}},
                         Wall{bounder->bottomCollider, {5.0f, -3.0f - half.y - d / 2}, {2 * half.x, d}},
                         Wall{bounder->rightCollider, {5.0f + half.x + d / 2, -3.0f}, {d, 2 * half.y}},
                         Wall{bounder->leftCollider, {5.0f - half.x - d / 2, -3.0f}, {d, 2 * half.y}}}) {
        ASSERT_NE(w.wall, nullptr);
        EXPECT_EQ(w.wall->Parent(), bounder->transform);
        EXPECT_NEAR(w.wall->Position().x, w.position.x, 1e-4f);
        EXPECT_NEAR(w.wall->Position().y, w.position.y, 1e-4f);
        // LossyScale is the scale in world space with the parents' included, so the walls are
        // measured at their real size even though they are children of the bounder.
        EXPECT_NEAR(w.wall->LossyScale().x, w.scale.x, 1e-4f);
        EXPECT_NEAR(w.wall->LossyScale().y, w.scale.y, 1e-4f);
        EXPECT_NE(w.wall->gameObject->GetComponent<engine::BoxCollider2D>(), nullptr);
    }
}

// --- health bar -------------------------------------------------------------------------------

class HealthBarWidth : public ::testing::TestWithParam<std::pair<float, float>> {};

// The bar stands alone here, without a game object, so only ShowHP is at work. The full width is
// 1.339, so a ratio of 0.5 gives 0.6695; 1.5 is held at full width and −0.2 at 0. Ratios below 0
// do occur, since a hit can take more health than is left. The height must stay as it is.
TEST_P(HealthBarWidth, WidthFollowsTheClampedRatio) {
    FloatingHPBar bar;
    bar.ShowHP(GetParam().first);
    EXPECT_NEAR(bar.sprRend.size.x, GetParam().second, 1e-6f);
    EXPECT_FLOAT_EQ(bar.sprRend.size.y, 0.13f);
}

INSTANTIATE_TEST_SUITE_P(Ratios, HealthBarWidth,
                         ::testing::Values(std::pair{1.5f, 1.339f}, std::pair{1.0f, 1.339f}, std::pair{0.5f, 0.6695f},
                                           std::pair{0.0f, 0.0f}, std::pair{-0.2f, 0.0f}));

// --- pose -------------------------------------------------------------------------------------

class PoseTest : public ::testing::Test {
protected:
    // The bones are created before the component, whose Spine and Chest the helpers below read.
    // Chest is a child of Spine, so their turns add up: a lean of 15 on each tilts the chest by 30
    // in the world.
    void SetUp() override {
        GameObject* root = GameObject::Create("Fighter");
        GameObject* spine = root->CreateChild("Spine");
        spine->CreateChild("Chest");
        anim = root->AddComponent<StickmanAnim>();
    }
    float SpineZ() const { return anim->Spine->LocalRotation(); }
    float ChestZ() const { return anim->Chest->LocalRotation(); }
    test::TestHost host;
    StickmanAnim* anim = nullptr;
};

struct AimCase {
    float side;
    Vec2 direction;
    float angle;  // signed aim angle
    float lean;   // what each of Spine and Chest takes; the arms take angle − 2 × lean
};

class PoseAim : public PoseTest, public ::testing::WithParamInterface<AimCase> {};

// Spine and chest each take half the angle, up to 15 degrees, and the arms take what is left. At
// 15 the bones take 7.5 each and the arms 0; at 90 they take 15 each and the arms 60; at −45 all
// three take −15. With an x scale of −1 the angle is measured from the way the fighter faces, so
// (−1, 1) is 45 and not 135. A zero direction gives 0.
TEST_P(PoseAim, HumanAimLeansTheBodyUpToItsLimitAndTurnsTheArmsTheRest) {
    const AimCase& c = GetParam();
    anim->transform->SetLocalScale({c.side, 1.0f});
    anim->PlayAim(c.direction, 0.5f);
    EXPECT_NEAR(SpineZ(), c.lean, 1e-3f);
    EXPECT_NEAR(ChestZ(), c.lean, 1e-3f);
    EXPECT_NEAR(anim->ArmAim(), c.angle - 2.0f * c.lean, 1e-3f);
    EXPECT_NEAR(anim->aimingAngle, c.angle, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Directions, PoseAim,
                         ::testing::Values(AimCase{1, {1, 0}, 0, 0}, AimCase{1, {0.9659258f, 0.258819f}, 15, 7.5f},
                                           AimCase{1, {0, 1}, 90, 15}, AimCase{1, {1, -1}, -45, -15},
                                           AimCase{-1, {-1, 1}, 45, 15}, AimCase{-1, {-1, -1}, -45, -15},
                                           AimCase{-1, {0, -1}, -90, -15}, AimCase{1, {0, 0}, 0, 0}));

// With true as its second argument, PlayAim goes half the way at once and the rest in the
// following steps: for 70 the bones show 7.5 and then 15, the arms 20 and then 40.
TEST_F(PoseTest, ComputerAimTurnsInTwoSteps) {
    struct Case {
        float euler, lean, arms;
    };
    for (const Case c : {Case{24.0f, 12.0f, 0.0f}, Case{70.0f, 15.0f, 40.0f}}) {
        SCOPED_TRACE(c.euler);
        anim->PlayAim(c.euler, true, 0.0f);
        EXPECT_NEAR(SpineZ(), c.lean / 2.0f, 1e-4f) << "half way first";
        EXPECT_NEAR(anim->ArmAim(), c.arms / 2.0f, 1e-4f);
        host.Step(2);
        EXPECT_NEAR(SpineZ(), c.lean, 1e-4f);
        EXPECT_NEAR(ChestZ(), c.lean, 1e-4f);
        EXPECT_NEAR(anim->ArmAim(), c.arms, 1e-4f);
        anim->PlayIdleAnim(nullptr);
        // The next case measures its half-way values from rest, so the pose must be fully back at
        // 0 before the loop goes on.
        host.Step(8);
        ASSERT_EQ(SpineZ(), 0.0f);
        ASSERT_EQ(anim->ArmAim(), 0.0f);
    }
}

// The callback runs once the return to rest is done. In the second half a new aim replaces the
// return before a step has run, so its callback is dropped and the count stays at 1. (1, 1) is 45
// degrees, which leans the spine to its limit of 15.
TEST_F(PoseTest, ReturnToIdleCallsBackUnlessAnAimCancelsIt) {
    int calls = 0;
    anim->PlayAim({0, 1}, 1.0f);
    anim->PlayIdleAnim([&] { ++calls; });
    host.Step(10);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(SpineZ(), 0.0f);
    EXPECT_EQ(anim->ArmAim(), 0.0f);

    anim->PlayAim({0, 1}, 1.0f);
    anim->PlayIdleAnim([&] { ++calls; });
    anim->PlayAim({1, 1}, 1.0f);
    host.Step(10);
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(SpineZ(), 15.0f, 1e-3f);
}

// StopAllAnimators leaves the pose as it stands, here an aim of 90 split into 15, 15 and 60. A
// later aim, return or hit nudge must change nothing, and the ignored return must not run its
// callback either.
TEST_F(PoseTest, AfterDeathNothingMovesThePose) {
    anim->PlayAim({0, 1}, 1.0f);
    anim->StopAllAnimators();
    int calls = 0;
    anim->PlayAim({1, 0}, 1.0f);
    anim->PlayIdleAnim([&] { ++calls; });
    anim->HitAnim();
    host.Step(20);
    EXPECT_EQ(calls, 0);
    EXPECT_NEAR(SpineZ(), 15.0f, 1e-3f);
    EXPECT_NEAR(ChestZ(), 15.0f, 1e-3f);
    EXPECT_NEAR(anim->ArmAim(), 60.0f, 1e-3f);
}

// At 60 frames a second one way of 1.6 s takes 96 frames. Frame 48 is half time, where the
// smoothstep is 0.5 and the chest is at 1 of its 2 degrees; frame 96 reaches 2, and another 96
// bring it back to 0.
TEST_F(PoseTest, IdleSwayIsASmoothGameTimeSwingThatAnAimStopsAndTheReturnRestarts) {
    const auto* sway = anim->Chest->gameObject->GetComponent<engine::TweenRotation>();
    ASSERT_NE(sway, nullptr);
    EXPECT_EQ(sway->style, engine::TweenStyle::PingPong);
    EXPECT_EQ(sway->ease, engine::Ease::SmoothStep);
    EXPECT_FALSE(sway->ignoreTimeScale);
    ASSERT_FLOAT_EQ(sway->duration, 1.6f);  // the default chest sway: 0 to 2 degrees and back

    host.Step(48);  // half way there: the smoothstep's middle
    EXPECT_NEAR(ChestZ(), 1.0f, 1e-3f);
    host.Step(48);
    EXPECT_NEAR(ChestZ(), 2.0f, 1e-3f);
    // The time scale is global. It must go back to 1 below, or the sway would stay held for the
    // rest of the test.
    engine::Time::timeScale = 0.0f;
    host.Step(30);
    EXPECT_NEAR(ChestZ(), 2.0f, 1e-3f) << "held while paused";
    engine::Time::timeScale = 1.0f;
    host.Step(96);
    EXPECT_NEAR(ChestZ(), 0.0f, 1e-3f) << "and back";

    // An aim of 10 puts half, 5, on the chest, and a sway still running would show up as a
    // difference from it.
    anim->PlayAim(10.0f, false, 0.5f);
    host.Step(30);
    EXPECT_FLOAT_EQ(ChestZ(), 5.0f) << "no sway while aiming";
    anim->PlayIdleAnim(nullptr);
    // Four physics steps back to rest; the sway starts over from 0 in the fourth frame.
    host.Step(4);
    // The last of the four frames above already belonged to the new sway, so 47 more make 48, the
    // half-way point at 1 degree.
    host.Step(47);
    EXPECT_NEAR(ChestZ(), 1.0f, 1e-3f);
}

// The nudge must be gone completely, not just nearly, so that it leaves no lean behind in the
// pose.
TEST_F(PoseTest, HitNudgeComesBackToRest) {
    anim->HitAnim();
    host.Step(4);
    EXPECT_GT(SpineZ(), 0.0f);
    host.Step(20);
    EXPECT_EQ(SpineZ(), 0.0f);
}

TEST(PoseClip, TracksInterpolateBetweenKeysAndClampOutside) {
    BoneTrack track{"RightHand", {{0.0f, 0.0f}, {0.5f, 75.0f}, {1.0f, 140.0f}}};
    EXPECT_FLOAT_EQ(track.Sample(-1.0f), 0.0f);
    EXPECT_FLOAT_EQ(track.Sample(0.25f), 37.5f);
    EXPECT_FLOAT_EQ(track.Sample(0.75f), 107.5f);
    EXPECT_FLOAT_EQ(track.Sample(2.0f), 140.0f);
}

// --- floating text ----------------------------------------------------------------------------

TEST(FloatingTexts, LiveAQuarterLongerThanTheirDurationAndJumpUp) {
    test::TestHost host;
    auto* controller = GameObject::Create("Texts")->AddComponent<FloatingTextController>();
    ASSERT_EQ(FloatingTextController::instance, controller);
    FloatingText* text = controller->ShowFloatingText("14", {1, 0, 0, 1}, 1.0f, {3, 4});
    ASSERT_NE(text, nullptr);
    // The text removes itself, so it is watched through a Ref, which turns false when its object
    // goes; the raw pointer would dangle.
    engine::Ref<FloatingText> ref(text);
    // The size follows the content: the number gets NumberSize here, and the word at the end gets
    // WordSize.
    EXPECT_EQ(text->text.characterSize, FloatingText::NumberSize);
    EXPECT_GT(text->rb2d.velocity.y, 14.9f);
    host.Step(12);
    EXPECT_GT(text->transform->Position().y, 4.0f);
    // A duration of 1 s means a life of 1.25 s. Twelve steps were 0.2 s, so the text is still
    // there at 1.2 s and gone at 1.3 s.
    host.StepSeconds(1.0f);
    EXPECT_TRUE(ref);
    host.StepSeconds(0.1f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(controller->ShowFloatingText("Critical", {1, 0, 0, 1}, 1.0f, {0, 0})->text.characterSize,
              FloatingText::WordSize);
}

// --- small effects ----------------------------------------------------------------------------

TEST(Wings, FlutterAndFlapWithinTheirRanges) {
    test::TestHost host;
    int flippedX = 0;
    for (std::uint64_t seed = 1; seed <= 24; ++seed) {
        engine::Random::InitState(seed);
        GameObject* wing = GameObject::Create("Wing");
        wing->transform.SetLocalPosition({1.0f, 2.0f});
        wing->transform.SetLocalRotation(10.0f);
        auto* flutter = wing->AddComponent<WingAnimation>();
        auto* flap = wing->AddComponent<WingAnimation2>();
        host.Step(1);

        const engine::TweenScale& scale = *flutter->scaleTween;
        const engine::TweenPosition& drift = *flutter->positionTween;
        const engine::TweenRotation& swing = *flap->rotationTween;
        // The three tweens have different types, so they are cast to their common base to share
        // one loop.
        for (const engine::Tween* t :
             {static_cast<const engine::Tween*>(&scale), static_cast<const engine::Tween*>(&drift),
              static_cast<const engine::Tween*>(&swing)}) {
            EXPECT_GE(t->duration, 1.2f);
            EXPECT_LE(t->duration, 2.5f);
            EXPECT_EQ(t->ease, engine::Ease::SmoothStep);
            EXPECT_EQ(t->style, engine::TweenStyle::PingPong);
            EXPECT_FALSE(t->ignoreTimeScale);
        }
        for (float v : {scale.to.x, scale.to.y}) {
            EXPECT_GE(v, 0.95f);
            EXPECT_LE(v, 0.98f);
        }
        EXPECT_EQ(drift.from, (Vec2{1.0f, 2.0f}));
        // Taking off the wing's starting position leaves the drift itself, 0.1 to 0.25 on each
        // axis and in either direction.
        for (float v : {drift.to.x - 1.0f, drift.to.y - 2.0f}) {
            EXPECT_GE(std::fabs(v), 0.1f - 1e-5f);
            EXPECT_LE(std::fabs(v), 0.25f + 1e-5f);
        }
        // Counts the seeds that drift towards smaller x. The checks after the loop want some of
        // the 24 but not all, which shows that both directions are drawn.
        flippedX += drift.to.x < 1.0f;
        // Whole degrees: z − 4 … z − 2 to z + 1 … z + 3.
        const float a = swing.from - 10.0f, b = swing.to - 10.0f;
        // Both values are relative to the wing's own 10 degrees, so in local rotation the swing
        // goes from 6 … 8 to 11 … 13.
        EXPECT_EQ(a, std::round(a));
        EXPECT_EQ(b, std::round(b));
        EXPECT_GE(a, -4.0f);
        EXPECT_LE(a, -2.0f);
        EXPECT_GE(b, 1.0f);
        EXPECT_LE(b, 3.0f);
        engine::Destroy(wing);
    }
    EXPECT_GT(flippedX, 0);
    EXPECT_LT(flippedX, 24);
}

// The object starts on its first point, so step one only picks the next target. Steps two to four
// cover the 3 units to the end, the index wraps to 0 there, and step five is already on its way
// back at x = 2.
TEST(DemoMoves, WalksItsLoopAtItsSpeedAndWraps) {
    test::TestHost host;
    GameObject* go = GameObject::Create("Camera rig");
    auto* demo = go->AddComponent<DemoMove>();
    demo->positions = {{0, 0}, {3, 0}};
    demo->speed = 60.0f;  // one unit per physics step
    host.Step(1);
    EXPECT_TRUE(demo->moving);
    // Already on the first point: the second becomes the target.
    EXPECT_EQ(demo->currentPosID, 1);
    host.Step(1);
    EXPECT_NEAR(go->transform.Position().x, 1.0f, 1e-4f);
    host.Step(2);
    EXPECT_NEAR(go->transform.Position().x, 3.0f, 1e-4f);
    EXPECT_EQ(demo->currentPosID, 0);
    host.Step(1);
    EXPECT_NEAR(go->transform.Position().x, 2.0f, 1e-4f);
}

// The two flags choose what is copied, position first and rotation second. With the first pair the
// follower goes to (4, 5) and keeps its rotation of 0; with the second it turns to 30 but stays at
// (4, 5) although the target has moved. After the target is destroyed, further steps must leave
// the follower where it was.
TEST(Following, CopiesTheTargetsWorldPoseEachStepAndStopsWhenItGoes) {
    test::TestHost host;
    GameObject* target = GameObject::Create("Target");
    GameObject* follower = GameObject::Create("Follower");
    auto* follow = follower->AddComponent<FollowTransform>();
    follow->SetFollow(&target->transform, true, false);
    target->transform.SetPosition({4, 5});
    target->transform.SetRotation(30.0f);
    host.Step(1);
    EXPECT_EQ(follower->transform.Position(), (Vec2{4, 5}));
    EXPECT_EQ(follower->transform.Rotation(), 0.0f);

    follow->SetFollow(&target->transform, false, true);
    target->transform.SetPosition({-1, 0});
    host.Step(1);
    EXPECT_EQ(follower->transform.Position(), (Vec2{4, 5}));
    EXPECT_NEAR(follower->transform.Rotation(), 30.0f, 1e-4f);

    engine::Destroy(target);
    host.Step(2);
    EXPECT_EQ(follower->transform.Position(), (Vec2{4, 5}));
}

TEST(Particles, EffectsPlayWhereAskedAndGoWhenTheirTimeIsUp) {
    test::TestHost host;
    auto* pc = GameObject::Create("Effects")->AddComponent<ParticlesController>();
    ASSERT_EQ(ParticlesController::instance, pc);
    // A second controller leaves the first one registered.
    GameObject::Create("More effects")->AddComponent<ParticlesController>();
    EXPECT_EQ(ParticlesController::instance, pc);

    // A time of 1 s removes the effect by 1.1 s, while a time of 0 sets no limit: that effect is
    // still there after 5.1 s.
    engine::Ref<GameObject> timed = pc->PlayParticle(*pc->Hit_Blood, {3, 4}, 1.0f);
    engine::Ref<GameObject> kept = pc->PlayParticle(*pc->Heal, {0, 0}, 0.0f);
    EXPECT_EQ(timed->transform.Position(), (Vec2{3, 4}));

    GameObject* parent = GameObject::Create("Fighter");
    parent->transform.SetPosition({10, 0});
    // The position is given in world space although the effect becomes a child of the fighter.
    // (12, 1) with the parent at (10, 0) is an offset of (2, 1), so moving the parent to (20, 0)
    // carries the effect to (22, 1). The last argument decides whether it ends by itself: with
    // true it is gone by 5.1 s, with false it stays.
    engine::Ref<GameObject> follows = pc->PlayParticleAndFollow(*pc->Freeze, &parent->transform, {12, 1}, true);
    engine::Ref<GameObject> stays = pc->PlayParticleAndFollow(*pc->Shield, &parent->transform, {10, 0}, false);
    EXPECT_EQ(follows->transform.Parent(), &parent->transform);
    EXPECT_EQ(follows->transform.Position(), (Vec2{12, 1}));
    parent->transform.SetPosition({20, 0});
    EXPECT_EQ(follows->transform.Position(), (Vec2{22, 1}));

    host.StepSeconds(1.1f);
    EXPECT_FALSE(timed);
    EXPECT_TRUE(kept);
    EXPECT_TRUE(follows);
    host.StepSeconds(4.0f);
    EXPECT_FALSE(follows);
    EXPECT_TRUE(stays);
    EXPECT_TRUE(kept);
}

}  // namespace
}  // namespace fw

namespace fw {
namespace {

// The match frame's record takes in what happens while the match runs, and only then.
TEST_F(MatchFrame, TheCombatRecordIsOpenOnlyWhileTheMatchRuns) {
    // One hit lands before any state is set and one after each of the five changes. Of these six,
    // three must be recorded: those after StartGame, PauseGame and ResumeGame. A pause therefore
    // keeps the record open.
    Stickman* a = game->SpawnStickman({.name = "A", .position = {-21, 0}});
    Stickman* b = game->SpawnStickman({.name = "B", .position = {21, 0}, .side = Player_Side::Right, .team = 1});
    ASSERT_TRUE(a && b);
    const auto record = game->Record();
    ASSERT_TRUE(record);
    ASSERT_EQ(record->Fighters().size(), 2u);
    EXPECT_EQ(record->Fighters()[1].name, "B");
    EXPECT_EQ(record->Fighters()[1].team, 1);
    auto hit = [&] { b->TakeDamageFromOtherResources(1.0f, a, 0); };
    struct Step {
        // Taking the addresses through OpenGame relies on its using lines for the members they
        // expose. A pointer to a member of Game converts to one of the derived class.
        void (OpenGame::*change)();
        bool open;
    };
    const Step steps[] = {{&OpenGame::PrepareGame, false},
                          {&OpenGame::StartGame, true},
                          {&OpenGame::PauseGame, true},
                          {&OpenGame::ResumeGame, true},
                          {&OpenGame::Endgame, false}};
    hit();  // before any state
    std::size_t expected = 0;
    for (const Step& s : steps) {
        (game->*s.change)();
        hit();
        if (s.open) ++expected;
        EXPECT_EQ(record->Open(), s.open);
    }
    // Only Plain entries are compared with the hits made, so entries of another kind do not
    // disturb the count.
    std::size_t plain = 0;
    for (const CombatEntry& e : record->Entries()) plain += e.kind == CombatEntryKind::Plain;
    EXPECT_EQ(plain, expected);
    // The timeline starts with the match and its clock runs only while it is open.
    ASSERT_FALSE(record->Timeline().empty());
    // The match has ended by now, so another second of stepping must not move the record's clock.
    const float clock = record->Time();
    host.StepSeconds(1.0f);
    EXPECT_EQ(record->Time(), clock);
    // The time scale is global, so it is left at 1 whatever the state changes did to it.
    engine::Time::timeScale = 1.0f;
}

}  // namespace
}  // namespace fw
