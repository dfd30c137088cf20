// The loudness settings as the device hears them: the music's over all its layers, the effects'
// over every channel.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer.h"
#include "engine/audio/music.h"
#include "support/disk_audio.h"
#include "support/test_host.h"

using namespace fw::engine;
using fw::test::DiskFileGetsSound;
using fw::test::HasAudioDriver;
using fw::test::ScopedEnv;
using fw::test::TempAudioFile;

namespace {

TEST(AudioLevels, AreHeldToZeroToOneAndKeptWhileSilent) {
    // Covers both sides of the range and both ends: -1 is held at 0 and 7 at 1, while 0.35 must
    // pass through unchanged.
    for (const float v : {-1.0f, 0.0f, 0.35f, 1.0f, 7.0f}) {
        Mixer::SetEffectsVolume(v);
        MusicPlayer::SetMasterVolume(v);
        const float held = v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v;
        EXPECT_FLOAT_EQ(Mixer::EffectsVolume(), held);
        EXPECT_FLOAT_EQ(MusicPlayer::MasterVolume(), held);
    }
    // Both levels are static and outlive the test, so they go back to full for the tests that
    // follow.
    Mixer::SetEffectsVolume(1.0f);
    MusicPlayer::SetMasterVolume(1.0f);
}

// Sends the mixer's output through SDL's disk driver into a file, so tests can check the samples
// after all volumes have been applied.
class DiskAudioLevels : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping returns from SetUp and the test body does not run, but TearDown still does.
        if (!HasAudioDriver("disk")) GTEST_SKIP() << "SDL has no disk audio driver here";
        ASSERT_TRUE(Mixer::Open(false)) << "the disk device did not open";
    }
    void TearDown() override {
        // The music stops before the device closes, and the file is removed only once the device
        // no longer writes to it.
        MusicPlayer::Stop();
        Mixer::SetEffectsVolume(1.0f);
        MusicPlayer::SetMasterVolume(1.0f);
        Mixer::Close();
        std::error_code ec;
        std::filesystem::remove(file_, ec);
    }
    // The non-zero samples the device has written so far.
    std::vector<std::int16_t> Sounds() const {
        std::ifstream in(file_, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<std::int16_t> out;
        // The file is a bare run of 16-bit samples. The bound ignores a half-written last sample,
        // and memcpy avoids reading through a misaligned pointer.
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
            std::int16_t v;
            std::memcpy(&v, bytes.data() + i, 2);
            if (v != 0) out.push_back(v);
        }
        return out;
    }
    fw::test::TestHost host;
    // Must stay above output_, whose initialiser reads it. The three environment values are in
    // place before SetUp opens the device.
    std::string file_ = TempAudioFile("audio_levels");
    ScopedEnv driver_{"SDL_AUDIODRIVER", "disk"};
    ScopedEnv output_{"SDL_DISKAUDIOFILE", file_};
    ScopedEnv delay_{"SDL_DISKAUDIODELAY", "1"};
};

TEST_F(DiskAudioLevels, TheMusicVolumeScalesEveryLayer) {
    // Each layer is 0.1 s long at 44100 Hz, with one non-zero sample at its start, so each loop
    // gives a single click whose height is the sum of the layers.
    std::vector<float> a(4410, 0.0f), b(4410, 0.0f);
    a[0] = 0.5f;
    b[0] = 0.3f;
    AudioClip first(std::move(a), "first"), second(std::move(b), "second");
    const MusicLayer layers[] = {{&first, 1.0f}, {&second, 1.0f}};
    MusicPlayer::SetMasterVolume(0.5f);
    MusicPlayer::Play(layers);
    ASSERT_TRUE(DiskFileGetsSound(file_, 1000));
    SDL_Delay(300);
    MusicPlayer::Stop();
    const std::vector<std::int16_t> clicks = Sounds();
    ASSERT_GE(clicks.size(), 4u);
    // (0.5 + 0.3) * 0.5 = 0.4, about 13107. Were only the first layer scaled, the clicks would be
    // 0.25 + 0.3 = 0.55, about 18022.
    for (const std::int16_t v : clicks) EXPECT_NEAR(v, 0.4f * 32767.0f, 2.0f);
}

TEST_F(DiskAudioLevels, EffectsAtZeroAreNotHeardAndComeBackWithTheVolume) {
    AudioClip tone(std::vector<float>(4410, 0.5f), "tone");
    Mixer::SetEffectsVolume(0.0f);
    Mixer::PlayClip(tone, 1.0f);
    // Longer than the 0.1 s clip, so it would have been written by now if it could be heard.
    SDL_Delay(250);
    EXPECT_TRUE(Sounds().empty());
    Mixer::SetEffectsVolume(1.0f);
    Mixer::PlayClip(tone, 1.0f);
    // Nothing but silence had been written before, so any sound found here comes from the second
    // play.
    EXPECT_TRUE(DiskFileGetsSound(file_, 8000));
}

}  // namespace
