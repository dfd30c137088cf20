#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/platform/purchase_store.h"

namespace fw {

/// The state of the purchase manager. The values are the rules' own.
enum class IAPInitState : std::int32_t {
    None = 0,
    Initializing = 1,
    Failed = 2,
    Successfully = 3,
    SuccessfullyWithWarning = 4,
};

/// The game's in-app products, all consumable, in the order they are registered with the store.
struct IAPProducts {
    static constexpr std::string_view Coin099 = "fletchwar_coin_099";
    static constexpr std::string_view Coin499 = "fletchwar_coin_499";
    static constexpr std::string_view Coin999 = "fletchwar_coin_999";
    static constexpr std::string_view Coin1999 = "fletchwar_coin_1999";
    static constexpr std::string_view Coin3999 = "fletchwar_coin_3999";
    static constexpr std::string_view Diamond099 = "fletchwar_diamond_099";
    static constexpr std::string_view Diamond499 = "fletchwar_diamond_499";
    static constexpr std::string_view Diamond999 = "fletchwar_diamond_999";
    static constexpr std::string_view Diamond1999 = "fletchwar_diamond_1999";
    static constexpr std::string_view Diamond3999 = "fletchwar_diamond_3999";
    static constexpr std::string_view StarterPack = "fletchwar_starterpack_499";
    static constexpr std::string_view FirstTimePack = "fletchwar_first_time_499";
    static constexpr std::string_view ChristmasPack = "fletchwar_christmas_999";
    static constexpr std::string_view EternalWarPack = "fletchwar_demonvsangel_999";

    /// The fourteen definitions, in table order.
    static std::vector<ProductDefinition> Definitions();
    /// True for one of the four pack ids.
    static bool IsPack(std::string_view id);
    /// The diamonds the bridge grants for a diamond product bought outside the shop (20, 125,
    /// 300, 700, 1600); nullopt for any other id.
    static std::optional<std::int64_t> BridgeDiamonds(std::string_view id);
    /// The price in US dollars the id's last part names ("499" is 4.99); nullopt when the id
    /// does not end in '_' and at least three digits.
    static std::optional<double> PriceFromId(std::string_view id);
};

}  // namespace fw
