/*
 * Makes dated copies of the open preference store beside its file and prunes the daily ones. Both
 * makers first check that the open store is the file at the given path, then build a name from the
 * local time and hand it to Prefs::BackupTo. The file names are the only record kept: if today's
 * name exists, today's copy counts as made, and pruning finds the old copies by matching names in
 * the folder.
 */
#include "engine/prefs/prefs_backups.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"

namespace fw::engine {

namespace {

namespace fs = std::filesystem;

constexpr const char* kDaily = ".daily-";
constexpr const char* kBeforeImport = ".before-import-";

std::string Stamp(std::time_t when, const char* format) {
    std::tm local{};
    localtime_r(&when, &local);
    char text[32];
    std::strftime(text, sizeof text, format, &local);
    return text;
}

bool IsDigits(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// The copies are made from the open store: a store opened elsewhere (or kept in memory) has
// nothing to do with the file at this path.
bool StoreIsAt(const std::string& storePath) {
    const std::string open = Prefs::FilePath();
    if (open.empty()) return false;
    std::error_code ec;
    // The plain comparison covers identical spellings; equivalent catches two spellings of one
    // file. It gives false when it fails, so a path that cannot be checked gets no copy.
    return open == storePath || fs::equivalent(open, storePath, ec);
}

}  // namespace

std::string PrefsBackups::DailyName(const std::string& storePath, std::time_t when) {
    return storePath + kDaily + Stamp(when, "%Y%m%d");
}

std::vector<std::string> PrefsBackups::DailyCopies(const std::string& storePath) {
    std::vector<std::string> copies;
    const fs::path store(storePath);
    const std::string prefix = store.filename().string() + kDaily;
    fs::path folder = store.parent_path();
    if (folder.empty()) folder = ".";
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // The exact length keeps out longer names such as prefs.db.daily-20240305.part; the eight
        // characters after the prefix are the day that DailyName appends.
        if (name.size() != prefix.size() + 8 || name.compare(0, prefix.size(), prefix) != 0) continue;
        if (!IsDigits(name.substr(prefix.size()))) continue;
        std::error_code kind;
        if (!it->is_regular_file(kind)) continue;
        copies.push_back((folder / name).string());
    }
    // Same prefix and eight digits: name order is day order.
    std::sort(copies.begin(), copies.end());
    return copies;
}

bool PrefsBackups::MakeDaily(const std::string& storePath, std::time_t when, int kept) {
    if (!StoreIsAt(storePath)) return false;
    const std::string today = DailyName(storePath, when);
    bool made = false;
    std::error_code ec;
    if (!fs::exists(today, ec)) {
        std::string error;
        made = Prefs::BackupTo(today, error);
        if (made) {
            Log::Info("prefs: today's copy of the save is " + today);
        } else {
            Log::Error("prefs: no copy of the save today: " + error);
        }
    }
    std::vector<std::string> copies = DailyCopies(storePath);
    // At least one copy stays, even when `kept` is 0 or negative. With five copies and `kept` at
    // 3, indexes 0 and 1 go, the two oldest. The size test in the loop stops the unsigned
    // subtraction from wrapping when there are fewer copies than `keep`.
    const std::size_t keep = static_cast<std::size_t>(std::max(kept, 1));
    for (std::size_t i = 0; copies.size() > keep && i < copies.size() - keep; ++i) {
        std::error_code removed;
        if (!fs::remove(copies[i], removed) && removed)
            Log::Error("prefs: cannot remove the old copy " + copies[i] + ": " + removed.message());
    }
    return made;
}

std::string PrefsBackups::MakeBeforeImport(const std::string& storePath, std::time_t when, std::string& error) {
    if (!StoreIsAt(storePath)) {
        error = "the save in use is not " + storePath;
        return "";
    }
    const std::string base = storePath + kBeforeImport + Stamp(when, "%Y%m%d-%H%M%S");
    // Tries the plain name, then "-1" up to "-999". A failed copy moves on to the next name only
    // if this one exists by now; after another kind of failure the search ends with the error
    // BackupTo gave.
    for (int n = 0; n < 1000; ++n) {
        const std::string path = n == 0 ? base : base + "-" + std::to_string(n);
        std::error_code ec;
        if (fs::exists(path, ec)) continue;
        if (Prefs::BackupTo(path, error)) return path;
        if (fs::exists(path, ec)) continue;  // taken meanwhile
        return "";
    }
    error = "every name from " + base + " on is taken";
    return "";
}

}  // namespace fw::engine
