#pragma once

#include <memory>

#include "services/service_platform.h"

namespace fw {

/// Creates the long-lived service objects once, kept across scene loads: the "OrvaneBridge"
/// object with OrvaneBridge, AdsManager, MediationBridge, MediationManager, AnalyticsManager,
/// PromotionManager and GDPRScript, the "IAPManager" object with the purchase manager, and the
/// "CheckNetwork" object with its no-internet panel.
/// Does nothing when the bridge already exists. They start their networks at their first frame.
void StartServices(std::shared_ptr<ServicePlatform> platform);

}  // namespace fw
