// The replay file: what goes in comes out, and a file that is not a sound replay of this
// version is refused with a reason, never half read.
#include "modes/replay_file.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

namespace fw {
namespace {

// A replay with telling values in its fields. A field that the encoder or decoder dropped would
// come back at its default and fail the comparison as a whole.
ReplayData Sample() {
    ReplayData d;
    d.gameVersion = "9.8.7";
    d.scene = "practice";
    // The -1 checks that a negative setting keeps its sign.
    d.settings = {{"ai-level", 5}, {"world", 2}, {"round", -1}};
    d.loadout = {{0, ItemType::Bow, 3, 2}, {1, ItemType::Outfit, 1, 0}, {7, ItemType::Jewel, 4, 9}};
    // One entry for each of four kinds. The text holds a zero byte, so its length of 3 is given;
    // built from the bare literal it would end after "a".
    d.profile = {{"ManaPotion", ReplayProfileValue::Kind::Float, 0, 3.0f, ""},
                 {"Sound", ReplayProfileValue::Kind::Int, 1, 0.0f, ""},
                 {"Name", ReplayProfileValue::Kind::Text, 0, 0.0f, std::string("a\0b", 3)},
                 {"Missing", ReplayProfileValue::Kind::Absent, 0, 0.0f, ""}};
    // The top bit is set, so a seed cut to 32 bits or read as signed would show.
    d.seed = 0xFEEDFACECAFEBEEFull;
    // The product wraps around at 64 bits, which is well defined for unsigned numbers and yields
    // words that use the full width.
    for (std::uint64_t i = 0; i < 313; ++i) d.randomState.push_back(i * 0x9E3779B97F4A7C15ull);
    d.viewWidth = 1920.0f;
    d.viewHeight = 1080.0f;
    d.timeScale = 0.5f;
    d.fixedDeltaTime = 0.008333334f;
    d.stepAccumulator = 0.0061;
    d.clockTime = 512.25;
    d.clockRealTime = 600.5;
    d.clockFrames = 36000;
    d.clockSteps = 30500;
    // Mostly 1, with a 2 at frames 3, 100, 197 and so on, and a 0 at each multiple of 53. The long
    // stretches are thus broken in places.
    for (int i = 0; i < 500; ++i) d.frameSteps.push_back(i % 97 == 3 ? 2 : (i % 53 == 0 ? 0 : 1));
    // Several inputs share frame 3 and frame 9, and their order within the frame has to survive.
    // The coordinates include fractions, a negative value and a point beyond the view.
    d.inputs = {
        {3, ReplayInput::Kind::PointerDown, 0, 700.0f, 400.0f}, {3, ReplayInput::Kind::PointerMove, 0, 690.0f, 402.0f},
        {4, ReplayInput::Kind::PointerMove, 1, 512.25f, 99.5f},  // a finger: not whole pixels
        {9, ReplayInput::Kind::PointerUp, 0, -5.0f, 2000.0f},   {9, ReplayInput::Kind::KeyDown, 14, 0.0f, 0.0f},
        {9, ReplayInput::Kind::WindowAway, 1, 0.0f, 0.0f},      {9, ReplayInput::Kind::WindowAway, 0, 0.0f, 0.0f},
        {10, ReplayInput::Kind::ViewSize, 0, 1600.0f, 900.0f},  {480, ReplayInput::Kind::KeyUp, 14, 0.0f, 0.0f}};
    using When = ReplaySignal::When;
    d.signals = {{20, 1, When::Started},
                 {20, 0, When::Inside},
                 {25, 1, When::Started},
                 {300, -3, When::InFrame},
                 {301, 1, When::FrameStart}};
    d.moments = {{120, -20.5f, 3.25f}};
    d.digest = 0x0123456789ABCDEFull;
    d.recordedAt = 1'700'000'000;
    d.title = "Practice 3 : 1";
    return d;
}

TEST(ReplayFile, WhatIsWrittenIsReadBack) {
    const ReplayData d = Sample();
    const std::string bytes = EncodeReplay(d);
    ReplayData back;
    std::string error;
    // The last argument is the version of the running game; it has to equal the one in the file.
    ASSERT_EQ(DecodeReplay(bytes, back, error, "9.8.7"), ReplayRefusal::None) << error;
    EXPECT_EQ(back, d);
    // The frames run in stretches and the pointers move by small steps: the whole is small.
    EXPECT_LT(bytes.size(), 3200u);
}

TEST(ReplayFile, AnotherVersionIsRefusedByName) {
    const std::string bytes = EncodeReplay(Sample());
    ReplayData out;
    // A mark to show that a refused decode leaves the caller's data alone.
    out.title = "untouched";
    std::string error;
    EXPECT_EQ(DecodeReplay(bytes, out, error, "9.9.0"), ReplayRefusal::OtherVersion);
    EXPECT_NE(error.find("recorded with Fletch War 9.8.7 and this is 9.9.0"), std::string::npos) << error;
    EXPECT_EQ(out.title, "untouched");
}

TEST(ReplayFile, EveryCutIsRefused) {
    const std::string bytes = EncodeReplay(Sample());
    // Tries each shorter length, from no bytes to all but the last one.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        ReplayData out;
        std::string error;
        const ReplayRefusal r = DecodeReplay(std::string_view(bytes).substr(0, n), out, error, "9.8.7");
        ASSERT_NE(r, ReplayRefusal::None) << "cut at " << n;
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(out.scene.empty());
        // From 14 bytes on, the reason has to be that the file is cut short. Below that, another
        // refusal is accepted as well.
        if (n >= 14) {
            EXPECT_EQ(r, ReplayRefusal::CutShort) << "cut at " << n << ": " << error;
        }
    }
}

TEST(ReplayFile, EveryChangedByteIsRefused) {
    const std::string bytes = EncodeReplay(Sample());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::string bad = bytes;
        // XOR with a value other than 0 changes the byte whatever it was, so no round tests an
        // intact file.
        bad[i] = static_cast<char>(bad[i] ^ 0x21);
        ReplayData out;
        std::string error;
        // The reason is left open, because it depends on where the byte lies: in the opening
        // letters, the format number or the contents.
        EXPECT_NE(DecodeReplay(bad, out, error, "9.8.7"), ReplayRefusal::None) << "byte " << i;
    }
}

TEST(ReplayFile, OtherFilesAreNoReplays) {
    struct Case {
        std::string bytes;
        ReplayRefusal refusal;
    };
    // A complete replay with one byte too many counts as damaged, not as a replay with something
    // to ignore.
    std::string extra = EncodeReplay(Sample()) + "x";
    std::string newer = EncodeReplay(Sample());
    // The byte after the eight opening letters is the format number. The rest is unchanged, and
    // the answer has to be a newer format, not damage.
    newer[8] = 2;
    // The opening letters alone are recognised as a replay that was cut, while the signature of a
    // PNG image is no replay at all.
    const Case cases[] = {{"", ReplayRefusal::NotAReplay},
                          {"\x89PNG\r\n\x1a\n", ReplayRefusal::NotAReplay},
                          {"FWREPLAY", ReplayRefusal::CutShort},
                          {extra, ReplayRefusal::Damaged},
                          {newer, ReplayRefusal::NewerFormat}};
    for (const Case& c : cases) {
        ReplayData out;
        std::string error;
        EXPECT_EQ(DecodeReplay(c.bytes, out, error, "9.8.7"), c.refusal) << error;
        EXPECT_FALSE(error.empty());
    }
}

TEST(ReplayFile, WrittenFilesReadBackAndLeaveNoPart) {
    // The process id keeps test runs at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("fw_replay_file_test_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "one.fwreplay").string();
    const std::string bytes = EncodeReplay(Sample());
    std::string error;
    ASSERT_TRUE(WriteReplayFile(path, bytes, error)) << error;
    // A write that succeeded leaves no partial file beside the finished one.
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));
    std::string read;
    ASSERT_TRUE(ReadReplayFile(path, read, error)) << error;
    EXPECT_EQ(read, bytes);
    EXPECT_FALSE(ReadReplayFile((dir / "none.fwreplay").string(), read, error));
    // The message has to name the file that could not be read.
    EXPECT_NE(error.find("none.fwreplay"), std::string::npos);
    std::filesystem::remove_all(dir);
}

// The digits 1 to 9 are the customary check input for CRC-32, and this is its known result.
TEST(ReplayFile, CrcIsTheStandardOne) { EXPECT_EQ(Crc32("123456789"), 0xCBF43926u); }

}  // namespace
}  // namespace fw
