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
    /// Items in the inventory, and chests opened since the profile began, at the level's first start.
    int itemsOwned = 0, chestsOpened = 0;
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

/// What the spending rule carries from one match to the next.
struct Economy {
    /// Coins set aside for a common chest: a share of every match's pay (the coins stay in the
    /// profile; upgrades only spend what is above the fund).
    std::int64_t chestFund = 0;
    /// Game seconds of matches so far; they move the game's clock (see PlayDayMinutes).
    double playSeconds = 0.0;
    /// Chests opened so far (bought, free or from the gift), for the tables.
    int chestsOpened = 0;
};

/// The modelled players play half an hour a day: every game second of a match moves the
/// game's clock by 48 seconds, so the free-chest clocks run as they would for such a player.
inline constexpr double PlayDayMinutes = 30.0;
/// What one rank is worth in upgrade levels when the rule compares two items of a slot.
inline constexpr std::int32_t LevelsPerRank = 5;
/// The share of every match's coins that goes to the chest fund.
inline constexpr std::int64_t ChestFundPercent = 25;

/// Readies a run's economy: sets the game's clock from it and lets the settlement's victory
/// spin and the result screen's gift reach the rule (the shop hooks). `economy` must outlive
/// the run's matches.
void InstallEconomy(Economy& economy);
/// Undoes InstallEconomy (before its economy goes).
void RemoveEconomy();
/// Counts a match's game seconds and moves the game's clock with them.
void AdvanceClock(Economy& economy, double seconds);

/// The written spending rule, run after every match (won or lost), in this order:
/// 1. (On a win, inside the match: the victory spin's free spin is taken and its prize granted,
///    through the settlement. The gift on the result screen is opened while it is free, which
///    is its first two presses; the players watch no ads, so nothing needs a video.)
/// 2. Free chests: the rare and the epic chest are claimed whenever their clocks allow (the
///    common one needs a video and is left).
/// 3. Bought chests: an epic chest whenever 150 diamonds are held (diamonds buy nothing else
///    the players want); a common chest when the chest fund (ChestFundPercent of every match's
///    coins) reaches its 2000 coins, which the fund then gives up. A chest needs room for its
///    most rewards, as in the shop.
/// 4. Forging: for each kind, while three forgeable items (not a starting item) share a rank
///    below 5, the three of the highest level among them are forged; the equipped item takes
///    part (the armory unequips it first). Equal ranks make the forge certain: one item of the
///    next rank at the highest input level.
/// 5. Equipping: for each slot the owned item of the best worth, level + LevelsPerRank × rank,
///    is equipped when it beats the equipped one (the higher rank on equal worth). A rank is
///    worth about five levels: the next rank's base stats are some 20 % higher (1.05^4 ≈ 1.2)
///    and it brings stronger effects. So a fresh item of one rank more replaces one five levels
///    up, and an item raised by a forge (which keeps its level) always wins.
/// 6. Upgrades: while the coins above the fund cover it, buy the cheapest next level among the
///    equipped bow, outfit and jewel (the bow first on a tie).
/// `earned` is what the match paid. Returns the coins spent (chests and upgrades).
std::int64_t SpendEarnings(Economy& economy, std::int64_t earned);

}  // namespace fw::balance
