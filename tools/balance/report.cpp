/*
 * Turns the per-run match records of the modelled players into summary tables, CSV and PNG plots.
 * The campaign and survival halves work alike: a summarising step first folds one skill's runs
 * into per-level rows, and the text builders and plot writers call it themselves, so they need no
 * setup or order between them. Campaign rows are matched by position in the run, survival rows by
 * their level number. Both plots hand a drawing callback to one helper that owns the SDL surface
 * and renderer. Tables come back as strings; only the plots write to disk.
 */
#include "report.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <sstream>

#include <SDL.h>

#include "engine/render/renderer.h"
#include "engine/render/screenshot.h"

namespace fw::balance {

// Folds the runs position by position: entry i of each run goes into row i, so the runs must list
// their levels in the same order. Runs may differ in length. A row is averaged over the runs that
// got that far, not over all of them, so late rows can rest on fewer runs than early ones.
std::vector<LevelSummary> Summarise(const std::vector<std::vector<LevelRecord>>& runs) {
    std::vector<LevelSummary> out;
    for (const auto& run : runs) {
        for (std::size_t i = 0; i < run.size(); ++i) {
            // Since i rises by one from 0, at most one row is missing here. The first run to reach
            // a position gives the row its campaign number; later runs only add figures.
            if (out.size() <= i) out.push_back({.campaign = run[i].campaign});
            LevelSummary& s = out[i];
            const LevelRecord& r = run[i];
            ++s.runs;
            s.firstTryWinRate += r.firstTryWin ? 1.0f : 0.0f;
            s.meanTries += static_cast<float>(r.tries);
            s.maxTries = std::max(s.maxTries, r.tries);
            // Walls stay a plain count and the worst tries a maximum, so neither belongs in the
            // averaging below.
            s.walls += r.cleared ? 0 : 1;
            s.matchSeconds += r.matchSeconds;
            s.coinsEarned += static_cast<float>(r.coinsEarned);
            s.coinsSpent += static_cast<float>(r.coinsSpent);
            s.bowRank += static_cast<float>(r.bowRank), s.bowLevel += static_cast<float>(r.bowLevel);
            s.outfitRank += static_cast<float>(r.outfitRank), s.outfitLevel += static_cast<float>(r.outfitLevel);
            s.jewelRank += static_cast<float>(r.jewelRank), s.jewelLevel += static_cast<float>(r.jewelLevel);
            s.itemsOwned += static_cast<float>(r.itemsOwned), s.chestsOpened += static_cast<float>(r.chestsOpened);
        }
    }
    // Up to here the float fields hold sums; this pass turns them into means.
    for (LevelSummary& s : out) {
        const float n = static_cast<float>(std::max(s.runs, 1));
        // A new averaged field has to be added to this list as well, or it would be reported as a
        // sum. With two runs of 1 and 4 tries, meanTries goes from 5 to 2.5.
        for (float* f : {&s.firstTryWinRate, &s.meanTries, &s.matchSeconds, &s.coinsEarned, &s.coinsSpent, &s.bowRank,
                         &s.bowLevel, &s.outfitRank, &s.outfitLevel, &s.jewelRank, &s.jewelLevel, &s.itemsOwned,
                         &s.chestsOpened})
            *f /= n;
    }
    return out;
}

namespace {

// The arguments pass through C varargs, so their types must match the format and strings have to
// go in as c_str(). Text beyond 255 characters is cut off, which is why long headers are streamed
// directly.
std::string Format(const char* fmt, auto... args) {
    char buf[256];
    std::snprintf(buf, sizeof buf, fmt, args...);
    return buf;
}

// The line colour of a modelled player in the plots; `other` for a name without one.
engine::Color SkillColour(const std::string& skill, engine::Color other) {
    // A skill without an entry here still gets plotted, in the fallback colour that the caller
    // passes.
    if (skill == "new") return engine::Color::FromBytes(230, 120, 30);
    if (skill == "average") return engine::Color::FromBytes(40, 110, 220);
    if (skill == "expert") return engine::Color::FromBytes(200, 30, 60);
    return other;
}

// Draws a w × h picture on a software surface, white to start with, and writes it to `path` as
// PNG. `what` names the picture in the error.
bool DrawToPng(int w, int h, const std::string& what, const std::string& path, std::string& error,
               const std::function<void(engine::Renderer&)>& draw) {
    // The software renderer draws straight into this surface, so no window is needed. The surface
    // has to outlive the renderer, and each exit below frees what was created up to that point.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        error = "no surface for " + what + ": " + SDL_GetError();
        return false;
    }
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    if (!sdl) {
        error = "no software renderer for " + what + ": " + SDL_GetError();
        SDL_FreeSurface(surface);
        return false;
    }
    bool ok = true;
    {
        // The inner scope ends the wrapper's life before the SDL renderer it was built on is
        // destroyed. The screenshot is taken inside it, while the renderer and its finished
        // picture still exist.
        engine::Renderer r(sdl);
        r.Clear(engine::Color::White);
        draw(r);
        ok = engine::SaveScreenshot(sdl, path);
        if (!ok) error = what + " could not be written to " + path;
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace

// A campaign number holds the world in its hundreds and a zero-based level in the rest: 205 is
// world 2, level index 5.
std::string WorldTable(const RunsBySkill& runs) {
    std::ostringstream out;
    out << "| player | world | first-try win | mean tries | worst tries | match s | walls | "
           "ranks at world end (bow / outfit / jewel) | chests opened |\n"
        << "|---|---|---|---|---|---|---|---|---|\n";
    for (const auto& [skill, list] : runs) {
        const auto rows = Summarise(list);
        // There is no step here because the inner loop moves i. Its first pass always matches, as
        // world was read from that same row, so i advances and n is at least 1 for the divisions.
        for (std::size_t i = 0; i < rows.size();) {
            const int world = rows[i].campaign / 100;
            float win = 0, tries = 0, seconds = 0;
            int worst = 0, walls = 0, n = 0;
            const LevelSummary* last = &rows[i];
            // Groups neighbouring rows only, relying on a world's levels being played one after
            // another; a world met again later would get a second table row.
            for (; i < rows.size() && rows[i].campaign / 100 == world; ++i, ++n) {
                const LevelSummary& r = rows[i];
                // Each level weighs the same in the world's mean, however many runs reached it:
                // win rates of 1.0 over ten runs and 0.5 over two give 75 %.
                win += r.firstTryWinRate, tries += r.meanTries, seconds += r.matchSeconds;
                worst = std::max(worst, r.maxTries), walls += r.walls;
                last = &r;
            }
            out << Format("| %s | %d | %.0f %% | %.1f | %d | %.0f | %d | %.1f / %.1f / %.1f | %.0f |\n", skill.c_str(),
                          world, win / static_cast<float>(n) * 100.0f, tries / static_cast<float>(n), worst,
                          seconds / static_cast<float>(n), walls, last->bowRank, last->outfitRank, last->jewelRank,
                          last->chestsOpened);
        }
    }
    return out.str();
}

std::string MarkdownTable(const RunsBySkill& runs) {
    std::ostringstream out;
    for (const auto& [skill, list] : runs) {
        const auto rows = Summarise(list);
        // The heading counts every run of the skill, including those that ended before the later
        // rows.
        out << "\n### " << skill << " player (" << list.size() << " runs)\n\n"
            << "| level | first-try win | tries (mean/max) | walls | match s | coins earned | coins spent | "
               "bow r/lv | outfit r/lv | jewel r/lv | items / chests |\n"
            << "|---|---|---|---|---|---|---|---|---|---|---|\n";
        // Levels are shown from 1, so campaign 205 prints as 2-6. Bow, outfit and jewel levels are
        // shifted by one in the same way, while ranks are printed as stored.
        for (const LevelSummary& s : rows)
            out << Format(
                "| %d-%d | %.0f %% | %.1f / %d | %d | %.0f | %.0f | %.0f | %.1f/%.0f | %.1f/%.0f | %.1f/%.0f | %.0f / %.0f "
                "|\n",
                s.campaign / 100, s.campaign % 100 + 1, s.firstTryWinRate * 100.0f, s.meanTries, s.maxTries, s.walls,
                s.matchSeconds, s.coinsEarned, s.coinsSpent, s.bowRank, s.bowLevel + 1, s.outfitRank, s.outfitLevel + 1,
                s.jewelRank, s.jewelLevel + 1, s.itemsOwned, s.chestsOpened);
    }
    return out.str();
}

// Unlike the Markdown table, this keeps the stored numbering: campaign 205 becomes world 2, level
// 5, and gear levels are not shifted. Skill names are written unquoted, so they must not contain a
// comma.
std::string Csv(const RunsBySkill& runs) {
    std::ostringstream out;
    out << "skill,world,level,runs,first_try_win_rate,mean_tries,max_tries,walls,match_seconds,coins_earned,"
           "coins_spent,bow_rank,bow_level,outfit_rank,outfit_level,jewel_rank,jewel_level,items_owned,chests_opened\n";
    for (const auto& [skill, list] : runs)
        for (const LevelSummary& s : Summarise(list))
            out << skill
                << Format(",%d,%d,%d,%.3f,%.2f,%d,%d,%.1f,%.1f,%.1f,%.2f,%.2f,%.2f,%.2f,%.2f,%.2f,%.1f,%.1f\n",
                          s.campaign / 100, s.campaign % 100, s.runs, s.firstTryWinRate, s.meanTries, s.maxTries,
                          s.walls, s.matchSeconds, s.coinsEarned, s.coinsSpent, s.bowRank, s.bowLevel, s.outfitRank,
                          s.outfitLevel, s.jewelRank, s.jewelLevel, s.itemsOwned, s.chestsOpened);
    return out.str();
}

bool WritePlot(const RunsBySkill& runs, const std::string& path, std::string& error) {
    constexpr int W = 1400, H = 800;
    return DrawToPng(W, H, "the plot", path, error, [&](engine::Renderer& r) {
        using engine::Color;
        using engine::Vec2;
        // Two panels in layout pixels, y down: win rate 0..1 on top, match seconds 0..180 below.
        constexpr float left = 60.0f, right = W - 20.0f;
        struct Panel {
            float top, bottom, max;
        };
        const Panel win{30.0f, 370.0f, 1.0f}, time{430.0f, 770.0f, 180.0f};
        std::size_t levels = 0;
        std::vector<int> campaigns;
        // The skill with the longest list of levels sets the horizontal axis and the world
        // borders. Lines of skills that got less far simply end earlier.
        for (const auto& [skill, list] : runs) {
            const auto rows = Summarise(list);
            if (rows.size() > levels) {
                levels = rows.size();
                campaigns.clear();
                for (const auto& s : rows) campaigns.push_back(s.campaign);
            }
        }
        // With a single level there is no gap to divide by, so the step is 0 and the point sits on
        // the left edge.
        const float step = levels > 1 ? (right - left) / static_cast<float>(levels - 1) : 0.0f;
        auto X = [&](std::size_t i) { return left + step * static_cast<float>(i); };
        // Values beyond the panel are pinned to its edge: a 200 s match is drawn at the 180 s
        // line. A win rate of 0.5 gives 370 - 0.5 * 340 = 200.
        auto Y = [](const Panel& p, float v) {
            return p.bottom - std::clamp(v / p.max, 0.0f, 1.0f) * (p.bottom - p.top);
        };
        const Color band = Color::FromBytes(225, 240, 225), grid = Color::FromBytes(200, 200, 200),
                    axis = Color::FromBytes(60, 60, 60);
        // Target bands: 50–80 % first-try wins, 30–120 s a match.
        r.FillRect(left, Y(win, 0.8f), right - left, Y(win, 0.5f) - Y(win, 0.8f), band);
        // With y pointing down, the larger value is the top edge: 120 s lies at about 543 and 30 s
        // at about 713, which leaves a height of 170.
        r.FillRect(left, Y(time, 120.0f), right - left, Y(time, 30.0f) - Y(time, 120.0f), band);
        for (const Panel& p : {win, time}) {
            for (int k = 0; k <= 4; ++k) {
                const float y = p.bottom - (p.bottom - p.top) * static_cast<float>(k) / 4.0f;
                r.Line({left, y}, {right, y}, 1.0f, grid);
            }
            r.OutlineRect(left, p.top, right - left, p.bottom - p.top, axis, 2.0f);
        }
        // World borders.
        for (std::size_t i = 1; i < campaigns.size(); ++i)
            if (campaigns[i] / 100 != campaigns[i - 1] / 100) {
                // The border falls halfway between the last level of one world and the first of
                // the next, so it crosses no data point.
                const float x = (X(i) + X(i - 1)) * 0.5f;
                for (const Panel& p : {win, time}) r.Line({x, p.top}, {x, p.bottom}, 2.0f, axis);
            }
        for (const auto& [skill, list] : runs) {
            const auto rows = Summarise(list);
            const Color c = SkillColour(skill, axis);
            for (std::size_t i = 0; i < rows.size(); ++i) {
                const Vec2 a{X(i), Y(win, rows[i].firstTryWinRate)}, b{X(i), Y(time, rows[i].matchSeconds)};
                r.FillCircle(a, 3.0f, c);
                r.FillCircle(b, 3.0f, c);
                // The first level has no earlier point to join to.
                if (i == 0) continue;
                r.Line({X(i - 1), Y(win, rows[i - 1].firstTryWinRate)}, a, 2.0f, c);
                r.Line({X(i - 1), Y(time, rows[i - 1].matchSeconds)}, b, 2.0f, c);
            }
        }
    });
}

// --- the survival ladder ---------------------------------------------------------------------------

ClimbSummary SummariseClimbs(const std::vector<std::vector<RungRecord>>& runs) {
    ClimbSummary c;
    int rungs = 0, firstTries = 0;
    float seconds = 0.0f;
    for (const auto& run : runs) {
        const int won = LevelsWon(run);
        // The first run seeds the minimum, which would otherwise stay at its initial 0. This works
        // only while the run counter is raised after this line.
        c.minReached = c.runs == 0 ? won : std::min(c.minReached, won);
        c.maxReached = std::max(c.maxReached, won);
        c.meanReached += static_cast<float>(won);
        // The condition groups as (empty or last rung cleared) ? 1 : 0. Testing for an empty run
        // first keeps back() from being called on one.
        c.capped += run.empty() || run.back().cleared ? 1 : 0;
        ++c.runs;
        for (const RungRecord& r : run) {
            c.matches += r.tries;
            // The rung's match time is weighted by its tries, so the result is a mean per match
            // and not per rung. One try at 60 s and three at 100 s give 360 / 4 = 90 s, not 80.
            seconds += r.matchSeconds * static_cast<float>(r.tries);
            ++rungs;
            firstTries += r.firstTryWin ? 1 : 0;
        }
    }
    // Each mean has its own divisor, and with nothing to divide by it stays 0.
    if (c.runs > 0) c.meanReached /= static_cast<float>(c.runs);
    if (c.matches > 0) c.matchSeconds = seconds / static_cast<float>(c.matches);
    if (rungs > 0) c.firstTryWinRate = static_cast<float>(firstTries) / static_cast<float>(rungs);
    return c;
}

std::vector<RungSummary> SummariseRungs(const std::vector<std::vector<RungRecord>>& runs) {
    // Keying by level lets runs contribute whichever rungs they hold, and the map hands them back
    // in ascending order. A level enters the map only once a record names it, so gaps are possible
    // in the result.
    std::map<int, RungSummary> by;
    for (const auto& run : runs)
        for (const RungRecord& r : run) {
            // A level met for the first time starts from a zeroed summary.
            RungSummary& s = by[r.level];
            s.level = r.level;
            ++s.runs;
            s.firstTryWinRate += r.firstTryWin ? 1.0f : 0.0f;
            s.meanTries += static_cast<float>(r.tries);
            s.maxTries = std::max(s.maxTries, r.tries);
            s.walls += r.cleared ? 0 : 1;
            s.matchSeconds += r.matchSeconds;
            s.coinsEarned += static_cast<float>(r.coinsEarned);
            s.coinsSpent += static_cast<float>(r.coinsSpent);
        }
    std::vector<RungSummary> out;
    for (auto& [level, s] : by) {
        const float n = static_cast<float>(std::max(s.runs, 1));
        for (float* f : {&s.firstTryWinRate, &s.meanTries, &s.matchSeconds, &s.coinsEarned, &s.coinsSpent}) *f /= n;
        out.push_back(s);
    }
    return out;
}

std::string SurvivalMarkdown(const SurvivalBySkill& runs) {
    std::ostringstream out;
    out << "\n| player | runs | ladder levels won (mean / min / max) | runs at the limit | matches | match s | "
           "first-try win |\n"
        << "|---|---|---|---|---|---|---|\n";
    for (const auto& [skill, list] : runs) {
        const ClimbSummary c = SummariseClimbs(list);
        out << Format("| %s | %d | %.1f / %d / %d | %d | %d | %.0f | %.0f %% |\n", skill.c_str(), c.runs, c.meanReached,
                      c.minReached, c.maxReached, c.capped, c.matches, c.matchSeconds, c.firstTryWinRate * 100.0f);
    }
    // The first ten rungs, then every tenth: where the ladder starts and how it steepens.
    std::map<std::string, std::map<int, RungSummary>> rungs;
    // Stays -1 when no skill has a rung, so the level loop below prints no rows.
    int top = -1;
    for (const auto& [skill, list] : runs)
        for (const RungSummary& s : SummariseRungs(list)) {
            rungs[skill][s.level] = s;
            top = std::max(top, s.level);
        }
    out << "\nPer ladder level: first-try win rate, and tries mean / max (runs that reached the level).\n\n| level |";
    for (const auto& [skill, list] : runs) out << ' ' << skill << " first-try | " << skill << " tries |";
    out << "\n|---|";
    // One column for the level and two for each skill. Header, separator and rows all walk the
    // same map, which keeps the columns in line.
    for (std::size_t i = 0; i < runs.size(); ++i) out << "---|---|";
    out << '\n';
    for (int level = 0; level <= top; ++level) {
        // Stored levels start at 0, so this lets 0 to 9 through and then 19, 29 and so on, shown
        // as 1 to 10, 20, 30.
        if (level >= 10 && (level + 1) % 10 != 0) continue;
        out << "| " << level + 1 << " |";
        for (const auto& [skill, list] : runs) {
            // A skill whose runs hold no rungs gets an empty map here, and its cells fall through
            // to the dashes.
            const auto& mine = rungs[skill];
            const auto found = mine.find(level);
            if (found == mine.end()) {
                out << " – | – |";
                continue;
            }
            const RungSummary& s = found->second;
            out << Format(" %.0f %% | %.1f / %d (%d) |", s.firstTryWinRate * 100.0f, s.meanTries, s.maxTries, s.runs);
        }
        out << '\n';
    }
    return out.str();
}

// Ladder levels are written from 1 here, as in the Markdown table. Rungs that none of a skill's
// runs played have no row.
std::string SurvivalCsv(const SurvivalBySkill& runs) {
    std::ostringstream out;
    out << "skill,ladder_level,runs,first_try_win_rate,mean_tries,max_tries,walls,match_seconds,coins_earned,"
           "coins_spent\n";
    for (const auto& [skill, list] : runs)
        for (const RungSummary& s : SummariseRungs(list))
            out << skill
                << Format(",%d,%d,%.3f,%.2f,%d,%d,%.1f,%.1f,%.1f\n", s.level + 1, s.runs, s.firstTryWinRate,
                          s.meanTries, s.maxTries, s.walls, s.matchSeconds, s.coinsEarned, s.coinsSpent);
    return out.str();
}

bool WriteSurvivalPlot(const SurvivalBySkill& runs, const std::string& path, std::string& error) {
    constexpr int W = 1000, H = 600;
    return DrawToPng(W, H, "the survival plot", path, error, [&](engine::Renderer& r) {
        using engine::Color;
        using engine::Vec2;
        // Two panels, both 0..1: the share of runs that reached each level, and its first-try wins.
        constexpr float left = 60.0f, right = W - 20.0f;
        struct Panel {
            float top, bottom;
        };
        const Panel reached{30.0f, 280.0f}, win{330.0f, 580.0f};
        // This is a count of levels, one more than the highest stored level. It starts at 1 so
        // that an empty set of runs still gives a usable axis.
        int top = 1;
        for (const auto& [skill, list] : runs)
            for (const RungSummary& s : SummariseRungs(list)) top = std::max(top, s.level + 1);
        const float step = (right - left) / static_cast<float>(std::max(top - 1, 1));
        auto X = [&](int level) { return left + step * static_cast<float>(level); };
        auto Y = [](const Panel& p, float v) { return p.bottom - std::clamp(v, 0.0f, 1.0f) * (p.bottom - p.top); };
        const Color grid = Color::FromBytes(200, 200, 200), axis = Color::FromBytes(60, 60, 60);
        for (const Panel& p : {reached, win}) {
            for (int k = 0; k <= 4; ++k) {
                const float y = p.bottom - (p.bottom - p.top) * static_cast<float>(k) / 4.0f;
                r.Line({left, y}, {right, y}, 1.0f, grid);
            }
            // A tick every ten ladder levels.
            for (int level = 9; level < top; level += 10) r.Line({X(level), p.top}, {X(level), p.bottom}, 1.0f, grid);
            r.OutlineRect(left, p.top, right - left, p.bottom - p.top, axis, 2.0f);
        }
        for (const auto& [skill, list] : runs) {
            const Color c = SkillColour(skill, axis);
            // The share is taken over all of the skill's runs, including those that stopped early:
            // 3 of 4 runs at a rung give 0.75, drawn at y = 280 - 0.75 * 250 = 92.5.
            const float n = static_cast<float>(std::max<std::size_t>(list.size(), 1));
            const auto rows = SummariseRungs(list);
            bool first = true;
            Vec2 lastA, lastB;
            for (std::size_t i = 0; i < rows.size(); ++i) {
                const RungSummary& s = rows[i];
                // A rung has few runs, so its win rate is drawn as the mean of five neighbours.
                float sum = 0.0f;
                int count = 0;
                // The window runs from two rows before to two after and shrinks at the ends: row 0
                // averages rows 0 to 2. Testing i first keeps the unsigned subtraction from
                // wrapping round. Each row in the window counts equally, whatever its number of
                // runs.
                for (std::size_t k = i >= 2 ? i - 2 : 0; k < std::min(rows.size(), i + 3); ++k, ++count)
                    sum += rows[k].firstTryWinRate;
                const Vec2 a{X(s.level), Y(reached, static_cast<float>(s.runs) / n)},
                    b{X(s.level), Y(win, sum / static_cast<float>(std::max(count, 1)))};
                r.FillCircle(a, 3.0f, c);
                r.FillCircle(b, 3.0f, c);
                if (!first) {
                    r.Line(lastA, a, 2.0f, c);
                    r.Line(lastB, b, 2.0f, c);
                }
                first = false;
                // Kept for the next row's line segments; where levels are missing, the line runs
                // straight across the gap.
                lastA = a, lastB = b;
            }
        }
    });
}

}  // namespace fw::balance
