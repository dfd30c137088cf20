#pragma once

#include <memory>

#include "services/platform/ad_network.h"
#include "services/platform/analytics_service.h"
#include "services/platform/audio_ad_network.h"
#include "services/platform/consent_service.h"
#include "services/platform/mediation_network.h"
#include "services/platform/purchase_store.h"
#include "services/platform/reachability.h"
#include "services/platform/remote_config_service.h"
#include "services/platform/revenue_analytics_service.h"
#include "services/services_settings.h"

namespace fw {

/// The outside services the game talks to, one interface each, and their settings. The
/// desktop build and the tests fill it with the sandbox implementations (MakeSandboxPlatform);
/// tests may put their own in. Shared by the service components that use it; it goes with the
/// last of them, on the main thread.
struct ServicePlatform {
    ServicesSettings settings;
    std::unique_ptr<AdNetwork> ads;
    std::unique_ptr<MediationNetwork> mediation;
    std::unique_ptr<AudioAdNetwork> audioAds;
    std::unique_ptr<ConsentService> consent;
    std::unique_ptr<AnalyticsService> analytics;
    std::unique_ptr<RevenueAnalyticsService> revenueAnalytics;
    std::unique_ptr<RemoteConfigService> remoteConfig;
    std::unique_ptr<Reachability> reachability;
    std::unique_ptr<UrlOpener> urlOpener;
    /// The in-app purchase store (none: purchases are unavailable).
    std::unique_ptr<PurchaseStore> purchases;
};

}  // namespace fw
