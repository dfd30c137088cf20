#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/prefs/prefs.h"

namespace fw {

/// The save as a replay sees it: reads go to the real store unless the replay wrote or deleted
/// the key, writes stay here and are gone with this store. A replayed match spends potions,
/// pays its settlement and counts its missions in here, never in the player's save.
class ReplayPrefsStore final : public engine::PrefsStore {
public:
    explicit ReplayPrefsStore(std::unique_ptr<engine::PrefsStore> base) : base_(std::move(base)) {}

    bool GetInt(const std::string& key, int& out) override { return Get(key, out); }
    bool GetFloat(const std::string& key, float& out) override { return Get(key, out); }
    bool GetString(const std::string& key, std::string& out) override { return Get(key, out); }
    bool SetInt(const std::string& key, int value) override { return Put(key, value); }
    bool SetFloat(const std::string& key, float value) override { return Put(key, value); }
    bool SetString(const std::string& key, const std::string& value) override { return Put(key, value); }
    bool HasKey(const std::string& key) override;
    bool DeleteKey(const std::string& key) override;
    bool DeleteAll() override;
    void Save() override {}
    bool BeginTransaction() override;
    bool CommitTransaction() override;
    void RollbackTransaction() override;
    /// The save as the replay sees it.
    bool ReadAll(std::vector<engine::PrefsEntry>& out) override;
    bool Replace(std::span<const std::string> remove, std::span<const engine::PrefsEntry> write) override;
    /// A replay's save has no file of its own to copy.
    bool BackupTo(const std::string& path, std::string& error) override;

    /// Hands the real store back (this store reads nothing afterwards).
    std::unique_ptr<engine::PrefsStore> TakeBase() { return std::move(base_); }

private:
    // An empty optional is a key the replay deleted.
    using Value = std::optional<std::variant<int, float, std::string>>;

    template <typename T>
    bool Put(const std::string& key, const T& value) {
        values_[key] = Value(value);
        return true;
    }

    template <typename T>
    bool Get(const std::string& key, T& out) {
        if (auto it = values_.find(key); it != values_.end()) {
            const T* v = it->second ? std::get_if<T>(&*it->second) : nullptr;
            if (!v) return false;
            out = *v;
            return true;
        }
        if (cleared_ || !base_) return false;
        if constexpr (std::is_same_v<T, int>) return base_->GetInt(key, out);
        if constexpr (std::is_same_v<T, float>) return base_->GetFloat(key, out);
        if constexpr (std::is_same_v<T, std::string>) return base_->GetString(key, out);
        return false;
    }

    std::unique_ptr<engine::PrefsStore> base_;
    std::unordered_map<std::string, Value> values_;
    bool cleared_ = false;
    // The replay's own writes as they were when the open transaction began.
    struct Snapshot {
        std::unordered_map<std::string, Value> values;
        bool cleared = false;
    };
    std::optional<Snapshot> snapshot_;
};

}  // namespace fw
