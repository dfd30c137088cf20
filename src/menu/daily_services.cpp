/*
 * Passes the daily screens' requests on to the ads, the shop, analytics and sound. Each call first
 * looks for the hook or instance that would serve it; when that is absent, it falls back to a
 * plain check, a log line, or nothing.
 */
#include "menu/daily_services.h"

#include "combat/game.h"
#include "data/game_data.h"
#include "data/player_data.h"
#include "engine/core/log.h"
#include "menu/shop_ui.h"
#include "services/ad_waterfall.h"
#include "services/analytics_manager.h"

namespace fw {

bool DailyServices::ShowRewarded(std::function<void()> onCompleted) {
    // No completion is promised by true: it only says that some ad source was found.
    return ShowRewardedWaterfall(std::move(onCompleted), {}) != AdSource::None;
}

bool DailyServices::CanOpenChest() { return static_cast<bool>(Game::shopHooks.openChest); }

bool DailyServices::OpenChest(int id) {
    // A false return tells the caller to keep the claim open, as ClaimAllDoneReward does.
    if (!CanOpenChest()) {
        engine::Log::Error("Daily: no chest panel to open chest " + std::to_string(id));
        return false;
    }
    Game::shopHooks.openChest(id);
    return true;
}

bool DailyServices::CheckEnoughCoin(std::int64_t price) {
    // The first check that is set decides alone: coinCheck, then the shop hook, then the plain
    // comparison with its notice.
    if (coinCheck) return coinCheck(price);
    // The shop hub's check flashes its coin counter.
    if (Game::shopHooks.checkEnoughCoin) return Game::shopHooks.checkEnoughCoin(price);
    if (PlayerData::Coin() >= price) return true;
    Notice("Not enough coins");
    return false;
}

bool DailyServices::CheckEnoughDiamond(std::int64_t price) {
    // A live shop answers for itself; the notice below is used only without one.
    if (ShopUI* shop = ShopUI::instance) return shop->CheckEnoughDiamond(price);
    if (PlayerData::Diamond() >= price) return true;
    Notice("Not enough diamonds");
    return false;
}

void DailyServices::LogEvent(std::string_view name) {
    if (AnalyticsManager* analytics = AnalyticsManager::instance) analytics->LogGameEvent(name);
}

void DailyServices::PlayClick() {
    if (GameData* data = GameData::instance) data->PlayClickButtonSound();
}

void DailyServices::Notice(const std::string& text) {
    if (noticeSink) {
        noticeSink(text);
    } else {
        engine::Log::Info("Daily: " + text);
    }
}

}  // namespace fw
