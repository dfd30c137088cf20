#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "player_model.h"

namespace fw::balance {

/// One rung of the survival ladder as one modelled player went through it.
struct RungRecord {
    /// The survival level played (PlayerData::LevelSurvival, from 0).
    int level = 0;
    /// Matches played until the win (maxTries when it never came).
    int tries = 0;
    bool firstTryWin = false;
    bool cleared = false;
    /// Mean game seconds of its matches (the player fighter's time alive, as the campaign counts).
    float matchSeconds = 0.0f;
    /// Coins paid by the settlements of its matches, and spent between and after them.
    std::int64_t coinsEarned = 0;
    std::int64_t coinsSpent = 0;
};

struct SurvivalOptions {
    PlayerSkill skill;
    std::uint64_t seed = 1;
    /// Ladder levels the run may climb; it stops once it has won this many.
    int levels = 50;
    /// Lost matches in a row on one rung after which the run stops there.
    int maxTries = 30;
    /// Game seconds after which a match that has not ended counts as lost.
    float matchLimitSeconds = 600.0f;
};

/// Climbs the survival ladder from a fresh profile, saved in the data folder Paths::DataDir()
/// points at, through the real survival scene stepped headless: each match plays the stored
/// survival level, the game's own settlement moves the ladder on a win, a loss is played again,
/// and between matches the coins go by SpendEarnings. Stops after `maxTries` losses in a row on
/// one rung or once `levels` rungs are won. Returns one record per rung played, in order (only
/// the last can be uncleared); `error` is set when the game could not start (the list is then
/// empty) or when a won match did not move the ladder by one.
std::vector<RungRecord> PlaySurvival(const SurvivalOptions& options, std::string& error);

/// The rungs a run won: the survival level it ended on.
int LevelsWon(const std::vector<RungRecord>& run);

}  // namespace fw::balance
