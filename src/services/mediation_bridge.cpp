/*
 * Forwards ad requests to the mediation manager, and does nothing or returns false when
 * `mediation` yields none. Showing an interstitial also needs OrvaneBridge::CanShowAd and a
 * minimum time since the last one; showing a banner needs only the former, and rewarded ads need
 * neither.
 */
#include "services/mediation_bridge.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/prefs/prefs.h"
#include "services/mediation_manager.h"
#include "services/orvane_bridge.h"

namespace fw {

void MediationBridge::Awake() { engine::ClaimSingleInstance(this); }
void MediationBridge::OnDestroy() { engine::ReleaseSingleInstance(this); }

float MediationBridge::TimeShowAds() { return engine::Prefs::GetFloat(kTimeShowAdsKey, kDefaultTimeShowAds); }
void MediationBridge::SetTimeShowAds(float seconds) { engine::Prefs::SetFloat(kTimeShowAdsKey, seconds); }

bool MediationBridge::IntervalPassed() const {
    // Reads the setting on each call, so a change applies at once. With 30 seconds and a last ad
    // at 100, 129 fails and 130 passes.
    return engine::Time::time - static_cast<double>(lastTimeShowAd) >= static_cast<double>(TimeShowAds());
}

bool MediationBridge::ShowInterMediation(AdCallback onClose) {
    MediationManager* m = mediation.Get();
    // A refusal here drops onClose without calling it.
    if (!m || OrvaneBridge::CanShowAd() != 1 || !IntervalPassed()) return false;
    if (!m->ShowInterstitial(std::move(onClose))) return false;
    // Set only once the manager accepts, so a refused attempt does not restart the wait.
    lastTimeShowAd = static_cast<float>(engine::Time::time);
    return true;
}

bool MediationBridge::isReadyInter() const {
    const MediationManager* m = mediation.Get();
    // Repeats the conditions of ShowInterMediation; change both together.
    return m && OrvaneBridge::CanShowAd() == 1 && IntervalPassed() && m->IsInterstitialReady();
}

bool MediationBridge::ShowRewardMediation(AdCallback onCompleted, AdCallback onFailed) {
    MediationManager* m = mediation.Get();
    return m && m->ShowRewarded(std::move(onCompleted), std::move(onFailed));
}

bool MediationBridge::canShowRewardMediation() const {
    const MediationManager* m = mediation.Get();
    return m && m->IsRewardedReady();
}

void MediationBridge::LoadInter() {
    if (MediationManager* m = mediation.Get()) m->LoadInterstitial();
}
void MediationBridge::LoadRewardAd() {
    if (MediationManager* m = mediation.Get()) m->LoadRewarded();
}
void MediationBridge::LoadBanner() {
    if (MediationManager* m = mediation.Get()) m->LoadBanner();
}
void MediationBridge::ShowBanner() {
    if (MediationManager* m = mediation.Get(); m && OrvaneBridge::CanShowAd() == 1) m->ShowBanner();
}
void MediationBridge::HiddenBanner() {
    // Not gated by CanShowAd, so a visible banner can still be hidden when ads are disallowed.
    if (MediationManager* m = mediation.Get()) m->HideBanner();
}
bool MediationBridge::isReadyBanner() const {
    const MediationManager* m = mediation.Get();
    return m && m->isBannerLoaded;
}

}  // namespace fw
