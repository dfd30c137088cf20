// An imported save file (--import-save, the settings page's Import save): whatever it holds,
// the parser accepts only values the game can hold, and what it accepts exports back to the
// same values.

#include <set>

#include "data/content_loader.h"
#include "data/save_file.h"
#include "data/save_schema.h"
#include "fuzz/fuzz_support.h"

using namespace fw;

namespace {

template <typename T>
T Item(int id) {
    T t;
    t.ID = id;
    return t;
}

const ItemCatalogue& Catalogue() {
    static const ItemCatalogue c = [] {
        ItemCatalogue items;
        for (int id = 0; id < 10; ++id) {
            items.bowStorage.push_back(Item<BowItem>(id));
            items.stickStorageBlue.push_back(Item<OutfitItem>(id));
            items.jewelStorage.push_back(Item<Jewel>(id));
        }
        return items;
    }();
    return c;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    Catalogue();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fuzz::Text(data, size);
    std::vector<engine::PrefsEntry> entries;
    std::string error, faultKey;
    if (!SaveFile::Parse(input, &Catalogue(), entries, error, faultKey)) {
        fuzz::Check(!error.empty(), "a refusal without a reason", input);
        fuzz::Check(entries.empty(), "a refusal that still hands out values", input);
        return 0;
    }

    // Only keys of the save, each once.
    std::set<std::string> keys;
    for (const auto& e : entries) {
        fuzz::Check(SaveSchema::Find(e.key) != nullptr, "a key outside the save", e.key);
        fuzz::Check(keys.insert(e.key).second, "a key twice", e.key);
    }

    // Stored, exported and read again: the same values, and nothing left out.
    engine::Prefs::UseMemory();
    fuzz::Check(engine::Prefs::Replace({}, entries), "the values do not store", input);
    std::vector<std::string> leftOut;
    const std::string text = SaveFile::ToJson(&Catalogue(), &leftOut);
    fuzz::Check(leftOut.empty(), "accepted values the export leaves out", input);
    std::vector<engine::PrefsEntry> again;
    fuzz::Check(SaveFile::Parse(text, &Catalogue(), again, error, faultKey), "the export does not read back", text);
    fuzz::Check(again == entries, "the export reads back other values", text);
    return 0;
}
