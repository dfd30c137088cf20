/*
 * Serves configuration values from a JSON file in two stages. A fetch on the worker thread parses
 * the file into fetched_, and Activate copies that into active_, the only map GetValue reads, so
 * fetched values stay invisible until they are activated. One mutex guards both maps and the
 * status, while the file is read and parsed without it. A failed fetch changes only the status.
 */
#include "services/sandbox/file_remote_config.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/main_thread_queue.h"

namespace fw {

bool ParseRemoteConfig(std::string_view text, std::map<std::string, std::string>& values, std::string& error) {
    // The last argument turns exceptions off; bad input then comes back as a discarded value.
    const nlohmann::json root = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded()) {
        error = "not valid JSON";
        return false;
    }
    if (!root.is_object()) {
        error = "expected an object of keys and values";
        return false;
    }
    std::map<std::string, std::string> parsed;
    // Dumping a string would keep its quotes, so strings are extracted instead: the JSON values
    // "12" and 12 both end up as the text 12.
    for (auto it = root.begin(); it != root.end(); ++it)
        parsed[it.key()] = it->is_string() ? it->get<std::string>()
                                           : it->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    values = std::move(parsed);
    return true;
}

FileRemoteConfig::FileRemoteConfig(std::string path, bool online) : path_(std::move(path)), online_(online) {}
FileRemoteConfig::~FileRemoteConfig() = default;

void FileRemoteConfig::FetchAsync(double, std::function<void(FetchTaskState)> done) {
    {
        std::lock_guard lock(mutex_);
        // Set before the task is posted, so Info called right after this shows Pending and not the
        // previous result. The cache time is ignored.
        info_.lastFetchStatus = LastFetchStatus::Pending;
    }
    worker_.Post(0.0, [this, done = std::move(done)] {
        const FetchTaskState state = FetchNow();
        if (done) done(state);
    });
}

FetchTaskState FileRemoteConfig::FetchNow() {
    // Takes the mutex itself, so it must be called before the lock further down is held.
    auto fail = [this](FetchFailureReason reason) {
        std::lock_guard lock(mutex_);
        info_.lastFetchStatus = LastFetchStatus::Failure;
        info_.lastFetchFailureReason = reason;
        return FetchTaskState::Faulted;
    };
    auto report = [](std::string message) {
        engine::MainThreadQueue::Post([message = std::move(message)] { engine::Log::Error(message); });
    };
    if (!online_) return fail(FetchFailureReason::Unknown);

    std::map<std::string, std::string> values;
    std::error_code ec;
    // With no file, `values` stays empty and still replaces fetched_, so the next Activate also
    // clears keys from an earlier fetch.
    if (std::filesystem::exists(path_, ec)) {
        const auto size = std::filesystem::file_size(path_, ec);
        // Checked before reading, so an oversized file is never loaded; exactly 1048576 bytes
        // still passes.
        if (ec || size > kMaxBytes) {
            report(path_ + " is not used: " + (ec ? ec.message() : "larger than 1 MiB"));
            return fail(FetchFailureReason::Error);
        }
        std::ifstream file(path_, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        std::string error;
        if (!file || !ParseRemoteConfig(text.str(), values, error)) {
            // `error` is empty only when the stream itself failed and the parser did not run.
            report(path_ + " is not used: " + (error.empty() ? std::string("cannot be read") : error));
            return fail(FetchFailureReason::Error);
        }
    }
    std::lock_guard lock(mutex_);
    fetched_ = std::move(values);
    haveFetched_ = true;
    info_.lastFetchStatus = LastFetchStatus::Success;
    info_.lastFetchFailureReason = FetchFailureReason::Unknown;
    return FetchTaskState::Completed;
}

RemoteConfigInfo FileRemoteConfig::Info() const {
    std::lock_guard lock(mutex_);
    return info_;
}

bool FileRemoteConfig::Activate() {
    std::lock_guard lock(mutex_);
    if (!haveFetched_) return false;
    // Copied, not moved, so activating again without a new fetch gives the same values.
    active_ = fetched_;
    return true;
}

std::optional<std::string> FileRemoteConfig::GetValue(std::string_view key) const {
    std::lock_guard lock(mutex_);
    auto it = active_.find(std::string(key));
    if (it == active_.end()) return std::nullopt;
    return it->second;
}

}  // namespace fw
