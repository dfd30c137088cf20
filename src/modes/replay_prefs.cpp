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

}  // namespace fw
