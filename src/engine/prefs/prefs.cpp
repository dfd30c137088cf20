#include "engine/prefs/prefs.h"

#include <utility>

#include "engine/prefs/sqlite_prefs_store.h"

namespace fw::engine {

namespace {
std::unique_ptr<PrefsStore>& Current() {
    static std::unique_ptr<PrefsStore> store = MakeMemoryPrefsStore();
    return store;
}
}  // namespace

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

void Prefs::SetInt(const std::string& key, int value) { Store().SetInt(key, value); }
void Prefs::SetFloat(const std::string& key, float value) { Store().SetFloat(key, value); }
void Prefs::SetString(const std::string& key, const std::string& value) {
    Store().SetString(key, value);
}
bool Prefs::HasKey(const std::string& key) { return Store().HasKey(key); }
void Prefs::DeleteKey(const std::string& key) { Store().DeleteKey(key); }
void Prefs::DeleteAll() { Store().DeleteAll(); }
void Prefs::Save() { Store().Save(); }

bool Prefs::OpenFile(const std::string& path) {
    // Close the current store first, so the same file is never held by two connections and a
    // store being replaced has folded its journal back into its file.
    Current() = MakeMemoryPrefsStore();
    std::unique_ptr<SqlitePrefsStore> store = SqlitePrefsStore::OpenOrReplace(path);
    if (!store) return false;
    Current() = std::move(store);
    return true;
}

void Prefs::UseMemory() { Current() = MakeMemoryPrefsStore(); }

void Prefs::Use(std::unique_ptr<PrefsStore> store) {
    Current() = store ? std::move(store) : MakeMemoryPrefsStore();
}

PrefsStore& Prefs::Store() { return *Current(); }

}  // namespace fw::engine
