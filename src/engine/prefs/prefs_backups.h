#pragma once

#include <ctime>
#include <string>
#include <vector>

namespace fw::engine {

/// Copies of the preference file kept beside it: one a day while the game runs, the last few
/// only, and one before anything replaces the save wholesale. Every copy is made through the
/// store's BackupTo (SQLite's online backup), so it is consistent even while the game writes.
///
/// Names (in the store file's folder, after the file's own name "prefs.db"):
///   "prefs.db.daily-YYYYMMDD"                 one per local day
///   "prefs.db.before-import-YYYYMMDD-HHMMSS"  with "-1", "-2"... when the second is taken
class PrefsBackups {
public:
    /// Daily copies kept; the oldest go first.
    static constexpr int kDailyKept = 3;

    /// The daily copy's name for the local day of `when`.
    static std::string DailyName(const std::string& storePath, std::time_t when);
    /// The daily copies beside `storePath`, oldest first (by the day in their names).
    static std::vector<std::string> DailyCopies(const std::string& storePath);

    /// Makes the copy for the local day of `when` when there is none yet, then removes the
    /// oldest daily copies until `kept` are left (copies of later days than `when`, from a clock
    /// set back, count like any other). Works on the open store, and only when it is the file
    /// at `storePath`. Returns true when a copy was made; failures are logged.
    static bool MakeDaily(const std::string& storePath, std::time_t when, int kept = kDailyKept);

    /// Copies the open store (the file at `storePath`) to a new "before-import" name for the
    /// local time of `when`. Returns the copy's path, or "" with `error` set when none was made.
    static std::string MakeBeforeImport(const std::string& storePath, std::time_t when, std::string& error);
};

}  // namespace fw::engine
