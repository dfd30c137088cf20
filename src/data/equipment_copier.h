#pragma once

#include <vector>

#include "data/equipment.h"

namespace fw {

/// Item-authoring helper: copies the name, the effects and the four base values of each item
/// in `from` onto the item at the same index in `to`. No game code calls it.
///
/// The items are not owned: they must outlive the copier while Copy runs.
class EquipmentCopier {
public:
    std::vector<const Equipment*> from;
    std::vector<Equipment*> to;

    /// For i in [0, to.size()): to[i] takes from[i]'s EquipmentName, eEffects (copied by value),
    /// basePrice, baseDamage, baseHealth and baseMana; every other field of to[i] is kept.
    /// When `from` is shorter than `to` or an entry is null, the error is logged and nothing is
    /// copied (false); otherwise true.
    bool Copy() const;
};

}  // namespace fw
