#include "data/equipment.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "data/item_level.h"

namespace fw {

float Equipment::LevelFactor() const {
    // A level from a damaged save or a far survival ladder is held to the item range, where every
    // stat is finite.
    return std::pow(levelMultiple, static_cast<float>(ClampItemLevel(Level)));
}

std::int64_t Equipment::Price() const {
    const float price = LevelFactor() * static_cast<float>(basePrice);
    // Converting an out-of-range float is undefined, so very high levels saturate instead.
    if (std::isnan(price)) return 0;
    constexpr float kLimit = 9.2233720368547758e18f;  // 2^63, exactly representable
    if (price >= kLimit) return std::numeric_limits<std::int64_t>::max();
    if (price <= -kLimit) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(price);
}

float Equipment::Damage() const { return LevelFactor() * static_cast<float>(baseDamage); }

float Equipment::Health() const { return LevelFactor() * static_cast<float>(baseHealth); }

float Equipment::Mana() const { return static_cast<float>(baseMana); }

bool Equipment::CanDamageAttacker() const {
    return std::any_of(eEffects.begin(), eEffects.end(),
                       [](const Equipment_Effect& e) { return e.eType == Equipment_Effect_Type::Damage_Attacker; });
}

}  // namespace fw
