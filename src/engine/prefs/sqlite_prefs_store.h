#pragma once

#include <ctime>
#include <memory>
#include <string>

#include "engine/prefs/prefs.h"

struct sqlite3;
struct sqlite3_stmt;

namespace fw::engine {

/// The preference store on disk: one SQLite file (prefs.db) and one connection to it.
///
/// File format (a stored contract; keep it readable by every later version):
///   table `prefs` (WITHOUT ROWID), `PRAGMA user_version` = 1
///     key   TEXT PRIMARY KEY  the preference key, compared byte for byte
///     kind  TEXT              'int' | 'float' | 'text'
///     value                   int:   INTEGER in [-2^31, 2^31 - 1]
///                             float: INTEGER in [0, 2^32 - 1], the IEEE-754 binary32 bit pattern,
///                                    so every float (including -0.0, subnormals, NaN) reads back
///                                    bit for bit
///                             text:  TEXT, the string's bytes (embedded NULs kept)
/// The journal is WAL with `synchronous=NORMAL`: every write is its own `BEGIN IMMEDIATE`
/// transaction and survives the process being killed at any moment; `Save()` checkpoints so the
/// data also survives a power cut.
///
/// A value whose kind differs from the one asked for reads as absent (the caller's default). A
/// value whose kind is right but whose contents are not (wrong SQL type, out of range) is reported
/// in the log with its key, reads as absent and is left as it is.
///
/// Errors never throw: they are logged through `Log` with the key and the SQLite message.
/// @warning Not thread-safe. Use from the main thread only.
class SqlitePrefsStore final : public PrefsStore {
public:
    /// How long a statement waits for a lock held by another connection, in milliseconds.
    static constexpr int kDefaultBusyTimeoutMs = 2000;

    enum class OpenStatus {
        Ok,           ///< `store` is set.
        Unavailable,  ///< Nothing says the file is bad: another program holds its lock, or memory
                      ///< or disk ran out. It must be left where it is.
        Denied,       ///< The user may not read or write the file, a companion or its folder
                      ///< (permissions, a read-only disk). Nothing says the file is bad: it must
                      ///< be left where it is.
        Broken,       ///< The file is not a database, fails the quick integrity check or holds a
                      ///< `prefs` table of another shape.
    };
    struct OpenResult {
        std::unique_ptr<SqlitePrefsStore> store;
        OpenStatus status = OpenStatus::Broken;
        /// What went wrong, for the log ("" when `Ok`).
        std::string error;
    };

    /// Opens (creating when absent) the store at `path` and checks it. A file that fails the checks
    /// is closed without changing a byte of it (its WAL is not checkpointed); see `OpenOrReplace`.
    static OpenResult Open(const std::string& path, int busyTimeoutMs = kDefaultBusyTimeoutMs);

    /// Opens the store at `path`. A broken file is reported in the log, moved aside with
    /// `MoveAside` and a fresh store is created in its place. A file in use by another program or
    /// one the user may not read or write is reported and left alone. Returns nullptr (after
    /// logging why) when no store could be made; `status`, when given, receives the status of
    /// the first attempt to open `path`.
    static std::unique_ptr<SqlitePrefsStore> OpenOrReplace(
        const std::string& path, int busyTimeoutMs = kDefaultBusyTimeoutMs,
        OpenStatus* status = nullptr);

    /// Renames `path` to "<path>.broken-YYYYMMDD-HHMMSS" (local time of `when`), adding "-1",
    /// "-2"... when that name or one of its companions is taken, and moves the companions "-wal",
    /// "-shm" and "-journal" along under the same new name. Nothing is deleted or overwritten.
    /// `movedTo` receives the new name of `path` ("" when it stayed). Returns true only when the
    /// file and every companion moved (failures are logged): a left-over -wal or -journal would be
    /// replayed into a fresh store at `path`, so none may be made after a false.
    static bool MoveAside(const std::string& path, std::time_t when, std::string& movedTo);

    ~SqlitePrefsStore() override;
    SqlitePrefsStore(const SqlitePrefsStore&) = delete;
    SqlitePrefsStore& operator=(const SqlitePrefsStore&) = delete;

    bool GetInt(const std::string& key, int& out) override;
    bool GetFloat(const std::string& key, float& out) override;
    bool GetString(const std::string& key, std::string& out) override;
    bool SetInt(const std::string& key, int value) override;
    bool SetFloat(const std::string& key, float value) override;
    bool SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) override;
    bool DeleteKey(const std::string& key) override;
    bool DeleteAll() override;
    /// Checkpoints the WAL into the database file (fsync'd).
    void Save() override;
    /// `BEGIN IMMEDIATE`; the writes inside skip their own transactions.
    bool BeginTransaction() override;
    bool CommitTransaction() override;
    void RollbackTransaction() override;
    /// One read of the whole table, in key order; malformed values are logged and left out.
    bool ReadAll(std::vector<PrefsEntry>& out) override;
    /// One `BEGIN IMMEDIATE` transaction: every delete and write, then COMMIT; any failure rolls
    /// all of it back.
    bool Replace(std::span<const std::string> remove, std::span<const PrefsEntry> write) override;
    /// SQLite's online backup of this connection's database into a new file: written beside
    /// `path` under a temporary name first and moved to `path` only when complete, so a copy is
    /// either whole or absent. The copy is a store of the same format (journal mode DELETE).
    bool BackupTo(const std::string& path, std::string& error) override;
    std::string FilePath() const override { return path_; }

    const std::string& Path() const { return path_; }

private:
    SqlitePrefsStore(std::string path, sqlite3* db);

    /// Prepares the statements kept for the connection's life; false with `error` set on failure.
    bool Prepare(std::string& error);

    // Value kinds, as indices of their stored names 'int', 'float', 'text'.
    static constexpr int kInt = 0;
    static constexpr int kFloat = 1;
    static constexpr int kText = 2;

    /// Steps `get_` for `key`; true when a row of `kind` is there (the caller resets `get_`).
    bool Find(const std::string& key, int kind);
    /// Runs the bound write `stmt` as its own transaction; `what` names it in the log. False
    /// when nothing was written.
    bool Write(sqlite3_stmt* stmt, const std::string& what);
    /// Steps a bound write inside a transaction already open; resets it. SQLite's code.
    int StepWrite(sqlite3_stmt* stmt);
    /// Reads row `stmt`'s value (columns 1 and 2: kind, value) for `key`; false when malformed.
    bool ReadValue(sqlite3_stmt* stmt, int kindColumn, const std::string& key, PrefsValue& out);
    void LogFailure(const std::string& what, int rc);
    void LogMalformed(const std::string& key, int kind);

    std::string path_;
    sqlite3* db_ = nullptr;
    /// Inside BeginTransaction / CommitTransaction, and whether a write there failed.
    bool inTransaction_ = false;
    bool transactionFailed_ = false;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* has_ = nullptr;
    sqlite3_stmt* set_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
};

}  // namespace fw::engine
