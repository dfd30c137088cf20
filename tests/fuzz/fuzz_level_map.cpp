// The level map (levelmap.json): any text is either refused with one line naming the file and
// the JSON path, or read into worlds whose every number lies within the loader's ranges.

#include <fstream>
#include <iterator>
#include <vector>

#include "data/content_loader.h"
#include "fuzz/fuzz_support.h"

using namespace fw;
using L = ContentLoader::Limits;

namespace {

// The shipped content of the other file, so the cross checks run on real data.
std::string ReadAsset(const char* name) {
    std::ifstream in(std::string(FW_SOURCE_ASSETS) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Items are components: kept for the whole run rather than destroyed after the engine's own
// statics at exit.
ItemCatalogue& Shipped() {
    static auto* items = new ItemCatalogue();
    return *items;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    std::string error;
    if (!ContentLoader::ParseItems(ReadAsset("items.json"), Shipped(), error))
        fuzz::Fail("the shipped catalogue", error);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fuzz::Text(data, size);
    std::vector<World> worlds;
    std::string error;
    if (!ContentLoader::ParseLevelMap(input, worlds, error)) {
        fuzz::Check(error.rfind("levelmap.json: /", 0) == 0, "the message does not name the file and path", error);
        fuzz::Check(error.find('\n') == std::string::npos, "the message is not one line", error);
        fuzz::Check(worlds.empty(), "a refused map was handed out");
        return 0;
    }
    fuzz::Check(worlds.size() <= static_cast<std::size_t>(L::Worlds), "too many worlds");
    for (const World& w : worlds) {
        fuzz::Check(w.id >= 0 && w.id <= L::WorldId && w.price >= 0 && w.price <= L::WorldPrice, "world out of range");
        fuzz::Check(w.LevelCount() <= L::LevelsPerWorld, "too many levels");
        for (const Level& l : w.levelList) {
            fuzz::Check(l.minDifficulty >= 0 && l.maxDifficulty <= L::Difficulty, "difficulty out of range");
            fuzz::Check(l.startEnemies >= 0 && l.startEnemies <= L::StartEnemies, "start enemies out of range");
            fuzz::Check(l.missionList.size() <= static_cast<std::size_t>(L::MissionsPerLevel), "too many missions");
            for (const CampaignMission& m : l.missionList) {
                const auto kind = static_cast<int>(m.cType);
                fuzz::Check(kind >= 0 && kind <= 6 && m.mAmount >= 0 && m.rAmount >= 0, "mission out of range");
                (void)m.Description();
            }
            (void)l.botDifficulty();
        }
    }
    // The checks the game runs before using a map never fault either.
    (void)ContentLoader::CheckContent(worlds, Shipped(), error);
    return 0;
}
