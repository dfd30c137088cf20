/*
 * Sends game events, ad revenue and remote tuning values through the services of one shared
 * ServicePlatform. Start sets off a chain: the dependency check leads to OnDependencies,
 * FetchRemoteConfig, OnFetched and ApplyRemoteConfig, which hands the values to the ad bridges,
 * the player data and two fields here. Service callbacks in that chain post their result to the
 * main-thread queue and reach the component through a Ref, so its state changes on the main thread
 * and a component that is gone is skipped. The revenue methods stand apart from the chain: each
 * turns one paid impression into an event and a revenue record.
 */
#include "services/analytics_manager.h"

#include "data/player_data.h"
#include "engine/core/log.h"
#include "engine/core/main_thread_queue.h"
#include "services/mediation_bridge.h"
#include "services/orvane_bridge.h"

namespace fw {

using engine::Log;
using engine::MainThreadQueue;
using engine::Ref;

namespace {

// Gives the adType number of a revenue record. LogMediationAdRevenue writes 1, 3 and 5 by hand for
// the same kinds, so a change here must be made there too. Both banner formats leave the switch
// and get 5.
int AdTypeOf(AdFormat format) {
    switch (format) {
        case AdFormat::Rewarded:
            return 1;
        case AdFormat::AppOpen:
            return 2;
        case AdFormat::Interstitial:
            return 3;
        case AdFormat::Banner:
        case AdFormat::CollapsibleBanner:
            break;
    }
    return 5;
}

}  // namespace

AnalyticsManager::AnalyticsManager(std::shared_ptr<ServicePlatform> platform) : platform_(std::move(platform)) {}
AnalyticsManager::~AnalyticsManager() = default;

// The first component to awake keeps the slot; a later one does not replace it.
void AnalyticsManager::Awake() {
    if (!instance) instance = this;
}

// Clears the slot only when this component holds it, so destroying a second one leaves the first
// reachable.
void AnalyticsManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void AnalyticsManager::Start() {
    // The answer may come after this component is destroyed, so the closures carry a Ref and test
    // it on the main thread instead of capturing this.
    const Ref<AnalyticsManager> self(this);
    platform_->analytics->CheckAndFixDependencies([self](DependencyStatus status) {
        MainThreadQueue::Post([self, status] {
            if (AnalyticsManager* a = self.Get()) a->OnDependencies(status);
        });
    });
}

void AnalyticsManager::OnDependencies(DependencyStatus status) {
    dependencyStatus = status;
    // A failed check ends the chain here: no app-open event is sent and no fetch begins, so the
    // tuning values stay as they were.
    if (status != DependencyStatus::Available) {
        Log::Error("Could not resolve all analytics dependencies: " + std::string(DependencyStatusName(status)));
        return;
    }
    platform_->analytics->LogEvent(AnalyticsService::kAppOpenEvent, {});
    FetchRemoteConfig();
}

void AnalyticsManager::LogGameEvent(std::string_view name) { platform_->analytics->LogEvent(name, {}); }

void AnalyticsManager::LogGameEvent(std::string_view name, std::span<const AnalyticsParameter> parameters) {
    platform_->analytics->LogEvent(name, parameters);
}

std::string AnalyticsManager::GetConfigData(std::string_view name) const {
    // A missing key and a key whose value is empty look the same to the caller.
    return platform_->remoteConfig->GetValue(name).value_or(std::string());
}

// --- ad revenue ----------------------------------------------------------------------------

void AnalyticsManager::LogImpressionEvent(const std::string& adUnitId, const std::string& adapterClassName,
                                          const AdValue& value) {
    const AnalyticsParameter params[] = {
        {"valuemicros", value.valueMicros},
        {"currency", value.currencyCode},
        {"precision", std::string(AdValuePrecisionName(value.precision))},
        {"adunitid", adUnitId},
        {"network", adapterClassName},
    };
    platform_->analytics->LogEvent("ad_impression", params);
}

AdImpressionRecord AnalyticsManager::PrimaryRecord(AdFormat format, const std::string& adUnitId,
                                                   const AdValue& value) const {
    return AdImpressionRecord{
        .adPlatform = "admob",
        .mediationPlatform = "admob",
        .applicationId = platform_->settings.revenueAppKey,
        .adId = adUnitId,
        .adType = AdTypeOf(format),
        .ecpm = static_cast<double>(value.valueMicros) / 1000.0,
        .currencyType = "USD",
        .rendered = true,
    };
}

void AnalyticsManager::LogPrimaryAdRevenue(AdFormat format, const std::string& adUnitId,
                                           const std::string& adapterClassName, const AdValue& value) {
    LogImpressionEvent(adUnitId, adapterClassName, value);
    platform_->revenueAnalytics->AdImpression(PrimaryRecord(format, adUnitId, value));
}

void AnalyticsManager::LogAppOpenAdRevenue(const std::string& adUnitId, const std::string& adapterClassName,
                                           const AdValue& value) {
    LogImpressionEvent(adUnitId, adapterClassName, value);
    // The format is fixed, so these records carry adType 2.
    platform_->revenueAnalytics->AppOpenAdImpression(PrimaryRecord(AdFormat::AppOpen, adUnitId, value));
}

void AnalyticsManager::LogMediationAdRevenue(const MediationImpression& imp) {
    const AnalyticsParameter params[] = {
        {"ad_platform", std::string("Iron")}, {"ad_source", imp.adNetwork}, {"ad_unit_name", imp.instanceName},
        {"ad_format", imp.allData},           {"value", imp.revenue},       {"currency", std::string("USD")},
    };
    platform_->analytics->LogEvent("ad_impression", params);

    // Here revenue is already in whole currency units, so it is multiplied by 1000 to reach the
    // scale PrimaryRecord uses: 0.0025 becomes 2.5.
    AdImpressionRecord record{
        .adPlatform = "is",
        .mediationPlatform = "ironsource",
        .applicationId = platform_->settings.revenueAppKey,
        .ecpm = imp.revenue * 1000.0,
        .currencyType = "USD",
        .rendered = true,
    };
    // The impression's format names the kind of ad (checked in this order).
    if (imp.allData.find("Banner") != std::string::npos) {
        // The search is case sensitive and the first match wins: a text holding both "Banner" and
        // "Interstitial" is recorded as a banner.
        record.adId = "GameBanner";
        record.adType = 5;
    } else if (imp.allData.find("Interstitial") != std::string::npos) {
        record.adId = "GameInter";
        record.adType = 3;
    } else if (imp.allData.find("RewardedVideo") != std::string::npos) {
        record.adId = "GameRewarded";
        record.adType = 1;
    }
    // An impression that matched none of the three names is still sent, with adId and adType left
    // at the record's defaults.
    platform_->revenueAnalytics->AdImpression(record);
    Log::Info("[MediationSample] Received ImpressionDataReadyEvent ToString(): " + imp.ToString());
    Log::Info("[MediationSample] Received ImpressionDataReadyEvent allData: " + imp.allData);
}

void AnalyticsManager::StartRevenueAnalytics() {
    const std::string& key = platform_->settings.revenueAppKey;
    Log::Info("Starting the revenue analytics service");
    RevenueAnalyticsService& service = *platform_->revenueAnalytics;
    // PreInitialize must come before Initialize, and both get the same key. The callback uses
    // nothing of this component, so it needs no Ref.
    service.PreInitialize(key);
    service.Initialize(key, [](bool succeeded) {
        MainThreadQueue::Post([succeeded] { Log::Info(succeeded ? "Attribution succeed" : "Attribution fail"); });
    });
}

// --- remote configuration ------------------------------------------------------------------

void AnalyticsManager::FetchRemoteConfig() {
    Log::Info("Fetching data...");
    const Ref<AnalyticsManager> self(this);
    platform_->remoteConfig->FetchAsync(0.0, [self](FetchTaskState state) {
        MainThreadQueue::Post([self, state] {
            if (AnalyticsManager* a = self.Get()) a->OnFetched(state);
        });
    });
}

// The task state is only logged; whether values are applied depends on the service's last fetch
// status. A Completed task with a Failure status logs both and applies nothing.
void AnalyticsManager::OnFetched(FetchTaskState state) {
    switch (state) {
        case FetchTaskState::Canceled:
            Log::Info("Fetch canceled.");
            break;
        case FetchTaskState::Faulted:
            Log::Info("Fetch encountered an error.");
            break;
        case FetchTaskState::Completed:
            Log::Info("Fetch completed successfully!");
            break;
    }
    const RemoteConfigInfo info = platform_->remoteConfig->Info();
    switch (info.lastFetchStatus) {
        case LastFetchStatus::Success:
            // ApplyRemoteConfig reads the active values, so the fetched ones must be activated
            // first.
            platform_->remoteConfig->Activate();
            ApplyRemoteConfig();
            break;
        case LastFetchStatus::Pending:
            Log::Info("Latest Fetch call still pending.");
            break;
        case LastFetchStatus::Failure:
            // The end time is only logged; no new fetch is scheduled.
            if (info.lastFetchFailureReason == FetchFailureReason::Throttled)
                Log::Info("Fetch throttled until " + info.throttledEndTime);
            else
                Log::Info("Fetch failed for unknown reason");
            break;
    }
}

void AnalyticsManager::ApplyRemoteConfig() {
    RemoteConfigService& config = *platform_->remoteConfig;
    // Each test below asks whether a value was read, not whether it is nonzero, so a configured 0
    // is applied and an absent value leaves the current setting alone.
    const RemoteTuning t = ReadRemoteTuning([&config](std::string_view key) { return config.GetValue(key); });
    // In the reading's order; what did not parse and everything after it was never read.
    if (t.timeShowAds) OrvaneBridge::SetTimeShowAds(*t.timeShowAds);
    if (t.rateGameType) RateGameType = t.rateGameType;
    if (t.gameplayCountShowRate) GameplayCountShowRate = t.gameplayCountShowRate;
    if (t.showIAPPackage) PlayerData::SetShowIAPPackage(*t.showIAPPackage);
    if (t.maxEnergy) PlayerData::SetMaxEnergy(*t.maxEnergy);
    if (t.isHollidayActive) PlayerData::SetIsHollidayActive(*t.isHollidayActive);
    if (t.isXmasActive) PlayerData::SetIsXmasActive(*t.isXmasActive);
    if (t.mediationTimeShowAds) MediationBridge::SetTimeShowAds(*t.mediationTimeShowAds);
    if (!t.stoppedAt.empty())
        Log::Error("Remote configuration: \"" + t.stoppedAt + "\" is not a whole number (\"" + t.badValue +
                   "\"); it and the keys after it keep their values");
    // Raised last, so listeners see the new values, and raised even when the reading stopped
    // early.
    OnRemoteConfigApplied.Invoke();
}

}  // namespace fw
