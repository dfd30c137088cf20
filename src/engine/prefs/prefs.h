#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace fw::engine {

/// One stored value and its kind.
struct PrefsValue {
    enum class Kind { Int, Float, Text };
    Kind kind = Kind::Int;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string text;

    static PrefsValue Int(int v) { return {.kind = Kind::Int, .intValue = v}; }
    static PrefsValue Float(float v) { return {.kind = Kind::Float, .floatValue = v}; }
    static PrefsValue Text(std::string v) { return {.kind = Kind::Text, .text = std::move(v)}; }
    /// Same kind and same value; floats compare bit for bit (NaN equals the same NaN).
    bool operator==(const PrefsValue& o) const;
};

/// A key and its value, as the store holds them.
struct PrefsEntry {
    std::string key;
    PrefsValue value;
    bool operator==(const PrefsEntry&) const = default;
};

/// The name of a value kind as the save formats write it: "int", "float" or "text".
const char* PrefsKindName(PrefsValue::Kind kind);

/// A key-value store of int, float and text values. One value per key; writing a key with a
/// different kind replaces it. Implementations: SqlitePrefsStore (prefs.db) and MemoryPrefsStore.
/// A getter returns true and sets `out` only when the key holds a value of its kind; otherwise it
/// returns false and leaves `out` alone. Keys and texts are byte strings (embedded NULs allowed);
/// floats keep their exact bit pattern. Failures are logged, never thrown; a write or delete
/// returns false when it did not happen.
class PrefsStore {
public:
    virtual ~PrefsStore() = default;
    virtual bool GetInt(const std::string& key, int& out) = 0;
    virtual bool GetFloat(const std::string& key, float& out) = 0;
    virtual bool GetString(const std::string& key, std::string& out) = 0;
    virtual bool SetInt(const std::string& key, int value) = 0;
    virtual bool SetFloat(const std::string& key, float value) = 0;
    virtual bool SetString(const std::string& key, const std::string& value) = 0;
    virtual bool HasKey(const std::string& key) = 0;
    virtual bool DeleteKey(const std::string& key) = 0;
    virtual bool DeleteAll() = 0;
    /// Makes every write so far durable (each write is already committed on its own).
    virtual void Save() = 0;

    /// Groups the writes that follow, up to CommitTransaction or RollbackTransaction, into one
    /// transaction: they are stored together or not at all (a process killed before the commit
    /// keeps none of them). Reads inside see the writes made so far. Transactions do not nest
    /// here (PrefsTransaction counts the nesting). False, after logging why, when no
    /// transaction could be started; the writes are then stored one by one.
    virtual bool BeginTransaction() = 0;
    /// Stores the grouped writes. False (after logging why, and after undoing every write of the
    /// transaction) when one of them failed or the commit did.
    virtual bool CommitTransaction() = 0;
    /// Undoes every write since BeginTransaction.
    virtual void RollbackTransaction() = 0;
    /// Every key with its value, in byte order of the keys. Values that do not read (see the
    /// getters) are left out and logged. False, with `out` cleared, when the store cannot be
    /// read or cannot list its keys (the default).
    virtual bool ReadAll(std::vector<PrefsEntry>& out);
    /// Deletes the keys of `remove`, then writes `write`, as one change: afterwards either all
    /// of it happened or none of it did. False (nothing changed) when it did not happen; the
    /// default does nothing and returns false.
    virtual bool Replace(std::span<const std::string> remove, std::span<const PrefsEntry> write);
    /// Copies the whole store, consistently, into a new file at `path` while the store stays in
    /// use. Never replaces an existing file. False, with `error` saying why, when no copy was
    /// made (the default: a store kept in memory has no file to copy).
    virtual bool BackupTo(const std::string& path, std::string& error);
    /// The file the store keeps its values in; "" for a store in memory.
    virtual std::string FilePath() const { return ""; }
};

/// The game's preference store. Every write is stored at once; a setter returns false (after
/// the store has logged why) when the value could not be stored, for example on a full disk.
/// A getter returns `defaultValue` when the key is absent or holds a value of another kind (or a
/// malformed one, which is logged with its key and left as it is).
/// Until a store is opened, an in-memory store is used.
/// @warning Main thread only; worker threads hand their results to the main-thread queue.
class Prefs {
public:
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static bool SetInt(const std::string& key, int value);
    static bool SetFloat(const std::string& key, float value);
    static bool SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static bool DeleteKey(const std::string& key);
    static bool DeleteAll();
    static void Save();
    /// The store's ReadAll, Replace, BackupTo and FilePath.
    static bool ReadAll(std::vector<PrefsEntry>& out);
    static bool Replace(std::span<const std::string> remove, std::span<const PrefsEntry> write);
    static bool BackupTo(const std::string& path, std::string& error);
    static std::string FilePath();

    /// Opens `path` (prefs.db) as the store, closing the current one first. A file that is
    /// corrupt is reported in the log and moved aside, with its -wal/-shm/-journal companions, as
    /// "<path>.broken-YYYYMMDD-HHMMSS[-n]" (never deleted or overwritten), and a fresh store is
    /// created in its place. A file locked by another program, or one this user may not read or
    /// write, is left alone. Returns false only when no file store could be made at all: a fresh
    /// memory store is used then, and `notice` (when given) receives a few sentences for the
    /// player saying that this session is not saved and why ("" when the file store opened).
    static bool OpenFile(const std::string& path, std::string* notice = nullptr);
    /// Uses a fresh in-memory store (tests).
    static void UseMemory();
    /// Replaces the store (nullptr means a fresh memory store).
    static void Use(std::unique_ptr<PrefsStore> store);
    /// Replaces the store and hands the one in use back, open (nullptr: a fresh memory store
    /// takes its place). A replay reads the save through a layer that keeps its writes apart,
    /// then puts the real store back.
    static std::unique_ptr<PrefsStore> Exchange(std::unique_ptr<PrefsStore> store);
    static PrefsStore& Store();
};

/// Several writes to the game's store that belong together (a purchase and its price, a grant and
/// the record that it was made): constructed, it begins a transaction; Commit stores the writes
/// together; destroyed without Commit, it undoes them. A transaction begun while another is open
/// joins it: only the outermost one commits, and an inner one that rolls back makes the whole
/// commit fail.
///
/// Only the preference store is undone: values the caller keeps in memory (the inventory list,
/// a label) must be put back by the caller when Commit fails. Events raised by setters inside
/// are not taken back. @warning Main thread only; do not change the store (Prefs::Use) inside.
class PrefsTransaction {
public:
    PrefsTransaction();
    ~PrefsTransaction();
    PrefsTransaction(const PrefsTransaction&) = delete;
    PrefsTransaction& operator=(const PrefsTransaction&) = delete;

    /// Ends this transaction. The outermost stores the writes and returns whether they were
    /// stored (false: none of them is); an inner one returns true unless an inner one before it
    /// rolled back, and leaves the storing to the outermost. A second call returns false.
    bool Commit();
    /// Undoes the writes now (the outermost) or marks the whole transaction to be undone (an
    /// inner one). Nothing after a first Commit or Rollback.
    void Rollback();

    /// False when the store could not start the transaction (the outermost's begin failed, see
    /// PrefsStore::BeginTransaction): writes would then be stored one by one, so a caller that
    /// needs them together stops before writing.
    bool Began() const { return began_; }

    /// True while a transaction is open.
    static bool Active();

private:
    bool open_ = true;
    bool began_ = true;
    bool outermost_ = false;
};

/// An in-memory store, for tests.
std::unique_ptr<PrefsStore> MakeMemoryPrefsStore();

}  // namespace fw::engine
