#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace fw {

/// How a fetch task ended.
enum class FetchTaskState { Completed, Canceled, Faulted };
/// The outcome of the latest fetch.
enum class LastFetchStatus { Success, Pending, Failure };
enum class FetchFailureReason { Unknown, Error, Throttled };

struct RemoteConfigInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Unknown;
    /// When a throttled fetch may be tried again (a readable local time).
    std::string throttledEndTime;
};

/// The remote-configuration service: values fetched, then activated, then read by key.
class RemoteConfigService {
public:
    virtual ~RemoteConfigService() = default;
    /// Fetches values not older than `cacheExpirationSeconds`; `done` comes on the service's thread.
    virtual void FetchAsync(double cacheExpirationSeconds, std::function<void(FetchTaskState)> done) = 0;
    /// Main thread.
    virtual RemoteConfigInfo Info() const = 0;
    /// Makes the fetched values the ones GetValue reads. Main thread.
    virtual bool Activate() = 0;
    /// The active value of `key` as text; std::nullopt when the configuration has none.
    virtual std::optional<std::string> GetValue(std::string_view key) const = 0;
};

}  // namespace fw
