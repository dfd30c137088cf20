/*
 * Picks one ad source per request by asking each in a fixed order whether it can show, and starts
 * the first that says yes. The two functions keep no state: they read the bridge singletons on
 * each call, skip a missing one, and hand the caller's callbacks to the chosen source. When no
 * source is ready, they only ask for new loads.
 */
#include "services/ad_waterfall.h"

#include "services/mediation_bridge.h"
#include "services/orvane_bridge.h"

namespace fw {

// None, and a value outside the enum, leave the switch and give "none".
const char* AdSourceName(AdSource source) {
    switch (source) {
        case AdSource::PrimaryHigh:
            return "primary High";
        case AdSource::Mediation:
            return "mediation";
        case AdSource::PrimaryMedium:
            return "primary Medium";
        case AdSource::PrimaryLow:
            return "primary Low";
        case AdSource::None:
            break;
    }
    return "none";
}

AdSource ShowRewardedWaterfall(AdCallback onCompleted, AdCallback onFailed) {
    OrvaneBridge* bridge = OrvaneBridge::instance;
    MediationBridge* mediation = MediationBridge::instance;
    // A source that says it is ready but fails to start ends the waterfall with None. The next
    // source is not tried, since the callbacks have already been moved away.
    auto started = [](bool ok, AdSource source) { return ok ? source : AdSource::None; };
    if (bridge && bridge->canShowRewardHigh())
        return started(bridge->ShowRewarded(2, std::move(onCompleted), std::move(onFailed)), AdSource::PrimaryHigh);
    if (mediation && mediation->canShowRewardMediation())
        return started(mediation->ShowRewardMediation(std::move(onCompleted), std::move(onFailed)),
                       AdSource::Mediation);
    if (bridge && bridge->canShowRewardMedium())
        return started(bridge->ShowRewarded(1, std::move(onCompleted), std::move(onFailed)), AdSource::PrimaryMedium);
    // The tier numbers 2, 1 and 0 are AdTier's High, Medium and Low.
    if (bridge && bridge->canShowRewardLow())
        return started(bridge->ShowRewarded(0, std::move(onCompleted), std::move(onFailed)), AdSource::PrimaryLow);
    // Nothing to show: ask for more, and the screen stays as it was.
    if (bridge) bridge->LoadRewardAd();
    if (mediation) mediation->LoadRewardAd();
    return AdSource::None;
}

AdSource ShowInterstitialWaterfall(AdCallback onClose) {
    OrvaneBridge* bridge = OrvaneBridge::instance;
    MediationBridge* mediation = MediationBridge::instance;
    // As in the rewarded waterfall, a failed start gives None and does not fall through.
    auto started = [](bool ok, AdSource source) { return ok ? source : AdSource::None; };
    if (bridge && bridge->canShowInterHigh())
        return started(bridge->ShowInterstitial(2, std::move(onClose)), AdSource::PrimaryHigh);
    if (mediation && mediation->isReadyInter())
        return started(mediation->ShowInterMediation(std::move(onClose)), AdSource::Mediation);
    if (bridge && bridge->canShowInterMedium())
        return started(bridge->ShowInterstitial(1, std::move(onClose)), AdSource::PrimaryMedium);
    if (bridge && bridge->canShowInterLow())
        return started(bridge->ShowInterstitial(0, std::move(onClose)), AdSource::PrimaryLow);
    if (bridge) bridge->LoadInterAd();
    if (mediation) mediation->LoadInter();
    return AdSource::None;
}

}  // namespace fw
