#pragma once

#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "engine/prefs/prefs.h"
#include "modes/replay_file.h"

namespace fw {

/// The save as a recorded match uses it: everything goes to the real store, and the first
/// read of each key the match had not written yet is noted with the value it found (or its
/// absence). Those are the saved values the fight depends on; its replay puts them back.
class ReplayPrefsLog final : public engine::PrefsStore {
public:
    explicit ReplayPrefsLog(std::unique_ptr<engine::PrefsStore> base) : base_(std::move(base)) {}

    bool GetInt(const std::string& key, int& out) override;
    bool GetFloat(const std::string& key, float& out) override;
    bool GetString(const std::string& key, std::string& out) override;
    bool SetInt(const std::string& key, int value) override;
    bool SetFloat(const std::string& key, float value) override;
    bool SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) override;
    bool DeleteKey(const std::string& key) override;
    bool DeleteAll() override;
    void Save() override { base_->Save(); }
    bool BeginTransaction() override { return base_->BeginTransaction(); }
    bool CommitTransaction() override { return base_->CommitTransaction(); }
    void RollbackTransaction() override { base_->RollbackTransaction(); }
    bool ReadAll(std::vector<engine::PrefsEntry>& out) override { return base_->ReadAll(out); }
    bool Replace(std::span<const std::string> remove, std::span<const engine::PrefsEntry> write) override;
    bool BackupTo(const std::string& path, std::string& error) override { return base_->BackupTo(path, error); }
    std::string FilePath() const override { return base_->FilePath(); }

    /// The values read before they were written, in the order first read.
    const std::vector<ReplayProfileValue>& Read() const { return read_; }
    /// Hands the real store back.
    std::unique_ptr<engine::PrefsStore> TakeBase() { return std::move(base_); }

private:
    void Note(const std::string& key);

    std::unique_ptr<engine::PrefsStore> base_;
    std::vector<ReplayProfileValue> read_;
    std::set<std::string> seen_;
    bool allWritten_ = false;
};

/// The value `key` holds in `store`, of whichever kind, or Absent.
ReplayProfileValue ReadProfileValue(engine::PrefsStore& store, const std::string& key);

}  // namespace fw
