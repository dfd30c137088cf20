/*
 * Checks cameras, sorting layers, particles, trails, lines, sprites and text in two ways: by
 * reading component state after stepping frames, and by drawing through a software renderer into a
 * memory surface and reading pixels back. CameraView's mapping between world and screen underlies
 * the drawing tests, which use it to find the pixel for a world point. Table-driven tests that
 * create an object per case destroy it and step the host before the next case, so cases do not
 * mix.
 */
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/font.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_effect.h"
#include "engine/render/renderer.h"
#include "engine/render/sorting_layers.h"
#include "engine/render/sprite_library.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/render/trail_renderer.h"
#include "support/test_host.h"

using namespace fw::engine;

namespace {

// The tolerance applies to each axis separately, not to the distance between the points. Failures
// do not stop the test, so both axes are reported, labelled with what.
void ExpectNear(Vec2 a, Vec2 b, float tol, const char* what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
}

}  // namespace

// ---- Camera -------------------------------------------------------------------------------------

TEST(CameraView, WorldAndScreenRoundTripWithYUp) {
    struct Case {
        CameraView view;
        std::vector<Vec2> points;
    };
    // Each view is a centre, half the visible height in world units, and an output size in pixels.
    // Points such as {3, 100} lie far outside the visible area on purpose: the mapping must not
    // clamp them, or the round trip would fail.
    const std::vector<Case> cases = {
        {{{0, 0}, 32, {1920, 1080}}, {{0, 0}, {56.9f, 32}, {-40, -12.5f}, {3, 100}}},
        {{{10, -4}, 32, {1280, 720}}, {{10, -4}, {0, 0}, {-20, 30}}},
        {{{0, 0}, 8, {640, 480}}, {{1, 1}, {-7.5f, 3}}},
    };
    for (const Case& c : cases) {
        for (Vec2 p : c.points) {
            Vec2 s = c.view.WorldToScreen(p);
            ExpectNear(c.view.ScreenToWorld(s), p, 1e-3f, "round trip");
        }
        ExpectNear(c.view.WorldToScreen(c.view.center), c.view.outputSize * 0.5f, 1e-3f, "centre");
        // y up in the world is y down on screen.
        EXPECT_LT(c.view.WorldToScreen(c.view.center + Vec2{0, 1}).y, c.view.outputSize.y * 0.5f);
        // The visible rectangle's corners are the output's corners.
        WorldRect r = c.view.VisibleRect();
        // Screen (0, 0) is the top-left pixel corner while world y grows upward, so the matching
        // world corner pairs min.x with max.y, and the opposite one pairs max.x with min.y.
        ExpectNear(c.view.WorldToScreen({r.min.x, r.max.y}), {0, 0}, 1e-2f, "top-left");
        ExpectNear(c.view.WorldToScreen({r.max.x, r.min.y}), c.view.outputSize, 1e-2f, "bottom-right");
    }
}

TEST(CameraView, HalfWidthFollowsTheAspect) {
    // Half the height is fixed and the width follows from the aspect: 32 * 1920 / 1080 = 56.89.
    // The next view has the same 16:9 shape, so fewer pixels change nothing.
    EXPECT_NEAR((CameraView{{0, 0}, 32, {1920, 1080}}).HalfWidth(), 56.9f, 0.05f);
    EXPECT_NEAR((CameraView{{0, 0}, 32, {1280, 720}}).HalfWidth(), 56.9f, 0.05f);
    EXPECT_FLOAT_EQ((CameraView{{0, 0}, 32, {1080, 1080}}).HalfWidth(), 32.0f);
    // The divisor is the full visible height, 2 * 32 = 64 units, not the half height stored in the
    // view.
    EXPECT_FLOAT_EQ((CameraView{{0, 0}, 32, {1920, 1080}}).PixelsPerUnit(), 1080.0f / 64.0f);
}

TEST(CameraComponent, MainFollowsEnablingAndTheTransform) {
    fw::test::TestHost host;
    EXPECT_EQ(Camera::main, nullptr);
    GameObject* a = GameObject::Create("camera a");
    Camera* ca = a->AddComponent<Camera>();
    EXPECT_EQ(Camera::main, ca);
    GameObject* b = GameObject::Create("camera b");
    Camera* cb = b->AddComponent<Camera>();
    // The camera enabled last takes over main even though the first one is still active.
    EXPECT_EQ(Camera::main, cb);
    // Deactivating the current main camera hands the role back to the one that is still enabled,
    // rather than leaving it null.
    b->SetActive(false);
    EXPECT_EQ(Camera::main, ca);

    // A shake or pan moves the transform; the view follows it.
    a->transform.SetPosition({5, -3});
    ExpectNear(ca->View({1280, 720}).WorldToScreen({5, -3}), {640, 360}, 1e-3f, "panned centre");
    ca->orthographicSize = 16;
    // 16 * 1280 / 720 = 28.44, so a change to orthographicSize shows up in the next View call
    // without stepping a frame.
    EXPECT_NEAR(ca->View({1280, 720}).HalfWidth(), 28.44f, 0.01f);

    Destroy(a);
    host.Step();
    EXPECT_EQ(Camera::main, nullptr);  // b is still inactive
    // With no camera, world drawing uses a default view at the origin.
    ExpectNear(Camera::CurrentView({1280, 720}).WorldToScreen({0, 0}), {640, 360}, 1e-3f, "default");
}

TEST(SortingLayers, NamedIdsAreOrderedAndUnknownNamesFallBack) {
    EXPECT_EQ(SortingLayers::Id("Default"), 0);
    EXPECT_LT(SortingLayers::Id("Background"), SortingLayers::Id("Default"));
    EXPECT_LT(SortingLayers::Id("Default"), SortingLayers::Id("Upper"));
    EXPECT_LT(SortingLayers::Id("Upper"), SortingLayers::Id("UpOfUp"));
    EXPECT_LT(SortingLayers::Id("UpOfUp"), SortingLayers::Id("UI"));
    // Lookup is case-sensitive: "upper" does not match "Upper" and gets the default layer's id.
    EXPECT_EQ(SortingLayers::Id("upper"), SortingLayers::kDefault);
    EXPECT_EQ(SortingLayers::Name(SortingLayers::kUpOfUp), "UpOfUp");
}

// ---- Particles ----------------------------------------------------------------------------------

class ParticleTest : public ::testing::Test {
protected:
    // Places the object before adding the component, so an effect that plays on awake does not
    // start at the origin. The definition is taken by value so that it can be moved into the
    // component.
    ParticleEffect* Spawn(ParticleEffectDef def, Vec2 at = {}) {
        GameObject* go = GameObject::Create("effect");
        go->transform.SetPosition(at);
        return go->AddComponent<ParticleEffect>(std::move(def));
    }
    fw::test::TestHost host;
};

TEST_F(ParticleTest, EmissionCounts) {
    struct Case {
        const char* name;
        ParticleEffectDef def;
        float seconds;
        int expected;
        int tolerance;
    };
    // Lifetimes of 5 s outlast each case, so the live count equals the number emitted. The steady
    // rate gives 60 * 0.5 = 30. The stopped rate gives 40 * 0.5 = 20 although a full second
    // passes. Looping fires at 0, 0.5 and 1.0 s within 1.2 s, so 3 * 4 = 12. The rate cases allow
    // a difference of 1 because emission is counted in whole particles over discrete frames.
    const std::vector<Case> cases = {
        {"one burst at the start", {.bursts = {{0.0f, 12}}, .startLifetime = {5, 5}}, 1.0f / 60.0f, 12, 0},
        {"a later burst waits for its time", {.bursts = {{0.0f, 5}, {0.25f, 7}}, .startLifetime = {5, 5}}, 0.2f, 5, 0},
        {"both bursts", {.bursts = {{0.0f, 5}, {0.25f, 7}}, .startLifetime = {5, 5}}, 0.3f, 12, 0},
        {"steady rate", {.duration = 2.0f, .emissionRate = 60.0f, .startLifetime = {5, 5}}, 0.5f, 30, 1},
        {"rate stops at the end of a cycle",
         {.duration = 0.5f, .emissionRate = 40.0f, .startLifetime = {5, 5}},
         1.0f,
         20,
         1},
        {"looping fires the burst every cycle",
         {.duration = 0.5f, .looping = true, .bursts = {{0.0f, 4}}, .startLifetime = {5, 5}},
         1.2f,
         12,
         0},
        {"the pool caps the count",
         {.bursts = {{0.0f, 100}}, .maxParticles = 40, .startLifetime = {5, 5}},
         0.1f,
         40,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleEffect* fx = Spawn(c.def);
        host.StepSeconds(c.seconds);
        EXPECT_NEAR(fx->ParticleCount(), c.expected, c.tolerance);
        // Removes this case's effect before the next one is spawned, with a step to let the
        // destruction take effect.
        Destroy(fx->gameObject);
        host.Step();
    }
}

TEST_F(ParticleTest, ParticlesDieAfterTheirLifetime) {
    ParticleEffect* fx = Spawn({.duration = 0.1f, .bursts = {{0.0f, 20}}, .startLifetime = {0.5f, 0.5f}});
    host.StepSeconds(0.45f);
    EXPECT_EQ(fx->ParticleCount(), 20);
    // Emission ended at 0.1 s, but an effect counts as playing while particles are alive. The two
    // checks sit at 0.45 s and 0.55 s, on either side of the 0.5 s lifetime.
    EXPECT_TRUE(fx->isPlaying());
    host.StepSeconds(0.1f);
    EXPECT_EQ(fx->ParticleCount(), 0);
    EXPECT_FALSE(fx->isPlaying());
}

TEST_F(ParticleTest, StopLetsLiveParticlesDie) {
    ParticleEffect* fx = Spawn({.looping = true, .emissionRate = 100.0f, .startLifetime = {0.5f, 0.5f}});
    host.StepSeconds(0.3f);
    // 100 a second for 0.3 s emits about 30, and none has reached its 0.5 s lifetime yet. The
    // lower bound of 20 leaves room for frame timing.
    ASSERT_GT(fx->ParticleCount(), 20);
    fx->Stop();
    int atStop = fx->ParticleCount();
    host.Step();
    EXPECT_LE(fx->ParticleCount(), atStop);  // nothing new once stopped
    EXPECT_GT(fx->ParticleCount(), 0);
    EXPECT_TRUE(fx->isPlaying());
    // Longer than one full lifetime, so even a particle emitted just before Stop has expired.
    host.StepSeconds(0.55f);
    EXPECT_EQ(fx->ParticleCount(), 0);
    EXPECT_FALSE(fx->isPlaying());

    fx->Play();  // a stopped effect starts again
    host.Step();
    EXPECT_GT(fx->ParticleCount(), 0);
    fx->Clear();
    // Clear empties the pool at once; no frame has to pass before the count is zero.
    EXPECT_EQ(fx->ParticleCount(), 0);
}

TEST_F(ParticleTest, AutoDestroyRemovesTheObjectOnceFinished) {
    ParticleEffect* fx =
        Spawn({.duration = 0.1f, .bursts = {{0.0f, 8}}, .startLifetime = {0.3f, 0.3f}, .autoDestroy = true});
    // A Ref is used because the object is destroyed inside a step: it then tests false, where a
    // raw pointer would dangle. At 0.2 s emission is over but the 0.3 s particles still live, so
    // the object must remain; by 0.4 s both are finished.
    Ref<GameObject> obj = fx->gameObject;
    host.StepSeconds(0.2f);
    EXPECT_TRUE(obj);
    host.StepSeconds(0.2f);
    EXPECT_FALSE(obj);
}

TEST_F(ParticleTest, ConeTurnsAndMirrorsWithTheObject) {
    struct Case {
        const char* name;
        float rotation;
        Vec2 scale;
        Vec2 velocity;
    };
    const std::vector<Case> cases = {
        {"unturned", 0, {1, 1}, {10, 0}},
        {"turned a quarter", 90, {1, 1}, {0, 10}},
        {"mirrored", 0, {-1, 1}, {-10, 0}},
        {"scale does not change the speed", 0, {3, 3}, {10, 0}},
    };
    // Direction 0 points along +x, and zero spread with a fixed speed of 10 removes the
    // randomness, so the velocity can be compared exactly. Rotation and the sign of the scale turn
    // it; the magnitude of the scale must not.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleEffect* fx = Spawn(
            {.playOnAwake = false, .startLifetime = {5, 5}, .startSpeed = {10, 10}, .direction = 0.0f, .spread = 0.0f});
        fx->transform->SetRotation(c.rotation);
        fx->transform->SetLocalScale(c.scale);
        // Emitted after the transform is set, and read without stepping, so the velocity is the
        // one given at birth.
        fx->Emit(1);
        ASSERT_EQ(fx->ParticleCount(), 1);
        ExpectNear(fx->Particles()[0].velocity, c.velocity, 1e-3f, "velocity");
        Destroy(fx->gameObject);
        host.Step();
    }
}

TEST_F(ParticleTest, SimulationSpaceDecidesWhetherParticlesRideAlong) {
    ParticleEffect* world = Spawn({.playOnAwake = false, .startLifetime = {5, 5}, .startSpeed = {0, 0}}, {1, 2});
    ParticleEffect* local = Spawn({.playOnAwake = false,
                                   .startLifetime = {5, 5},
                                   .startSpeed = {0, 0},
                                   .simulationSpace = SimulationSpace::Local},
                                  {1, 2});
    // Both particles are born at (1, 2) with zero speed, so a change in world position can come
    // only from moving the object afterwards.
    world->Emit(1);
    local->Emit(1);
    world->transform->SetPosition({11, 2});
    local->transform->SetPosition({11, 2});
    host.Step();
    ExpectNear(world->WorldPosition(world->Particles()[0]), {1, 2}, 1e-4f, "world particle stays");
    ExpectNear(local->WorldPosition(local->Particles()[0]), {11, 2}, 1e-4f, "local particle follows");
}

TEST_F(ParticleTest, GravityPullsAndGameTimeDrives) {
    ParticleEffect* fx =
        Spawn({.playOnAwake = false, .startLifetime = {5, 5}, .startSpeed = {0, 0}, .gravity = {0, -10}});
    fx->Emit(1);
    // Integrating once a frame is not exact: at 60 frames a second, Euler steps land about 0.08
    // away from the ideal 5 units, within the 0.2 tolerance.
    host.StepSeconds(1.0f);
    EXPECT_NEAR(fx->Particles()[0].position.y, -5.0f, 0.2f);  // s = g t² / 2
    Time::timeScale = 0.0f;                                   // paused: nothing moves
    float y = fx->Particles()[0].position.y;
    host.StepSeconds(0.5f);
    EXPECT_EQ(fx->Particles()[0].position.y, y);
}

// ---- Trails and lines ---------------------------------------------------------------------------

TEST(TrailRenderer, PointsExpireAfterTheirTime) {
    fw::test::TestHost host;
    GameObject* arrow = GameObject::Create("arrow");
    auto* trail = arrow->AddComponent<TrailRenderer>();
    trail->time = 0.25f;
    // 40 frames last about 0.67 s, well beyond the 0.25 s trail time, so the oldest points have
    // already expired when the count is checked.
    for (int i = 0; i < 40; ++i) {
        arrow->transform.SetPosition({static_cast<float>(i), 0});
        host.Step();
    }
    ASSERT_GT(trail->PositionCount(), 10);
    EXPECT_LE(trail->PositionCount(), 16);  // 0.25 s of 60 frames a second
    for (int i = 0; i < trail->PositionCount(); ++i) EXPECT_LT(Time::time - trail->PointTime(i), 0.25);
    // Points are ordered oldest first, so the last index holds the newest position.
    EXPECT_EQ(trail->GetPosition(trail->PositionCount() - 1), (Vec2{39, 0}));

    host.StepSeconds(0.3f);  // the arrow has stopped: its trail fades out completely
    EXPECT_EQ(trail->PositionCount(), 0);

    trail->emitting = false;
    arrow->transform.SetPosition({100, 0});
    host.Step();
    EXPECT_EQ(trail->PositionCount(), 0);
    trail->emitting = true;
    // The object does not move in this frame, yet re-enabled emission still records one point
    // where it stands. The jump made while emitting was off leaves no point of its own.
    host.Step();
    EXPECT_EQ(trail->PositionCount(), 1);
    trail->Clear();
    EXPECT_EQ(trail->PositionCount(), 0);
}

TEST(LineRenderer, LocalPointsFollowTheObject) {
    fw::test::TestHost host;
    GameObject* bow = GameObject::Create("bow");
    auto* line = bow->AddComponent<LineRenderer>();
    line->points = {{0, 0}, {2, 0}};
    line->useWorldSpace = false;
    const CameraView view{{0, 0}, 32, {1280, 720}};
    // 720 pixels over 64 units is 11.25 pixels a unit. The turned line's end, local (2, 0),
    // becomes an offset of (0, 2) and so world (10, 7), which projects to (752.5, 281.25).
    const float ppu = view.PixelsPerUnit();
    std::vector<Vec2> projected;

    bow->transform.SetPosition({10, 5});
    bow->transform.SetRotation(90);
    line->ProjectPoints(view, projected);
    ASSERT_EQ(projected.size(), 2u);
    ExpectNear(projected[0], {640 + 10 * ppu, 360 - 5 * ppu}, 1e-2f, "start");
    ExpectNear(projected[1], {640 + 10 * ppu, 360 - 7 * ppu}, 1e-2f, "end turned up");

    // A negative x scale sends the local end (2, 0) to the other side of the object, from x = 10
    // to x = 8.
    bow->transform.SetLocalScale({-1, 1});
    bow->transform.SetRotation(0);
    line->ProjectPoints(view, projected);
    ExpectNear(projected[1], {640 + 8 * ppu, 360 - 5 * ppu}, 1e-2f, "end mirrored");

    line->useWorldSpace = true;
    line->ProjectPoints(view, projected);
    ExpectNear(projected[1], {640 + 2 * ppu, 360}, 1e-2f, "world points ignore the transform");
}

// ---- Drawing ------------------------------------------------------------------------------------

// A software renderer on a 16:9 surface, with a camera at the origin showing 16 units of height.
class DrawTest : public ::testing::Test {
protected:
    // 180 pixels over the camera's 16 units of height is 11.25 pixels a unit, and the visible half
    // width is about 14.2 units. Test points must stay inside that area to be readable.
    static constexpr int kW = 320, kH = 180;
    // Each step needs the one before it: the SDL renderer draws into the surface, and the engine's
    // Renderer wraps the SDL renderer. A failed ASSERT leaves the later pointers null, and
    // TearDown still runs.
    void SetUp() override {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface_, nullptr) << SDL_GetError();
        sdl_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(sdl_, nullptr) << SDL_GetError();
        renderer_ = std::make_unique<Renderer>(sdl_);
        camera_ = GameObject::Create("camera")->AddComponent<Camera>();
        camera_->orthographicSize = 8;
        camera_->backgroundColor = Color::Black;
        // The left half alone is painted so that a flip, a mirror or a turn moves the colour to a
        // different place; a symmetric picture would hide such errors.
        SpriteLibrary::Register("fx_test_left_half", [](Renderer& r, const SDL_FRect& rect, Color tint) {
            r.FillRect(rect.x, rect.y, rect.w * 0.5f, rect.h, MultiplyTint(Color::Red, tint));
        });
    }
    // Releases in the reverse order of SetUp. The null checks cover a SetUp that stopped early.
    void TearDown() override {
        World::Clear();  // components go before the renderer they drew on
        renderer_.reset();
        if (sdl_) SDL_DestroyRenderer(sdl_);
        if (surface_) SDL_FreeSurface(surface_);
    }
    // Clears through the camera and draws one component, as the frame does.
    void Draw(RenderComponent& c) {
        camera_->Render(*renderer_);
        renderer_->ResetTransform();
        c.Render(*renderer_);
    }
    // Maps the point through the camera's own view and truncates to a pixel: world (2, 1) gives
    // (182.5, 78.75) and reads pixel (182, 78). ARGB8888 keeps alpha in the top byte and blue in
    // the lowest, hence the shifts; the pitch of 4 is one pixel's size in bytes.
    SDL_Color PixelAtWorld(Vec2 world) {
        Vec2 s = camera_->View(renderer_->OutputSize()).WorldToScreen(world);
        SDL_Rect r{static_cast<int>(s.x), static_cast<int>(s.y), 1, 1};
        Uint32 p = 0;
        EXPECT_EQ(SDL_RenderReadPixels(sdl_, &r, SDL_PIXELFORMAT_ARGB8888, &p, 4), 0) << SDL_GetError();
        return {Uint8(p >> 16), Uint8(p >> 8), Uint8(p), Uint8(p >> 24)};
    }
    // Meaningful only over the black background from SetUp. The threshold of 40 lets faint edge
    // pixels count as dark.
    bool Lit(Vec2 world) {
        SDL_Color c = PixelAtWorld(world);
        return c.r > 40 || c.g > 40 || c.b > 40;
    }
    fw::test::TestHost host;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    Camera* camera_ = nullptr;
};

TEST_F(DrawTest, SpriteIsPlacedTurnedAndMirroredInTheWorld) {
    struct Case {
        const char* name;
        float rotation;
        Vec2 scale;
        bool flipX;
        Vec2 red;    // a world point inside the drawn half
        Vec2 empty;  // a world point inside the other half
    };
    // The picture fills its left half; the sprite is 6 × 4 units at (2, 1).
    const std::vector<Case> cases = {
        {"as drawn", 0, {1, 1}, false, {0.5f, 1}, {3.5f, 1}},
        {"flipX", 0, {1, 1}, true, {3.5f, 1}, {0.5f, 1}},
        {"mirrored by the transform", 0, {-1, 1}, false, {3.5f, 1}, {0.5f, 1}},
        {"mirrored and flipped", 0, {-1, 1}, true, {0.5f, 1}, {3.5f, 1}},
        {"turned a quarter counter-clockwise", 90, {1, 1}, false, {2, -0.5f}, {2, 2.5f}},
        {"scaled", 0, {2, 1}, false, {-2, 1}, {5, 1}},
    };
    GameObject* go = GameObject::Create("sprite");
    auto* sprite = go->AddComponent<SpriteRenderer>();
    sprite->spriteName = "fx_test_left_half";
    sprite->size = {6, 4};
    go->transform.SetPosition({2, 1});
    // Unturned, the sprite covers x from -1 to 5, and its painted half ends at x = 2. A quarter
    // turn counter-clockwise brings the left half to the bottom, y from -2 to 1. Doubling the
    // width gives x from -4 to 8 around the same centre, so -2 is painted and 5 is not. Mirroring
    // and flipping together cancel out.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        go->transform.SetRotation(c.rotation);
        go->transform.SetLocalScale(c.scale);
        sprite->flipX = c.flipX;
        Draw(*sprite);
        EXPECT_GT(PixelAtWorld(c.red).r, 200);
        EXPECT_FALSE(Lit(c.empty));
        // A point outside the sprite in all the cases, which catches a fill that spills over the
        // whole output.
        EXPECT_FALSE(Lit({-6, -6}));
    }
    sprite->spriteName = "fx_test_no_such_sprite";
    // An unknown sprite name draws nothing. Draw clears the surface first, so red from the last
    // case cannot linger.
    Draw(*sprite);
    EXPECT_FALSE(Lit({0.5f, 1}));
}

TEST_F(DrawTest, WorldRenderersDrawWhereTheirWorldPointsAre) {
    struct Case {
        const char* name;
        // Builds the component on a fresh object and leaves it ready to draw. No frame is stepped
        // between this and Draw, so particles are still where they were emitted.
        std::function<RenderComponent*(GameObject*)> make;
        std::vector<Vec2> lit;
        std::vector<Vec2> dark;
    };
    const std::vector<Case> cases = {
        {"line with round caps",
         [](GameObject* go) {
             auto* l = go->AddComponent<LineRenderer>();
             l->points = {{-5, 0}, {0, 3}, {5, 0}};
             // Half the width is 0.3, so the round cap reaches x = 5.3 and the point at 5.2 is lit
             // by the cap alone, past the line's end.
             l->startWidth = l->endWidth = 0.6f;
             l->startColor = l->endColor = Color::Green;
             l->roundCaps = true;
             return l;
         },
         {{-5, 0}, {0, 3}, {-2.5f, 1.5f}, {5.2f, 0}},
         {{0, 0}, {0, 4}}},
        {"particle burst",
         [](GameObject* go) {
             // Moved before Emit because the particles have no speed and stay where they are born.
             // With a size of 1 the circle's radius is 0.5, so a point 0.3 from the centre is lit
             // and one 1.5 away is dark.
             go->transform.SetPosition({-3, -3});
             auto* p = go->AddComponent<ParticleEffect>(ParticleEffectDef{.playOnAwake = false,
                                                                          .startSpeed = {0, 0},
                                                                          .startSize = {1, 1},
                                                                          .startColor = Color::White,
                                                                          .endColor = Color::White,
                                                                          .shape = ParticleShape::Circle});
             p->Emit(3);
             return p;
         },
         {{-3, -3}, {-3.3f, -3}},
         {{-1.5f, -3}, {3, 3}}},
        {"streak particles",
         [](GameObject* go) {
             // A streak's length is speed times streakSeconds, 50 * 0.05 = 2.5 units, and it
             // trails behind the motion. Moving along +x from the origin it covers x from -2.5 to
             // 0, so -2 is lit and 1 is dark.
             auto* p = go->AddComponent<ParticleEffect>(ParticleEffectDef{.playOnAwake = false,
                                                                          .startSpeed = {50, 50},
                                                                          .direction = 0,
                                                                          .spread = 0,
                                                                          .startSize = {0.4f, 0.4f},
                                                                          .startColor = Color::White,
                                                                          .endColor = Color::White,
                                                                          .shape = ParticleShape::Streak,
                                                                          .streakSeconds = 0.05f});
             p->Emit(1);
             return p;
         },
         {{-0.3f, 0}, {-2, 0}},
         {{1, 0}, {0, 1}}},
        {"trail behind a moved object",
         [](GameObject* go) {
             auto* t = go->AddComponent<TrailRenderer>();
             t->time = 10.0f;
             t->startWidth = t->endWidth = 0.5f;
             t->startColor = t->endColor = Color::Blue;
             t->minVertexDistance = 0.0f;
             // LateUpdate is called by hand to record a point at each position without running
             // frames. The long trail time keeps all three points alive.
             for (float x : {-6.0f, -2.0f, 2.0f}) {
                 go->transform.SetPosition({x, 2});
                 t->LateUpdate();
             }
             return t;
         },
         {{-4, 2}, {1, 2}},
         {{-7, 2}, {4, 2}, {0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = GameObject::Create(c.name);
        RenderComponent* r = c.make(go);
        Draw(*r);
        for (Vec2 p : c.lit) EXPECT_TRUE(Lit(p)) << "at (" << p.x << ", " << p.y << ")";
        for (Vec2 p : c.dark) EXPECT_FALSE(Lit(p)) << "at (" << p.x << ", " << p.y << ")";
        Destroy(go);
        host.Step();
    }
}

TEST_F(DrawTest, CameraClearsToItsBackgroundAndTextMeshDrawsAtItsAnchor) {
    camera_->backgroundColor = Color::FromBytes(0, 0, 200);
    GameObject* go = GameObject::Create("label");
    go->transform.SetPosition({3, -2});
    auto* text = go->AddComponent<TextMesh>();
    text->text = "WWW";
    text->characterSize = 2.0f;
    text->bold = true;
    // 2 * 11.25 = 22.5, so the expected size also fixes that halves round up.
    EXPECT_EQ(text->PixelSize(kH), 23);  // 2 units at 180 / 16 pixels a unit
    Draw(*text);
    EXPECT_EQ(PixelAtWorld({-6, 6}).b, 200);
    // The size and background checks come first so that they still run on a machine without a
    // font; what follows needs real glyphs.
    if (!Font::Available()) GTEST_SKIP() << "no font on this machine";
    bool any = false;
    // Scans one unit to either side of the anchor because a single pixel could fall in a gap
    // between strokes. The background has no red, so a strong red channel can come only from the
    // text.
    for (float dx = -1.0f; dx <= 1.0f; dx += 0.1f) any = any || PixelAtWorld({3 + dx, -2}).r > 150;
    EXPECT_TRUE(any);
    EXPECT_EQ(PixelAtWorld({-3, -2}).b, 200);
}
