/*
 * Builds a heavy fight without a window and keeps it equally heavy for as long as a benchmark
 * runs. The constructor sets up the world, spawns fighters and arrows, and warms up; after that
 * the caller alternates runs of Frame with a Hold whenever BatchOver says so. Frame advances the
 * game and collects the draw list, while Hold clears spent arrows, renews fighters and refills the
 * volley. Physics time reaches the caller through two file-wide totals, fed by a hook that
 * replaces the engine's physics step while a match exists.
 */
#include "worst_match.h"

#include <chrono>
#include <string>

#include <box2d/box2d.h>

#include "combat/arrow.h"
#include "combat/floating_text.h"
#include "combat/particles_controller.h"
#include "combat/spawn_grid.h"
#include "combat/stickman.h"
#include "combat/stickman_ai.h"
#include "combat/stickman_part.h"
#include "data/game_data.h"
#include "engine/core/frame_hooks.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/prefs/prefs.h"
#include "engine/render/camera.h"
#include "engine/render/render_component.h"
#include "instruction_count.h"

namespace fw::bench {

using engine::GameObject;
using engine::Vec2;

// Republishes the inherited SpawnStickman as public, so the free function SpawnFighter can call
// it.
class BenchGame : public Game {
public:
    using Game::SpawnStickman;
};

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
// 180 frames of 1/60 second make three seconds of game time.
constexpr int kWarmUpFrames = 180;
constexpr float kArrowDamage = 5.0f;

// The one place a fighter is made: index even on the left (team 0), odd on the right (team 1).
Stickman* SpawnFighter(BenchGame& game, int index, Vec2 position) {
    const bool left = index % 2 == 0;
    return game.SpawnStickman({.name = "Fighter " + std::to_string(index),
                               .position = position,
                               .side = left ? Player_Side::Left : Player_Side::Right,
                               .team = left ? 0 : 1,
                               .playerlevel = 10});
}

using Clock = std::chrono::steady_clock;
// Kept at file scope because the hook is a plain function with no match to refer to. Both totals
// grow until ResetPhysicsClock, so a frame with several fixed steps reports their sum.
double physicsSeconds = 0.0;
double box2dSeconds = 0.0;

// Stands in for PhysicsWorld::Step in the frame loop, timing it and Box2D's share of it.
void MeasuredPhysicsStep(float dt) {
    const Clock::time_point start = Clock::now();
    {
        // The inner scope ends the counted region before the clock and profile are read, keeping
        // that bookkeeping out of the instruction count.
        CountedRegion region(Counted::PhysicsSteps);
        engine::PhysicsWorld::Step(dt);
    }
    physicsSeconds += std::chrono::duration<double>(Clock::now() - start).count();
    // Box2D reports its last step in milliseconds, so 2.5 is added as 0.0025 seconds.
    box2dSeconds += static_cast<double>(engine::PhysicsWorld::Box2DWorld().GetProfile().step) * 1e-3;
}

void ForEachArrow(const auto& fn) {
    for (GameObject* obj : engine::World::Objects())
        if (!obj->Destroying())
            if (Arrow* a = obj->GetComponent<Arrow>()) fn(*a);
}

}  // namespace

double WorstMatch::PhysicsSeconds() { return physicsSeconds; }
double WorstMatch::Box2DSeconds() { return box2dSeconds; }
void WorstMatch::ResetPhysicsClock() { physicsSeconds = box2dSeconds = 0.0; }

WorstMatch::WorstMatch(Fighters fighters, int arrows)
    : app_(engine::AppOptions{.headless = true, .mute = true}, engine::App::Backend::None),
      mode_(fighters),
      arrows_(arrows) {
    engine::Prefs::UseMemory();
    app_.Init();
    // A fixed seed makes the launch positions, angles and speeds start from the same random
    // sequence in each match.
    engine::Random::InitState(42);
    // Installed before the first Frame, so warm-up steps are timed too and have to be cleared
    // afterwards.
    engine::FrameHooks::physicsStep = &MeasuredPhysicsStep;
    GameObject::Create("GameData")->AddComponent<GameData>();
    GameObject::Create("Camera")->AddComponent<engine::Camera>();
    GameObject* fx = GameObject::Create("Effects");
    fx->AddComponent<ParticlesController>();
    fx->AddComponent<FloatingTextController>();
    GameObject::Create("SpawnGrid")->AddComponent<SpawnGrid>();
    game_ = GameObject::Create("Game")->AddComponent<BenchGame>();
    arrowPrefab_ = Arrow::CreatePrefab();

    SpawnFighters();
    if (mode_ == Fighters::Dead) KillFighters();
    TopUpArrows();
    // Long enough for the arrows to spread along their paths and every effect to be playing.
    for (int i = 0; i < kWarmUpFrames; ++i) {
        if (BatchOver()) Hold();
        Frame();
    }
    // Starts measurement on a full volley and a new batch. The tallies are then zeroed to exclude
    // warm-up, but holds_ is not, so the ragdoll renewal cycle carries on from where it stood.
    Hold();
    ResetPhysicsClock();
    batches_ = 0;
    arrowsAtBatchEnd_ = 0.0;
}

WorstMatch::~WorstMatch() {
    engine::World::Clear();
    // Puts the engine's own step back, so later benchmarks in the same process don't run through
    // the timing wrapper.
    engine::FrameHooks::physicsStep = &engine::PhysicsWorld::Step;
}

// Fills only empty slots, so it serves both the first spawn and later replacements. The first pass
// records a position per index, and a replacement reuses it instead of asking the game for a new
// one.
void WorstMatch::SpawnFighters() {
    const bool first = slots_.empty();
    fighters_.resize(kFighters);
    for (int i = 0; i < kFighters; ++i) {
        if (fighters_[static_cast<std::size_t>(i)]) continue;
        if (first) slots_.push_back(game_->GetSpawnPosition(i % 2 == 0, {0.0f, 0.0f}));
        Stickman* s = SpawnFighter(*game_, i, slots_[static_cast<std::size_t>(i)]);
        if (!s) continue;
        fighters_[static_cast<std::size_t>(i)] = s;
        // Lasting effects: a burn's flames and a poison cloud on the platform, a shield.
        ParticlesController* pc = ParticlesController::instance;
        if (GameObject* ground = s->GroundTF()) {
            pc->PlayParticleAndFollow(*pc->Fire_Burn, &ground->transform, s->groundPos(), false);
            pc->PlayParticleAndFollow(*pc->Poison_Toxic, &ground->transform, s->groundPos(), false);
        }
        s->PlayerCurrentMana = s->PlayerMaxMana;
        s->ShieldUp();
    }
    // Each computer archer shoots at the fighter next to it, always one of the other team.
    for (std::size_t i = 0; i < fighters_.size(); ++i) {
        // Covers survivors as well as newcomers, since a survivor's target may just have been
        // replaced. The neighbour wraps around, so with six fighters number 5 aims at 0; an even
        // count is what keeps neighbours on opposite teams.
        Stickman* s = fighters_[i].Get();
        auto* ai = s ? s->gameObject->GetComponent<StickmanAI>() : nullptr;
        if (!ai) continue;
        ai->SetTarget(fighters_[(i + 1) % fighters_.size()].Get());
        ai->SetLevel(60);
        ai->SetEnabled(true);
    }
}

void WorstMatch::KillFighters() {
    for (std::size_t i = 0; i < fighters_.size(); ++i) {
        Stickman* s = fighters_[i].Get();
        Stickman* killer = fighters_[(i + 1) % fighters_.size()].Get();
        if (!s || s->parts.size() < 2 || !s->parts[1]) continue;
        // An arrow from the other side, into the chest.
        s->parts[1]->TakeDamage(10000.0f, {i % 2 == 0 ? -1.0f : 1.0f, 0.2f}, killer, false);
    }
}

void WorstMatch::RemoveStuckArrows() {
    ForEachArrow([](Arrow& a) {
        if (!a.flying) engine::Destroy(a.gameObject);
    });
}

// Tops launched_ up to arrows_. That list holds only arrows fired here, so those shot by the
// archers come on top of the target.
void WorstMatch::TopUpArrows() {
    std::erase_if(launched_, [](const engine::Ref<Arrow>& a) { return !a || !a->flying; });
    // k starts at the number still flying, so with 147 of 150 left it takes 147, 148 and 149: from
    // the right, the left and the right.
    for (int k = static_cast<int>(launched_.size()); static_cast<int>(launched_.size()) < arrows_; ++k) {
        // Volleys from both sides across the screen, through the other team's fighters.
        Stickman* shooter = fighters_[static_cast<std::size_t>(k) % fighters_.size()].Get();
        const bool fromLeft = k % 2 == 0;
        const Vec2 start{(fromLeft ? -1.0f : 1.0f) * engine::Random::Range(45.0f, 55.0f),
                         engine::Random::Range(-20.0f, 25.0f)};
        // The angle changes sign along with the heading, making the right-hand volley a mirror
        // image of the left.
        const Vec2 dir =
            Vec2{fromLeft ? 1.0f : -1.0f, 0.0f}.Rotated((fromLeft ? 1.0f : -1.0f) * engine::Random::Range(5.0f, 35.0f));
        GameObject* copy = engine::Instantiate(*arrowPrefab_);
        auto* arrow = copy->GetComponent<Arrow>();
        arrow->Shoot(start, dir, engine::Random::Range(45.0f, 60.0f), 1.0f, kArrowDamage,
                     fromLeft ? Color{0.3f, 0.6f, 1.0f, 1.0f} : Color{1.0f, 0.35f, 0.3f, 1.0f}, shooter);
        if (shooter) {
            // The volley belongs to the side it flies from, whoever was picked to shoot it.
            arrow->shooterTeam = fromLeft ? 0 : 1;
            arrow->shooterSide = fromLeft ? 1.0f : -1.0f;
        }
        launched_.push_back(arrow);
    }
}

// Counts arrows before anything is removed or launched, which records the batch at its thinnest.
// Removals come before EndFrame and respawns after it, and arrows go last because they take their
// shooters from fighters_.
void WorstMatch::Hold() {
    arrowsAtBatchEnd_ += FlyingArrows();
    ++batches_;
    RemoveStuckArrows();
    ++holds_;
    // Ragdolls are left alone between renewals; on each kDeadHolds-th hold all of them are
    // replaced and killed again.
    const bool freshRagdolls = mode_ == Fighters::Dead && holds_ % kDeadHolds == 0;
    bool replace = false;
    for (auto& f : fighters_) {
        Stickman* s = f.Get();
        if (freshRagdolls || !s || (mode_ == Fighters::Alive && s->IsDead())) {
            if (s) engine::Destroy(s->gameObject);
            // SpawnFighters skips occupied slots, so the reference must be cleared for a
            // replacement to appear.
            f = nullptr;
            replace = true;
        } else if (mode_ == Fighters::Alive) {
            // Refilling health each batch keeps damage from adding up until the fighters die.
            s->PlayerCurrentHealth = s->PlayerMaxHealth;
        }
    }
    engine::World::EndFrame();
    if (replace) {
        SpawnFighters();
        if (mode_ == Fighters::Dead) KillFighters();
    }
    TopUpArrows();
    framesInBatch_ = 0;
}

void WorstMatch::Frame() {
    CountedRegion region(Counted::Frames);
    // Adds a floating text every sixth frame, ten per simulated second. The number cycles through
    // 0 to 96, so frame 102 shows 5.
    if (frame_ % 6 == 0)
        FloatingTextController::instance->ShowFloatingText(std::to_string(frame_ % 97), {1, 1, 1, 1}, 1.0f,
                                                           {engine::Random::Range(-40.0f, 40.0f), 0.0f});
    app_.Frame(kFrameSeconds, false);
    // Collecting is part of the counted frame, though nothing is rasterized from the list.
    engine::RenderComponent::Collect(drawList_);
    ++framesInBatch_;
    ++frame_;
}

// Looks through the whole world, so arrows shot by the archers count too and the result can exceed
// arrows_.
int WorstMatch::FlyingArrows() const {
    int n = 0;
    ForEachArrow([&n](const Arrow& a) { n += a.flying ? 1 : 0; });
    return n;
}

int WorstMatch::DeadFighters() const {
    int n = 0;
    // An empty slot counts as not dead.
    for (const auto& f : fighters_) n += f && f->IsDead() ? 1 : 0;
    return n;
}

std::size_t WorstMatch::Objects() const { return engine::World::ObjectCount(); }

}  // namespace fw::bench
