#include "data/inventory_system.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <unordered_set>

#include "data/game_data.h"
#include "data/game_utils.h"
#include "data/item_level.h"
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

// One item field as written: the kind is still its code, so that a code no kind has is seen.
struct ParsedItem {
    std::int32_t uniqueID = 0;
    std::int32_t code = 0;
    std::int32_t itemID = 0;
    std::int32_t level = 0;
};

struct ParsedInventory {
    std::optional<std::int32_t> nextUniqueID;
    std::vector<ParsedItem> items;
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
        parsed.items.push_back({*v[0], *v[1], *v[2], *v[3]});
    }
    return parsed;
}

ItemType StarterType(std::int32_t uniqueID) {
    switch (uniqueID) {
        case 0:
            return ItemType::Bow;
        case 1:
            return ItemType::Outfit;
        default:
            return ItemType::Jewel;
    }
}

// Whether the catalogue holds the item; without game data (tools, tests) every id counts.
bool InCatalogue(ItemType type, std::int32_t itemID) {
    const GameData* data = GameData::instance;
    if (data == nullptr) return true;
    switch (type) {
        case ItemType::Bow:
            return data->GetBowPrefab(itemID) != nullptr;
        case ItemType::Outfit:
            return data->GetStickmanPrefab(itemID, true) != nullptr;
        case ItemType::Jewel:
            return data->GetJewelPrefab(itemID) != nullptr;
        default:
            return false;
    }
}

// The items of a parsed text that the game can hold, and the next id above them. Impossible
// items are made possible where they can be (a level above the highest is lowered to it, a
// repeated or misplaced id is replaced by a fresh one, an unknown kind code reads as a bow, as
// it always has) and left out where not (an item the catalogue does not know). `problems` gets
// one note per kind of fault.
std::vector<InventoryItem> MakePossible(const ParsedInventory& parsed, std::int32_t& next,
                                        std::vector<std::string>& problems) {
    int unknownKind = 0, unknownItem = 0, tooHigh = 0, repeated = 0;
    std::vector<InventoryItem> items;
    std::vector<bool> needsID;
    items.reserve(parsed.items.size());
    std::unordered_set<std::int32_t> ids;
    std::int64_t top = parsed.nextUniqueID.value_or(0);
    std::int64_t above = 3;  // above every kept id, and above the starting items
    for (const ParsedItem& p : parsed.items) {
        const ItemType type = InventoryItem::KindFromCode(p.code);
        if (InventoryItem::KindCode(type) != p.code) ++unknownKind;
        if (!InCatalogue(type, p.itemID)) {
            ++unknownItem;
            continue;
        }
        std::int32_t level = p.level;
        if (level > MaxItemLevel) {
            ++tooHigh;
            level = MaxItemLevel;
        }
        // A starting id holds its starting kind; another item there gets an id of its own.
        const bool fresh = ids.contains(p.uniqueID) || (p.uniqueID < 3 && type != StarterType(p.uniqueID));
        if (fresh) {
            ++repeated;
        } else {
            ids.insert(p.uniqueID);
            above = std::max(above, static_cast<std::int64_t>(p.uniqueID) + 1);
        }
        items.emplace_back(p.uniqueID, type, p.itemID, level);
        needsID.push_back(fresh);
    }
    // An item at the int32 maximum leaves no id above it: the next id then stays at the maximum.
    if (parsed.nextUniqueID && top < std::min<std::int64_t>(above, INT32_MAX) && !items.empty())
        problems.push_back("the next id " + std::to_string(top) + " is not above every item's id");
    // Saturates: with every id used up, AddItem refuses (and says so) instead of wrapping.
    std::int64_t nextID = std::min<std::int64_t>(std::max(top, above), INT32_MAX);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (needsID[i]) {
            if (nextID >= INT32_MAX) continue;
            items[i].uniqueID = static_cast<std::int32_t>(nextID++);
        }
        items[kept++] = items[i];
    }
    const std::size_t dropped = items.size() - kept;
    items.resize(kept);
    next = static_cast<std::int32_t>(nextID);

    const auto note = [&](int count, const std::string& what) {
        if (count > 0) problems.push_back(std::to_string(count) + " " + what);
    };
    note(unknownKind, "with a kind code other than 0, 1 or 2 (read as bows)");
    note(unknownItem, "not in the catalogue (left out)");
    note(tooHigh, "above the highest level " + std::to_string(MaxItemLevel) + " (lowered to it)");
    note(repeated, "with a repeated or misplaced id (given new ids)");
    note(static_cast<int>(dropped), "left out: no id is free for them");
    return items;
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
// kind, so everything that reads the equipped items finds them. Returns how many starting items
// were put back.
int RepairLoadout() {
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
    int restored = 0;
    for (const Slot& s : slots) {
        if (FindItem(s.starter) != list.end()) continue;
        // Starting items come first, in id order.
        const auto at =
            std::find_if(list.begin(), list.end(), [&](const InventoryItem& i) { return i.uniqueID > s.starter; });
        list.insert(at, InventoryItem(s.starter, s.type, 0, 0));
        ++restored;
    }
    for (const Slot& s : slots) {
        const auto equipped = FindItem(s.get());
        if (equipped != list.end() && equipped->type == s.type) continue;
        const auto starter = FindItem(s.starter);
        if (starter != list.end() && starter->type == s.type) {
            s.set(s.starter);
            continue;
        }
        const auto any =
            std::find_if(list.begin(), list.end(), [&](const InventoryItem& i) { return i.type == s.type; });
        if (any != list.end()) s.set(any->uniqueID);
    }
    return restored;
}

// Keeps the first MaxInventorySize items, the starting ones always among them. Returns how many
// went.
std::size_t TrimToCapacity() {
    auto& list = InventorySystem::inventory;
    const auto limit = static_cast<std::size_t>(InventorySystem::MaxInventorySize);
    if (list.size() <= limit) return 0;
    const std::size_t before = list.size();
    std::vector<InventoryItem> kept;
    kept.reserve(limit);
    std::size_t room = limit;
    for (const InventoryItem& item : list)
        if (item.uniqueID < 3) --room;
    for (const InventoryItem& item : list) {
        if (item.uniqueID < 3) {
            kept.push_back(item);
        } else if (room > 0) {
            kept.push_back(item);
            --room;
        }
    }
    list = std::move(kept);
    return before - list.size();
}

// Keeps the damaged text under "MyItemInventory.bad" and says in the log what was wrong and what
// was really kept.
void ReportDamage(const std::string& text, const std::vector<std::string>& problems, std::size_t kept) {
    const std::string side = KeyString() + ".bad";
    const bool copied = Prefs::SetString(side, text);
    std::string what;
    for (const std::string& p : problems) what += (what.empty() ? "" : "; ") + p;
    Log::Error(
        "InventorySystem: stored value of \"" + KeyString() + "\"" +
        (InventorySystem::fromPersistentPath ? " (from " + std::string(InventorySystem::LegacyFileName) + ")" : "") +
        " is damaged (" + what + "): " + Log::Quote(text) +
        (copied ? " (kept as \"" + side + "\")" : " (a copy under \"" + side + "\" could not be written)") +
        "; keeping " + std::to_string(kept) + " items");
}

}  // namespace

std::string InventorySystem::PlayerInventory() { return Prefs::GetString(KeyString(), ""); }

void InventorySystem::SetPlayerInventory(const std::string& value) { Prefs::SetString(KeyString(), value); }

void InventorySystem::Load() {
    dataPath = engine::Paths::Data(std::string(LegacyFileName));
    const std::string text = ReadSavedText();
    inventory.clear();

    const std::string_view trimmed = Trim(text);
    if (trimmed.empty()) {
        FirstStart();
        return;
    }

    const ParsedInventory parsed = Parse(trimmed);
    std::vector<std::string> problems;
    std::int32_t next = 0;
    inventory = MakePossible(parsed, next, problems);
    NextUniqueID = next;
    const bool startersHere =
        FindItem(0) != inventory.end() && FindItem(1) != inventory.end() && FindItem(2) != inventory.end();
    if (parsed.wellFormed && problems.empty() && startersHere &&
        inventory.size() <= static_cast<std::size_t>(MaxInventorySize)) {
        // Nothing to repair: the text stays exactly as it was.
        if (fromPersistentPath) Save();
        return;
    }

    // A damaged save: keep the text aside, keep what can be kept, and go on.
    if (!parsed.wellFormed) problems.insert(problems.begin(), "some fields do not parse");
    if (parsed.items.empty() && !parsed.nextUniqueID) {
        ReportDamage(text, problems, 0);
        FirstStart();
        return;
    }
    if (const int restored = RepairLoadout(); restored > 0)
        problems.push_back(std::to_string(restored) + " starting items missing (put back)");
    if (const std::size_t cut = TrimToCapacity(); cut > 0)
        problems.push_back(std::to_string(cut) + " items beyond the capacity of " + std::to_string(MaxInventorySize) +
                           " (left out)");
    ReportDamage(text, problems, inventory.size());
    Save();
}

std::optional<InventoryItem> InventorySystem::AddItem(ItemType type, std::int32_t itemID, std::int32_t level) {
    // Negative numbers would break the saved text, whose separator is '-'.
    if (level < 0 || itemID < 0) return std::nullopt;
    if (type != ItemType::Outfit && type != ItemType::Bow && type != ItemType::Jewel) return std::nullopt;
    if (IsInventoryFull()) return std::nullopt;
    if (level > MaxItemLevel) {
        Log::Error("InventorySystem: refused an item at level " + std::to_string(level) + ", above the highest level " +
                   std::to_string(MaxItemLevel));
        return std::nullopt;
    }
    // The next id must stay representable, or the saved text would no longer read back.
    if (NextUniqueID == INT32_MAX) {
        Log::Error("InventorySystem: refused a new item: every unique id up to " + std::to_string(INT32_MAX) +
                   " is used");
        return std::nullopt;
    }
    InventoryItem item(NextUniqueID, type, itemID, level);
    inventory.push_back(item);
    ++NextUniqueID;
    Save();
    return item;
}

bool InventorySystem::IsInventoryFull() { return static_cast<std::int32_t>(inventory.size()) >= MaxInventorySize; }

void InventorySystem::ModifyItem(std::int32_t uniqueID, std::int32_t level) {
    if (level < 0 || level > MaxItemLevel) {
        Log::Error("InventorySystem: refused level " + std::to_string(level) + " for item " + std::to_string(uniqueID));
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

float InventorySystem::GetChanceToGetHigherItem(std::span<const std::int32_t> ranks, std::int32_t& maxRank) {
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

std::optional<InventoryItem> InventorySystem::GetNewItemWithCraft(std::span<const std::int32_t> uniqIDs, float chance,
                                                                  std::int32_t nextRankWillGet, ItemType itype,
                                                                  bool& isCraftSuccess) {
    const int roll = engine::Random::Range(0, 100);
    isCraftSuccess = static_cast<float>(roll) < chance;
    const std::int32_t rank = isCraftSuccess ? nextRankWillGet : nextRankWillGet - 1;

    std::int32_t itemID = -1;
    if (const GameData* data = GameData::instance) {
        switch (itype) {
            case ItemType::Jewel:
                itemID = data->GetRandomJewelIDByRank(rank);
                break;
            case ItemType::Bow:
                itemID = data->GetRandomBowIDByRank(rank);
                break;
            case ItemType::Outfit:
                itemID = data->GetRandomStickmanIDByRank(rank, true);
                break;
            default:
                break;
        }
    }
    // Refuse before melting anything: the inputs would otherwise be lost for nothing.
    if (itemID < 0) {
        Log::Error("InventorySystem: cannot forge an item of kind " + std::to_string(static_cast<int>(itype)) +
                   " and rank " + std::to_string(rank) + "; the items are kept");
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
