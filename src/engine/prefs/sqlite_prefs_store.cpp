/*
 * Keeps preferences as typed rows in a SQLite table, one row per key, and deals with files that
 * cannot be used. Open checks a file before changing it and sorts failures into kinds;
 * OpenOrReplace acts on the kind, moving only a broken file aside before starting afresh. Reads
 * and writes then share a set of statements prepared once, which must be reset and unbound after
 * use. A single write gets its own transaction unless BeginTransaction has opened a larger one,
 * while Replace runs a whole batch in one. BackupTo builds its copy under a temporary name and
 * renames it when whole.
 */
#include "engine/prefs/sqlite_prefs_store.h"

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <ctime>
#include <filesystem>
#include <limits>
#include <string>
#include <unistd.h>
#include <utility>

#include <sqlite3.h>

#include "engine/core/log.h"

namespace fw::engine {

namespace {

// The value column has no declared type, so SQLite keeps integers and text as they were bound and
// the readers can check the storage class. BEGIN IMMEDIATE takes the write lock first; if another
// process creates the table in between, IF NOT EXISTS turns the creation into a no-op.
constexpr const char* kCreateSql =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE IF NOT EXISTS prefs("
    "  key TEXT PRIMARY KEY NOT NULL,"
    "  kind TEXT NOT NULL,"
    "  value NOT NULL"
    ") WITHOUT ROWID;"
    "PRAGMA user_version = 1;"
    "COMMIT;";

// The journal companions SQLite keeps next to a database. A -wal or -journal left behind would be
// replayed into whatever database appears at the same path, so they travel with the main file.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

// These names are stored in the file next to each value. Changing one would make existing rows of
// that kind look absent to Find and unknown to ReadValue.
const char* KindName(int kind) {
    switch (kind) {
        case 0:
            return "int";
        case 1:
            return "float";
        default:
            return "text";
    }
}

std::string Quoted(const std::string& key) { return "key " + Log::Quote(key); }

// Failures that say nothing about the file itself: another program holds the lock, or this one
// ran out of memory or disk. Such a file must not be moved aside.
bool IsTransient(int rc) {
    // The low byte of an extended result code is its primary code: SQLITE_BUSY_SNAPSHOT is 517,
    // and 517 & 0xff is 5, SQLITE_BUSY. Without the mask, extended forms would count as damage.
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_FULL:
        case SQLITE_INTERRUPT:
            return true;
        default:
            return false;
    }
}

// Joins the general text for `rc` with the connection's latest message when the two differ, as in
// "SQL logic error: no such table: prefs". Call it before other work on the connection replaces
// that message. A null `db` gives the general text alone.
std::string Describe(sqlite3* db, int rc) {
    std::string text = sqlite3_errstr(rc);
    if (db) {
        const char* detail = sqlite3_errmsg(db);
        if (detail && text != detail) text.append(": ").append(detail);
    }
    return text;
}

// Runs `sql` and returns the first column of its first row in `firstValue` (when given).
int Query(sqlite3* db, const char* sql, std::string* firstValue, std::string& error) {
    // The value is copied out before the next step, which invalidates SQLite's pointer. The
    // remaining rows are stepped through so the statement runs to its end and late errors show up.
    // With no row at all, `firstValue` keeps what it held; a NULL column gives an empty string.
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            if (firstValue) {
                const unsigned char* text = sqlite3_column_text(stmt, 0);
                *firstValue = text ? reinterpret_cast<const char*>(text) : "";
            }
            while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            }
        }
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    if (rc != SQLITE_OK) error = Describe(db, rc);
    sqlite3_finalize(stmt);
    return rc;
}

// Errors that mean "this user may not", not "this file is bad".
bool IsDenial(int err) { return err == EACCES || err == EPERM || err == EROFS; }

bool Exists(const std::string& path);

// Whether this user may read and write the store at `path`: the file and its journal companions
// when they exist, and the folder SQLite makes its journal files in. SQLite would otherwise open
// an unwritable file read-only, or fail on an unreadable one with a code that looks like damage.
bool CheckAccess(const std::string& path, std::string& error) {
    const auto denied = [&](const std::string& what, int mode) {
        // AT_EACCESS asks for the effective user, the one that opening the file will be judged by;
        // plain access() would ask for the real user.
        if (::faccessat(AT_FDCWD, what.c_str(), mode, AT_EACCESS) == 0) return false;
        const int err = errno;
        if (!IsDenial(err)) return false;  // a missing file or folder is for SQLite to report
        error = what + ": " + std::strerror(err);
        return true;
    };
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        const std::string file = path + suffix;
        if (Exists(file) && denied(file, R_OK | W_OK)) return false;
    }
    std::string folder = std::filesystem::path(path).parent_path().string();
    if (folder.empty()) folder = ".";
    // Creating or deleting an entry in a folder takes both write and search permission, so a
    // writable file in a read-only folder is still refused here.
    if (denied(folder, W_OK | X_OK)) {
        error = "cannot write in the folder " + error;
        return false;
    }
    return true;
}

// Looks at the name itself and does not follow a link, so a dangling symbolic link counts as
// existing and its name as taken.
bool Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

// Moves `from` to `to` without ever replacing `to`. Returns 0 or an errno value (EEXIST when `to`
// is taken). A hard link fails atomically when the name is taken; where links are unavailable
// (directories, some file systems) a checked rename is the fallback.
int MoveNoReplace(const std::string& from, const std::string& to) {
    // Between the link and the unlink the file has both names, so an interruption leaves the data
    // reachable under at least one of them.
    if (::link(from.c_str(), to.c_str()) == 0) {
        if (::unlink(from.c_str()) == 0) return 0;
        int err = errno;
        // Only the new name goes; the data is still reachable under `from`.
        ::unlink(to.c_str());
        return err;
    }
    int err = errno;
    if (err == EEXIST) return EEXIST;
    // rename would silently replace an existing `to`, hence this check first. Unlike the link, the
    // check and the rename are two separate steps.
    if (Exists(to)) return EEXIST;
    if (std::rename(from.c_str(), to.c_str()) == 0) return 0;
    return errno;
}

// Resets a prepared statement when the scope ends, so no statement holds a read lock between calls.
struct ResetOnExit {
    sqlite3_stmt* stmt;
    ~ResetOnExit() {
        sqlite3_reset(stmt);
        // A reset alone keeps the bound values. They are bound as SQLITE_STATIC and point into the
        // caller's strings, so they have to go before those strings do.
        sqlite3_clear_bindings(stmt);
    }
};

void BindKey(sqlite3_stmt* stmt, const std::string& key) {
    // SQLite does not copy the key: the string must outlive the binding, until ResetOnExit clears
    // it. Passing the size keeps a key with an embedded NUL whole.
    sqlite3_bind_text64(stmt, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
}

}  // namespace

// The order of the steps matters: access, integrity, write rights and table shape are settled
// first, and only then come the steps that can change the file, the journal mode and the table.
// The statements are prepared last because they need the table to compile. In each failure the
// connection is closed and the result carries a status and a text but no store.
SqlitePrefsStore::OpenResult SqlitePrefsStore::Open(const std::string& path, int busyTimeoutMs) {
    OpenResult result;
    if (std::string denied; !CheckAccess(path, denied)) {
        result.status = OpenStatus::Denied;
        result.error = "permission denied: " + denied;
        return result;
    }
    sqlite3* db = nullptr;
    // SQLITE_OPEN_NOMUTEX leaves out SQLite's own locking of the connection, so two threads must
    // not use one store at the same time.
    int rc =
        sqlite3_open_v2(path.c_str(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // Sorts a failure into Unavailable, Broken or Denied, then closes the connection. The system
    // errno has to be read before the close. The choice has consequences: OpenOrReplace moves a
    // Broken file away but leaves the other two kinds in place.
    auto fail = [&](int code, std::string error) {
        result.status = IsTransient(code) ? OpenStatus::Unavailable : OpenStatus::Broken;
        // Access can still be refused past the check above (ACLs, a security module).
        const int primary = code & 0xff;
        if ((primary == SQLITE_CANTOPEN || primary == SQLITE_READONLY || primary == SQLITE_PERM) &&
            db && IsDenial(sqlite3_system_errno(db))) {
            result.status = OpenStatus::Denied;
        }
        result.error = std::move(error);
        sqlite3_close_v2(db);
        return std::move(result);
    };
    // A failed open usually still hands back a connection, which holds the error text and must be
    // closed; `fail` does both jobs.
    if (rc != SQLITE_OK) return fail(rc, Describe(db, rc));

    sqlite3_extended_result_codes(db, 1);
    // A lock held by another connection is waited for up to this long before a call gives
    // SQLITE_BUSY, which `fail` reports as Unavailable.
    sqlite3_busy_timeout(db, busyTimeoutMs);
    // Until the file has passed its checks, closing must not checkpoint a WAL into it: a broken
    // file is kept exactly as it was found.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    std::string error;
    std::string verdict;
    // Opening does not yet read the content, so a file that is no database is first noticed here.
    // The argument 1 stops the check at the first problem. Damage can come back as an ordinary row
    // of text with a good result code, so the verdict is compared with "ok" as well. A newly
    // created, empty file passes.
    rc = Query(db, "PRAGMA quick_check(1)", &verdict, error);
    if (rc != SQLITE_OK) return fail(rc, error);
    if (verdict != "ok") return fail(SQLITE_CORRUPT, "integrity check failed: " + verdict);
    if (sqlite3_db_readonly(db, "main") == 1) {
        // SQLite falls back to reading when it may not write: a question of rights, not damage.
        result.status = OpenStatus::Denied;
        result.error = "the file cannot be opened for writing";
        sqlite3_close_v2(db);
        return result;
    }

    // A `prefs` table of another shape belongs to someone else; find out before changing a byte.
    std::string tables;
    rc = Query(db, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'",
               &tables, error);
    if (rc != SQLITE_OK) return fail(rc, error);
    if (tables != "0") {
        sqlite3_stmt* probe = nullptr;
        // Preparing only compiles the query: a missing column fails here without a row being read.
        // Further columns beside these three do not fail the probe.
        rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &probe, nullptr);
        sqlite3_finalize(probe);
        if (rc != SQLITE_OK) return fail(rc, "it holds a prefs table of another shape");
    }

    std::string mode;
    rc = Query(db, "PRAGMA journal_mode=WAL", &mode, error);
    if (rc != SQLITE_OK) return fail(rc, error);
    if (mode != "wal") {
        // Still safe, only slower: every commit rewrites a rollback journal.
        Log::Warning("prefs: " + path + " cannot use a write-ahead log; journal mode is " + mode);
    }
    // In write-ahead mode NORMAL syncs at checkpoints and not at each commit: a power cut may lose
    // the latest commits but does not corrupt the file. The setting belongs to the connection, so
    // it is made at each open.
    rc = Query(db, "PRAGMA synchronous=NORMAL", nullptr, error);
    if (rc != SQLITE_OK) return fail(rc, error);

    if (tables == "0") {
        char* message = nullptr;
        rc = sqlite3_exec(db, kCreateSql, nullptr, nullptr, &message);
        if (rc != SQLITE_OK) {
            error = message ? message : sqlite3_errstr(rc);
            sqlite3_free(message);
            // sqlite3_exec stops at the first statement that fails, which can leave the BEGIN
            // open. Autocommit being off is the sign of that.
            if (!sqlite3_get_autocommit(db))
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return fail(rc, "cannot create the preference table: " + error);
        }
    }

    // From here the store owns the connection and its destructor closes it. Calling `fail` after
    // this point would close it twice.
    std::unique_ptr<SqlitePrefsStore> store(new SqlitePrefsStore(path, db));
    if (!store->Prepare(error)) {
        // The code has to be read before the reset, which destroys the connection it comes from.
        int code = sqlite3_errcode(db);
        store.reset();  // closes the connection
        result.status = IsTransient(code) ? OpenStatus::Unavailable : OpenStatus::Broken;
        result.error = "the preference table cannot be read: " + error;
        return result;
    }
    // A healthy store folds its WAL back into the file when it closes.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    result.store = std::move(store);
    result.status = OpenStatus::Ok;
    return result;
}

// `status` reports the first attempt and is not updated later, so Broken together with a store
// means that the old file was moved aside and a fresh one started. A null return means no file
// store could be had.
std::unique_ptr<SqlitePrefsStore> SqlitePrefsStore::OpenOrReplace(const std::string& path,
                                                                  int busyTimeoutMs,
                                                                  OpenStatus* status) {
    OpenResult first = Open(path, busyTimeoutMs);
    if (status) *status = first.status;
    if (first.status == OpenStatus::Ok) return std::move(first.store);
    if (first.status == OpenStatus::Unavailable) {
        Log::Error("prefs: cannot use " + path + " now (" + first.error +
                   "); it is left as it is and preferences are kept in memory");
        return nullptr;
    }
    if (first.status == OpenStatus::Denied) {
        Log::Error("prefs: this user may not read or write " + path + " (" + first.error +
                   "); it is left as it is and preferences are kept in memory, so nothing of "
                   "this session is saved");
        return nullptr;
    }
    // With nothing at the path there is nothing to move aside: the attempt to create the file is
    // what failed.
    if (!Exists(path)) {
        Log::Error("prefs: cannot create " + path + " (" + first.error +
                   "); preferences are kept in memory");
        return nullptr;
    }

    std::string movedTo;
    // An incomplete move also stops here. If a companion such as the -wal stayed behind, a fresh
    // database at this path could pick it up.
    if (!MoveAside(path, std::time(nullptr), movedTo)) {
        Log::Error("prefs: " + path + " is unusable (" + first.error +
                   ") and could not be moved aside completely; preferences are kept in memory");
        return nullptr;
    }
    Log::Error("prefs: " + path + " is unusable (" + first.error + "); moved it aside to " +
               movedTo + " and started a fresh store");

    OpenResult fresh = Open(path, busyTimeoutMs);
    if (fresh.status == OpenStatus::Ok) return std::move(fresh.store);
    Log::Error("prefs: cannot create a fresh store at " + path + " (" + fresh.error +
               "); preferences are kept in memory");
    return nullptr;
}

// Gives the file and its companions one new base name, such as prefs.db.broken-20240305-142530,
// with "-1", "-2" and so on while names are taken. Returns true only when everything present was
// moved. `movedTo` is set as soon as the main file has moved, so it can be filled in even when the
// result is false.
bool SqlitePrefsStore::MoveAside(const std::string& path, std::time_t when, std::string& movedTo) {
    movedTo.clear();
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = path + ".broken-" + stamp;

    constexpr int kMaxAttempts = 10000;
    for (int n = 0; n < kMaxAttempts; ++n) {
        const std::string target = n == 0 ? base : base + "-" + std::to_string(n);
        bool taken = Exists(target);
        // The companion names must be free too: the moved database would otherwise sit beside a
        // foreign -wal or -journal that SQLite takes for its own.
        for (const char* suffix : kCompanions) taken = taken || Exists(target + suffix);
        if (taken) continue;

        int err = MoveNoReplace(path, target);
        if (err == EEXIST) continue;  // someone took the name just now
        if (err != 0) {
            Log::Error("prefs: cannot move " + path + " to " + target + ": " + std::strerror(err));
            return false;
        }
        movedTo = target;
        bool complete = true;
        // The main file has gone by now, so one failure does not end the loop: the other
        // companions still follow it, and the result tells that the set is split.
        for (const char* suffix : kCompanions) {
            if (!Exists(path + suffix)) continue;
            err = MoveNoReplace(path + suffix, target + suffix);
            if (err != 0) {
                Log::Error("prefs: cannot move " + path + suffix + " to " + target + suffix + ": " +
                           std::strerror(err));
                complete = false;
            }
        }
        return complete;
    }
    Log::Error("prefs: cannot move " + path + " aside: every name from " + base + " on is taken");
    return false;
}

SqlitePrefsStore::SqlitePrefsStore(std::string path, sqlite3* db)
    : path_(std::move(path)), db_(db) {}

// Statements go before the connection, because sqlite3_close_v2 puts off the real close while any
// are left. A transaction still open at this point is rolled back by the close.
SqlitePrefsStore::~SqlitePrefsStore() {
    for (sqlite3_stmt* stmt : {begin_, commit_, rollback_, get_, has_, set_, delete_, deleteAll_}) {
        sqlite3_finalize(stmt);
    }
    sqlite3_close_v2(db_);
}

// Compiles each statement once for the store's lifetime; PERSISTENT tells SQLite they will be kept
// long. BEGIN IMMEDIATE takes the write lock at the start, so waiting for another writer happens
// there and not halfway through. INSERT OR REPLACE lets a key change its kind together with its
// value.
bool SqlitePrefsStore::Prepare(std::string& error) {
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&begin_, "BEGIN IMMEDIATE"},
        {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
        {&get_, "SELECT kind, value FROM prefs WHERE key = ?1"},
        {&has_, "SELECT 1 FROM prefs WHERE key = ?1"},
        {&set_, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)"},
        {&delete_, "DELETE FROM prefs WHERE key = ?1"},
        {&deleteAll_, "DELETE FROM prefs"},
    };
    for (const auto& [slot, sql] : statements) {
        int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, slot, nullptr);
        if (rc != SQLITE_OK) {
            error = Describe(db_, rc);
            return false;
        }
    }
    return true;
}

void SqlitePrefsStore::LogFailure(const std::string& what, int rc) {
    Log::Error("prefs: cannot " + what + " in " + path_ + ": " + Describe(db_, rc));
}

// On true, `get_` is left standing on the row so that the caller can read column 1; the caller
// must therefore hold a ResetOnExit before calling. A key stored under another kind gives false
// without a log entry, just like an absent one: asking for an int where a text is stored finds
// nothing.
bool SqlitePrefsStore::Find(const std::string& key, int kind) {
    BindKey(get_, key);
    int rc = sqlite3_step(get_);
    if (rc == SQLITE_DONE) return false;
    if (rc != SQLITE_ROW) {
        LogFailure("read " + Quoted(key), rc);
        return false;
    }
    const unsigned char* stored = sqlite3_column_text(get_, 0);
    return stored && std::strcmp(reinterpret_cast<const char*>(stored), KindName(kind)) == 0;
}

void SqlitePrefsStore::LogMalformed(const std::string& key, int kind) {
    Log::Error("prefs: " + Quoted(key) + " in " + path_ + " holds a malformed " + KindName(kind) +
               " value; it is left as it is and the default is used");
}

// `out` is written only on success, so a caller's default survives an absent, mismatched or
// malformed value.
bool SqlitePrefsStore::GetInt(const std::string& key, int& out) {
    ResetOnExit reset{get_};
    if (!Find(key, kInt)) return false;
    sqlite3_int64 value = sqlite3_column_int64(get_, 1);
    // The range is tested on the 64-bit number before the cast: a stored 3000000000 is reported as
    // malformed and not wrapped to a negative int.
    if (sqlite3_column_type(get_, 1) != SQLITE_INTEGER || value < std::numeric_limits<int>::min() ||
        value > std::numeric_limits<int>::max()) {
        LogMalformed(key, kInt);
        return false;
    }
    out = static_cast<int>(value);
    return true;
}

bool SqlitePrefsStore::GetFloat(const std::string& key, float& out) {
    ResetOnExit reset{get_};
    if (!Find(key, kFloat)) return false;
    // A float is stored as its 32 bits read as an unsigned integer: 1.0f is 0x3F800000, stored as
    // 1065353216, and -2.0f is 0xC0000000, stored as 3221225472. A valid number thus lies between
    // 0 and 4294967295, beyond what an int could hold.
    sqlite3_int64 bits = sqlite3_column_int64(get_, 1);
    if (sqlite3_column_type(get_, 1) != SQLITE_INTEGER || bits < 0 ||
        bits > std::numeric_limits<std::uint32_t>::max()) {
        LogMalformed(key, kFloat);
        return false;
    }
    out = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
    return true;
}

bool SqlitePrefsStore::GetString(const std::string& key, std::string& out) {
    ResetOnExit reset{get_};
    if (!Find(key, kText)) return false;
    if (sqlite3_column_type(get_, 1) != SQLITE_TEXT) {
        LogMalformed(key, kText);
        return false;
    }
    const unsigned char* text = sqlite3_column_text(get_, 1);
    // The byte count is asked for after the text, so that it describes the UTF-8 form just
    // fetched. Using it keeps embedded NULs in the string.
    int size = sqlite3_column_bytes(get_, 1);
    if (text) {
        out.assign(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size));
    } else {
        out.clear();
    }
    return true;
}

// The three setters bind key, kind and value and leave the rest to Write, which runs the statement
// and clears the bindings before `key` and `value` can go out of scope.
bool SqlitePrefsStore::SetInt(const std::string& key, int value) {
    BindKey(set_, key);
    sqlite3_bind_text(set_, 2, KindName(kInt), -1, SQLITE_STATIC);
    sqlite3_bind_int64(set_, 3, value);
    return Write(set_, "write " + Quoted(key));
}

bool SqlitePrefsStore::SetFloat(const std::string& key, float value) {
    BindKey(set_, key);
    sqlite3_bind_text(set_, 2, KindName(kFloat), -1, SQLITE_STATIC);
    // Storing the bits gives back exactly the same float, NaN included. Bound as a real number, a
    // NaN would become NULL, which the NOT NULL column refuses.
    sqlite3_bind_int64(set_, 3, std::bit_cast<std::uint32_t>(value));
    return Write(set_, "write " + Quoted(key));
}

bool SqlitePrefsStore::SetString(const std::string& key, const std::string& value) {
    BindKey(set_, key);
    sqlite3_bind_text(set_, 2, KindName(kText), -1, SQLITE_STATIC);
    sqlite3_bind_text64(set_, 3, value.data(), value.size(), SQLITE_STATIC, SQLITE_UTF8);
    return Write(set_, "write " + Quoted(key));
}

// Looks at the key alone, so it can be true where a typed getter returns false because the kind
// differs or the value is malformed. A read error is logged and counts as absent.
bool SqlitePrefsStore::HasKey(const std::string& key) {
    ResetOnExit reset{has_};
    BindKey(has_, key);
    int rc = sqlite3_step(has_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) LogFailure("read " + Quoted(key), rc);
    return false;
}

// Deleting a key that is not there succeeds, since a DELETE that matches no row still finishes
// normally.
bool SqlitePrefsStore::DeleteKey(const std::string& key) {
    BindKey(delete_, key);
    return Write(delete_, "delete " + Quoted(key));
}

bool SqlitePrefsStore::DeleteAll() { return Write(deleteAll_, "delete every key"); }

// Runs an already bound statement. Outside a transaction it wraps the statement in one of its own
// and returns true only after the commit. Inside one it just steps it, so true means accepted but
// not yet committed.
bool SqlitePrefsStore::Write(sqlite3_stmt* stmt, const std::string& what) {
    ResetOnExit resetStmt{stmt};
    if (inTransaction_) {
        // Part of a larger transaction: its commit stores this write with the others.
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE) return true;
        LogFailure(what, rc);
        // Remembered so that CommitTransaction takes the rollback path, even if the caller ignores
        // this false and goes on writing.
        transactionFailed_ = true;
        return false;
    }
    int rc = sqlite3_step(begin_);
    sqlite3_reset(begin_);
    if (rc != SQLITE_DONE) {
        LogFailure(what, rc);
        return false;
    }
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE) {
        rc = sqlite3_step(commit_);
        sqlite3_reset(commit_);
        if (rc == SQLITE_DONE) return true;
    }
    // Logged before the rollback, which would replace the connection's error message.
    LogFailure(what, rc);
    // Some errors, a full disk among them, can make SQLite roll back by itself. Autocommit is then
    // on again and a second ROLLBACK would only fail.
    if (!sqlite3_get_autocommit(db_)) {
        sqlite3_step(rollback_);
        sqlite3_reset(rollback_);
    }
    return false;
}

bool SqlitePrefsStore::BeginTransaction() {
    // Calls do not nest: a second begin joins the open transaction, and the first commit or
    // rollback ends it for both. After begin, begin, commit, a further commit returns false.
    if (inTransaction_) return true;
    const int rc = sqlite3_step(begin_);
    sqlite3_reset(begin_);
    if (rc != SQLITE_DONE) {
        LogFailure("begin a transaction", rc);
        return false;
    }
    inTransaction_ = true;
    transactionFailed_ = false;
    return true;
}

bool SqlitePrefsStore::CommitTransaction() {
    if (!inTransaction_) return false;
    // Cleared whatever the outcome, so that later writes go back to having transactions of their
    // own.
    inTransaction_ = false;
    if (!transactionFailed_) {
        const int rc = sqlite3_step(commit_);
        sqlite3_reset(commit_);
        if (rc == SQLITE_DONE) return true;
        LogFailure("commit a transaction", rc);
    } else {
        Log::Error("prefs: a write of a transaction failed in " + path_ + "; none of its writes is kept");
    }
    // Reached after a failed commit as well as after a failed write. A commit refused as busy
    // leaves the transaction open, and the write lock would stay held without this rollback.
    if (!sqlite3_get_autocommit(db_)) {
        sqlite3_step(rollback_);
        sqlite3_reset(rollback_);
    }
    return false;
}

void SqlitePrefsStore::RollbackTransaction() {
    if (!inTransaction_) return;
    inTransaction_ = false;
    if (!sqlite3_get_autocommit(db_)) {
        const int rc = sqlite3_step(rollback_);
        sqlite3_reset(rollback_);
        if (rc != SQLITE_DONE) LogFailure("roll a transaction back", rc);
    }
}

void SqlitePrefsStore::Save() {
    // Committed writes are already in the database's log; this moves them into the main file. A
    // passive checkpoint waits for no reader or writer, so it may move only part of the log and
    // still succeed.
    int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc != SQLITE_OK) LogFailure("save", rc);
}

// For Replace, which has its transaction open already: steps without BEGIN or COMMIT, and leaves
// the statement reset and unbound for the next key. Logging is the caller's task.
int SqlitePrefsStore::StepWrite(sqlite3_stmt* stmt) {
    ResetOnExit reset{stmt};
    return sqlite3_step(stmt);
}

// Decodes a row whose value column directly follows its kind column, with the same checks as the
// typed getters. False means the row was logged and should be skipped; it does not change the row
// or signal a database error.
bool SqlitePrefsStore::ReadValue(sqlite3_stmt* stmt, int kindColumn, const std::string& key, PrefsValue& out) {
    const unsigned char* kindText = sqlite3_column_text(stmt, kindColumn);
    const std::string kind = kindText ? reinterpret_cast<const char*>(kindText) : "";
    const int valueColumn = kindColumn + 1;
    // The storage class is read before the number, because SQLite leaves the reported type
    // undefined once a value has been converted.
    const int type = sqlite3_column_type(stmt, valueColumn);
    const sqlite3_int64 number = sqlite3_column_int64(stmt, valueColumn);
    if (kind == KindName(kInt)) {
        if (type != SQLITE_INTEGER || number < std::numeric_limits<int>::min() ||
            number > std::numeric_limits<int>::max()) {
            LogMalformed(key, kInt);
            return false;
        }
        out = PrefsValue::Int(static_cast<int>(number));
        return true;
    }
    if (kind == KindName(kFloat)) {
        if (type != SQLITE_INTEGER || number < 0 || number > std::numeric_limits<std::uint32_t>::max()) {
            LogMalformed(key, kFloat);
            return false;
        }
        out = PrefsValue::Float(std::bit_cast<float>(static_cast<std::uint32_t>(number)));
        return true;
    }
    if (kind == KindName(kText)) {
        if (type != SQLITE_TEXT) {
            LogMalformed(key, kText);
            return false;
        }
        const unsigned char* text = sqlite3_column_text(stmt, valueColumn);
        const int size = sqlite3_column_bytes(stmt, valueColumn);
        out = PrefsValue::Text(text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size))
                                    : std::string());
        return true;
    }
    Log::Error("prefs: " + Quoted(key) + " in " + path_ + " holds a value of an unknown kind " +
               Log::Quote(kind) + "; it is left as it is");
    return false;
}

// Rows with a malformed value or unknown kind are left out and the result is still true. A
// database error empties the list instead, so a caller does not mistake a partial list for the
// whole.
bool SqlitePrefsStore::ReadAll(std::vector<PrefsEntry>& out) {
    out.clear();
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs ORDER BY key", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            // Keys are read as bytes: one with an embedded NUL is kept whole.
            const void* keyBytes = sqlite3_column_blob(stmt, 0);
            const int keySize = sqlite3_column_bytes(stmt, 0);
            PrefsEntry entry;
            if (keyBytes) entry.key.assign(static_cast<const char*>(keyBytes), static_cast<std::size_t>(keySize));
            if (ReadValue(stmt, 1, entry.key, entry.value)) out.push_back(std::move(entry));
        }
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_OK) {
        LogFailure("read every key", rc);
        out.clear();
        return false;
    }
    return true;
}

// Applies the deletes and then the writes in a single transaction. A key in both lists therefore
// ends up with its written value, and for a key written twice the later entry wins. Two empty
// lists commit nothing and succeed.
bool SqlitePrefsStore::Replace(std::span<const std::string> remove, std::span<const PrefsEntry> write) {
    // SQLite refuses a BEGIN inside a transaction, so while one from BeginTransaction is open this
    // returns false here and leaves that one untouched.
    int rc = sqlite3_step(begin_);
    sqlite3_reset(begin_);
    if (rc != SQLITE_DONE) {
        LogFailure("start replacing keys", rc);
        return false;
    }
    rc = SQLITE_DONE;
    std::string what = "replace keys";
    for (const std::string& key : remove) {
        BindKey(delete_, key);
        rc = StepWrite(delete_);
        if (rc != SQLITE_DONE) {
            what = "delete " + Quoted(key);
            break;
        }
    }
    // `rc` also guards this loop: after a failed delete it is no longer SQLITE_DONE, so no write
    // is tried and the code goes on to the rollback.
    for (std::size_t i = 0; rc == SQLITE_DONE && i < write.size(); ++i) {
        const PrefsEntry& e = write[i];
        BindKey(set_, e.key);
        // The kind names and value forms have to match those of the single setters, floats as bits
        // included, since the same readers decode both.
        switch (e.value.kind) {
            case PrefsValue::Kind::Int:
                sqlite3_bind_text(set_, 2, KindName(kInt), -1, SQLITE_STATIC);
                sqlite3_bind_int64(set_, 3, e.value.intValue);
                break;
            case PrefsValue::Kind::Float:
                sqlite3_bind_text(set_, 2, KindName(kFloat), -1, SQLITE_STATIC);
                sqlite3_bind_int64(set_, 3, std::bit_cast<std::uint32_t>(e.value.floatValue));
                break;
            case PrefsValue::Kind::Text:
                sqlite3_bind_text(set_, 2, KindName(kText), -1, SQLITE_STATIC);
                sqlite3_bind_text64(set_, 3, e.value.text.data(), e.value.text.size(), SQLITE_STATIC, SQLITE_UTF8);
                break;
        }
        rc = StepWrite(set_);
        if (rc != SQLITE_DONE) what = "write " + Quoted(e.key);
    }
    if (rc == SQLITE_DONE) {
        rc = sqlite3_step(commit_);
        sqlite3_reset(commit_);
        if (rc == SQLITE_DONE) return true;
        what = "commit replaced keys";
    }
    LogFailure(what, rc);
    if (!sqlite3_get_autocommit(db_)) {
        sqlite3_step(rollback_);
        sqlite3_reset(rollback_);
    }
    return false;
}

// Copies the open database to a new file and never replaces an existing one. `path` appears only
// after the copy is complete and closed, so a reader does not meet a half-written file there.
bool SqlitePrefsStore::BackupTo(const std::string& path, std::string& error) {
    if (Exists(path)) {
        error = path + " already exists";
        return false;
    }
    // The copy is made under a name of its own and moved into place once whole; what a crash
    // left under that name is an unfinished copy of ours.
    const std::string part = path + ".part";
    const auto removePart = [&part] {
        std::error_code ec;
        for (const char* suffix : {"", "-journal", "-wal", "-shm"}) std::filesystem::remove(part + suffix, ec);
    };
    // Leftovers go first: an old part file or its journal would otherwise be opened as the
    // starting content of the new copy.
    removePart();
    sqlite3* dest = nullptr;
    int rc = sqlite3_open_v2(part.c_str(), &dest, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_backup* backup = sqlite3_backup_init(dest, "main", db_, "main");
        if (!backup) {
            rc = sqlite3_errcode(dest);
        } else {
            // A step of -1 copies all the pages in one call and so under one read lock, which
            // makes the copy a single consistent state of the source.
            rc = sqlite3_backup_step(backup, -1);
            const int finished = sqlite3_backup_finish(backup);
            // The finish call is needed in any case to release the backup. Its code counts only
            // when the step reached the end; otherwise the step's own error is the one to report.
            rc = rc == SQLITE_DONE ? finished : rc;
        }
    }
    // The source's write-ahead mode travels with its pages; the copy is a single file instead.
    std::string detail;
    if (rc == SQLITE_OK) rc = Query(dest, "PRAGMA journal_mode=DELETE", nullptr, detail);
    // The text is taken before the close below, which ends the connection it comes from. `dest`
    // can be null if the open ran out of memory, and Describe allows for that.
    if (rc != SQLITE_OK && detail.empty()) detail = Describe(dest, rc);
    sqlite3_close_v2(dest);
    if (rc != SQLITE_OK) {
        removePart();
        error = "cannot copy " + path_ + " to " + path + ": " + detail;
        return false;
    }
    // The name was free at the start but may have been taken during the copy. The move then gives
    // EEXIST, the other file stays, and the new copy is deleted.
    if (const int err = MoveNoReplace(part, path); err != 0) {
        removePart();
        error = "cannot move the copy to " + path + ": " + std::strerror(err);
        return false;
    }
    return true;
}

}  // namespace fw::engine
