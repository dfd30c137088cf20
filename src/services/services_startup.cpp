/*
 * Builds the service objects in one call. One holder object carries the ad, analytics, mediation,
 * promotion and consent components with the bridge added last, and the two bridges are then handed
 * references to their companions. The purchase manager and the network check get objects of their
 * own, and the components built with a platform share ownership of the same one.
 */
#include "services/services_startup.h"

#include "engine/core/game_object.h"
#include "services/ads_manager.h"
#include "services/analytics_manager.h"
#include "services/check_network.h"
#include "services/gdpr_script.h"
#include "services/iap_manager.h"
#include "services/mediation_bridge.h"
#include "services/mediation_manager.h"
#include "services/orvane_bridge.h"
#include "services/promotion_manager.h"

namespace fw {

void StartServices(std::shared_ptr<ServicePlatform> platform) {
    if (OrvaneBridge::instance) return;
    engine::GameObject* holder = engine::GameObject::Create("OrvaneBridge");
    // The companions first, so the bridge's Awake finds them all in place.
    auto* analytics = holder->AddComponent<AnalyticsManager>(platform);
    auto* ads = holder->AddComponent<AdsManager>(platform);
    auto* mediationBridge = holder->AddComponent<MediationBridge>();
    auto* mediation = holder->AddComponent<MediationManager>(platform);
    auto* promo = holder->AddComponent<PromotionManager>(platform);
    auto* gdpr = holder->AddComponent<GDPRScript>(platform);
    auto* bridge = holder->AddComponent<OrvaneBridge>(platform);
    bridge->adsHigh = engine::Ref<AdsManager>(ads);
    bridge->analytics = engine::Ref<AnalyticsManager>(analytics);
    bridge->promo = engine::Ref<PromotionManager>(promo);
    bridge->gdpr = engine::Ref<GDPRScript>(gdpr);
    mediationBridge->mediation = engine::Ref<MediationManager>(mediation);

    // Has its own guard because a purchase manager can exist before the bridge does; a second one
    // is then not added.
    if (!IAPManager::Instance) {
        engine::GameObject* purchases = engine::GameObject::Create("IAPManager");
        purchases->AddComponent<IAPManager>(platform);
    }

    engine::GameObject* network = engine::GameObject::Create("CheckNetwork");
    // The last use of the pointer, so it is moved; moving it any earlier would hand the later
    // components a null platform.
    network->AddComponent<CheckNetwork>(std::move(platform));
}

}  // namespace fw
