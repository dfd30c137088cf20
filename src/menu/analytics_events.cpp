/*
 * Hands an event to the first taker available: the sink when one is set, else the running
 * AnalyticsManager, else the log.
 */
#include "menu/analytics_events.h"

#include <string>

#include "engine/core/log.h"
#include "services/analytics_manager.h"

namespace fw {

void SendAnalyticsEvent(std::string_view name) {
    if (analyticsEventSink) {
        analyticsEventSink(name);
        return;
    }
    if (AnalyticsManager* analytics = AnalyticsManager::instance) {
        analytics->LogGameEvent(name);
        return;
    }
    engine::Log::Info("Analytics event (no analytics service running): " + std::string(name));
}

}  // namespace fw
