#include "data/inventory_system.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "data/game_data.h"
#include "data/game_utils.h"
#include "data/player_data.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/random.h"
#include "engine/prefs/prefs.h"

namespace fw {

using engine::Log;
using engine::Prefs;

namespace {

std::string KeyString() { return std::string(InventorySystem::Key); }

std::string_view Trim(std::string_view s) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

std::vector<std::string_view> Split(std::string_view s, char sep) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = s.find(sep, start);
        if (at == std::string_view::npos) {
            parts.push_back(s.substr(start));
            return parts;
        }
        parts.push_back(s.substr(start, at - start));
        start = at + 1;
    }
}

struct ParsedInventory {
    std::optional<std::int32_t> nextUniqueID;
    std::vector<InventoryItem> items;
    bool wellFormed = true;
};

ParsedInventory Parse(std::string_view text) {
    ParsedInventory parsed;
    const auto fields = Split(text, '-');
    parsed.nextUniqueID = GameUtils::ParseInt32(fields[0]);
    parsed.wellFormed = parsed.nextUniqueID.has_value();
    for (std::size_t i = 1; i < fields.size(); ++i) {
        const auto parts = Split(fields[i], ':');
        std::optional<std::int32_t> v[4];
        bool ok = parts.size() == 4;
        for (std::size_t p = 0; ok && p < 4; ++p) {
            v[p] = GameUtils::ParseInt32(parts[p]);
            ok = v[p].has_value();
        }
        if (!ok) {
            parsed.wellFormed = false;
            continue;
        }
        parsed.items.emplace_back(*v[0], InventoryItem::KindFromCode(*v[1]), *v[2], *v[3]);
    }
    return parsed;
}

// The saved text: the key when it holds something, else the legacy file.
std::string ReadSavedText() {
    const std::string stored = InventorySystem::PlayerInventory();
    InventorySystem::fromPersistentPath = false;
    if (!stored.empty()) return stored;
    std::ifstream in(InventorySystem::dataPath, std::ios::binary);
    if (!in) return stored;
    std::ostringstream content;
    content << in.rdbuf();
    InventorySystem::fromPersistentPath = true;
    return content.str();
}

void FirstStart() {
    InventorySystem::inventory.clear();
    InventorySystem::NextUniqueID = 0;
    InventorySystem::AddItem(ItemType::Bow, 0, 0);
    InventorySystem::AddItem(ItemType::Outfit, 0, 0);
    InventorySystem::AddItem(ItemType::Jewel, 0, 0);
    PlayerData::SetUsingBowUniqueID(0);
    PlayerData::SetUsingOutfitUniqueID(1);
    PlayerData::SetUsingJewelUniqueID(2);
    InventorySystem::Save();
}

std::vector<InventoryItem>::iterator FindItem(std::int32_t uniqueID) {
    auto& list = InventorySystem::inventory;
    return std::find_if(list.begin(), list.end(),
                        [uniqueID](const InventoryItem& i) { return i.uniqueID == uniqueID; });
}

// After a damaged save: the starting items are back and the equipped ids name items of their
// kind, so everything that reads the equipped items finds them.
void RepairLoadout() {
    struct Slot {
        std::int32_t starter;
        ItemType type;
        std::int32_t (*get)();
        void (*set)(std::int32_t);
    };
    const Slot slots[] = {
        {0, ItemType::Bow, PlayerData::UsingBowUniqueID, PlayerData::SetUsingBowUniqueID},
        {1, ItemType::Outfit, PlayerData::UsingOutfitUniqueID, PlayerData::SetUsingOutfitUniqueID},
        {2, ItemType::Jewel, PlayerData::UsingJewelUniqueID, PlayerData::SetUsingJewelUniqueID},
    };
    auto& list = InventorySystem::inventory;
    for (const Slot& s : slots) {
        if (FindItem(s.starter) != list.end()) continue;
        // Starting items come first, in id order.
        const auto at = std::find_if(list.begin(), list.end(),
                                     [&](const InventoryItem& i) { return i.uniqueID > s.starter; });
        list.insert(at, InventoryItem(s.starter, s.type, 0, 0));
    }
    for (const Slot& s : slots) {
        const auto equipped = FindItem(s.get());
        if (equipped != list.end() && equipped->type == s.type) continue;
        const auto starter = FindItem(s.starter);
        if (starter != list.end() && starter->type == s.type) {
            s.set(s.starter);
            continue;
        }
        const auto any = std::find_if(list.begin(), list.end(),
                                      [&](const InventoryItem& i) { return i.type == s.type; });
        if (any != list.end()) s.set(any->uniqueID);
    }
}

}  // namespace

std::string InventorySystem::PlayerInventory() { return Prefs::GetString(KeyString(), ""); }

void InventorySystem::SetPlayerInventory(const std::string& value) {
    Prefs::SetString(KeyString(), value);
}

void InventorySystem::Load() {
    dataPath = engine::Paths::Data(std::string(LegacyFileName));
    const std::string text = ReadSavedText();
    inventory.clear();

    const std::string_view trimmed = Trim(text);
    if (trimmed.empty()) {
        FirstStart();
        return;
    }

    ParsedInventory parsed = Parse(trimmed);
    if (parsed.wellFormed) {
        NextUniqueID = *parsed.nextUniqueID;
        inventory = std::move(parsed.items);
        if (fromPersistentPath) Save();
        return;
    }

    // A damaged save: keep the text aside, keep what reads, and go on.
    const std::string side = KeyString() + ".bad";
    Prefs::SetString(side, text);
    Log::Error("InventorySystem: stored value of \"" + KeyString() + "\"" +
               (fromPersistentPath ? " (from " + std::string(LegacyFileName) + ")" : "") +
               " does not parse: \"" + text + "\" (kept as \"" + side + "\"); keeping the " +
               std::to_string(parsed.items.size()) + " items that read");
    if (parsed.items.empty() && !parsed.nextUniqueID) {
        FirstStart();
        return;
    }
    inventory = std::move(parsed.items);
    std::int32_t next = std::max(parsed.nextUniqueID.value_or(0), 3);
    for (const InventoryItem& item : inventory) next = std::max(next, item.uniqueID + 1);
    NextUniqueID = next;
    RepairLoadout();
    Save();
}

std::optional<InventoryItem> InventorySystem::AddItem(ItemType type, std::int32_t itemID,
                                                      std::int32_t level) {
    // Negative numbers would break the saved text, whose separator is '-'.
    if (level < 0 || itemID < 0) return std::nullopt;
    if (type != ItemType::Outfit && type != ItemType::Bow && type != ItemType::Jewel) return std::nullopt;
    if (IsInventoryFull()) return std::nullopt;
    InventoryItem item(NextUniqueID, type, itemID, level);
    inventory.push_back(item);
    ++NextUniqueID;
    Save();
    return item;
}

bool InventorySystem::IsInventoryFull() {
    return static_cast<std::int32_t>(inventory.size()) >= MaxInventorySize;
}

void InventorySystem::ModifyItem(std::int32_t uniqueID, std::int32_t level) {
    if (level < 0) {
        Log::Error("InventorySystem: refused level " + std::to_string(level) + " for item " +
                   std::to_string(uniqueID));
        return;
    }
    const auto it = FindItem(uniqueID);
    if (it == inventory.end()) return;
    it->level = level;
    Save();
}

void InventorySystem::RemoveItem(std::int32_t uniqueID) {
    if (uniqueID < 3) {
        Log::Info("cannot remove default loadout");
        return;
    }
    const auto it = FindItem(uniqueID);
    if (it == inventory.end()) return;
    inventory.erase(it);
    Save();
}

void InventorySystem::DeleteInventory() {
    inventory.clear();
    Save();
}

std::int32_t InventorySystem::GetInventorySize() { return static_cast<std::int32_t>(inventory.size()); }

std::optional<InventoryItem> InventorySystem::GetInventoryItemByOrder(std::int32_t order) {
    if (order < 0 || order >= GetInventorySize()) {
        Log::Error("InventorySystem: no item at position " + std::to_string(order) + " of " +
                   std::to_string(GetInventorySize()));
        return std::nullopt;
    }
    return inventory[static_cast<std::size_t>(order)];
}

std::optional<InventoryItem> InventorySystem::GetInventoryItemByID(std::int32_t uniqueID) {
    const auto it = FindItem(uniqueID);
    if (it == inventory.end()) return std::nullopt;
    return *it;
}

std::int32_t InventorySystem::BestRankWeapon() {
    const GameData* data = GameData::instance;
    std::int32_t best = 0;
    if (data == nullptr) return best;
    for (const InventoryItem& item : inventory) {
        if (item.type != ItemType::Bow) continue;
        if (const BowItem* bow = data->GetBowPrefab(item.itemID)) best = std::max(best, bow->Rank);
    }
    return best;
}

std::int32_t InventorySystem::BestRankOutfit() {
    const GameData* data = GameData::instance;
    std::int32_t best = 0;
    if (data == nullptr) return best;
    for (const InventoryItem& item : inventory) {
        if (item.type != ItemType::Outfit) continue;
        if (const OutfitItem* s = data->GetStickmanPrefab(item.itemID, true)) best = std::max(best, s->Rank);
    }
    return best;
}

float InventorySystem::GetChanceToGetHigherItem(std::span<const std::int32_t> ranks,
                                                std::int32_t& maxRank) {
    std::int32_t sum = 0;
    for (const std::int32_t r : ranks) {
        maxRank = std::max(maxRank, r);
        sum += r;
    }
    // Nothing to weigh: no chance rather than a division by zero.
    if (ranks.empty() || maxRank <= 0) return 0.0f;
    const float top = static_cast<float>(maxRank);
    float chance = (static_cast<float>(sum) / static_cast<float>(ranks.size())) / top;
    for (const std::int32_t r : ranks) chance *= static_cast<float>(r) / top;
    return chance;
}

std::optional<InventoryItem> InventorySystem::GetNewItemWithCraft(
    std::span<const std::int32_t> uniqIDs, float chance, std::int32_t nextRankWillGet,
    ItemType itype, bool& isCraftSuccess) {
    const int roll = engine::Random::Range(0, 100);
    isCraftSuccess = static_cast<float>(roll) < chance;
    const std::int32_t rank = isCraftSuccess ? nextRankWillGet : nextRankWillGet - 1;

    std::int32_t itemID = -1;
    if (const GameData* data = GameData::instance) {
        switch (itype) {
            case ItemType::Jewel: itemID = data->GetRandomJewelIDByRank(rank); break;
            case ItemType::Bow: itemID = data->GetRandomBowIDByRank(rank); break;
            case ItemType::Outfit: itemID = data->GetRandomStickmanIDByRank(rank, true); break;
            default: break;
        }
    }
    // Refuse before melting anything: the inputs would otherwise be lost for nothing.
    if (itemID < 0) {
        Log::Error("InventorySystem: cannot forge an item of kind " +
                   std::to_string(static_cast<int>(itype)) + " and rank " + std::to_string(rank) +
                   "; the items are kept");
        isCraftSuccess = false;
        return std::nullopt;
    }

    std::int32_t level = 0;
    for (const std::int32_t id : uniqIDs) {
        if (const auto item = GetInventoryItemByID(id)) level = std::max(level, item->level);
    }
    for (const std::int32_t id : uniqIDs) RemoveItem(id);
    return AddItem(itype, itemID, level);
}

void InventorySystem::Save() {
    if (inventory.empty()) return;
    std::string text = std::to_string(NextUniqueID);
    for (const InventoryItem& item : inventory) {
        const std::string field = item.ToString();
        if (field.empty()) continue;
        text += '-';
        text += field;
    }
    SetPlayerInventory(text);
}

}  // namespace fw
