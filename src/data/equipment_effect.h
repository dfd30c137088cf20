#pragma once

#include <cstdint>
#include <string>

namespace fw {

/// The 19 kinds of item effect. The values are stored in item definitions: keep them fixed.
enum class Equipment_Effect_Type : std::int32_t {
    Life_Steal = 0,         ///< attacker heals damage × amount %
    Mana_Steal = 1,         ///< attacker gains a flat amount of mana
    Critical = 2,           ///< chance of double damage
    Lethal = 3,             ///< chance of a killing blow
    Freeze = 4,             ///< chance to freeze the victim for 3 s
    Burn = 5,               ///< fire damage over time, amount % of the hit damage
    Poison = 6,             ///< poison damage over time, amount % of the hit damage
    Damage_Reduce = 7,      ///< victim takes amount % less
    Dodge = 8,              ///< chance that the victim takes nothing
    Life_Regen = 9,         ///< amount % of maximum health per second
    Mana_Regen = 10,        ///< amount % of maximum mana per second
    Mana_Cost_Reduce = 11,  ///< skill costs become amount % of themselves
    Damage_Attacker = 12,   ///< the attacker takes the whole damage as well
    Resist_Fire = 13,       ///< burn ticks lowered by amount %
    Resist_Poison = 14,     ///< poison ticks lowered by amount %
    Cant_Be_Frozen = 15,    ///< flag: freezes do nothing
    Immunue_Lethal = 16,    ///< flag: Lethal does nothing
    Immortal = 17,          ///< flag: one revive per match
    Bonus_Gold = 18,        ///< gold paid × (1 + amount %)
};

/// Number of effect kinds; valid values are 0 to EquipmentEffectTypeCount − 1.
inline constexpr std::int32_t EquipmentEffectTypeCount = 19;

/// True when `value` names one of the 19 kinds (for checking item data before a cast).
constexpr bool IsEquipmentEffectType(std::int32_t value) { return value >= 0 && value < EquipmentEffectTypeCount; }

/// One effect of an item: a plain record, copied freely.
struct Equipment_Effect {
    Equipment_Effect_Type eType = Equipment_Effect_Type::Life_Steal;
    /// Strength: a percentage for most kinds, a flat mana amount for Mana_Steal, ignored by the
    /// flag kinds (Cant_Be_Frozen, Immunue_Lethal, Immortal).
    std::int32_t Effect_Amount = 0;

    /// The stat line shown in the armory, with the amount in plain decimal inside UI colour
    /// markup, e.g. "Critical Chance: [E51111FF]12[-]%". Flag kinds give their fixed text;
    /// a value outside the 19 kinds gives "".
    std::string ToString() const;

    bool operator==(const Equipment_Effect&) const = default;
};

/// A skill cost under Mana_Cost_Reduce: cost × amount × 0.01 (single precision), rounded to
/// the nearest integer with halves going to the even neighbour. An amount of 100 keeps the
/// cost; 50 on 25 gives 12, 50 on 35 gives 18. Results beyond the int range saturate.
int ReduceManaCost(int cost, int amount);

}  // namespace fw
