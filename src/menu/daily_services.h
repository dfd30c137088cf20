#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace fw {

/// What the daily screens ask of the rest of the game: the shop hub's chest and coin check, the
/// rewarded-ad waterfall, analytics events, the click sound and short notices. The one place
/// these screens reach outward, so the hub can take each over as it comes.
struct DailyServices {
    /// The rewarded-ad waterfall. `onCompleted` runs on the main thread when the ad pays; with no
    /// ad ready the networks are asked to load one and nothing runs. Returns whether an ad began.
    static bool ShowRewarded(std::function<void()> onCompleted);
    /// Opens chest `id` (0 common, 1 rare, 2 epic) through the shop hub. False, with the cause in
    /// the log, while the game has no chest panel: the caller keeps what would have paid for it.
    static bool OpenChest(int id);
    /// True when a chest can be opened now.
    static bool CanOpenChest();
    /// Coin >= price; when not, the player is told (the hub's coin counter flashes where there is
    /// one). Spends nothing.
    static bool CheckEnoughCoin(std::int64_t price);
    /// Diamond >= price; when not, the hub's diamond counter flashes (or the player is told).
    static bool CheckEnoughDiamond(std::int64_t price);
    static void LogEvent(std::string_view name);
    static void PlayClick();
    /// A short line shown over every screen for a few seconds (the hub's notice).
    static void Notice(const std::string& text);
    /// Where Notice goes; set by the hub that shows it. Unset, the line goes to the log.
    static inline std::function<void(const std::string&)> noticeSink;
    /// A coin check to use instead of the shop hub's (Game::shopHooks.checkEnoughCoin).
    static inline std::function<bool(std::int64_t)> coinCheck;
};

}  // namespace fw
