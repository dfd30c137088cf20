/*
 * Copies the descriptive and base-value fields between paired items after checking the whole list,
 * so a failed call changes nothing.
 */
#include "data/equipment_copier.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"

namespace fw {

bool EquipmentCopier::Copy() const {
    // Checked up front so that a bad list leaves every item as it was, not half copied.
    if (from.size() < to.size()) {
        engine::Log::Error("EquipmentCopier: 'from' holds " + std::to_string(from.size()) + " items but 'to' holds " +
                           std::to_string(to.size()) + "; nothing copied");
        return false;
    }
    const auto isNull = [](const Equipment* e) { return e == nullptr; };
    // Only the first to.size() sources are checked, since extra entries in from are not read; the
    // size test above keeps this range inside from.
    if (std::any_of(from.begin(), from.begin() + static_cast<std::ptrdiff_t>(to.size()), isNull) ||
        std::any_of(to.begin(), to.end(), isNull)) {
        engine::Log::Error("EquipmentCopier: an item slot is empty; nothing copied");
        return false;
    }
    for (std::size_t i = 0; i < to.size(); ++i) {
        const Equipment& src = *from[i];
        Equipment& dst = *to[i];
        // An item paired with itself already holds the values, so it is skipped.
        if (&src == &dst) continue;
        dst.EquipmentName = src.EquipmentName;
        dst.eEffects = src.eEffects;
        dst.basePrice = src.basePrice;
        dst.baseDamage = src.baseDamage;
        dst.baseHealth = src.baseHealth;
        dst.baseMana = src.baseMana;
    }
    return true;
}

}  // namespace fw
