// fw_balance: plays the whole campaign and climbs the survival ladder with modelled players,
// many runs in parallel processes, and writes the per-level tables, CSVs and plots.
//
//   fw_balance [--mode campaign|survival|both] [--skill new|average|expert|all] [--runs N]
//              [--jobs J] [--seed S] [--levels-per-world K] [--max-tries T]
//              [--survival-levels L] [--out DIR] [--assets DIR] [--check]
//
// Every run is its own process with its own temporary data folder (its saves), so runs share
// nothing and a crash in one is reported, not hidden. --max-tries is the losses in a row that
// make a campaign level or a survival rung a wall. --check fails (exit 1) when a campaign level
// was never won in some run, or when the expert never won the survival ladder's first level.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "campaign_run.h"
#include "engine/core/paths.h"
#include "engine/prefs/prefs.h"
#include "report.h"
#include "survival_run.h"

namespace fs = std::filesystem;
using namespace fw::balance;

namespace {

// With these defaults there are three skills, two modes and 8 runs of each, which makes 48 child
// processes, at most 8 of them at a time. Parse lets seed and levelsPerWorld be 0; the other
// numbers start at 1.
struct Args {
    std::vector<std::string> skills{"new", "average", "expert"};
    int runs = 8;
    int jobs = 8;
    std::uint64_t seed = 1;
    int levelsPerWorld = 0;
    int maxTries = 30;
    int survivalLevels = 50;
    bool campaign = true, survival = true;
    std::string out = "balance-out";
    std::string assets = FW_SOURCE_ASSETS;
    bool check = false;
};

// Does not return, so callers may go on as if their input were good. Exit code 2 keeps a wrong
// command line apart from a failed run or check, which exit with 1.
[[noreturn]] void Usage(const std::string& why) {
    std::fprintf(stderr,
                 "fw_balance: %s\nusage: fw_balance [--mode campaign|survival|both] [--skill new|average|expert|all] "
                 "[--runs N] [--jobs J] [--seed S] [--levels-per-world K] [--max-tries T] [--survival-levels L] "
                 "[--out DIR] [--assets DIR] [--check]\n",
                 why.c_str());
    std::exit(2);
}

// Text after the digits, as in "8x", is refused through end. The upper limit keeps the cast to int
// exact and also catches overflow, because strtol then returns the largest long.
int Positive(const std::string& flag, const char* value, int min) {
    char* end = nullptr;
    const long v = std::strtol(value, &end, 10);
    if (!end || *end || v < min || v > 100000) Usage(flag + " needs a whole number from " + std::to_string(min));
    return static_cast<int>(v);
}

Args Parse(int argc, char** argv) {
    Args a;
    for (int i = 1; i < argc; ++i) {
        const std::string f = argv[i];
        if (f == "--check") {
            a.check = true;
            continue;
        }
        // Comes before the flag's name is looked at, since every flag other than --check takes a
        // value. A lone --help ends here too and prints the usage text.
        if (i + 1 >= argc) Usage(f == "--help" ? "help" : "missing value for " + f);
        const char* v = argv[++i];
        if (f == "--mode") {
            const std::string m = v;
            if (m != "campaign" && m != "survival" && m != "both") Usage("unknown mode '" + m + "'");
            // Each mode is switched off by the name of the other, so "both" leaves the two of them
            // on.
            a.campaign = m != "survival";
            a.survival = m != "campaign";
        } else if (f == "--skill") {
            // Leaves the list as it stands, which by default holds the three skills.
            if (std::string(v) == "all") continue;
            bool ok = false;
            // Called just to test the name. RunChild looks it up again without checking ok and
            // relies on this refusal.
            SkillByName(v, ok);
            if (!ok) Usage(std::string("unknown skill '") + v + "'");
            a.skills = {v};
        } else if (f == "--runs")
            a.runs = Positive(f, v, 1);
        else if (f == "--jobs")
            a.jobs = Positive(f, v, 1);
        else if (f == "--seed")
            a.seed = static_cast<std::uint64_t>(Positive(f, v, 0));
        else if (f == "--levels-per-world")
            a.levelsPerWorld = Positive(f, v, 0);
        else if (f == "--max-tries")
            a.maxTries = Positive(f, v, 1);
        else if (f == "--survival-levels")
            a.survivalLevels = Positive(f, v, 1);
        else if (f == "--out")
            a.out = v;
        else if (f == "--assets")
            a.assets = v;
        else
            Usage("unknown flag " + f);
    }
    return a;
}

// A record per line: campaign tries firstTryWin cleared seconds earned spent, the six
// equipment figures, items owned and chests opened.
void WriteRecords(const std::vector<LevelRecord>& records, const std::string& path) {
    // Plain fields with spaces between them and no header: ReadRecords takes them back by
    // position, so a field added, removed or moved here must change there as well.
    std::ofstream out(path);
    for (const LevelRecord& r : records)
        out << r.campaign << ' ' << r.tries << ' ' << r.firstTryWin << ' ' << r.cleared << ' ' << r.matchSeconds << ' '
            << r.coinsEarned << ' ' << r.coinsSpent << ' ' << r.bowRank << ' ' << r.bowLevel << ' ' << r.outfitRank
            << ' ' << r.outfitLevel << ' ' << r.jewelRank << ' ' << r.jewelLevel << ' ' << r.itemsOwned << ' '
            << r.chestsOpened << '\n';
}

// Reading stops at the first record that lacks a field, and that record is dropped. A missing file
// gives an empty list, which main takes as a run without results.
std::vector<LevelRecord> ReadRecords(const std::string& path) {
    std::vector<LevelRecord> out;
    std::ifstream in(path);
    LevelRecord r;
    while (in >> r.campaign >> r.tries >> r.firstTryWin >> r.cleared >> r.matchSeconds >> r.coinsEarned >>
           r.coinsSpent >> r.bowRank >> r.bowLevel >> r.outfitRank >> r.outfitLevel >> r.jewelRank >> r.jewelLevel >> r.itemsOwned >> r.chestsOpened)
        out.push_back(r);
    return out;
}

// A survival record per line: level tries firstTryWin cleared seconds earned spent.
void WriteRungs(const std::vector<RungRecord>& records, const std::string& path) {
    // The order of the fields must match ReadRungs, as with the campaign records.
    std::ofstream out(path);
    for (const RungRecord& r : records)
        out << r.level << ' ' << r.tries << ' ' << r.firstTryWin << ' ' << r.cleared << ' ' << r.matchSeconds << ' '
            << r.coinsEarned << ' ' << r.coinsSpent << '\n';
}

std::vector<RungRecord> ReadRungs(const std::string& path) {
    std::vector<RungRecord> out;
    std::ifstream in(path);
    RungRecord r;
    while (in >> r.level >> r.tries >> r.firstTryWin >> r.cleared >> r.matchSeconds >> r.coinsEarned >> r.coinsSpent)
        out.push_back(r);
    return out;
}

// One child process. The folder holds its saves, its log and the result file through which it
// hands its records to the parent. main fills the members by position, so their order matters.
struct Job {
    bool survival = false;
    std::string skill;
    int run = 0;
    fs::path folder;
};

// The child's whole life: its own data folder and saves, then the campaign or the ladder.
[[noreturn]] void RunChild(const Args& a, const Job& job) {
    const fs::path data = job.folder / "data";
    // Also creates the run's folder above it, which must exist before the log can be opened there.
    fs::create_directories(data);
    // The game's log goes to the run's folder, not the terminal.
    if (!std::freopen((job.folder / "stderr.log").c_str(), "w", stderr)) std::_Exit(3);
    // The scene prints each result line; the table is the parent's output.
    if (!std::freopen("/dev/null", "w", stdout)) std::_Exit(3);
    // The data folder is set and the saves are opened before any play starts, so the child's
    // progress stays in its own folder.
    fw::engine::Paths::SetDataDir(data.string());
    fw::engine::Paths::SetAssetsDir(a.assets);
    fw::engine::Prefs::OpenFile((data / "prefs.db").string());
    bool ok = false;
    // With --seed 1, run 2 gets 1000003 + 15838 = 1015841 plus a remainder from 0 to 976 for the
    // skill. Because 976 is less than 7919, runs with different numbers cannot get the same seed
    // under one --seed. The campaign and survival runs of the same skill and number share theirs.
    // std::hash differs between standard libraries, so a seed repeats a run just where the library
    // is the same.
    const std::uint64_t seed =
        a.seed * 1000003u + static_cast<std::uint64_t>(job.run) * 7919u + std::hash<std::string>{}(job.skill) % 977u;
    std::string error;
    if (job.survival) {
        SurvivalOptions o;
        o.skill = SkillByName(job.skill, ok);
        o.seed = seed;
        o.levels = a.survivalLevels;
        o.maxTries = a.maxTries;
        const auto records = PlaySurvival(o, error);
        // No result file is written after an error, so the parent leaves this run out of the
        // tables.
        if (!error.empty()) {
            std::fprintf(stderr, "fw_balance: %s\n", error.c_str());
            std::_Exit(4);
        }
        WriteRungs(records, (job.folder / "survival.txt").string());
        // _Exit need not flush the C streams, so the log would lose its end without this. The
        // result file is already closed, as its stream ended with WriteRungs.
        std::fflush(nullptr);
        std::_Exit(0);
    }
    RunOptions o;
    o.skill = SkillByName(job.skill, ok);
    o.seed = seed;
    o.levelsPerWorld = a.levelsPerWorld;
    o.maxTries = a.maxTries;
    const auto records = PlayCampaign(o, error);
    if (!error.empty()) {
        std::fprintf(stderr, "fw_balance: %s\n", error.c_str());
        std::_Exit(4);
    }
    WriteRecords(records, (job.folder / "records.txt").string());
    std::fflush(nullptr);
    std::_Exit(0);
}

}  // namespace

int main(int argc, char** argv) {
    const Args a = Parse(argc, argv);
    const auto started = std::chrono::steady_clock::now();
    // mkdtemp writes the chosen name over the X letters and returns this same array, so it must be
    // writable and live as long as tmp is used.
    char pattern[] = "/tmp/fw_balance.XXXXXX";
    const char* tmp = mkdtemp(pattern);
    if (!tmp) {
        std::perror("fw_balance: temporary folder");
        return 1;
    }
    std::vector<Job> jobs;
    // Campaign jobs are queued before survival jobs. The folder names keep them apart, as in new_0
    // and survival_new_0.
    for (const bool survival : {false, true}) {
        if (survival ? !a.survival : !a.campaign) continue;
        for (const auto& skill : a.skills)
            for (int i = 0; i < a.runs; ++i)
                jobs.push_back({survival, skill, i,
                                fs::path(tmp) / ((survival ? "survival_" : "") + skill + "_" + std::to_string(i))});
    }

    // next is the job to start next, and running counts the children not yet waited for. The loop
    // forks while there is a free place and otherwise waits for one child: with 5 jobs and --jobs
    // 2 it starts jobs 0 and 1, waits, starts job 2, and so on.
    std::size_t next = 0, running = 0;
    int failures = 0;
    std::map<pid_t, std::size_t> children;
    while (next < jobs.size() || running > 0) {
        if (next < jobs.size() && running < static_cast<std::size_t>(a.jobs)) {
            // A fork copies text still held in the stream buffers, and the child would then write
            // it a second time.
            std::fflush(nullptr);
            const pid_t pid = fork();
            if (pid < 0) {
                std::perror("fw_balance: fork");
                return 1;
            }
            // RunChild does not return, so the lines below run in the parent alone.
            if (pid == 0) RunChild(a, jobs[next]);
            // The system may reuse the id of a child that has been waited for; the assignment then
            // replaces the old entry.
            children[pid] = next++;
            ++running;
            continue;
        }
        int status = 0;
        // Takes whichever child ends first, so one long run does not keep the other places empty.
        const pid_t done = wait(&status);
        if (done < 0) break;
        --running;
        const Job& job = jobs[children[done]];
        // A child killed by a signal has not exited normally and counts as failed too. The number
        // printed is the raw wait status: on Linux, exit code 4 appears as 1024.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            ++failures;
            std::fprintf(stderr, "fw_balance: %s run %s #%d failed (status %d); its log: %s\n",
                         job.survival ? "survival" : "campaign", job.skill.c_str(), job.run, status,
                         (job.folder / "stderr.log").c_str());
        }
    }

    RunsBySkill runs;
    SurvivalBySkill climbs;
    std::size_t matches = 0, survivalMatches = 0;
    // Goes through the jobs in the order they were queued, not the order they finished, so the
    // tables do not depend on which process was faster.
    for (const Job& job : jobs) {
        if (job.survival) {
            auto rungs = ReadRungs((job.folder / "survival.txt").string());
            // The tries are added up before the list is moved away below. Each try is one match.
            for (const auto& r : rungs) survivalMatches += static_cast<std::size_t>(r.tries);
            if (!rungs.empty()) climbs[job.skill].push_back(std::move(rungs));
            continue;
        }
        auto records = ReadRecords((job.folder / "records.txt").string());
        for (const auto& r : records) matches += static_cast<std::size_t>(r.tries);
        // A run without records is left out, so it does not count among the runs of its skill.
        if (!records.empty()) runs[job.skill].push_back(std::move(records));
    }
    // Taken before the reports are written, so the time covers the play and the reading of results
    // but not the plots.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    fs::create_directories(a.out);
    std::string error;
    int walls = 0;
    if (a.campaign) {
        const std::string table = "## By world\n\n" + WorldTable(runs) + "\n## Per level\n" + MarkdownTable(runs);
        std::ofstream(fs::path(a.out) / "balance.md") << table;
        std::ofstream(fs::path(a.out) / "balance.csv") << Csv(runs);
        // A plot that fails is reported and keeps the temporary folder, but it does not change the
        // exit code.
        if (!WritePlot(runs, (fs::path(a.out) / "balance.png").string(), error))
            std::fprintf(stderr, "fw_balance: %s\n", error.c_str());
        std::cout << table << "\n";
        for (const auto& [skill, list] : runs)
            for (const auto& s : Summarise(list)) {
                // s.walls is the number of runs that never won this level, while the outer walls
                // counts pairs of skill and level with at least one such run.
                if (s.walls == 0) continue;
                ++walls;
                // The campaign number holds the world in its hundreds and the level, counted from
                // zero, in the rest: 304 is printed as 3-5.
                std::cout << "wall: " << skill << " level " << s.campaign / 100 << "-" << s.campaign % 100 + 1
                          << " not won in " << s.walls << " of " << s.runs << " runs\n";
            }
    }
    bool expertStuck = false;
    if (a.survival) {
        const std::string table = SurvivalMarkdown(climbs);
        std::ofstream(fs::path(a.out) / "survival.md") << table;
        std::ofstream(fs::path(a.out) / "survival.csv") << SurvivalCsv(climbs);
        // A string of its own, copied to error on failure alone, so that a good plot here cannot
        // wipe out an error from the campaign plot.
        std::string plotError;
        if (!WriteSurvivalPlot(climbs, (fs::path(a.out) / "survival.png").string(), plotError)) {
            std::fprintf(stderr, "fw_balance: %s\n", plotError.c_str());
            error = plotError;
        }
        std::cout << table << "\n";
        // Uses find because the expert may not have been among the chosen skills or may have left
        // no records; the check is then skipped. A single expert run without a won level is enough
        // to set the flag.
        if (const auto expert = climbs.find("expert"); expert != climbs.end())
            for (std::size_t i = 0; i < expert->second.size(); ++i)
                if (LevelsWon(expert->second[i]) == 0) {
                    expertStuck = true;
                    std::cout << "wall: expert survival run " << i << " never won ladder level 1\n";
                }
    }
    std::cout << matches << " campaign matches and " << survivalMatches << " survival matches in " << jobs.size()
              << " runs, " << seconds << " s wall time, " << a.jobs << " processes\n";
    // After a failed run or plot the folder stays, since the messages above point to the logs
    // inside it.
    if (failures == 0 && error.empty()) fs::remove_all(tmp);
    // A failed child gives exit code 1 with or without --check; walls and a stuck expert do so
    // just when --check was given.
    if (failures > 0) return 1;
    return a.check && (walls > 0 || expertStuck) ? 1 : 0;
}
