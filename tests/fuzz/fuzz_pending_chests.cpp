// The chests waiting for the player's Continue ("PendingChests" in the save): any text reads or
// is refused; what reads writes back to the same text and holds only chests that can be
// granted; a stored text that does not read is set aside and no chest is left waiting.

#include "data/chest_opening.h"
#include "data/chest_tables.h"
#include "fuzz/fuzz_support.h"

using namespace fw;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(fuzz::Text(data, size));
    const auto chests = ChestOpenings::Parse(input);
    if (chests) {
        fuzz::Check(chests->size() <= ChestOpenings::MaxWaiting, "too many chests", input);
        for (const ChestOpening& c : *chests) {
            fuzz::Check(ChestTables::Kind(c.chestId).has_value(), "no such chest", input);
            fuzz::Check(!c.rewards.empty() && c.rewards.size() <= ChestTables::MaxRewards, "reward count", input);
            for (const ChestReward& r : c.rewards)
                fuzz::Check(r.IsItem() ? r.id >= 0 && r.amount == 0 : r.type >= 0 && r.amount > 0 && r.id == 0,
                            "a reward that cannot be granted", input);
        }
        fuzz::Check(ChestOpenings::Parse(ChestOpenings::ToText(*chests)) == chests, "the text does not read back",
                    input);
    }
    engine::Prefs::UseMemory();
    engine::Prefs::SetString(std::string(ChestOpenings::Key), input);
    const auto waiting = ChestOpenings::Waiting();
    if (chests) {
        fuzz::Check(waiting == *chests, "the save reads another list", input);
    } else {
        fuzz::Check(waiting.empty() && engine::Prefs::HasKey(std::string(ChestOpenings::Key) + ".bad"),
                    "a damaged record was not set aside", input);
    }
    return 0;
}
