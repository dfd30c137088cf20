#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace fw {

/// One named, typed value of an analytics event.
struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, std::int64_t, double> value;
};

/// The answer of the platform's dependency check.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdaterequired,
    UnavailableOther,
};
/// The member's name, e.g. "UnavailableMissing".
std::string_view DependencyStatusName(DependencyStatus status);

/// The analytics service: named events with optional parameters.
class AnalyticsService {
public:
    /// The standard event sent when the game opens.
    static constexpr std::string_view kAppOpenEvent = "app_open";

    virtual ~AnalyticsService() = default;
    /// `done` comes on the service's thread.
    virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) = 0;
    /// Main thread; never blocks on storage or network.
    virtual void LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters = {}) = 0;
};

}  // namespace fw
