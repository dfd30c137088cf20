#include "survival_run.h"

#include <algorithm>

#include "campaign_run.h"
#include "match_driver.h"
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
    engine::Ref<SurvivalMode> modeRef = BuildSurvivalScene(SurvivalSettings{});
    const std::int64_t coinsBefore = PlayerData::Coin();
    const DrivenMatch played = DriveMatch(app, modeRef, options.skill, options.matchLimitSeconds);
    const std::string& line = played.line;
    MatchResult r;
    if (line.empty()) {
        r.seconds = options.matchLimitSeconds;  // a sponge: counted lost at the limit
    } else {
        r.win = line.find(" result=win ") != std::string::npos;
        const Stickman* p = modeRef ? modeRef->Player() : nullptr;
        r.seconds = p ? p->time : static_cast<float>(played.frames) * kFrame;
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
    if (!StartRun(app, options.seed, error)) return {};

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
