#include "modes/match_services.h"

#include "services/ad_waterfall.h"
#include "services/analytics_manager.h"
#include "services/check_network.h"
#include "services/orvane_bridge.h"

namespace fw {

bool MatchServices::ShowRewarded(std::function<void()> onCompleted, std::function<void()> onFailed) {
    return ShowRewardedWaterfall(std::move(onCompleted), std::move(onFailed)) != AdSource::None;
}

void MatchServices::ShowEndOfMatchInterstitial() {
    // With nothing to show, the waterfall asks both networks to load one.
    ShowInterstitialWaterfall();
}

void MatchServices::LogEvent(std::string_view name) {
    if (AnalyticsManager* analytics = AnalyticsManager::instance) analytics->LogGameEvent(name);
}

// Without the connectivity service (a scene started on its own) the game counts as online.
bool MatchServices::IsConnected() { return !CheckNetwork::instance || CheckNetwork::instance->IsConnected(); }

void MatchServices::ShowNoInternet() {
    if (CheckNetwork* network = CheckNetwork::instance) network->ActiveInternet(true);
}

bool MatchServices::IsAudioAdPlaying() { return OrvaneBridge::instance && OrvaneBridge::instance->isShowAudioAd; }

void MatchServices::ShowAudioAd() {
    if (OrvaneBridge* bridge = OrvaneBridge::instance) bridge->ShowAudioAd();
}

}  // namespace fw
