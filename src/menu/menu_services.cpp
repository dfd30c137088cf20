/*
 * Forwards the menu's requests to the service singletons and supplies a fallback when one does not
 * exist. The instances are looked up at each call, so a service created later is used from the
 * next call on. Analytics and the consent script are reached through OrvaneBridge, whose
 * references to them may be empty even when the bridge exists.
 */
#include "menu/menu_services.h"

#include <string>

#include "services/analytics_manager.h"
#include "services/check_network.h"
#include "services/gdpr_script.h"
#include "services/iap_manager.h"
#include "services/orvane_bridge.h"

namespace fw {

namespace {
// Null covers both a missing bridge and an empty analytics reference, so callers need a single
// check.
AnalyticsManager* Analytics() {
    OrvaneBridge* bridge = OrvaneBridge::instance;
    return bridge ? bridge->analytics.Get() : nullptr;
}
}  // namespace

void MenuServices::ShowAppOpen() {
    if (OrvaneBridge* bridge = OrvaneBridge::instance) bridge->ShowAppOpen();
}

bool MenuServices::IsHaveGDPR() { return OrvaneBridge::instance && OrvaneBridge::instance->isHaveGDPR; }

void MenuServices::ShowPrivacyOptions() {
    if (OrvaneBridge* bridge = OrvaneBridge::instance)
        if (GDPRScript* gdpr = bridge->gdpr.Get()) gdpr->LoadAndShowCmpFlow();
}

void MenuServices::RateGame() {
    if (OrvaneBridge* bridge = OrvaneBridge::instance) bridge->RateGame();
}

void MenuServices::LogEvent(std::string_view name) {
    if (OrvaneBridge* bridge = OrvaneBridge::instance) bridge->LogEvent(std::string(name));
}

// The bridge's restore does nothing by design; the purchase manager's restore delivers what the
// store confirmed and the game never granted, so the button runs that too.
bool MenuServices::CanRestorePurchases() { return IAPManager::Instance && IAPManager::Instance->InitializedSuccess(); }

void MenuServices::RestorePurchase() {
    // The two restores are checked separately, so the purchase manager's runs even without a
    // bridge.
    if (OrvaneBridge* bridge = OrvaneBridge::instance) bridge->RestorePurchase();
    if (IAPManager* iap = IAPManager::Instance) iap->RestorePurchases(nullptr, true);
}

bool MenuServices::IsConnected() { return !CheckNetwork::instance || CheckNetwork::instance->IsConnected(); }

void MenuServices::ShowNoInternet() {
    if (CheckNetwork* net = CheckNetwork::instance) net->ActiveInternet(true);
}

MenuServices::RateSettings MenuServices::RemoteRateSettings() {
    const AnalyticsManager* a = Analytics();
    // Empty optionals let the caller tell a setting that was not supplied from one that is 0.
    if (!a) return {};
    return {a->RateGameType, a->GameplayCountShowRate};
}

engine::ListenerId MenuServices::ListenToRemoteConfig(std::function<void()> f) {
    AnalyticsManager* a = Analytics();
    // The caller keeps the id for StopListeningToRemoteConfig. A 0 means nothing was registered,
    // so a caller that wants updates has to ask again once analytics exists.
    return a ? a->OnRemoteConfigApplied.Add(std::move(f)) : 0;
}

void MenuServices::StopListeningToRemoteConfig(engine::ListenerId id) {
    // An id of 0 is accepted and ignored, so callers can pass back whatever ListenToRemoteConfig
    // returned.
    if (AnalyticsManager* a = Analytics(); a && id != 0) a->OnRemoteConfigApplied.Remove(id);
}

}  // namespace fw
