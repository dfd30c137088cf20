#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "services/platform/remote_config_service.h"
#include "services/sandbox/sandbox_worker.h"

namespace fw {

/// Reads a remote_config.json text: one JSON object whose members are the configuration keys.
/// A text value is kept as it is; any other value as its JSON text (12, 1.5, true). False, with
/// `error` saying why, when the text is not a JSON object.
bool ParseRemoteConfig(std::string_view text, std::map<std::string, std::string>& values, std::string& error);

/// Remote configuration from `remote_config.json` in the data folder, read on each fetch on a
/// thread of its own. A missing file is a successful fetch of no values (every key keeps the
/// game's default); a file that does not parse is a faulted fetch, reported in the log; with no
/// internet every fetch fails.
class FileRemoteConfig : public RemoteConfigService {
public:
    FileRemoteConfig(std::string path, bool online);
    ~FileRemoteConfig() override;

    void FetchAsync(double cacheExpirationSeconds, std::function<void(FetchTaskState)> done) override;
    RemoteConfigInfo Info() const override;
    bool Activate() override;
    std::optional<std::string> GetValue(std::string_view key) const override;

    /// Files larger than this are refused (a configuration is a handful of keys).
    static constexpr std::size_t kMaxBytes = 1 << 20;

private:
    FetchTaskState FetchNow();

    const std::string path_;
    const bool online_;
    mutable std::mutex mutex_;
    RemoteConfigInfo info_;
    std::map<std::string, std::string> fetched_, active_;
    bool haveFetched_ = false;
    SandboxWorker worker_;  // last: it stops before the rest goes
};

}  // namespace fw
