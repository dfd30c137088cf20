// The game has no outside services yet: no ads, no consent form, no store, always online.
#include "menu/menu_services.h"

#include <string>

#include "engine/core/log.h"

namespace fw {

void MenuServices::ShowAppOpen() {}

bool MenuServices::IsHaveGDPR() { return false; }

void MenuServices::ShowPrivacyOptions() {}

void MenuServices::RateGame() { engine::Log::Info("Rate the game: this build has no store page to open"); }

void MenuServices::LogEvent(std::string_view) {}

bool MenuServices::CanRestorePurchases() { return false; }

void MenuServices::RestorePurchase() {}

bool MenuServices::IsConnected() { return true; }

void MenuServices::ShowNoInternet() { engine::Log::Warning("No internet connection"); }

}  // namespace fw
