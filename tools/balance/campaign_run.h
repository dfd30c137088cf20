#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "player_model.h"

namespace fw::balance {

/// One level as one modelled player went through it.
struct LevelRecord {
    /// world × 100 + level.
    int campaign = 0;
    /// Matches played until the win (maxTries when it never came).
    int tries = 0;
    bool firstTryWin = false;
    bool cleared = false;
    /// Mean game seconds of its matches, from the start button to the result.
    float matchSeconds = 0.0f;
    /// Coins paid by the settlements of its matches, and spent right after the win.
    std::int64_t coinsEarned = 0;
    std::int64_t coinsSpent = 0;
    /// The equipped items when the level was first started: rank and level (from 0) of the
    /// bow, the outfit and the jewel.
    int bowRank = 0, bowLevel = 0, outfitRank = 0, outfitLevel = 0, jewelRank = 0, jewelLevel = 0;
};

struct RunOptions {
    PlayerSkill skill;
    std::uint64_t seed = 1;
    /// Levels played per world, spread evenly and always taking the first and the last; 0 plays
    /// every level. A level left out pays its missions' gold as if won with every star.
    int levelsPerWorld = 0;
    /// Matches before a level counts as a wall and the run moves on.
    int maxTries = 30;
    /// Game seconds after which a match that has not ended counts as lost.
    float matchLimitSeconds = 600.0f;
};

/// The levels a run plays, in order: every level, or `perWorld` of each world.
std::vector<int> LevelsToPlay(const std::vector<int>& levelCounts, int perWorld);

/// Plays the campaign from a fresh profile, saved in the data folder Paths::DataDir() points
/// at, with the real campaign scene stepped headless. Between matches it spends the coins by
/// SpendEarnings. Returns one record per level played; `error` is set when the game could not
/// start (no content, say), and the list is then empty.
std::vector<LevelRecord> PlayCampaign(const RunOptions& options, std::string& error);

/// The written spending rule, run after every won match: while the coins cover it, buy the
/// cheapest next level among the equipped bow, outfit and jewel (the bow first on a tie), so
/// the three rise together and nothing is kept back. Returns the coins spent.
std::int64_t SpendEarnings();

}  // namespace fw::balance
