#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace fw {

/// The remote-configuration keys, in the order they are applied.
struct RemoteConfigKey {
    static constexpr std::string_view GameTimeShowAd = "game_time_show_ad";
    static constexpr std::string_view UserRateGameplay = "user_rate_gameplay";
    static constexpr std::string_view GameplayCountShowRate = "gameplay_count_show_rate";
    static constexpr std::string_view ShowIapPackage = "show_iap_package";
    static constexpr std::string_view GameMaxEnergy = "game_max_energy";
    static constexpr std::string_view GameHollidayActive = "game_holliday_active";
    static constexpr std::string_view GameXmasActive = "game_xmas_active";
};

/// What a fetched configuration asks to change, read in the apply order: "game_time_show_ad"
/// for the primary interval, "user_rate_gameplay", "gameplay_count_show_rate",
/// "show_iap_package", "game_max_energy", "game_holliday_active", "game_xmas_active", then
/// "game_time_show_ad" again for the mediation interval.
///
/// The first value that does not parse ends the reading: what came before is kept, nothing
/// after is read (so a bad "user_rate_gameplay" leaves the mediation interval alone). A key the
/// configuration does not hold changes nothing and the reading goes on.
struct RemoteTuning {
    std::optional<float> timeShowAds;  ///< "game_time_show_ad", 64-bit integer, as seconds
    std::optional<std::int32_t> rateGameType;
    std::optional<std::int32_t> gameplayCountShowRate;
    std::optional<std::int32_t> showIAPPackage;
    std::optional<std::int32_t> maxEnergy;
    std::optional<std::int32_t> isHollidayActive;
    std::optional<std::int32_t> isXmasActive;
    std::optional<float> mediationTimeShowAds;
    /// The key whose value did not parse ("" when every value did).
    std::string stoppedAt;
    /// That value, cut to 64 bytes, control characters shown as '?'.
    std::string badValue;
};

/// Reads the tuning from `value` (the configuration's text for a key, std::nullopt when it has
/// none). "game_time_show_ad" is read as a 64-bit integer, the rest as 32-bit integers: decimal
/// digits with an optional sign and surrounding spaces.
RemoteTuning ReadRemoteTuning(const std::function<std::optional<std::string>(std::string_view key)>& value);

}  // namespace fw
