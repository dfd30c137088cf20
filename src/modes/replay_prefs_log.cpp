/*
 * Forwards calls to base_ while noting which earlier values a match depended on. Single-key reads
 * pass through Note before they reach base_; writes and deletes put their key in seen_, which
 * keeps later reads of it out of read_.
 */
#include "modes/replay_prefs_log.h"

namespace fw {

ReplayProfileValue ReadProfileValue(engine::PrefsStore& store, const std::string& key) {
    ReplayProfileValue v;
    v.key = key;
    // The first getter to succeed decides the kind; when none does, the kind keeps its default.
    if (store.GetInt(key, v.i))
        v.kind = ReplayProfileValue::Kind::Int;
    else if (store.GetFloat(key, v.f))
        v.kind = ReplayProfileValue::Kind::Float;
    else if (store.GetString(key, v.text))
        v.kind = ReplayProfileValue::Kind::Text;
    return v;
}

void ReplayPrefsLog::Note(const std::string& key) {
    // The insert fails for a key already read or written, so each key is noted at most once.
    if (allWritten_ || !base_ || !seen_.insert(key).second) return;
    // The value is noted in the kind it is stored as, whichever getter, or HasKey, asked for it.
    read_.push_back(ReadProfileValue(*base_, key));
}

bool ReplayPrefsLog::GetInt(const std::string& key, int& out) {
    Note(key);
    return base_->GetInt(key, out);
}

bool ReplayPrefsLog::GetFloat(const std::string& key, float& out) {
    Note(key);
    return base_->GetFloat(key, out);
}

bool ReplayPrefsLog::GetString(const std::string& key, std::string& out) {
    Note(key);
    return base_->GetString(key, out);
}

bool ReplayPrefsLog::HasKey(const std::string& key) {
    Note(key);
    return base_->HasKey(key);
}

// A key written before it is read needs no value from before the match.
bool ReplayPrefsLog::SetInt(const std::string& key, int value) {
    seen_.insert(key);
    return base_->SetInt(key, value);
}

bool ReplayPrefsLog::SetFloat(const std::string& key, float value) {
    seen_.insert(key);
    return base_->SetFloat(key, value);
}

bool ReplayPrefsLog::SetString(const std::string& key, const std::string& value) {
    seen_.insert(key);
    return base_->SetString(key, value);
}

bool ReplayPrefsLog::DeleteKey(const std::string& key) {
    // A read after this finds the match's own deletion, not something from before it.
    seen_.insert(key);
    return base_->DeleteKey(key);
}

bool ReplayPrefsLog::Replace(std::span<const std::string> remove, std::span<const engine::PrefsEntry> write) {
    for (const std::string& key : remove) seen_.insert(key);
    for (const engine::PrefsEntry& e : write) seen_.insert(e.key);
    return base_->Replace(remove, write);
}

bool ReplayPrefsLog::DeleteAll() {
    // One flag covers keys not met yet, which seen_ could not list.
    allWritten_ = true;
    return base_->DeleteAll();
}

}  // namespace fw
