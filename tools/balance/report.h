#pragma once

#include <map>
#include <string>
#include <vector>

#include "campaign_run.h"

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

/// The Markdown table: one row per level, the skills side by side.
std::string MarkdownTable(const RunsBySkill& runs);
/// The same figures, one row per skill and level, with a header.
std::string Csv(const RunsBySkill& runs);
/// Draws first-try win rate (top) and match time (bottom) over the campaign, a line per skill,
/// with the world borders and the target bands, through the game's renderer on a software
/// surface, and writes it to `path`. False, with the reason in `error`, when that fails.
bool WritePlot(const RunsBySkill& runs, const std::string& path, std::string& error);

}  // namespace fw::balance
