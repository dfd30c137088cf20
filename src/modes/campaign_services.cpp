#include "modes/campaign_services.h"

#include "services/ad_waterfall.h"
#include "services/analytics_manager.h"
#include "services/check_network.h"
#include "services/orvane_bridge.h"

namespace fw {

bool CampaignServices::ShowRewarded(std::function<void()> onCompleted, std::function<void()> onFailed) {
    return ShowRewardedWaterfall(std::move(onCompleted), std::move(onFailed)) != AdSource::None;
}

void CampaignServices::ShowEndOfMatchInterstitial() {
    // With nothing to show, the waterfall asks both networks to load one.
    ShowInterstitialWaterfall();
}

void CampaignServices::LogEvent(std::string_view name) {
    if (AnalyticsManager* analytics = AnalyticsManager::instance) analytics->LogGameEvent(name);
}

// Without the connectivity service (a scene started on its own) the game counts as online.
bool CampaignServices::IsConnected() { return !CheckNetwork::instance || CheckNetwork::instance->IsConnected(); }

void CampaignServices::ShowNoInternet() {
    if (CheckNetwork* network = CheckNetwork::instance) network->ActiveInternet(true);
}

bool CampaignServices::IsAudioAdPlaying() { return OrvaneBridge::instance && OrvaneBridge::instance->isShowAudioAd; }

void CampaignServices::ShowAudioAd() {
    if (OrvaneBridge* bridge = OrvaneBridge::instance) bridge->ShowAudioAd();
}

}  // namespace fw
