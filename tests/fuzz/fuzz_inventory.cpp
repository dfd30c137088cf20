// The saved inventory text ("MyItemInventory"): whatever it holds, loading gives a possible
// inventory, saves a text that loads back to the same list without complaint, and adding items
// never breaks that.

#include <filesystem>
#include <unordered_set>

#include "data/game_data.h"
#include "data/inventory_system.h"
#include "data/item_level.h"
#include "engine/core/paths.h"
#include "fuzz/fuzz_support.h"

using namespace fw;

namespace {

template <typename T>
T Template(int id) {
    T t;
    t.ID = id;
    t.Rank = 1 + id % 5;
    return t;
}

// Catalogue ids 0 to 9 of every kind. Items are components: kept for the whole run rather than
// destroyed after the engine's own statics at exit.
GameData& Catalogue() {
    static GameData* data = [] {
        auto* d = new GameData();
        for (int id = 0; id < 10; ++id) {
            d->bowStorage.push_back(Template<BowItem>(id));
            d->stickStorageBlue.push_back(Template<OutfitItem>(id));
            d->jewelStorage.push_back(Template<Jewel>(id));
        }
        return d;
    }();
    return *data;
}

void CheckPossible(std::string_view input) {
    const auto& list = InventorySystem::inventory;
    fuzz::Check(list.size() <= static_cast<std::size_t>(InventorySystem::MaxInventorySize), "over capacity", input);
    std::unordered_set<std::int32_t> ids;
    std::int64_t top = -1;
    for (const InventoryItem& item : list) {
        fuzz::Check(ids.insert(item.uniqueID).second, "repeated id", input);
        fuzz::Check(item.uniqueID >= 0 && item.itemID >= 0, "negative id", input);
        fuzz::Check(item.level >= 0 && item.level <= MaxItemLevel, "level out of range", input);
        fuzz::Check(InventoryItem::KindCode(item.type) >= 0, "not an inventory kind", input);
        top = std::max<std::int64_t>(top, item.uniqueID);
    }
    for (std::int32_t starter = 0; starter < 3; ++starter)
        fuzz::Check(ids.contains(starter), "a starting item is missing", input);
    fuzz::Check(InventorySystem::NextUniqueID > top || InventorySystem::NextUniqueID == INT32_MAX,
                "the next id is not above every id", input);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    // A data folder that does not exist: no legacy PlayerSave.txt is ever read.
    engine::Paths::SetDataDir((std::filesystem::temp_directory_path() / "fw-fuzz-no-data-folder").string());
    Catalogue();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(fuzz::Text(data, size));
    engine::Prefs::UseMemory();
    InventorySystem::SetPlayerInventory(input);
    InventorySystem::Load();
    CheckPossible(input);

    // What was saved loads back to the same list, silently and unchanged.
    const auto loaded = InventorySystem::inventory;
    const std::string saved = InventorySystem::PlayerInventory();
    engine::Prefs::DeleteKey("MyItemInventory.bad");
    InventorySystem::Load();
    fuzz::Check(InventorySystem::inventory == loaded, "the saved text loads another list", input);
    fuzz::Check(InventorySystem::PlayerInventory() == saved, "loading the saved text rewrote it", input);
    fuzz::Check(!engine::Prefs::HasKey("MyItemInventory.bad"), "the saved text counts as damaged", input);

    // Adding and changing items keeps it so.
    const std::uint8_t extra = size > 0 ? data[0] : 0;
    for (int i = 0; i < extra % 4; ++i) InventorySystem::AddItem(ItemType::Jewel, i, MaxItemLevel - i);
    if (InventorySystem::GetInventorySize() > 3)
        InventorySystem::ModifyItem(InventorySystem::inventory[3].uniqueID, MaxItemLevel + extra);
    const auto changed = InventorySystem::inventory;
    InventorySystem::Load();
    CheckPossible(input);
    fuzz::Check(InventorySystem::inventory == changed, "additions do not load back", input);
    return 0;
}
