#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/equipment_effect.h"

namespace fw {

/// An item a fighter can wear: the base of the outfit (Stickman), the bow (Bow) and the jewel
/// (Jewel). A copyable value: an equipped item is a fresh copy of its catalogue definition
/// whose Level is then set from the inventory.
///
/// The scaled stats are computed on every read in single precision with
/// g = levelMultiple ^ Level (1.0 at level 0, 1.05 at 1, ~1.2763 at 5, ~2.6533 at 20). A Level
/// outside 0 to MaxItemLevel (data/item_level.h) counts as the nearest end of that range, so no
/// stat is ever infinite or NaN.
class Equipment {
public:
    Equipment() = default;
    Equipment(const Equipment&) = default;
    Equipment(Equipment&&) = default;
    Equipment& operator=(const Equipment&) = default;
    Equipment& operator=(Equipment&&) = default;
    virtual ~Equipment() = default;

    // Fields, in the catalogue's declaration order.
    std::string EquipmentName;
    /// Catalogue id within its kind; for bows it also picks the arrow skin.
    std::int32_t ID = 0;
    /// Rarity rank (stars, 1 to 5 for drawable items). No stat reads it.
    std::int32_t Rank = 0;
    /// Whether chest and reward pickers may draw this item.
    bool AvailableInChest = true;
    /// Upgrade level, set from the inventory record when equipped.
    std::int32_t Level = 0;
    /// The item's effects, in configured order (the order matters in the hit pipeline).
    std::vector<Equipment_Effect> eEffects;
    std::int32_t basePrice = 0;   ///< price at level 0
    std::int32_t baseDamage = 0;  ///< damage at level 0
    std::int32_t baseHealth = 0;  ///< health bonus at level 0
    std::int32_t baseMana = 0;    ///< mana bonus; does not scale with the level
    float levelMultiple = 1.05f;  ///< growth factor per level
    float rankMultiple = 1.1f;    ///< stored with the item; no formula reads it

    /// The level factor g = levelMultiple ^ Level, in single precision (Level held to 0 to
    /// MaxItemLevel).
    float LevelFactor() const;

    /// g × basePrice, truncated toward zero. Saturates at the int64 range (and is 0 for a
    /// non-finite product) instead of overflowing on absurd levels.
    std::int64_t Price() const;
    /// g × baseDamage.
    float Damage() const;
    /// g × baseHealth.
    float Health() const;
    /// baseMana, at every level.
    float Mana() const;

    std::int32_t BasePrice() const { return basePrice; }
    void SetBasePrice(std::int32_t v) { basePrice = v; }
    std::int32_t BaseDamage() const { return baseDamage; }
    void SetBaseDamage(std::int32_t v) { baseDamage = v; }
    std::int32_t BaseHealth() const { return baseHealth; }
    void SetBaseHealth(std::int32_t v) { baseHealth = v; }
    std::int32_t BaseMana() const { return baseMana; }
    void SetBaseMana(std::int32_t v) { baseMana = v; }

    /// True when one of this item's own effects is Damage_Attacker (the random pickers leave
    /// such items out for computer opponents).
    bool CanDamageAttacker() const;
};

}  // namespace fw
