#pragma once

#include <functional>
#include <string_view>

namespace fw {

/// Takes the menu screens' analytics events in place of the analytics service when set (tests
/// and tools watch the events this way).
inline std::function<void(std::string_view)> analyticsEventSink;

/// Sends one analytics event by name, such as "forge_success", through the analytics service
/// (AnalyticsManager). Without the service running the event is written to the log instead.
void SendAnalyticsEvent(std::string_view name);

}  // namespace fw
