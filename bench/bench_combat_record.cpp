// What recording a match costs: the combat record the hit pipeline fills, and the replay's
// per-frame log of frame time and input.
//
// BM_MatchFrame/recorded:0|1: whole frames of the worst match (worst_match.h: six fighters,
// 150 arrows in flight, hits every frame) without and with both records. The difference is
// the recording's share of a match frame; it must stay under 5 %.
// BM_ArrowHit/recorded:0|1: one arrow hit through the whole pipeline (a critical, a dodge roll,
// armour, burn and life steal on the fighters), without and with the record open.
// BM_RecordedMinute: a minute of the practice range played with the mouse (a pull and a shot
// every second and a half, a move each frame of the pull), headless; reports the size of its
// replay file. BM_RecordedDuel: the 60-second duel with both players pulling so, one with the
// mouse on the left half, one with a finger on the right.
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "combat/combat_record.h"
#include "combat/game.h"
#include "combat/stickman.h"
#include "engine/app/app.h"
#include "engine/core/game_object.h"
#include "engine/core/paths.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/prefs/prefs.h"
#include "modes/practice_game.h"
#include "modes/replay_file.h"
#include "modes/replay_recorder.h"
#include "modes/replay_session.h"
#include "modes/two_players_mode.h"
#include "modes/two_players_scene.h"
#include "modes/two_players_screens.h"
#include "worst_match.h"

using fw::bench::Fighters;
using fw::bench::WorstMatch;

namespace {

void BM_MatchFrame(benchmark::State& state) {
    const bool recorded = state.range(0) != 0;
    WorstMatch match(Fighters::Alive);
    fw::Game* game = fw::Game::Current();
    if (!game || !game->recorder) {
        state.SkipWithError("the worst match has no match frame");
        return;
    }
    game->recorder->SetOpen(recorded);
    if (recorded) fw::ReplaySession::AttachGame(*game);
    fw::ReplayRecorder* replay = nullptr;
    if (recorded) {
        replay = fw::engine::GameObject::Create("Replay")->AddComponent<fw::ReplayRecorder>();
        replay->Begin("bench", {});
        replay->Attach(*game);
    }
    for (auto _ : state) {
        if (match.BatchOver()) {
            state.PauseTiming();
            match.Hold();
            state.ResumeTiming();
        }
        match.Frame();
    }
    const auto record = game->Record();
    state.counters["entries_per_frame"] =
        benchmark::Counter(static_cast<double>(record->Entries().size()), benchmark::Counter::kAvgIterations);
    if (replay) state.counters["replay_frames"] = static_cast<double>(replay->data.frameSteps.size());
}
BENCHMARK(BM_MatchFrame)->ArgName("recorded")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Two bare fighters (no rig): the pipeline without physics around it.
struct Duel {
    std::shared_ptr<fw::CombatRecord> record = std::make_shared<fw::CombatRecord>();
    fw::Stickman* attacker = nullptr;
    fw::Stickman* victim = nullptr;

    explicit Duel(bool recorded) {
        using T = fw::Equipment_Effect_Type;
        fw::engine::Prefs::UseMemory();
        fw::engine::Random::InitState(9);
        attacker = Fighter(0, {{T::Critical, 30}, {T::Life_Steal, 10}, {T::Burn, 20}});
        victim = Fighter(1, {{T::Damage_Reduce, 20}, {T::Dodge, 15}});
        record->SetOpen(recorded);
    }
    ~Duel() { fw::engine::World::Clear(); }

    fw::Stickman* Fighter(int team, std::vector<fw::Equipment_Effect> effects) {
        auto* s = fw::engine::GameObject::Create(team == 0 ? "Blue" : "Red")->AddComponent<fw::Stickman>();
        s->teamID = team;
        s->playerEquipmentEffects = std::move(effects);
        s->PlayerMaxHealth = s->PlayerCurrentHealth = 1e7f;
        s->combatRecord = record;
        s->combatIndex = record->AddFighter(*s);
        return s;
    }
};

void BM_ArrowHit(benchmark::State& state) {
    Duel duel(state.range(0) != 0);
    int hits = 0;
    for (auto _ : state) {
        duel.victim->OnHit(nullptr, 25.0f, 1.0f, 1.0f, {1.0f, 0.0f}, false, duel.attacker, false);
        if (++hits == 4096) {
            // Fresh health, and the burns started meanwhile are let go.
            state.PauseTiming();
            duel.victim->PlayerCurrentHealth = duel.victim->PlayerMaxHealth;
            fw::engine::World::EndFrame();
            hits = 0;
            state.ResumeTiming();
        }
    }
    state.counters["entries"] = static_cast<double>(duel.record->Entries().size());
}
BENCHMARK(BM_ArrowHit)->ArgName("recorded")->Arg(0)->Arg(1);

void BM_RecordedMinute(benchmark::State& state) {
    using fw::engine::Input;
    using fw::engine::PointerPhase;
    std::size_t bytes = 0, inputs = 0, frames = 0;
    // The round's replay is kept in a scratch data folder, not the working one.
    const std::string oldData = fw::engine::Paths::DataDir();
    const auto scratch = std::filesystem::temp_directory_path() / "fw_bench_replays";
    fw::engine::Paths::SetDataDir(scratch.string());
    for (auto _ : state) {
        fw::engine::App app(fw::engine::AppOptions{.headless = true, .mute = true}, fw::engine::App::Backend::None);
        fw::engine::Prefs::UseMemory();
        app.Init();
        fw::engine::PhysicsWorld::Reset();
        fw::engine::Random::InitState(17);
        fw::ReplaySession::Reset();
        fw::BuildPracticeScene({.aiLevel = 30});
        for (int f = 0; f < 3600; ++f) {
            const int t = f % 90;
            const float pull = 8.0f * static_cast<float>(std::min(t, 18));
            if (t == 0) Input::Inject({0, PointerPhase::Down, {700.0f, 400.0f}});
            // A mouse reports whole pixels, several moves a frame.
            const float lift = std::floor(0.4f * pull);
            if (t > 0 && t <= 18)
                for (int m = 3; m >= 0; --m)
                    Input::Inject({0, PointerPhase::Move, {700.0f - pull + 2.0f * m, 400.0f + lift}});
            if (t == 19) Input::Inject({0, PointerPhase::Up, {700.0f - pull, 400.0f + lift}});
            app.Frame(1.0f / 60.0f, false);
        }
        // Finish (left of the score, at 1280 × 720) ends the round as a player ends it.
        Input::Inject({0, PointerPhase::Down, {487.0f, 39.0f}});
        app.Frame(1.0f / 60.0f, false);
        Input::Inject({0, PointerPhase::Up, {487.0f, 39.0f}});
        app.Frame(1.0f / 60.0f, false);
        if (const auto replay = fw::ReplaySession::Last()) {
            bytes = fw::EncodeReplay(*replay).size();
            inputs = replay->inputs.size();
            frames = replay->frameSteps.size();
        }
        fw::engine::World::Clear();
        fw::engine::SceneManager::Reset();
        fw::engine::Time::Reset();
    }
    fw::engine::Paths::SetDataDir(oldData);
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
    state.counters["replay_bytes"] = static_cast<double>(bytes);
    state.counters["inputs"] = static_cast<double>(inputs);
    state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_RecordedMinute)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_RecordedDuel(benchmark::State& state) {
    using fw::engine::Input;
    using fw::engine::PointerPhase;
    std::size_t bytes = 0, inputs = 0, frames = 0;
    const std::string oldData = fw::engine::Paths::DataDir();
    const auto scratch = std::filesystem::temp_directory_path() / "fw_bench_duel_replays";
    fw::engine::Paths::SetDataDir(scratch.string());
    for (auto _ : state) {
        fw::engine::App app(fw::engine::AppOptions{.headless = true, .mute = true}, fw::engine::App::Backend::None);
        fw::engine::Prefs::UseMemory();
        app.Init();
        fw::engine::Random::InitState(23);
        fw::ReplaySession::Reset();
        fw::TwoPlayersMode* duel = fw::BuildTwoPlayersScene({}, 0);
        app.Frame(1.0f / 60.0f, false);
        if (fw::TwoPlayersPregameUI* pre = duel->pregame.Get()) pre->StartGame();
        // Each side pulls away from the middle of its half and lets go, the right a beat later.
        for (int f = 0; f < 3700 && duel->GameState() != fw::Gameplay_State::PostGame; ++f) {
            for (int side = 0; side < 2; ++side) {
                const int t = (f + side * 45) % 90;
                const float x0 = side == 0 ? 320.0f : 960.0f, dir = side == 0 ? -1.0f : 1.0f;
                const float pull = 8.0f * static_cast<float>(std::min(t, 18));
                const fw::engine::Vec2 at{x0 + dir * pull, 400.0f + std::floor(0.4f * pull)};
                if (t == 0) Input::Inject({side, PointerPhase::Down, {x0, 400.0f}});
                if (t > 0 && t <= 18) Input::Inject({side, PointerPhase::Move, at});
                if (t == 19) Input::Inject({side, PointerPhase::Up, at});
            }
            app.Frame(1.0f / 60.0f, false);
        }
        if (const auto replay = fw::ReplaySession::Last()) {
            bytes = fw::EncodeReplay(*replay).size();
            inputs = replay->inputs.size();
            frames = replay->frameSteps.size();
        }
        fw::engine::World::Clear();
        fw::engine::SceneManager::Reset();
        fw::engine::Time::Reset();
    }
    fw::engine::Paths::SetDataDir(oldData);
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
    state.counters["replay_bytes"] = static_cast<double>(bytes);
    state.counters["inputs"] = static_cast<double>(inputs);
    state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_RecordedDuel)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
