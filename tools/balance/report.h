#pragma once

#include <map>
#include <string>
#include <vector>

#include "campaign_run.h"
#include "survival_run.h"

namespace fw::balance {

/// One level over every run of one modelled player.
struct LevelSummary {
    int campaign = 0;
    int runs = 0;
    float firstTryWinRate = 0.0f;
    float meanTries = 0.0f;
    int maxTries = 0;
    /// Runs in which the level was never won.
    int walls = 0;
    float matchSeconds = 0.0f;
    float coinsEarned = 0.0f, coinsSpent = 0.0f;
    /// Means over the runs, at the level's first start.
    float bowRank = 0, bowLevel = 0, outfitRank = 0, outfitLevel = 0, jewelRank = 0, jewelLevel = 0;
    /// Means over the runs, at the level's first start: items owned, chests opened so far.
    float itemsOwned = 0, chestsOpened = 0;
};

/// Skill name → the runs' records.
using RunsBySkill = std::map<std::string, std::vector<std::vector<LevelRecord>>>;

/// Per-level means of the runs (levels in the order they were played).
std::vector<LevelSummary> Summarise(const std::vector<std::vector<LevelRecord>>& runs);

/// The summary by world: for each player and world the mean first-try win rate, tries and
/// match seconds of its levels, the worst tries, the walls, and the ranks and chests at the
/// world's last level.
std::string WorldTable(const RunsBySkill& runs);
/// The Markdown table: one row per level, the skills side by side.
std::string MarkdownTable(const RunsBySkill& runs);
/// The same figures, one row per skill and level, with a header.
std::string Csv(const RunsBySkill& runs);
/// Draws first-try win rate (top) and match time (bottom) over the campaign, a line per skill,
/// with the world borders and the target bands, through the game's renderer on a software
/// surface, and writes it to `path`. False, with the reason in `error`, when that fails.
bool WritePlot(const RunsBySkill& runs, const std::string& path, std::string& error);

/// One survival rung over the runs of one modelled player that reached it.
struct RungSummary {
    int level = 0;
    /// Runs that played the rung.
    int runs = 0;
    float firstTryWinRate = 0.0f;
    float meanTries = 0.0f;
    int maxTries = 0;
    /// Runs that stopped on it.
    int walls = 0;
    float matchSeconds = 0.0f;
    float coinsEarned = 0.0f, coinsSpent = 0.0f;
};

/// One modelled player's climbs of the survival ladder.
struct ClimbSummary {
    int runs = 0;
    /// Ladder levels won by the end of a run: mean, least, most.
    float meanReached = 0.0f;
    int minReached = 0, maxReached = 0;
    /// Runs that stopped at the level limit rather than on a wall.
    int capped = 0;
    int matches = 0;
    /// Mean game seconds of a match, over every match played.
    float matchSeconds = 0.0f;
    /// First-try wins over every rung played.
    float firstTryWinRate = 0.0f;
};

/// Skill name → the survival runs' records.
using SurvivalBySkill = std::map<std::string, std::vector<std::vector<RungRecord>>>;

ClimbSummary SummariseClimbs(const std::vector<std::vector<RungRecord>>& runs);
/// Per-rung figures, by ladder level from the first; a rung no run reached is left out.
std::vector<RungSummary> SummariseRungs(const std::vector<std::vector<RungRecord>>& runs);

/// The survival tables: one row per skill, then first-try win rate and tries of the first
/// ladder levels (and every tenth after them), the skills side by side.
std::string SurvivalMarkdown(const SurvivalBySkill& runs);
/// Per-rung figures, one row per skill and ladder level, with a header.
std::string SurvivalCsv(const SurvivalBySkill& runs);
/// Draws the share of runs that reached each ladder level (top) and its first-try win rate,
/// averaged over five neighbouring levels (bottom), a line per skill, the same way as WritePlot,
/// and writes it to `path`.
bool WriteSurvivalPlot(const SurvivalBySkill& runs, const std::string& path, std::string& error);

}  // namespace fw::balance
