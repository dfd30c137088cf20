// The worst realistic match: six fighters, 150 arrows in flight and effects running.
// Measures one physics tick, and one whole frame (update and building the draw list, without
// rasterizing it).
#include <benchmark/benchmark.h>

#include <vector>

#include "combat/arrow.h"
#include "combat/bow.h"
#include "combat/floating_text.h"
#include "combat/game.h"
#include "combat/particles_controller.h"
#include "combat/spawn_grid.h"
#include "combat/stickman_ai.h"
#include "data/game_data.h"
#include "engine/app/app.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/prefs/prefs.h"
#include "engine/render/camera.h"
#include "engine/render/render_component.h"

using namespace fw;
using engine::GameObject;
using engine::Vec2;

namespace {

class BenchGame : public Game {
public:
    using Game::SpawnStickman;
};

constexpr int kArrows = 150;

/// The match, set up once per benchmark.
struct Match {
    engine::App app{engine::AppOptions{.headless = true, .mute = true}, engine::App::Backend::None};
    BenchGame* game = nullptr;
    std::vector<Stickman*> fighters;
    std::vector<engine::Ref<Arrow>> arrows;

    Match() {
        engine::Prefs::UseMemory();
        app.Init();
        engine::Random::InitState(42);
        engine::InstallPhysics();
        GameObject::Create("GameData")->AddComponent<GameData>();
        GameObject::Create("Camera")->AddComponent<engine::Camera>();
        GameObject* fx = GameObject::Create("Effects");
        fx->AddComponent<ParticlesController>();
        fx->AddComponent<FloatingTextController>();
        game = GameObject::Create("Game")->AddComponent<BenchGame>();
        for (int i = 0; i < 6; ++i) {
            const bool left = i % 2 == 0;
            Stickman* s = game->SpawnStickman("F" + std::to_string(i), game->GetSpawnPosition(left, {0, 0}),
                                              left ? Player_Side::Left : Player_Side::Right, left ? 0 : 1, 10, 0, 0, 0,
                                              0, 0, 0, true);
            if (s) fighters.push_back(s);
        }
        // The computer archers fight each other the whole time.
        for (std::size_t i = 0; i < fighters.size(); ++i) {
            auto* ai = fighters[i]->gameObject->GetComponent<StickmanAI>();
            if (!ai) continue;
            ai->archer = fighters[i];
            ai->SetTarget(fighters[(i + 1) % fighters.size()]);
            ai->SetLevel(60);
            ai->SetEnabled(true);
        }
        // Lasting effects on every fighter: a burn's flames, a poison cloud and a shield.
        ParticlesController* pc = ParticlesController::instance;
        for (Stickman* s : fighters) {
            if (GameObject* ground = s->GroundTF()) {
                pc->PlayParticleAndFollow(*pc->Fire_Burn, &ground->transform, s->groundPos(), false);
                pc->PlayParticleAndFollow(*pc->Poison_Toxic, &ground->transform, s->groundPos(), false);
            }
            s->PlayerCurrentMana = s->PlayerMaxMana;
            s->ShieldUp();
        }
        TopUpArrows();
        app.Frame(1.0f / 60.0f, false);
    }
    ~Match() { engine::World::Clear(); }

    /// Keeps kArrows arrows in the air: high lobs that stay up for seconds.
    void TopUpArrows() {
        std::erase_if(arrows, [](const engine::Ref<Arrow>& a) { return !a || !a->flying; });
        int i = static_cast<int>(arrows.size());
        for (; static_cast<int>(arrows.size()) < kArrows; ++i) {
            Stickman* s = fighters[static_cast<std::size_t>(i) % fighters.size()];
            Bow* bow = s->holdingWeapon.Get();
            if (!bow || !bow->arrowPrefab) break;
            GameObject* copy = engine::Instantiate(*bow->arrowPrefab);
            auto* arrow = copy->GetComponent<Arrow>();
            const float x = engine::Random::Range(-50.0f, 50.0f);
            arrow->Shoot({x, 20.0f}, {engine::Random::Range(-0.3f, 0.3f), 1.0f}, 60.0f, 1.0f, 5.0f,
                         {1, 1, 1, 1}, s);
            arrows.push_back(arrow);
        }
    }

    void Texts(int frame) {
        if (frame % 6 != 0) return;
        FloatingTextController::instance->ShowFloatingText(std::to_string(frame % 97), {1, 1, 1, 1}, 1.0f,
                                                           {engine::Random::Range(-40.0f, 40.0f), 0.0f});
    }
};

void BM_MatchPhysicsTick(benchmark::State& state) {
    Match m;
    int frame = 0;
    for (auto _ : state) {
        engine::World::FixedUpdate();
        engine::PhysicsWorld::Step(engine::Time::fixedDeltaTime);
        engine::RoutineScheduler::OnPhysicsStep();
        if (++frame % 30 == 0) {
            state.PauseTiming();
            engine::World::EndFrame();
            m.TopUpArrows();
            state.ResumeTiming();
        }
    }
    state.counters["arrows"] = static_cast<double>(m.arrows.size());
    state.counters["bodies"] = static_cast<double>(engine::PhysicsWorld::BodyCount());
}
BENCHMARK(BM_MatchPhysicsTick)->Unit(benchmark::kMicrosecond);

void BM_MatchFrame(benchmark::State& state) {
    Match m;
    std::vector<engine::RenderComponent*> drawList;
    int frame = 0;
    for (auto _ : state) {
        m.Texts(frame);
        m.app.Frame(1.0f / 60.0f, false);
        engine::RenderComponent::Collect(drawList);
        benchmark::DoNotOptimize(drawList.data());
        if (++frame % 30 == 0) {
            state.PauseTiming();
            m.TopUpArrows();
            state.ResumeTiming();
        }
    }
    state.counters["drawn"] = static_cast<double>(drawList.size());
    state.counters["objects"] = static_cast<double>(engine::World::ObjectCount());
}
BENCHMARK(BM_MatchFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
