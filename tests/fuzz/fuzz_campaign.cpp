// The campaign progress text ("UnlockedCampaign"): any stored text reads without fault, the
// progress functions agree with each other, and what they write reads back without complaint.

#include <algorithm>

#include "data/player_data.h"
#include "fuzz/fuzz_support.h"

using namespace fw;
using engine::Prefs;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(fuzz::Text(data, size));
    Prefs::UseMemory();
    Prefs::SetString("UnlockedCampaign", input);

    const auto ids = PlayerData::GetCampaignUnlocked();
    for (const std::int32_t id : ids) {
        fuzz::Check(PlayerData::IsCampaignUnlocked(id / 100, id % 100), "a listed level reads as locked", input);
    }
    const bool damaged = Prefs::HasKey("UnlockedCampaign.bad");
    if (damaged) {
        fuzz::Check(Prefs::GetString("UnlockedCampaign.bad") == input, "the .bad copy is not the text", input);
        fuzz::Check(PlayerData::IsCampaignUnlocked(0, 0), "a damaged text loses the first level", input);
    }

    // A small step of progress, from the input's first bytes.
    const int world = size > 0 ? data[0] % 8 : 0;
    const int level = size > 1 ? data[1] % 100 : 0;
    const int star = size > 2 ? data[2] % 4 : 3;
    const bool wasUnlocked = PlayerData::IsCampaignUnlocked(world, level);
    const int before = PlayerData::GetCampaignStar(world, level);
    PlayerData::UpdateCampaignProgress(world, level, star);
    fuzz::Check(PlayerData::IsCampaignUnlocked(world, level), "the updated level is locked", input);
    if (wasUnlocked && before >= 0) {
        fuzz::Check(PlayerData::GetCampaignStar(world, level) == std::max(before, star), "stars were not raised",
                    input);
    }

    // What the update wrote is well formed: it reads without a report, and the setter takes it.
    const std::string written = PlayerData::UnlockedCampaign();
    Prefs::DeleteKey("UnlockedCampaign.bad");
    PlayerData::GetCampaignUnlocked();
    fuzz::Check(!Prefs::HasKey("UnlockedCampaign.bad"), "the written progress counts as damaged", written);
    PlayerData::SetUnlockedCampaign(written);
    fuzz::Check(PlayerData::UnlockedCampaign() == written, "the setter refused the written progress", written);

    // The setter refuses exactly what the reader reports.
    Prefs::UseMemory();
    PlayerData::SetUnlockedCampaign(input);
    fuzz::Check(Prefs::HasKey("UnlockedCampaign") != damaged, "the setter and the reader disagree on the text", input);
    return 0;
}
