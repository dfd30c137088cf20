#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/inventory_item.h"

namespace fw {

/// Every outfit, bow and jewel the player owns, saved as one text after every change, and the
/// forging rules. A static class: Load runs once at start-up and the list lives for the run.
///
/// Saved text (key "MyItemInventory"): NextUniqueID, then one field per item, all joined by
/// '-'; an item field is "uniqueID:code:itemID:level" with code Bow 0, Outfit 1, Jewel 2.
/// After a first start it reads "3-0:0:0:0-1:1:0:0-2:2:0:0". Numbers are never negative in it
/// ('-' is the separator), so negative ids and levels are refused.
class InventorySystem {
public:
    static constexpr std::string_view Key = "MyItemInventory";
    /// Name of the older save file in the data folder, read only to carry an old save over.
    static constexpr std::string_view LegacyFileName = "PlayerSave.txt";
    /// Capacity.
    static constexpr std::int32_t MaxInventorySize = 1000;

    /// All owned items, in the order they were added.
    static inline std::vector<InventoryItem> inventory;
    /// The id the next added item gets; only grows.
    static inline std::int32_t NextUniqueID = 0;
    /// Full path of the legacy save file (set by Load).
    static inline std::string dataPath;
    /// Whether the last Load read the legacy file.
    static inline bool fromPersistentPath = false;

    /// The stored text; "" when absent.
    static std::string PlayerInventory();
    static void SetPlayerInventory(const std::string& value);

    /// Builds the list from the saved text (the key, else the legacy file, which is then copied
    /// into the key and left as it was). With no saved text: the starting bow, outfit and jewel
    /// (catalogue id 0, unique ids 0, 1, 2), equipped.
    ///
    /// A damaged text is reported in the log, kept under "MyItemInventory.bad", and every item
    /// of it that the game can hold is kept; the repaired list is saved. Damaged means fields
    /// that do not read, and also well-formed fields that cannot be: a kind code other than
    /// 0, 1 or 2 (the item still reads as a bow, rewritten with code 0), a catalogue id the
    /// catalogue does not know (left out; checked when there is game data), a level above
    /// MaxItemLevel (lowered to it), an id used twice or a starting id holding another kind
    /// (given a fresh id), missing starting items (put back), more than MaxInventorySize items
    /// (the first ones kept, starting items always), and a NextUniqueID not above every id
    /// (raised; it saturates at the int32 maximum). Equipped ids that then name no item of their
    /// kind point back at the starting items.
    static void Load();

    /// Adds a level-`level` item of catalogue id `itemID` with the next unique id, saves, and
    /// returns it. Refused (nullopt, nothing changes) for a negative level or id, a type other
    /// than Outfit, Bow or Jewel, or a full inventory; also, with an error in the log, for a
    /// level above MaxItemLevel and when NextUniqueID has reached the int32 maximum (no id is
    /// left, and the saved text must stay readable).
    static std::optional<InventoryItem> AddItem(ItemType type, std::int32_t itemID, std::int32_t level);
    static bool IsInventoryFull();
    /// Sets the level of the first item with this unique id and saves; nothing when there is
    /// none. A level below 0 or above MaxItemLevel is refused with an error in the log.
    static void ModifyItem(std::int32_t uniqueID, std::int32_t level);
    /// Removes the first item with this id and saves. Ids below 3 (the starting items) only log
    /// "cannot remove default loadout".
    static void RemoveItem(std::int32_t uniqueID);
    /// Empties the list and saves (an empty list writes nothing).
    static void DeleteInventory();

    static std::int32_t GetInventorySize();
    /// The item at position `order`; nullopt (and an error in the log) out of range.
    static std::optional<InventoryItem> GetInventoryItemByOrder(std::int32_t order);
    /// The first item with this unique id; nullopt when there is none.
    static std::optional<InventoryItem> GetInventoryItemByID(std::int32_t uniqueID);

    /// Highest Rank among the templates of the owned bows (GameData::GetBowPrefab); 0 when
    /// none (or no game data).
    static std::int32_t BestRankWeapon();
    /// The same over the owned outfits, with the blue templates.
    static std::int32_t BestRankOutfit();

    /// The forge's chance of a higher item from the ranks of the chosen items, a fraction from
    /// 0 to 1: maxRank is raised to the highest rank, then chance = (sum / count) / maxRank,
    /// multiplied by rank / maxRank for every rank. Equal ranks give 1; 1, 2, 2 give ~0.4167.
    /// No ranks, or a maxRank of 0, give 0.
    static float GetChanceToGetHigherItem(std::span<const std::int32_t> ranks, std::int32_t& maxRank);

    /// Forges the items `uniqIDs` into one new item of kind `itype`: a roll in [0, 99] below
    /// `chance` (a percentage) gives rank nextRankWillGet, else nextRankWillGet − 1; the new
    /// item is drawn from the chest templates of that rank and gets the highest input level.
    /// The inputs are removed (ids below 3 never are) and the new item is added and returned.
    /// When no template of that rank and kind can be drawn, the forge is refused before
    /// anything is removed: nullopt, isCraftSuccess false, an error in the log.
    static std::optional<InventoryItem> GetNewItemWithCraft(std::span<const std::int32_t> uniqIDs, float chance,
                                                            std::int32_t nextRankWillGet, ItemType itype,
                                                            bool& isCraftSuccess);

    /// Writes the list under the key; nothing when the list is empty.
    static void Save();
};

}  // namespace fw
