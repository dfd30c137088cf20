#pragma once

#include <functional>
#include <string_view>

namespace fw {

/// Where the menu screens send their analytics events (a name, no parameters): the analytics
/// service when it is running. Unset, events are only written to the log.
inline std::function<void(std::string_view)> analyticsEventSink;

/// Sends one analytics event by name, such as "forge_success".
void SendAnalyticsEvent(std::string_view name);

}  // namespace fw
