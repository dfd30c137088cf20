#include "modes/replay_prefs.h"

namespace fw {

bool ReplayPrefsStore::HasKey(const std::string& key) {
    if (auto it = values_.find(key); it != values_.end()) return it->second.has_value();
    return !cleared_ && base_ && base_->HasKey(key);
}

bool ReplayPrefsStore::DeleteKey(const std::string& key) {
    values_[key] = std::nullopt;
    return true;
}

bool ReplayPrefsStore::DeleteAll() {
    values_.clear();
    cleared_ = true;
    return true;
}

bool ReplayPrefsStore::BeginTransaction() {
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

}  // namespace fw
