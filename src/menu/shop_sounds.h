#pragma once

#include <cstdint>
#include <string_view>

namespace fw {

/// The shop's sounds, synthesized once on first use: the chest rattling as it shakes, the lid
/// bursting open, and one pop per reward as it lands, brighter for higher ranks (a coin's
/// jingle for coins, a sparkle for diamonds). They play only when the Sound setting is on and
/// the mixer has a device.
class ShopSounds {
public:
    static constexpr std::string_view Shake = "shop_chest_shake";
    static constexpr std::string_view Open = "shop_chest_open";
    static constexpr std::string_view Coin = "shop_reward_coin";
    static constexpr std::string_view Gem = "shop_reward_gem";
    /// "shop_reward_rank1" to "shop_reward_rank5".
    static std::string_view RewardOfRank(std::int32_t rank);

    /// Plays `name` once; nothing when the sound is off. Returns whether it started.
    static bool Play(std::string_view name, float volume = 0.8f);
    /// The name of the last sound asked for (played or not), for tests.
    static std::string_view LastAsked();
    /// How many sounds were asked for since the start.
    static int AskedCount();
};

}  // namespace fw
