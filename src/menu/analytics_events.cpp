#include "menu/analytics_events.h"

#include <string>

#include "engine/core/log.h"

namespace fw {

void SendAnalyticsEvent(std::string_view name) {
    if (analyticsEventSink) {
        analyticsEventSink(name);
        return;
    }
    engine::Log::Info("Analytics event (no analytics service running): " + std::string(name));
}

}  // namespace fw
