#include "modes/campaign_services.h"

#include <string>

#include "engine/core/log.h"

namespace fw {

// The ad and analytics services are not part of this build yet: no ad is ever ready, events
// go to the log, the device counts as online.
bool CampaignServices::ShowRewarded(std::function<void()>, std::function<void()>) {
    engine::Log::Info("Campaign: no rewarded ad is ready");
    return false;
}

void CampaignServices::ShowEndOfMatchInterstitial() {}

void CampaignServices::LogEvent(std::string_view name) { engine::Log::Info("Analytics: " + std::string(name)); }

bool CampaignServices::IsConnected() { return true; }

void CampaignServices::ShowNoInternet() {}

bool CampaignServices::IsAudioAdPlaying() { return false; }

void CampaignServices::ShowAudioAd() {}

}  // namespace fw
