#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "services/remote_tuning.h"
#include "services/service_platform.h"

namespace fw {

/// Analytics and remote configuration (on the OrvaneBridge object, for the whole run): the
/// game's named events, the revenue of every paid ad impression to both analytics services,
/// and the tuning values fetched at start-up.
class AnalyticsManager : public engine::Component {
public:
    static inline AnalyticsManager* instance = nullptr;

    explicit AnalyticsManager(std::shared_ptr<ServicePlatform> platform);
    AnalyticsManager(const AnalyticsManager&) = delete;
    AnalyticsManager& operator=(const AnalyticsManager&) = delete;
    ~AnalyticsManager() override;

    /// The platform's answer to the dependency check.
    DependencyStatus dependencyStatus = DependencyStatus::UnavailableOther;

    void Awake() override;
    /// Checks the dependencies; when they are available, sends the app-open event and fetches
    /// the remote configuration.
    void Start() override;
    void OnDestroy() override;

    /// An event with no parameters.
    void LogGameEvent(std::string_view name);
    /// An event with parameters, in order.
    void LogGameEvent(std::string_view name, std::span<const AnalyticsParameter> parameters);
    void LogPlayCampaign() { LogGameEvent("play_campaign"); }
    void LogPlaySurvival() { LogGameEvent("play_survival"); }
    void LogPlay2Players() { LogGameEvent("play_2_players"); }

    /// The active remote-configuration value of `name` ("" when there is none).
    std::string GetConfigData(std::string_view name) const;

    /// A paid impression of the primary network: "ad_impression" with valuemicros, currency,
    /// precision, adunitid and network, and the revenue service's ad-impression record.
    void LogPrimaryAdRevenue(AdFormat format, const std::string& adUnitId, const std::string& adapterClassName,
                             const AdValue& value);
    /// The same for the bridge's own app-open ad; the record goes through the app-open call.
    void LogAppOpenAdRevenue(const std::string& adUnitId, const std::string& adapterClassName, const AdValue& value);
    /// A paid impression of the mediation network: "ad_impression" with ad_platform, ad_source,
    /// ad_unit_name, ad_format, value and currency, the revenue record, and two log lines.
    void LogMediationAdRevenue(const MediationImpression& impression);

    /// Starts the revenue analytics service (after the consent step).
    void StartRevenueAnalytics();

    // --- remote configuration ----------------------------------------------------------------

    /// Fetches the remote configuration; the result is applied on the main thread.
    void FetchRemoteConfig();
    /// Applies the active configuration in order (see RemoteTuning): the two interstitial
    /// intervals, the profile's values, and the shop's two values below.
    void ApplyRemoteConfig();
    /// The shop's rate-prompt values from the configuration, once applied (the shop reads them
    /// when it is made and listens to OnRemoteConfigApplied afterwards).
    std::optional<std::int32_t> RateGameType;
    std::optional<std::int32_t> GameplayCountShowRate;
    /// Raised after each apply step.
    engine::Event<> OnRemoteConfigApplied;

private:
    void OnDependencies(DependencyStatus status);
    void OnFetched(FetchTaskState state);
    AdImpressionRecord PrimaryRecord(AdFormat format, const std::string& adUnitId, const AdValue& value) const;
    void LogImpressionEvent(const std::string& adUnitId, const std::string& adapterClassName, const AdValue& value);

    std::shared_ptr<ServicePlatform> platform_;
};

}  // namespace fw
