/*
 * Maps item kinds to display words and to save codes that differ from the enum values, and writes
 * an item as one save field.
 */
#include "data/inventory_item.h"

namespace fw {

const char* ItemKindWord(ItemType type) {
    switch (type) {
        case ItemType::Outfit:
            return "outfit";
        case ItemType::Bow:
            return "bow";
        case ItemType::Jewel:
            return "jewel";
        default:
            return "item";
    }
}

std::int32_t InventoryItem::KindCode(ItemType type) {
    switch (type) {
        case ItemType::Bow:
            return 0;
        case ItemType::Outfit:
            return 1;
        case ItemType::Jewel:
            return 2;
        default:
            return -1;
    }
}

ItemType InventoryItem::KindFromCode(std::int32_t code) {
    switch (code) {
        case 1:
            return ItemType::Outfit;
        case 2:
            return ItemType::Jewel;
        // Code 7 becomes Bow, whose own code is 0; the loader compares the two to count unknown
        // kinds.
        default:
            return ItemType::Bow;
    }
}

std::string InventoryItem::ToString() const {
    const std::int32_t code = KindCode(type);
    // Save skips empty fields, so an item without a code adds no stray separator to the stored
    // text.
    if (code < 0) return "";
    return std::to_string(uniqueID) + ":" + std::to_string(code) + ":" + std::to_string(itemID) + ":" +
           std::to_string(level);
}

}  // namespace fw
