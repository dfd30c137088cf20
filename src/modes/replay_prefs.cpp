/*
 * Layers a match's writes over a base store. Lookups ask values_ first, where an empty optional
 * hides the key, and fall through to base_ only while cleared_ is false. Nothing here writes to
 * base_, so a transaction needs no more than a copy of values_ and cleared_.
 */
#include "modes/replay_prefs.h"

#include <map>

namespace fw {

bool ReplayPrefsStore::HasKey(const std::string& key) {
    if (auto it = values_.find(key); it != values_.end()) return it->second.has_value();
    return !cleared_ && base_ && base_->HasKey(key);
}

bool ReplayPrefsStore::DeleteKey(const std::string& key) {
    // Erasing the entry instead would let the value in base_ show through again.
    values_[key] = std::nullopt;
    return true;
}

bool ReplayPrefsStore::DeleteAll() {
    // The markers of deleted keys can go too, since cleared_ now hides the whole base; later
    // writes land in values_ and are found as usual.
    values_.clear();
    cleared_ = true;
    return true;
}

bool ReplayPrefsStore::BeginTransaction() {
    // A second begin keeps the first snapshot, so a rollback returns to the outermost begin and a
    // single commit closes them all.
    if (!snapshot_) snapshot_ = Snapshot{values_, cleared_};
    return true;
}

bool ReplayPrefsStore::CommitTransaction() {
    const bool open = snapshot_.has_value();
    snapshot_.reset();
    return open;
}

void ReplayPrefsStore::RollbackTransaction() {
    if (!snapshot_) return;
    values_ = std::move(snapshot_->values);
    cleared_ = snapshot_->cleared;
    snapshot_.reset();
}

bool ReplayPrefsStore::ReadAll(std::vector<engine::PrefsEntry>& out) {
    out.clear();
    std::vector<engine::PrefsEntry> base;
    if (!cleared_ && base_ && !base_->ReadAll(base)) return false;
    std::map<std::string, engine::PrefsValue> all;
    for (engine::PrefsEntry& e : base) all[e.key] = std::move(e.value);
    // Applied after the base so that the replay's entries win: base {A: 1, B: 2} with A written as
    // 5 and B deleted gives {A: 5}.
    for (const auto& [key, value] : values_) {
        if (!value) {
            all.erase(key);
        } else if (const int* i = std::get_if<int>(&*value)) {
            all[key] = engine::PrefsValue::Int(*i);
        } else if (const float* f = std::get_if<float>(&*value)) {
            all[key] = engine::PrefsValue::Float(*f);
        } else if (const std::string* t = std::get_if<std::string>(&*value)) {
            all[key] = engine::PrefsValue::Text(*t);
        }
    }
    for (auto& [key, value] : all) out.push_back({key, std::move(value)});
    return true;
}

bool ReplayPrefsStore::Replace(std::span<const std::string> remove, std::span<const engine::PrefsEntry> write) {
    // Removals go first, so a key in both lists ends up with its written value.
    for (const std::string& key : remove) values_[key] = std::nullopt;
    for (const engine::PrefsEntry& e : write) {
        switch (e.value.kind) {
            case engine::PrefsValue::Kind::Int:
                values_[e.key] = Value(e.value.intValue);
                break;
            case engine::PrefsValue::Kind::Float:
                values_[e.key] = Value(e.value.floatValue);
                break;
            case engine::PrefsValue::Kind::Text:
                values_[e.key] = Value(e.value.text);
                break;
        }
    }
    return true;
}

bool ReplayPrefsStore::BackupTo(const std::string&, std::string& error) {
    error = "a replay's view of the save has no file of its own";
    return false;
}

}  // namespace fw
