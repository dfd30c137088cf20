/*
 * Routes the static Prefs calls to one process-wide store, which starts in memory and can be
 * swapped for a file store or one the caller supplies. Swapping puts a memory store wherever none
 * is given, so calls have a store to reach. PrefsTransaction objects share one static state that
 * counts their nesting; only the outermost one talks to the store, and an inner rollback just
 * marks the whole group to be undone. Transactions must therefore end in the reverse order of
 * their construction.
 */
#include "engine/prefs/prefs.h"

#include <bit>
#include <cstdint>
#include <utility>

#include "engine/prefs/sqlite_prefs_store.h"

namespace fw::engine {

namespace {
std::unique_ptr<PrefsStore>& Current() {
    // Built on first use, so it is ready even for a call made while other statics are being
    // initialised. Callers get a reference to the pointer itself, and assigning to it replaces the
    // store and destroys the old one.
    static std::unique_ptr<PrefsStore> store = MakeMemoryPrefsStore();
    return store;
}
}  // namespace

bool PrefsValue::operator==(const PrefsValue& o) const {
    if (kind != o.kind) return false;
    switch (kind) {
        case Kind::Int:
            return intValue == o.intValue;
        case Kind::Float:
            // Comparing bits makes 0.0f and -0.0f differ, though == on floats would call them
            // equal.
            return std::bit_cast<std::uint32_t>(floatValue) == std::bit_cast<std::uint32_t>(o.floatValue);
        case Kind::Text:
            return text == o.text;
    }
    return false;
}

const char* PrefsKindName(PrefsValue::Kind kind) {
    switch (kind) {
        case PrefsValue::Kind::Int:
            return "int";
        case PrefsValue::Kind::Float:
            return "float";
        case PrefsValue::Kind::Text:
            return "text";
    }
    return "text";
}

// Clearing first keeps a caller that ignores the result from reading entries of an earlier call.
bool PrefsStore::ReadAll(std::vector<PrefsEntry>& out) {
    out.clear();
    return false;
}

bool PrefsStore::Replace(std::span<const std::string>, std::span<const PrefsEntry>) { return false; }

bool PrefsStore::BackupTo(const std::string&, std::string& error) {
    error = "the preferences are kept in memory, not in a file";
    return false;
}

int Prefs::GetInt(const std::string& key, int defaultValue) {
    int value = defaultValue;
    return Store().GetInt(key, value) ? value : defaultValue;
}

float Prefs::GetFloat(const std::string& key, float defaultValue) {
    float value = defaultValue;
    return Store().GetFloat(key, value) ? value : defaultValue;
}

std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
    std::string value;
    return Store().GetString(key, value) ? value : defaultValue;
}

bool Prefs::SetInt(const std::string& key, int value) { return Store().SetInt(key, value); }
bool Prefs::SetFloat(const std::string& key, float value) { return Store().SetFloat(key, value); }
bool Prefs::SetString(const std::string& key, const std::string& value) {
    return Store().SetString(key, value);
}
bool Prefs::HasKey(const std::string& key) { return Store().HasKey(key); }
bool Prefs::DeleteKey(const std::string& key) { return Store().DeleteKey(key); }
bool Prefs::DeleteAll() { return Store().DeleteAll(); }
void Prefs::Save() { Store().Save(); }
bool Prefs::ReadAll(std::vector<PrefsEntry>& out) { return Store().ReadAll(out); }
bool Prefs::Replace(std::span<const std::string> remove, std::span<const PrefsEntry> write) {
    return Store().Replace(remove, write);
}
bool Prefs::BackupTo(const std::string& path, std::string& error) { return Store().BackupTo(path, error); }
std::string Prefs::FilePath() { return Store().FilePath(); }

bool Prefs::OpenFile(const std::string& path, std::string* notice) {
    if (notice) notice->clear();
    // Close the current store first, so the same file is never held by two connections and a
    // store being replaced has folded its journal back into its file.
    Current() = MakeMemoryPrefsStore();
    auto status = SqlitePrefsStore::OpenStatus::Broken;
    std::unique_ptr<SqlitePrefsStore> store =
        SqlitePrefsStore::OpenOrReplace(path, SqlitePrefsStore::kDefaultBusyTimeoutMs, &status);
    // On failure the memory store installed above simply stays current, so the game can go on
    // reading and writing preferences.
    if (store) {
        Current() = std::move(store);
        return true;
    }
    if (notice) {
        switch (status) {
            case SqlitePrefsStore::OpenStatus::Denied:
                *notice =
                    "The save file " + path + " cannot be read or written: permission denied.";
                break;
            case SqlitePrefsStore::OpenStatus::Unavailable:
                *notice = "The save file " + path + " is in use by another program.";
                break;
            default:
                *notice = "The save file " + path + " cannot be opened.";
                break;
        }
        *notice +=
            " It is left as it is. You can play, but nothing of this session will be saved. "
            "The log (fletchwar.log) says more.";
    }
    return false;
}

void Prefs::UseMemory() { Current() = MakeMemoryPrefsStore(); }

void Prefs::Use(std::unique_ptr<PrefsStore> store) {
    Current() = store ? std::move(store) : MakeMemoryPrefsStore();
}

std::unique_ptr<PrefsStore> Prefs::Exchange(std::unique_ptr<PrefsStore> store) {
    // The old store must be moved out before the assignment below, which would otherwise destroy
    // it instead of handing it back open.
    std::unique_ptr<PrefsStore> old = std::move(Current());
    Current() = store ? std::move(store) : MakeMemoryPrefsStore();
    return old;
}

PrefsStore& Prefs::Store() { return *Current(); }

namespace {
// The open transactions: how deep they nest, whether the store's transaction began, and whether
// an inner one rolled back (which dooms the outermost commit).
struct TransactionState {
    int depth = 0;
    bool began = false;
    bool doomed = false;
};
TransactionState& Transactions() {
    static TransactionState state;
    return state;
}
}  // namespace

// The outermost is the one that finds depth 0, so the test comes before the increment. Inner ones
// copy its begin result, so Began() answers alike at each level. Only the outermost clears
// `doomed`; an inner one doing so would forget an earlier inner rollback.
PrefsTransaction::PrefsTransaction() {
    TransactionState& t = Transactions();
    outermost_ = t.depth == 0;
    ++t.depth;
    if (outermost_) {
        t.began = Prefs::Store().BeginTransaction();
        t.doomed = false;
    }
    began_ = t.began;
}

// Does nothing after an explicit Commit or Rollback, since either clears `open_`.
PrefsTransaction::~PrefsTransaction() { Rollback(); }

bool PrefsTransaction::Commit() {
    if (!open_) return false;
    open_ = false;
    TransactionState& t = Transactions();
    --t.depth;
    // True here means only that the group can still be stored; the outermost commit decides.
    if (!outermost_) return began_ && !t.doomed;
    if (!t.began) return false;
    // For example, the outer raises depth to 1 and an inner to 2; the inner is destroyed
    // uncommitted, which leaves depth 1 and `doomed` set. The outer Commit then lands here, undoes
    // the writes of both and returns false.
    if (t.doomed) {
        Prefs::Store().RollbackTransaction();
        return false;
    }
    return Prefs::Store().CommitTransaction();
}

void PrefsTransaction::Rollback() {
    if (!open_) return;
    open_ = false;
    TransactionState& t = Transactions();
    --t.depth;
    if (!outermost_) {
        // The store has one transaction for the whole group, so an inner part cannot be undone
        // alone. Its writes stay readable until the outermost ends.
        t.doomed = true;
        return;
    }
    // If the begin failed, the store has no transaction to undo and is not called.
    if (t.began) Prefs::Store().RollbackTransaction();
}

bool PrefsTransaction::Active() { return Transactions().depth > 0; }

}  // namespace fw::engine
