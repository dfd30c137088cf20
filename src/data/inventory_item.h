#pragma once

#include <cstdint>
#include <string>

namespace fw {

/// Kinds of things the game hands out. The values are stored (rewards in the level map, chest
/// tables): keep them fixed.
enum class ItemType : std::int32_t {
    Gold = 0,
    Diamond = 1,
    ManaPotion = 2,
    Outfit = 3,
    Bow = 4,
    Jewel = 5,
};

/// The word for an item kind in the game's texts: "outfit", "bow" or "jewel" ("item" for the
/// other kinds).
const char* ItemKindWord(ItemType type);

/// One owned outfit, bow or jewel. Unique ids 0, 1 and 2 are the starting bow, outfit and jewel.
struct InventoryItem {
    /// Unique within the inventory and never reused.
    std::int32_t uniqueID = 0;
    /// Outfit, Bow or Jewel.
    ItemType type = ItemType::Bow;
    /// Catalogue id of the template.
    std::int32_t itemID = 0;
    /// Upgrade level from 0; screens show level + 1.
    std::int32_t level = 0;

    InventoryItem() = default;
    InventoryItem(std::int32_t uniqueID_, ItemType type_, std::int32_t itemID_, std::int32_t level_)
        : uniqueID(uniqueID_), type(type_), itemID(itemID_), level(level_) {}

    /// Code of a kind in the saved text: Bow 0, Outfit 1, Jewel 2; −1 for the other kinds.
    static std::int32_t KindCode(ItemType type);
    /// Kind of a saved code: 1 Outfit, 2 Jewel, anything else Bow.
    static ItemType KindFromCode(std::int32_t code);

    /// The saved field "uniqueID:code:itemID:level", e.g. "2:2:0:0"; "" for a kind other than
    /// Outfit, Bow or Jewel.
    std::string ToString() const;

    bool operator==(const InventoryItem&) const = default;
};

}  // namespace fw
