#pragma once

#include <string_view>

namespace fw {

/// What the menu screens ask of the outside services: the app-open ad after the splash, the
/// privacy options, the store page, analytics events, restoring purchases and the network
/// check. The one place the menu reaches them.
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
    /// True when the game has a purchase store whose purchases can be restored.
    static bool CanRestorePurchases();
    static void RestorePurchase();
    /// True when the device is online.
    static bool IsConnected();
    /// Opens the no-internet panel.
    static void ShowNoInternet();
};

}  // namespace fw
