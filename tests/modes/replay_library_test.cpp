// The replays kept in the data folder: the last 20, and the pinned ones besides.
#include "modes/replay_library.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/core/paths.h"
#include "modes/replay_file.h"

namespace fw {
namespace {

// Points the data folder at a temporary one for each test, so the library neither sees nor deletes
// the player's own replays.
class ReplayLibraryTest : public ::testing::Test {
protected:
    ReplayLibraryTest() {
        // Read before it is replaced, because the destructor has to put it back for the tests that
        // follow.
        old_ = engine::Paths::DataDir();
        // The process id separates runs at the same time; leftovers of an earlier run are deleted
        // before the folder is made.
        dir_ = std::filesystem::temp_directory_path() / ("fw_replay_library_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        engine::Paths::SetDataDir(dir_.string());
    }
    ~ReplayLibraryTest() override {
        engine::Paths::SetDataDir(old_);
        std::filesystem::remove_all(dir_);
    }
    // A replay recorded `minute` minutes into the day.
    static ReplayData At(int minute) {
        ReplayData d;
        // TitleOf decodes against this same version; any other would be refused.
        d.gameVersion = FW_VERSION;
        d.scene = "practice";
        d.frameSteps = {1, 1, 1};
        // A minute apart, so replays with different numbers have a clear order in time.
        d.recordedAt = 1'700'000'000 + 60 * minute;
        d.title = "Practice " + std::to_string(minute);
        return d;
    }
    std::string Save(int minute) {
        std::string error;
        const std::string path = ReplayLibrary::Save(At(minute), error);
        EXPECT_FALSE(path.empty()) << error;
        return path;
    }
    // Reads and decodes the file, so a title also proves the file is whole. A failure comes back
    // as text and shows up in the comparison with its reason.
    static std::string TitleOf(const std::string& path) {
        std::string bytes, error;
        ReplayData d;
        if (!ReadReplayFile(path, bytes, error) || DecodeReplay(bytes, d, error, FW_VERSION) != ReplayRefusal::None)
            return "unreadable: " + error;
        return d.title;
    }

    std::string old_;
    std::filesystem::path dir_;
};

TEST_F(ReplayLibraryTest, KeepsTheLastTwentyAndLetsTheOldestGo) {
    // Of the 23, minutes 0, 1 and 2 are dropped. The list runs from oldest to newest, so 3 is in
    // front and 22 at the back.
    for (int m = 0; m < 23; ++m) Save(m);
    const auto recent = ReplayLibrary::Recent();
    ASSERT_EQ(recent.size(), ReplayLibrary::KeepRecent);
    EXPECT_EQ(TitleOf(recent.front()), "Practice 3");
    EXPECT_EQ(TitleOf(recent.back()), "Practice 22");
}

TEST_F(ReplayLibraryTest, PinnedReplaysStayWhateverFollows) {
    const std::string first = Save(0);
    std::string error;
    const std::string pinned = ReplayLibrary::Pin(first, error);
    ASSERT_FALSE(pinned.empty()) << error;
    EXPECT_TRUE(ReplayLibrary::IsPinned(pinned));
    // Pinning moves the file instead of copying it, so the old path no longer holds.
    EXPECT_FALSE(std::filesystem::exists(first));
    EXPECT_EQ(ReplayLibrary::Pin(pinned, error), pinned) << "pinning twice leaves it where it is";
    // Thirty more is enough to push out the first replay if it still counted among the recent
    // ones.
    for (int m = 1; m <= 30; ++m) Save(m);
    EXPECT_EQ(ReplayLibrary::Recent().size(), ReplayLibrary::KeepRecent);
    ASSERT_EQ(ReplayLibrary::Pinned().size(), 1u);
    EXPECT_EQ(TitleOf(ReplayLibrary::Pinned().front()), "Practice 0");
}

TEST_F(ReplayLibraryTest, TwoReplaysOfOneSecondGetTwoFiles) {
    // Both carry the same recording time, so a name made from the time alone would let the second
    // overwrite the first.
    const std::string a = Save(5);
    const std::string b = Save(5);
    EXPECT_NE(a, b);
    EXPECT_EQ(ReplayLibrary::Recent().size(), 2u);
}

TEST_F(ReplayLibraryTest, PinningAReplayThatIsGoneSaysSo) {
    std::string error;
    // Pinning a missing file gives an empty path, the same sign of failure as Save, and the
    // message names the file.
    EXPECT_TRUE(ReplayLibrary::Pin((dir_ / "replays" / "gone.fwreplay").string(), error).empty());
    EXPECT_NE(error.find("gone.fwreplay"), std::string::npos);
}

}  // namespace
}  // namespace fw
