#pragma once

#include <memory>
#include <string>

#include "engine/prefs/prefs.h"

namespace fw::test {

/// A store whose writes fail for the keys a test picks, like a file store on a full disk: the
/// write changes nothing and reports false. Everything else behaves as the memory store.
class FailingPrefsStore final : public engine::PrefsStore {
public:
    /// Writes of keys for which `fails(key)` holds are refused.
    using Rule = bool (*)(const std::string& key);
    explicit FailingPrefsStore(Rule fails) : fails_(fails), inner_(engine::MakeMemoryPrefsStore()) {}

    bool GetInt(const std::string& key, int& out) override { return inner_->GetInt(key, out); }
    bool GetFloat(const std::string& key, float& out) override { return inner_->GetFloat(key, out); }
    bool GetString(const std::string& key, std::string& out) override { return inner_->GetString(key, out); }
    bool SetInt(const std::string& key, int value) override { return Allowed(key) && inner_->SetInt(key, value); }
    bool SetFloat(const std::string& key, float value) override { return Allowed(key) && inner_->SetFloat(key, value); }
    bool SetString(const std::string& key, const std::string& value) override {
        return Allowed(key) && inner_->SetString(key, value);
    }
    bool HasKey(const std::string& key) override { return inner_->HasKey(key); }
    bool DeleteKey(const std::string& key) override { return Allowed(key) && inner_->DeleteKey(key); }
    bool DeleteAll() override { return inner_->DeleteAll(); }
    void Save() override {}
    // A refused write inside a transaction makes its commit fail, as in the file store.
    bool BeginTransaction() override {
        failedInTransaction_ = false;
        return inner_->BeginTransaction();
    }
    bool CommitTransaction() override {
        if (!failedInTransaction_) return inner_->CommitTransaction();
        inner_->RollbackTransaction();
        return false;
    }
    void RollbackTransaction() override { inner_->RollbackTransaction(); }

private:
    bool Allowed(const std::string& key) {
        if (!fails_(key)) return true;
        failedInTransaction_ = true;
        return false;
    }
    bool failedInTransaction_ = false;
    Rule fails_;
    std::unique_ptr<engine::PrefsStore> inner_;
};

/// Refuses writes of the "<key>.bad" copies.
inline bool FailsBadCopies(const std::string& key) { return key.ends_with(".bad"); }

}  // namespace fw::test
