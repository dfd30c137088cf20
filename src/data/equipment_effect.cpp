#include "data/equipment_effect.h"

#include <array>
#include <climits>
#include <cmath>
#include <string_view>

namespace fw {

namespace {

// Stat line formats by kind; "{0}" stands for the amount. The flag kinds have no placeholder.
constexpr std::array<std::string_view, EquipmentEffectTypeCount> kFormats = {
    "Life Steal: [C22727FF]{0}[-]%",
    "Mana Steal: [1F7BD1FF]{0}[-]",
    "Critical Chance: [E51111FF]{0}[-]%",
    "Lethal: [000000FF]{0}[-]%",
    "Freeze On Hit: [81B8ECFF]{0}[-]%",
    "Burn target for [FF7F27FF]{0}[-]% weapon damage",
    "Poison target for [00FF00FF]{0}[-]% weapon damage",
    "Damage Reduce: [E3AA7FFF]{0}[-]%",
    "Dodge: [BCE37FFF]{0}[-]%",
    "Life Regenerate: [C22727FF]{0}[-]%",
    "Mana Regenerate: [1F7BD1FF]{0}[-]%",
    "Reduce Mana Cost: [1F7BD1FF]{0}[-]%",
    "Attacker takes [4D3B1CFF]{0}[-]% damage",
    "Resist Fire: [FF7F27FF]{0}[-]%",
    "Resist Poison: [00FF00FF]{0}[-]%",
    "Can't be frozen",
    "Immunue to Lethal",
    "Respawn once each game",
    "Bonus Gold On Kill: [FFFF00FF]{0}[-]%",
};

}  // namespace

std::string Equipment_Effect::ToString() const {
    const auto kind = static_cast<std::int32_t>(eType);
    if (!IsEquipmentEffectType(kind)) return {};
    std::string line(kFormats[static_cast<std::size_t>(kind)]);
    constexpr std::string_view placeholder = "{0}";
    if (auto at = line.find(placeholder); at != std::string::npos) {
        line.replace(at, placeholder.size(), std::to_string(Effect_Amount));
    }
    return line;
}

int ReduceManaCost(int cost, int amount) {
    // The product is formed in 64 bits so that large costs cannot overflow before the scaling.
    const auto product = static_cast<std::int64_t>(cost) * amount;
    const float scaled = static_cast<float>(product) * 0.01f;
    // rint rounds with the current mode, which the game never changes from to-nearest-even.
    const float rounded = std::rint(scaled);
    if (rounded >= static_cast<float>(INT_MAX)) return INT_MAX;
    if (rounded <= static_cast<float>(INT_MIN)) return INT_MIN;
    return static_cast<int>(rounded);
}

}  // namespace fw
