#include "modes/match_services.h"

#include "modes/replay_session.h"
#include "services/ad_waterfall.h"
#include "services/analytics_manager.h"
#include "services/check_network.h"
#include "services/orvane_bridge.h"

namespace fw {

bool MatchServices::ShowRewarded(std::function<void()> onCompleted, std::function<void()> onFailed) {
    // In a recorded match the ad's answer is kept with its frame; a replay gets it from there
    // and shows no ad.
    return ReplaySession::AskOutside(
        [](std::function<void(int)> answer) {
            return ShowRewardedWaterfall([answer] { answer(1); }, [answer] { answer(0); }) != AdSource::None;
        },
        [onCompleted = std::move(onCompleted), onFailed = std::move(onFailed)](int paid) {
            if (paid && onCompleted) onCompleted();
            if (!paid && onFailed) onFailed();
        });
}

void MatchServices::ShowEndOfMatchInterstitial() {
    if (ReplaySession::Replaying()) return;  // a replay is no match played: no ad after it
    // With nothing to show, the waterfall asks both networks to load one.
    ShowInterstitialWaterfall();
}

void MatchServices::LogEvent(std::string_view name) {
    if (ReplaySession::Replaying()) return;  // the match was counted when it was played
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
