#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "engine/core/event.h"

namespace fw {

/// What the menu screens ask of the outside services: the app-open ad after the splash, the
/// privacy options, the store page, analytics events, restoring purchases, the network check
/// and the rate prompt's remote settings. The one place the menu reaches them; without the
/// services (a scene started on its own, tests) each call does nothing and the device counts
/// as online.
struct MenuServices {
    /// Asks the ad service for the start-up app-open ad (it decides whether one is shown).
    static void ShowAppOpen();
    /// True when the consent service requires a privacy options entry in the settings.
    static bool IsHaveGDPR();
    /// Opens the privacy options form. An error on dismissal is logged as "Error showing
    /// privacy options form with error: " and its message.
    static void ShowPrivacyOptions();
    /// Opens the game's store page.
    static void RateGame();
    /// An analytics event without parameters ("player_rate_game").
    static void LogEvent(std::string_view name);
    /// True when the purchase manager is ready: its restore can run.
    static bool CanRestorePurchases();
    /// The bridge's restore (which does nothing) and the purchase manager's, which delivers the
    /// purchases the store confirmed and the game has not granted.
    static void RestorePurchase();
    /// True when the device is online.
    static bool IsConnected();
    /// Opens the no-internet panel.
    static void ShowNoInternet();

    /// The rate prompt's settings from the remote configuration, once it has been applied.
    struct RateSettings {
        std::optional<std::int32_t> RateGameType;
        std::optional<std::int32_t> GameplayCountShowRate;
    };
    static RateSettings RemoteRateSettings();
    /// Runs `f` after each application of the remote configuration. Returns 0 when there is no
    /// analytics service to listen to.
    static engine::ListenerId ListenToRemoteConfig(std::function<void()> f);
    static void StopListeningToRemoteConfig(engine::ListenerId id);
};

}  // namespace fw
