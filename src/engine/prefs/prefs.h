#pragma once

#include <memory>
#include <string>

namespace fw::engine {

/// A key-value store of int, float and text values. One value per key; writing a key with a
/// different kind replaces it. Implementations: SqlitePrefsStore (prefs.db) and MemoryPrefsStore.
/// A getter returns true and sets `out` only when the key holds a value of its kind; otherwise it
/// returns false and leaves `out` alone. Keys and texts are byte strings (embedded NULs allowed);
/// floats keep their exact bit pattern. Failures are logged, never thrown.
class PrefsStore {
public:
    virtual ~PrefsStore() = default;
    virtual bool GetInt(const std::string& key, int& out) = 0;
    virtual bool GetFloat(const std::string& key, float& out) = 0;
    virtual bool GetString(const std::string& key, std::string& out) = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual bool HasKey(const std::string& key) = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;
    /// Makes every write so far durable (each write is already committed on its own).
    virtual void Save() = 0;
};

/// The game's preference store. Every write is stored at once.
/// A getter returns `defaultValue` when the key is absent or holds a value of another kind (or a
/// malformed one, which is logged with its key and left as it is).
/// Until a store is opened, an in-memory store is used.
/// @warning Main thread only; worker threads hand their results to the main-thread queue.
class Prefs {
public:
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    static void Save();

    /// Opens `path` (prefs.db) as the store, closing the current one first. A file that cannot be
    /// opened or is corrupt is reported in the log and moved aside, with its -wal/-shm/-journal
    /// companions, as "<path>.broken-YYYYMMDD-HHMMSS[-n]" (never deleted or overwritten), and a
    /// fresh store is created in its place. A file locked by another program is left alone.
    /// Returns false only when no file store could be made at all (a fresh memory store is used).
    static bool OpenFile(const std::string& path);
    /// Uses a fresh in-memory store (tests).
    static void UseMemory();
    /// Replaces the store (nullptr means a fresh memory store).
    static void Use(std::unique_ptr<PrefsStore> store);
    static PrefsStore& Store();
};

/// An in-memory store, for tests.
std::unique_ptr<PrefsStore> MakeMemoryPrefsStore();

}  // namespace fw::engine
