// The engine's bookkeeping per Box2D body, on a flat scene that is not the game's: 6 figures
// of 11 kinematic trigger boxes and 10 limited hinges each, never posed (so Box2D lets them
// sleep), on static platforms, and 150 dynamic sensor boxes thrown about and respawned when
// they fall off. The same bodies are stepped through the engine (objects, components, the
// frame's physics step) and on Box2D alone; BM_FlatBodiesEngineOverBox2D reports the time
// ratio. The game's own worst scene is measured by bench_physics and bench_match.
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include "engine/core/frame_hooks.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"

using namespace fw::engine;

namespace {

// Steps two copies of one scene, one made of engine objects and one of bare Box2D bodies, to find
// what the engine adds. Both are built from the same part and joint tables and start their number
// stream from the same seed, so the initial launches are equal. A tick in either scene first
// relaunches arrows that have dropped below the floor, then advances physics by kDt. The
// constructors run the warm-up, so timing starts on a scene already in motion. EngineScene uses
// the global World and PhysicsWorld, so one may exist at a time, while RawScene owns its b2World.
constexpr float kDt = 1.0f / 60.0f;
constexpr int kFigures = 6;
constexpr int kArrows = 150;
constexpr float kFloor = -40.0f;
// Four simulated seconds, well past the half second of stillness after which Box2D lets a body
// sleep, and enough to bring the arrows to mixed stages of flight.
constexpr int kWarmUpSteps = 240;

// The same stream of numbers for both scenes.
struct Lcg {
    std::uint32_t s = 12345;
    float Next() {
        // Unsigned arithmetic wraps modulo 2^32 by definition, which the generator depends on.
        s = s * 1664525u + 1013904223u;
        // Dropping the low 8 bits leaves 24, which a float holds exactly. Dividing by 2^24 gives a
        // value from 0 up to but not including 1.
        return static_cast<float>(s >> 8) / 16777216.0f;
    }
    float Range(float a, float b) { return a + (b - a) * Next(); }
};

struct Launch {
    Vec2 position, velocity;
};

// A launch takes five numbers in a fixed order: speed, angle, side, x, y. Braced initialisation
// evaluates left to right, so x is drawn before y on any compiler. Adding or dropping a draw
// shifts all later launches, in both scenes alike.
Launch NextLaunch(Lcg& rng) {
    float speed = rng.Range(20.0f, 60.0f);
    Vec2 dir = Vec2{1.0f, 0.0f}.Rotated(rng.Range(10.0f, 70.0f));
    // Flipping x mirrors the direction, so 10 to 70 degrees becomes 170 to 110.
    if (rng.Next() < 0.5f) dir.x = -dir.x;  // from either side
    return {{rng.Range(-50.0f, 50.0f), rng.Range(0.0f, 25.0f)}, dir * speed};
}

// One figure: part boxes (local centre, size) and the joints (child, parent, local pivot, limits).
struct PartSpec {
    Vec2 center, size;
};
// The position in this table is the part's number in kJoints, so reordering rows means renumbering
// the joints. Sizes are full widths and heights.
const PartSpec kParts[11] = {
    {{0, 2.0f}, {0.3f, 1.0f}},       // 0 spine
    {{0, 3.0f}, {0.35f, 1.0f}},      // 1 chest
    {{0, 3.9f}, {0.6f, 0.6f}},       // 2 head
    {{0.45f, 3.2f}, {0.9f, 0.2f}},   // 3 right arm
    {{1.3f, 3.2f}, {0.8f, 0.2f}},    // 4 right hand
    {{-0.45f, 3.2f}, {0.9f, 0.2f}},  // 5 left arm
    {{-1.3f, 3.2f}, {0.8f, 0.2f}},   // 6 left hand
    {{0.2f, 1.1f}, {0.2f, 0.9f}},    // 7 right leg
    {{0.2f, 0.3f}, {0.2f, 0.8f}},    // 8 right knee
    {{-0.2f, 1.1f}, {0.2f, 0.9f}},   // 9 left leg
    {{-0.2f, 0.3f}, {0.2f, 0.8f}},   // 10 left knee
};
struct JointSpec {
    int child, parent;
    Vec2 pivot;  // figure-local
    float lower, upper;
};
// The joints form a tree: parts 1 to 10 appear once each as a child, and the spine, part 0, is the
// root. Limits are in degrees for a figure facing right.
const JointSpec kJoints[10] = {
    {1, 0, {0, 2.5f}, -20, 20},    {2, 1, {0, 3.5f}, -30, 30},      {3, 1, {0.05f, 3.2f}, -90, 90},
    {4, 3, {0.9f, 3.2f}, -60, 0},  {5, 1, {-0.05f, 3.2f}, -90, 90}, {6, 5, {-0.9f, 3.2f}, -60, 0},
    {7, 0, {0.2f, 1.5f}, 0, 90},   {8, 7, {0.2f, 0.7f}, 0, 90},     {9, 0, {-0.2f, 1.5f}, -90, 0},
    {10, 9, {-0.2f, 0.7f}, 0, 90},
};

Vec2 FigureOrigin(int i) { return {-45.0f + 18.0f * static_cast<float>(i), -20.0f}; }
// With a height of 2.14 and a centre one unit below the figure's origin, the platform's top is at
// -21 + 1.07 = -19.93, just above that origin.
Vec2 PlatformCenter(int i) { return FigureOrigin(i) + Vec2{0, -1.0f}; }
constexpr Vec2 kPlatformSize{6.15f, 2.14f};
constexpr Vec2 kArrowSize{1.0f, 0.06f};

// ---- through the engine ------------------------------------------------------------------

struct FlyingArrow : Component {
    Lcg* rng = nullptr;
    Rigidbody2D* body = nullptr;
    void FixedUpdate() override {
        // An arrow still above the floor costs one position check per tick. Relaunching sets
        // position, heading and velocity together, so nothing of the old flight remains.
        if (transform->Position().y >= kFloor) return;
        Launch l = NextLaunch(*rng);
        transform->SetPosition(l.position);
        transform->SetRotation(l.velocity.AngleDegrees());
        body->SetVelocity(l.velocity);
    }
};

struct EngineScene {
    Lcg rng;
    EngineScene() {
        // World objects are cleared before the physics world is reset, here and in the destructor,
        // so that no component outlives the world its body belongs to.
        World::Clear();
        PhysicsWorld::Reset();
        InstallPhysics();
        for (int f = 0; f < kFigures; ++f) {
            GameObject* platform = GameObject::Create("platform");
            platform->transform.SetPosition(PlatformCenter(f));
            platform->AddComponent<BoxCollider2D>(BoxCollider2DDef{.size = kPlatformSize});
            GameObject* figure = GameObject::Create("figure");
            figure->transform.SetPosition(FigureOrigin(f));
            // Mirrors odd figures by a negative x scale. RawScene has no transforms to do this and
            // negates the x values itself.
            if (f % 2) figure->transform.SetLocalScale({-1, 1});  // the right side faces left
            Rigidbody2D* bodies[11];
            for (int p = 0; p < 11; ++p) {
                GameObject* part = GameObject::Create("part", figure);
                part->transform.SetLocalPosition(kParts[p].center);
                bodies[p] = part->AddComponent<Rigidbody2D>(Rigidbody2DDef{.bodyType = RigidbodyType2D::Kinematic});
                part->AddComponent<BoxCollider2D>(BoxCollider2DDef{.size = kParts[p].size, .isTrigger = true});
            }
            // Joints need a second pass, once all eleven bodies exist to be connected.
            for (const JointSpec& j : kJoints) {
                GameObject* child = bodies[j.child]->gameObject;
                child->AddComponent<HingeJoint2D>(HingeJoint2DDef{.connectedBody = bodies[j.parent],
                                                                  .anchor = j.pivot - kParts[j.child].center,
                                                                  .useLimits = true,
                                                                  .lowerAngle = j.lower,
                                                                  .upperAngle = j.upper,
                                                                  .mirrorLimits = true});
            }
        }
        for (int a = 0; a < kArrows; ++a) {
            Launch l = NextLaunch(rng);
            GameObject* arrow = GameObject::Create("arrow");
            arrow->transform.SetPosition(l.position);
            arrow->transform.SetRotation(l.velocity.AngleDegrees());
            auto* rb = arrow->AddComponent<Rigidbody2D>(Rigidbody2DDef{.gravityScale = 2.5f, .mass = 0.1f});
            rb->SetVelocity(l.velocity);
            arrow->AddComponent<BoxCollider2D>(BoxCollider2DDef{.size = kArrowSize, .isTrigger = true});
            auto* fly = arrow->AddComponent<FlyingArrow>();
            // The arrows keep a pointer into this scene, so the scene must stay at one address and
            // outlive them. The destructor clears the World while rng still exists.
            fly->rng = &rng;
            fly->body = rb;
        }
        for (int i = 0; i < kWarmUpSteps; ++i) Tick();
    }
    ~EngineScene() {
        World::Clear();
        PhysicsWorld::Reset();
    }
    void Tick() {
        // Runs ahead of the physics step so that an arrow relaunched in this tick already moves in
        // it.
        World::FixedUpdate();
        FrameHooks::physicsStep(kDt);
    }
};

// ---- on Box2D alone ----------------------------------------------------------------------

struct CountingListener : b2ContactListener {
    std::int64_t begins = 0, ends = 0;
    void BeginContact(b2Contact*) override { ++begins; }
    void EndContact(b2Contact*) override { ++ends; }
};

struct RawScene {
    Lcg rng;
    b2World world{b2Vec2(0.0f, -9.81f)};
    CountingListener listener;
    std::vector<b2Body*> arrows;

    // Takes degrees and full sizes, as the engine's definitions do, and converts them to the
    // radians and half extents that Box2D expects. The shape may be a local because CreateFixture
    // clones it.
    static b2Body* Box(b2World& w, b2BodyType type, Vec2 pos, float angleDeg, Vec2 center, Vec2 size, bool sensor) {
        b2BodyDef bd;
        bd.type = type;
        bd.position.Set(pos.x, pos.y);
        bd.angle = angleDeg * 0.017453292f;
        b2Body* b = w.CreateBody(&bd);
        b2PolygonShape shape;
        shape.SetAsBox(size.x * 0.5f, size.y * 0.5f, b2Vec2(center.x, center.y), 0.0f);
        b2FixtureDef fd;
        fd.shape = &shape;
        fd.isSensor = sensor;
        fd.friction = 0.4f;
        b->CreateFixture(&fd);
        return b;
    }

    RawScene() {
        world.SetContactListener(&listener);
        for (int f = 0; f < kFigures; ++f) {
            Box(world, b2_staticBody, PlatformCenter(f), 0, {}, kPlatformSize, false);
            // A side of -1 mirrors the figure about its origin: the right arm's centre at x = 0.45
            // moves to -0.45.
            const float side = f % 2 ? -1.0f : 1.0f;
            b2Body* bodies[11];
            for (int p = 0; p < 11; ++p) {
                Vec2 c = kParts[p].center;
                bodies[p] =
                    Box(world, b2_kinematicBody, FigureOrigin(f) + Vec2{c.x * side, c.y}, 0, {}, kParts[p].size, true);
            }
            for (const JointSpec& j : kJoints) {
                b2RevoluteJointDef jd;
                b2Vec2 pivot(FigureOrigin(f).x + j.pivot.x * side, FigureOrigin(f).y + j.pivot.y);
                // Initialize takes the pivot in world space and stores the current angle between
                // the bodies as zero. Both are unrotated here, so the limits count from this pose.
                jd.Initialize(bodies[j.parent], bodies[j.child], pivot);
                jd.enableLimit = true;
                // Mirroring reverses the sense of rotation, so the limits swap places and change
                // sign: -60 to 0 becomes 0 to 60. Negating without the swap would leave the lower
                // limit above the upper.
                float lo = side > 0 ? j.lower : -j.upper, hi = side > 0 ? j.upper : -j.lower;
                jd.lowerAngle = lo * 0.017453292f;
                jd.upperAngle = hi * 0.017453292f;
                world.CreateJoint(&jd);
            }
        }
        for (int a = 0; a < kArrows; ++a) {
            Launch l = NextLaunch(rng);
            b2Body* b = Box(world, b2_dynamicBody, l.position, l.velocity.AngleDegrees(), {}, kArrowSize, true);
            // The same scale as the engine's arrows; under this world's gravity they fall at about
            // 24.5 units per second squared.
            b->SetGravityScale(2.5f);
            b2MassData md;
            b->GetMassData(&md);
            md.I *= 0.1f / md.mass;
            md.mass = 0.1f;
            b->SetMassData(&md);
            b->SetLinearVelocity(b2Vec2(l.velocity.x, l.velocity.y));
            arrows.push_back(b);
        }
        for (int i = 0; i < kWarmUpSteps; ++i) Tick();
    }
    void Tick() {
        for (b2Body* b : arrows) {
            // The same floor test as FlyingArrow, made for the arrows in creation order.
            if (b->GetPosition().y >= kFloor) continue;
            Launch l = NextLaunch(rng);
            b->SetTransform(b2Vec2(l.position.x, l.position.y), l.velocity.AngleDegrees() * 0.017453292f);
            b->SetLinearVelocity(b2Vec2(l.velocity.x, l.velocity.y));
        }
        // The last two arguments are the solver's velocity and position iterations.
        world.Step(kDt, 8, 3);
    }
};

int AwakeBodies(b2World& w) {
    int n = 0;
    // The condition adds 1 or 0. Static bodies are left out because they take no part in motion.
    for (b2Body* b = w.GetBodyList(); b; b = b->GetNext()) n += b->IsAwake() && b->GetType() != b2_staticBody;
    return n;
}

void BM_FlatBodiesThroughEngine(benchmark::State& state) {
    EngineScene scene;
    for (auto _ : state) scene.Tick();
    // Read after the timed loop but while the scene is alive, since its destructor resets the
    // physics world.
    state.counters["bodies"] = static_cast<double>(PhysicsWorld::BodyCount());
    state.counters["contacts"] = PhysicsWorld::Box2DWorld().GetContactCount();
    state.counters["awake"] = AwakeBodies(PhysicsWorld::Box2DWorld());
}
BENCHMARK(BM_FlatBodiesThroughEngine)->Unit(benchmark::kMicrosecond);

void BM_FlatBodiesBox2DAlone(benchmark::State& state) {
    RawScene scene;
    for (auto _ : state) scene.Tick();
    // Six platforms, 66 figure parts and 150 arrows make 222.
    state.counters["bodies"] = static_cast<double>(scene.world.GetBodyCount());
    state.counters["contacts"] = scene.world.GetContactCount();
    state.counters["awake"] = AwakeBodies(scene.world);
}
BENCHMARK(BM_FlatBodiesBox2DAlone)->Unit(benchmark::kMicrosecond);

// Both scenes stepped in turn, in blocks so that each runs with its own memory in cache, as it
// would in a game; each block timed on its own. An iteration is kBlock ticks of each scene.
void BM_FlatBodiesEngineOverBox2D(benchmark::State& state) {
    // Ticks per block. The clock is read three times per iteration, so its cost is spread over 128
    // ticks.
    constexpr int kBlock = 64;
    auto engine = std::make_unique<EngineScene>();
    RawScene raw;
    using Clock = std::chrono::steady_clock;
    double engineSeconds = 0, rawSeconds = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (int i = 0; i < kBlock; ++i) engine->Tick();
        auto t1 = Clock::now();
        for (int i = 0; i < kBlock; ++i) raw.Tick();
        auto t2 = Clock::now();
        engineSeconds += std::chrono::duration<double>(t1 - t0).count();
        rawSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    // Ticks run by one scene, not by both: ten iterations make 640. If those took the engine 0.64
    // s, engine_us would be 1000. The benchmark's own reported time covers both blocks, so the
    // comparison is in the counters.
    const double ticks = static_cast<double>(state.iterations()) * kBlock;
    state.counters["engine_us"] = engineSeconds / ticks * 1e6;
    state.counters["box2d_us"] = rawSeconds / ticks * 1e6;
    // Guards the division in case no time was measured for the bare scene.
    state.counters["ratio"] = rawSeconds > 0 ? engineSeconds / rawSeconds : 0.0;
}
BENCHMARK(BM_FlatBodiesEngineOverBox2D)->Unit(benchmark::kMicrosecond);

}  // namespace
