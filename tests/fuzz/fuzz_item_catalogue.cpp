// The item catalogue (items.json): any text is either refused with one line naming the file and
// the JSON path, or read into items whose stats stay finite at every level.

#include <cmath>
#include <fstream>
#include <iterator>

#include "data/content_loader.h"
#include "data/item_level.h"
#include "fuzz/fuzz_support.h"

using namespace fw;
using L = ContentLoader::Limits;

namespace {

// The shipped content of the other file, so the cross checks run on real data.
std::string ReadAsset(const char* name) {
    // Binary mode keeps the bytes as they are on disk. A file that cannot be opened raises nothing
    // here: the stream iterators meet at once and the result is an empty string, so the problem
    // has to surface in the caller's parse.
    std::ifstream in(std::string(FW_SOURCE_ASSETS) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Filled once by LLVMFuzzerInitialize before the first input, so each accepted catalogue is
// cross-checked against the same worlds.
std::vector<World>& Shipped() {
    static std::vector<World> worlds;
    return worlds;
}

}  // namespace

namespace {

// Takes the item by value because the level loop overwrites Level, while the callers pass const
// elements of the catalogue.
void CheckItem(Equipment e) {
    fuzz::Check(e.ID >= 0 && e.ID <= L::ItemId && e.Rank >= 0 && e.Rank <= 5, "id or rank out of range",
                e.EquipmentName);
    fuzz::Check(e.eEffects.size() <= static_cast<std::size_t>(L::Effects), "too many effects", e.EquipmentName);
    for (const Equipment_Effect& effect : e.eEffects)
        fuzz::Check(effect.Effect_Amount >= 0 && effect.Effect_Amount <= L::EffectAmount, "effect out of range",
                    e.EquipmentName);
    // The two lowest levels, the cap, and a value far beyond it, where an unbounded stat formula
    // would show up as infinity, NaN or a negative price.
    for (const int level : {0, 1, MaxItemLevel, INT32_MAX}) {
        e.Level = level;
        // Both halves are needed: infinity passes the >= 0 test and only isfinite stops it, while
        // a finite negative value is caught by the comparison.
        fuzz::Check(std::isfinite(e.Damage()) && e.Damage() >= 0.0f, "damage not finite", e.EquipmentName);
        fuzz::Check(std::isfinite(e.Health()) && e.Health() >= 0.0f, "health not finite", e.EquipmentName);
        fuzz::Check(e.Price() >= 0, "negative price", e.EquipmentName);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    std::string error;
    if (!ContentLoader::ParseLevelMap(ReadAsset("levelmap.json"), Shipped(), error))
        fuzz::Fail("the shipped map", error);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fuzz::Text(data, size);
    ItemCatalogue items;
    std::string error;
    if (!ContentLoader::ParseItems(input, items, error)) {
        // rfind with position 0 can match only at the start, so this is a prefix test that does
        // not search the rest of the message.
        fuzz::Check(error.rfind("items.json: /", 0) == 0, "the message does not name the file and path", error);
        fuzz::Check(error.find('\n') == std::string::npos, "the message is not one line", error);
        return 0;
    }
    for (const auto* storage : {&items.stickStorageBlue, &items.stickStorageRed}) {
        fuzz::Check(storage->size() <= static_cast<std::size_t>(L::ItemsPerStorage), "too many outfits");
        for (const OutfitItem& s : *storage) CheckItem(s);
    }
    fuzz::Check(items.bowStorage.size() <= static_cast<std::size_t>(L::ItemsPerStorage), "too many bows");
    for (const BowItem& b : items.bowStorage) {
        CheckItem(b);
        // A negative numArrow also fails here: cast to size_t, -1 becomes the largest value, which
        // no list of shoot points can reach.
        fuzz::Check(b.shootPositions.size() >= static_cast<std::size_t>(b.numArrow), "fewer shoot points than arrows");
        fuzz::Check(b.bowMaxVelocity > 0.0f && b.bowMaxVelocity < BowItem::MaxVelocity, "bow speed out of range");
    }
    for (const Jewel& j : items.jewelStorage) CheckItem(j);
    (void)ContentLoader::CheckContent(Shipped(), items, error);
    return 0;
}
