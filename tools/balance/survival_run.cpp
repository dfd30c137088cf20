#include "survival_run.h"

#include <algorithm>

#include "campaign_run.h"
#include "combat/stickman.h"
#include "data/game_data.h"
#include "data/player_data.h"
#include "engine/app/app.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/routine.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "modes/survival_mode.h"
#include "modes/survival_scene.h"
#include "modes/survival_screens.h"

namespace fw::balance {

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A fresh frame world for the next match, as loading a scene would leave it.
void ClearWorld() {
    engine::World::Clear();
    engine::RoutineScheduler::Clear();
    engine::SceneManager::Reset();
    engine::Time::Reset();
    engine::PhysicsWorld::Reset();
}

struct MatchResult {
    bool win = false;
    float seconds = 0.0f;
    std::int64_t coins = 0;
};

MatchResult PlayMatch(engine::App& app, const SurvivalOptions& options) {
    ClearWorld();
    // Regular survival as the menu loads it: the energy its gate asks; the scene's fresh game
    // data is not in the free trial (checked by the caller through the ladder's move).
    PlayerData::SetEnergy(std::max(PlayerData::Energy(), PlayerData::MaxEnergy()));
    SurvivalMode* mode = BuildSurvivalScene(SurvivalSettings{});
    std::string line;
    mode->OnResult.Add([&line](const std::string& l) { line = l; });
    engine::Ref<SurvivalMode> modeRef = mode;
    app.Frame(kFrame, false);
    app.Frame(kFrame, false);
    if (SurvivalPregameUI* pre = mode->pregame.Get()) pre->StartPlayGame();
    const std::int64_t coinsBefore = PlayerData::Coin();
    float declineWait = 0.0f;
    const int frameLimit = static_cast<int>(options.matchLimitSeconds / kFrame);
    int frame = 0;
    for (; frame < frameLimit && line.empty() && modeRef; ++frame) {
        if (Stickman* p = mode->Player(); p && !p->gameObject->GetComponent<ModelPlayer>()) {
            auto* model = p->gameObject->AddComponent<ModelPlayer>();
            model->skill = options.skill;
            model->archer = p;
            model->mode = modeRef;
        }
        // The modelled player does not watch ads: it lets the respawn offer go after a second.
        if (SurvivalIngameUI* ui = mode->ingame.Get();
            ui && ui->groupRespawn && ui->groupRespawn->ActiveInHierarchy()) {
            declineWait += kFrame;
            if (declineWait > 1.0f) {
                declineWait = 0.0f;
                ui->NoThanks();
            }
        }
        app.Frame(kFrame, false);
    }
    MatchResult r;
    if (line.empty()) {
        r.seconds = options.matchLimitSeconds;  // a sponge: counted lost at the limit
    } else {
        r.win = line.find(" result=win ") != std::string::npos;
        const Stickman* p = modeRef ? mode->Player() : nullptr;
        r.seconds = p ? p->time : static_cast<float>(frame) * kFrame;
    }
    r.coins = PlayerData::Coin() - coinsBefore;
    return r;
}

}  // namespace

int LevelsWon(const std::vector<RungRecord>& run) {
    int won = 0;
    for (const RungRecord& r : run) won += r.cleared ? 1 : 0;
    return won;
}

std::vector<RungRecord> PlaySurvival(const SurvivalOptions& options, std::string& error) {
    engine::App app(engine::AppOptions{.headless = true, .mute = true}, engine::App::Backend::None);
    if (!app.Init()) {
        error = "the headless app did not start";
        return {};
    }
    engine::Random::InitState(options.seed);
    ClearWorld();
    engine::GameObject::Create("GameData")->AddComponent<GameData>();
    if (!GameData::instance || GameData::instance->worldList.empty()) {
        error = "the level map or the item catalogue did not load (see the log)";
        return {};
    }

    Economy economy;
    InstallEconomy(economy);
    std::vector<RungRecord> out;
    while (static_cast<int>(out.size()) < options.levels) {
        RungRecord r;
        r.level = PlayerData::LevelSurvival();
        float seconds = 0.0f;
        for (int attempt = 1; attempt <= options.maxTries; ++attempt) {
            const MatchResult m = PlayMatch(app, options);
            r.tries = attempt;
            seconds += m.seconds;
            r.coinsEarned += m.coins;
            AdvanceClock(economy, m.seconds);
            // Spent after every match: a loss still pays the rung's base gold.
            r.coinsSpent += SpendEarnings(economy, m.coins);
            if (m.win) {
                r.cleared = true;
                r.firstTryWin = attempt == 1;
                break;
            }
        }
        r.matchSeconds = seconds / static_cast<float>(std::max(r.tries, 1));
        out.push_back(r);
        if (!r.cleared) break;
        // The game's settlement moves the ladder; a win that did not is a fault worth stopping on.
        if (PlayerData::LevelSurvival() != r.level + 1) {
            error = "a won survival match at level " + std::to_string(r.level + 1) + " left the ladder at level " +
                    std::to_string(PlayerData::LevelSurvival() + 1);
            break;
        }
    }
    RemoveEconomy();
    ClearWorld();
    return out;
}

}  // namespace fw::balance
