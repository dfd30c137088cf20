/*
 * Holds preferences in a hash map from key to a variant of int, float or string. The typed getters
 * and setters go through two templates, Get and Put, and the variant's active alternative serves
 * as the value's kind. A transaction is a full copy of the map taken when it begins: writes go
 * straight into the live map, commit drops the copy and rollback moves it back.
 */
#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>

#include "engine/prefs/prefs.h"

namespace fw::engine {

namespace {

// Keeps values for the life of the process; the kinds behave exactly as in the file store.
class MemoryPrefsStore final : public PrefsStore {
public:
    bool GetInt(const std::string& key, int& out) override { return Get(key, out); }
    bool GetFloat(const std::string& key, float& out) override { return Get(key, out); }
    bool GetString(const std::string& key, std::string& out) override { return Get(key, out); }
    bool SetInt(const std::string& key, int value) override { return Put(key, value); }
    bool SetFloat(const std::string& key, float value) override { return Put(key, value); }
    bool SetString(const std::string& key, const std::string& value) override {
        return Put(key, value);
    }
    bool HasKey(const std::string& key) override { return values_.contains(key); }
    // An absent key also gives true, so the result does not tell whether there was something to
    // delete.
    bool DeleteKey(const std::string& key) override {
        values_.erase(key);
        return true;
    }
    bool DeleteAll() override {
        values_.clear();
        return true;
    }
    void Save() override {}
    bool BeginTransaction() override {
        // A second begin while one is open keeps the first copy, so a rollback still returns to
        // the earliest state.
        if (!snapshot_) snapshot_ = values_;
        return true;
    }
    bool CommitTransaction() override {
        const bool open = snapshot_.has_value();
        snapshot_.reset();
        return open;
    }
    void RollbackTransaction() override {
        if (!snapshot_) return;
        values_ = std::move(*snapshot_);
        // Moving the map out leaves the optional engaged; without this reset the next begin would
        // take no copy.
        snapshot_.reset();
    }

    bool ReadAll(std::vector<PrefsEntry>& out) override {
        out.clear();
        out.reserve(values_.size());
        for (const auto& [key, value] : values_) {
            PrefsEntry e{.key = key};
            if (const int* i = std::get_if<int>(&value)) e.value = PrefsValue::Int(*i);
            if (const float* f = std::get_if<float>(&value)) e.value = PrefsValue::Float(*f);
            if (const std::string* t = std::get_if<std::string>(&value)) e.value = PrefsValue::Text(*t);
            out.push_back(std::move(e));
        }
        // The hash map has no set order, and std::string compares characters as unsigned bytes,
        // which gives the promised byte order.
        std::sort(out.begin(), out.end(), [](const PrefsEntry& a, const PrefsEntry& b) { return a.key < b.key; });
        return true;
    }

    bool Replace(std::span<const std::string> remove, std::span<const PrefsEntry> write) override {
        // Removal comes first, so a key in both lists keeps its written value: removing "a" and
        // writing "a" = 1 leaves 1.
        for (const std::string& key : remove) values_.erase(key);
        for (const PrefsEntry& e : write) {
            switch (e.value.kind) {
                case PrefsValue::Kind::Int:
                    values_[e.key] = e.value.intValue;
                    break;
                case PrefsValue::Kind::Float:
                    values_[e.key] = e.value.floatValue;
                    break;
                case PrefsValue::Kind::Text:
                    values_[e.key] = e.value.text;
                    break;
            }
        }
        return true;
    }

private:
    using Value = std::variant<int, float, std::string>;

    template <typename T>
    bool Put(const std::string& key, const T& value) {
        // The assignment also switches the variant's alternative: a key that held text and is set
        // to 5 becomes an int.
        values_[key] = value;
        return true;
    }

    // Kinds are never converted: after SetInt stores 3, GetFloat on that key returns false and
    // leaves `out` alone.
    template <typename T>
    bool Get(const std::string& key, T& out) const {
        auto it = values_.find(key);
        if (it == values_.end()) return false;
        const T* value = std::get_if<T>(&it->second);
        if (!value) return false;  // stored with another kind
        out = *value;
        return true;
    }

    std::unordered_map<std::string, Value> values_;
    // The values as they were when the open transaction began.
    std::optional<std::unordered_map<std::string, Value>> snapshot_;
};

}  // namespace

std::unique_ptr<PrefsStore> MakeMemoryPrefsStore() { return std::make_unique<MemoryPrefsStore>(); }

}  // namespace fw::engine
