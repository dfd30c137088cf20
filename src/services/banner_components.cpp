/*
 * Picks the banner for a screen, or clears the banners of both ad bridges. ShowBanner fetches a
 * test page, posts the outcome to the main thread and lets Choose act on it there. HiddenBanner
 * shares only the hiding step.
 */
#include "services/banner_components.h"

#include "engine/core/game_object.h"
#include "engine/core/main_thread_queue.h"
#include "services/mediation_bridge.h"
#include "services/orvane_bridge.h"

namespace fw {

using engine::Ref;

namespace {
// Each bridge is tested separately, so a missing one does not keep the other's banner on screen.
void HideEveryBanner() {
    if (MediationBridge::instance) MediationBridge::instance->HiddenBanner();
    if (OrvaneBridge::instance) OrvaneBridge::instance->HideBanner();
}
}  // namespace

void ShowBanner::Start() {
    instance = this;
    CheckBanner();
}

void ShowBanner::OnDestroy() {
    CheckMask(false);
    HideEveryBanner();
    if (instance == this) instance = nullptr;
}

void ShowBanner::CheckMask(bool show) {
    if (engine::GameObject* mask = panelBlack.Get()) mask->SetActive(show);
}

void ShowBanner::CheckBanner() {
    OrvaneBridge* bridge = OrvaneBridge::instance;
    if (!bridge) return;
    const Ref<ShowBanner> self(this);
    ServicePlatform& platform = bridge->Platform();
    platform.reachability->FetchPage(platform.settings.connectivityTestUrl, [self](std::string body) {
        const bool connected = !body.empty();
        engine::MainThreadQueue::Post([self, connected] {
            if (ShowBanner* s = self.Get()) s->Choose(connected);
        });
    });
}

void ShowBanner::Choose(bool connected) {
    // The bridges are looked up again because they may have gone while the page was being fetched.
    OrvaneBridge* bridge = OrvaneBridge::instance;
    MediationBridge* mediation = MediationBridge::instance;
    if (!bridge) return;
    if (!connected) {
        HideEveryBanner();
        return;
    }
    if (bridge->canShowBannerHigh())
        bridge->ShowBannerHigh();
    else if (mediation && mediation->isReadyBanner())
        mediation->ShowBanner();
    else if (bridge->canShowBannerMedium())
        bridge->ShowBannerMedium();
    else if (bridge->canShowBannerLow())
        bridge->ShowBannerLow();
    else {
        // This pass shows nothing; Choose does not run again by itself when a load finishes, only
        // through another CheckBanner.
        bridge->LoadBanner();
        if (mediation) mediation->LoadBanner();
    }
}

void HiddenBanner::OnEnable() {
    if (engine::GameObject* back = bg.Get()) back->SetActive(false);
    HideEveryBanner();
}

}  // namespace fw
