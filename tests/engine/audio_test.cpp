/*
 * Checks the sound code in three stages: clips made by the synthesiser, note patterns turned into
 * timed notes, and playback. The first two work on sample and note lists and need no device.
 * Playback is tested against the silent backend, where game time advanced by the test host decides
 * when a clip ends, and then against SDL's disk driver, whose output file shows what was really
 * mixed. The synthesiser's cache, the mixer and the music player are shared by the whole process,
 * so tests that change the music volume or fill the cache by hand put them back before they end.
 */
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/mixer.h"
#include "engine/audio/music.h"
#include "engine/audio/synth.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "support/disk_audio.h"
#include "support/log_capture.h"
#include "support/test_host.h"

using namespace fw::engine;

namespace {

// The average loudness of a clip. The sum is kept in double because tens of thousands of small
// squares would lose precision in a float, and an empty clip gives 0 instead of dividing by zero.
float Rms(const std::vector<float>& s) {
    double sum = 0.0;
    for (float v : s) sum += static_cast<double>(v) * v;
    return s.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
}

// The largest absolute sample in the half-open range from..to, cut to the clip's end. A range
// wholly past the end gives 0, so a check for quietness means something only if the clip reaches
// that far.
float Peak(const std::vector<float>& s, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    float p = 0.0f;
    for (std::size_t i = from; i < std::min(to, s.size()); ++i) p = std::max(p, std::fabs(s[i]));
    return p;
}

using fw::test::DiskFileGetsSound;
using fw::test::HasAudioDriver;
using fw::test::LogCapture;
using fw::test::ScopedEnv;
using fw::test::TempAudioFile;

MusicDef SmallSong() {
    // Six voices, each filling the same 8 beats: the hi-hat has 16 steps of half a beat, the
    // others 8 steps of one. At 120 beats a minute a beat lasts 0.5 s, so the loop is 4 s long.
    MusicDef def{.tempo = 120.0f, .beats = 8.0f};
    def.tracks.push_back({MusicVoice::Pluck, 0.6f, ParseNotes("C4 E4 G4 C5 G4 E4 C4 -", 1.0f)});
    def.tracks.push_back({MusicVoice::Pad, 0.4f, ParseNotes("C3+E3+G3 - - - F3+A3+C4 - - -", 1.0f)});
    def.tracks.push_back({MusicVoice::Bass, 0.5f, ParseNotes("C2 . C2 . F2 . F2 .", 1.0f)});
    def.tracks.push_back({MusicVoice::Kick, 0.5f, ParseNotes("x . x . x . x .", 1.0f)});
    def.tracks.push_back({MusicVoice::Snare, 0.3f, ParseNotes(". x . x . x . x", 1.0f)});
    def.tracks.push_back({MusicVoice::HiHat, 0.2f, ParseNotes("x x x x x x x x x x x x x x x x", 0.5f)});
    return def;
}

}  // namespace

// ---- Synthesis ----------------------------------------------------------------------------------

TEST(Synth, EveryEffectSoundsForItsLengthAndStartsAndEndsQuietly) {
    struct Case {
        const char* name;
        float seconds;
    };
    const std::vector<Case> cases = {
        {"bow", 0.55f},    {"whoosh", 0.45f}, {"thunk", 0.25f}, {"thud", 0.3f},    {"crack", 0.28f}, {"chime", 1.1f},
        {"whoomp", 0.65f}, {"shield", 1.3f},  {"death", 0.9f},  {"click", 0.035f}, {"win", 1.5f},    {"lose", 1.6f},
    };
    // Ties the table to the synthesiser's own list: an effect added there without a row here
    // fails.
    ASSERT_EQ(cases.size(), std::size(Synth::kEffectNames));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AudioClip* clip = Synth::Effect(c.name);
        ASSERT_NE(clip, nullptr);
        const auto& s = clip->Samples();
        // The tolerance is one sample, which allows for rounding the length to whole samples.
        EXPECT_NEAR(clip->Length(), c.seconds, 1.0f / 44100.0f);
        EXPECT_GT(Rms(s), 0.02f);
        EXPECT_LE(Peak(s), 1.0f);
        EXPECT_GT(Peak(s), 0.5f);
        // A clip that began or ended far from zero would be heard as a click.
        EXPECT_LT(std::fabs(s.front()), 0.01f);
        EXPECT_LT(std::fabs(s.back()), 0.01f);
        EXPECT_EQ(Synth::Effect(c.name), clip);  // cached, not made again
    }
}

TEST(Synth, UnknownEffectIsNullAndLoggedOnce) {
    LogCapture log;
    EXPECT_EQ(Synth::Effect("kazoo"), nullptr);
    EXPECT_EQ(Synth::Effect("kazoo"), nullptr);
    // Two requests but one line, so an unknown name is remembered after its first failure.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("kazoo"), std::string::npos);
}

TEST(Synth, ClipsAreTheSameEveryTime) {
    EXPECT_EQ(Synth::Whoosh().Samples(), Synth::Whoosh().Samples());
    EXPECT_EQ(Synth::Music(SmallSong()).Samples(), Synth::Music(SmallSong()).Samples());
    // The last argument seeds the noise: the same seed gives identical samples, and the next line
    // shows that another seed does not.
    EXPECT_EQ(Synth::Pluck(220.0f, 0.5f, 0.5f, 7).Samples(), Synth::Pluck(220.0f, 0.5f, 0.5f, 7).Samples());
    EXPECT_NE(Synth::Pluck(220.0f, 0.5f, 0.5f, 7).Samples(), Synth::Pluck(220.0f, 0.5f, 0.5f, 8).Samples());
}

TEST(Synth, PluckRingsAtItsPitch) {
    AudioClip clip = Synth::Pluck(220.0f, 1.0f);
    const auto& s = clip.Samples();
    // The strongest repeat of the steady ring (after the noisy attack) is one period: 44100 / 220.
    int bestLag = 0;
    double best = -1.0;
    // Finds the pitch by autocorrelation: the ring is multiplied by itself shifted by each lag,
    // and the sum is largest when the shift is one period. Lags 100 to 400 cover 441 Hz down to
    // about 110 Hz.
    for (int lag = 100; lag <= 400; ++lag) {
        double sum = 0.0;
        // From 0.2 s to 0.4 s. The furthest sample read is 17639 + 400 = 18039, well inside the
        // one-second clip.
        for (std::size_t i = 8820; i < 17640; ++i)
            sum += static_cast<double>(s[i]) * s[i + static_cast<std::size_t>(lag)];
        if (sum > best) best = sum, bestLag = lag;
    }
    // 44100 / 220 is about 200.5, and a whole-number lag can only come close to that.
    EXPECT_NEAR(bestLag, 200, 2);
    // The last tenth of a second must stay below a fifth of the first tenth's peak.
    EXPECT_LT(Peak(s, 39690), Peak(s, 0, 4410) * 0.2f);  // and dies away
}

TEST(Synth, MusicLoopIsExactlyItsBeatsLongAndWrapsItsTail) {
    AudioClip song = Synth::Music(SmallSong(), "small");
    // 8 beats * 0.5 s * 44100 = 176400 samples. The length must be exact, since extra samples
    // would make the loop drift from the beat.
    EXPECT_EQ(song.Samples().size(), static_cast<std::size_t>(8 * 0.5 * 44100));
    EXPECT_GT(Rms(song.Samples()), 0.05f);
    EXPECT_LE(Peak(song.Samples()), 1.0f);

    // A note held over the end of the loop carries on at its start.
    MusicDef tail{.tempo = 120.0f, .beats = 4.0f};
    tail.tracks.push_back({MusicVoice::Pad, 0.8f, {MusicNote{.beat = 3.0f, .length = 2.0f, .pitch = 57}}});
    AudioClip wrapped = Synth::Music(tail);
    EXPECT_GT(Peak(wrapped.Samples(), 0, 4410), 0.3f);
    // Looks at 1.0 s to 1.1 s, after the wrapped part has ended and before the note starts at 1.5
    // s.
    EXPECT_LT(Peak(wrapped.Samples(), 44100 * 1, 44100 * 1 + 4410), 0.01f);  // nothing plays mid-loop
}

TEST(Synth, BadRequestsGiveEmptyClipsWithAReason) {
    LogCapture log;
    EXPECT_TRUE(Synth::Music(MusicDef{.tempo = 0.0f}).Empty());
    // 500 beats at 60 a minute would be 500 s of samples, which is refused as too long.
    EXPECT_TRUE(Synth::Music(MusicDef{.tempo = 60.0f, .beats = 500.0f}).Empty());
    EXPECT_TRUE(Synth::Pluck(0.0f, 1.0f).Empty());
    EXPECT_TRUE(Synth::NoiseBurst(-1.0f, 1000.0f).Empty());
    // One line for each of the four refused requests.
    EXPECT_EQ(log.lines.size(), 4u);
}

// A second warm-up asked for while one runs goes first, and the first one's makers it had not
// reached are still made: no clip falls back to being made on the main thread mid-game.
TEST(Synth, ALaterWarmUpGoesFirstAndKeepsTheEarlierWork) {
    // Starts with nothing cached, so each maker really has to make its clip.
    Synth::ClearCache();
    // atGate tells the test that the worker is inside a maker, and gate lets that maker go on.
    // Together they hold the worker at a known point, so the order does not depend on timing.
    std::atomic<bool> gate{false}, atGate{false};
    std::mutex orderMutex;
    std::vector<std::string> order;
    auto maker = [&](std::string name, bool waitAtGate) {
        // name and waitAtGate are copied because they are gone once maker returns. The flags, the
        // mutex and the list are held by reference, so every job must have ended before this test
        // returns.
        return [&, name, waitAtGate] {
            if (waitAtGate) atGate = true;
            while (waitAtGate && !gate.load()) std::this_thread::yield();
            Synth::Cached(name, [name] { return AudioClip(std::vector<float>(10, 0.1f), name); });
            std::lock_guard lock(orderMutex);
            order.push_back(name);
        };
    };
    Synth::PrepareInBackground({maker("first.a", true), maker("first.b", false), maker("first.c", false)});
    while (!atGate.load()) std::this_thread::yield();  // the worker is making first.a
    // The worker is still held in first.a, so first.b and first.c have not started and the new
    // work can be placed ahead of them.
    Synth::PrepareInBackground({maker("second.a", false), maker("second.b", false)});
    gate = true;
    // After this no maker is running, so the list can be read without the lock.
    Synth::WaitPrepared();
    EXPECT_EQ(order, (std::vector<std::string>{"first.a", "second.a", "second.b", "first.b", "first.c"}));
    for (const std::string& name : order) EXPECT_TRUE(Synth::IsCached(name)) << name;

    // ClearCache drops what a running warm-up has not started.
    gate = false;
    atGate = false;
    order.clear();
    Synth::PrepareInBackground({maker("third.a", true), maker("third.b", false)});
    while (!atGate.load()) std::this_thread::yield();
    // ClearCache is called while third.a is held at the gate, so another thread has to open it.
    // The short sleep lets ClearCache get in first, while third.b is still waiting.
    std::thread opener([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        gate = true;
    });
    Synth::ClearCache();
    opener.join();
    // The list is read with no further wait, so ClearCache must return only after the running
    // maker has finished.
    EXPECT_EQ(order, std::vector<std::string>{"third.a"});
    EXPECT_FALSE(Synth::IsCached("third.b"));
    Synth::ClearCache();
}

TEST(ParseNotes, ReadsStepsNotesChordsHoldsAndRests) {
    struct Expected {
        float beat, length;
        int pitch;
    };
    struct Case {
        const char* pattern;
        std::vector<Expected> notes;
    };
    // Steps are half a beat. In "A4 - . Bb3" the hold stretches A4 to one beat, the rest takes the
    // step at 1.0, and Bb3 starts at 1.5. A bar line takes no step, a hold stretches every note of
    // a chord, and x is read as pitch 60. C-1 and G9 are the ends of the pitch range, 0 and 127.
    const std::vector<Case> cases = {
        {"C4 E4 G4", {{0, 0.5f, 60}, {0.5f, 0.5f, 64}, {1, 0.5f, 67}}},
        {"A4 - . Bb3", {{0, 1, 69}, {1.5f, 0.5f, 58}}},
        {"C4+E4 - F#2", {{0, 1, 60}, {0, 1, 64}, {1, 0.5f, 42}}},
        {"| x . | x", {{0, 0.5f, 60}, {1, 0.5f, 60}}},
        {"C-1 G9", {{0, 0.5f, 0}, {0.5f, 0.5f, 127}}},
        {"- C4", {{0.5f, 0.5f, 60}}},  // a hold with nothing before it is a rest
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        auto notes = ParseNotes(c.pattern, 0.5f);
        ASSERT_EQ(notes.size(), c.notes.size());
        for (std::size_t i = 0; i < notes.size(); ++i) {
            EXPECT_FLOAT_EQ(notes[i].beat, c.notes[i].beat);
            EXPECT_FLOAT_EQ(notes[i].length, c.notes[i].length);
            EXPECT_EQ(notes[i].pitch, c.notes[i].pitch);
        }
    }
    // Pitch 69 is the reference at 440 Hz and each semitone multiplies by 2^(1/12). Pitch 60 is
    // nine lower: 440 * 2^(-9/12) = 261.63.
    EXPECT_FLOAT_EQ(NoteFrequency(69), 440.0f);
    EXPECT_NEAR(NoteFrequency(60), 261.63f, 0.01f);
}

TEST(ParseNotes, AnUnreadableTokenCostsOneStepAndIsLogged) {
    LogCapture log;
    auto notes = ParseNotes("C4 H4 D4 C4+Q", 1.0f);
    // One bad part loses the whole chord: C4 in "C4+Q" is not kept. H4 still uses up its step, so
    // D4 stays at beat 2, while the log counts steps from 1.
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_FLOAT_EQ(notes[1].beat, 2.0f);
    EXPECT_EQ(notes[1].pitch, 62);
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_NE(log.lines[0].find("\"H4\" at step 2"), std::string::npos);
    EXPECT_NE(log.lines[1].find("\"C4+Q\" at step 4"), std::string::npos);
}

// ---- Playback -----------------------------------------------------------------------------------

TEST(AudioSource, SilentPlaybackFollowsTheClipLengthInGameTime) {
    fw::test::TestHost host;  // muted: the silent backend
    ASSERT_TRUE(Mixer::IsSilent());
    // 22050 samples at 44100 Hz last 0.5 s, so the clip still plays at 0.4 s and has ended at 0.6
    // s.
    AudioClip clip(std::vector<float>(22050, 0.25f), "half second");
    auto* source = GameObject::Create("speaker")->AddComponent<AudioSource>();
    source->clip = &clip;
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    host.StepSeconds(0.4f);
    EXPECT_TRUE(source->isPlaying());
    host.StepSeconds(0.2f);
    EXPECT_FALSE(source->isPlaying());

    source->loop = true;
    source->Play();
    // Four times the clip's length, so only looping can keep it playing.
    host.StepSeconds(2.0f);
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());

    source->loop = false;
    source->Play();
    source->gameObject->SetActive(false);  // disabling stops the clip
    EXPECT_FALSE(source->isPlaying());
    source->PlayOneShot(clip);  // silently accepted
}

TEST(MusicPlayer, SilentPlayerKeepsItsState) {
    fw::test::TestHost host;
    AudioClip loop(std::vector<float>(4410, 0.1f), "loop");
    MusicPlayer::Play(loop);
    EXPECT_TRUE(MusicPlayer::IsPlaying());
    EXPECT_EQ(MusicPlayer::ClipName(), "loop");
    // No volume was passed to Play, so this is the default.
    EXPECT_FLOAT_EQ(MusicPlayer::Volume(), 0.35f);
    MusicPlayer::SetVolume(3.0f);
    EXPECT_FLOAT_EQ(MusicPlayer::Volume(), 1.0f);
    MusicPlayer::Stop(1.0f);  // no device: a fade has nothing to fade
    EXPECT_FALSE(MusicPlayer::IsPlaying());
    EXPECT_EQ(MusicPlayer::ClipName(), "");
    // Playing an empty clip is accepted but does not count as playing.
    MusicPlayer::Play(AudioClip{});
    EXPECT_FALSE(MusicPlayer::IsPlaying());
    MusicPlayer::SetVolume(MusicPlayer::kDefaultVolume);
}

TEST(MusicPlayer, SilentLayersKeepTheirPlacesNamesAndVolumes) {
    fw::test::TestHost host;
    AudioClip song(std::vector<float>(4410, 0.1f), "song");
    AudioClip harmony(std::vector<float>(4410, 0.1f), "harmony");
    // A missing clip in the middle and a volume above 1, so one call covers both keeping places
    // and clamping.
    const MusicLayer layers[] = {{&song, 0.4f}, {nullptr, 0.5f}, {&harmony, 3.0f}};
    MusicPlayer::Play(layers);
    ASSERT_TRUE(MusicPlayer::IsPlaying());
    ASSERT_EQ(MusicPlayer::LayerCount(), 3);
    EXPECT_EQ(MusicPlayer::ClipName(), "song");
    EXPECT_EQ(MusicPlayer::LayerClipName(1), "");  // a missing clip keeps its place, silent
    EXPECT_EQ(MusicPlayer::LayerClipName(2), "harmony");
    EXPECT_FLOAT_EQ(MusicPlayer::Volume(), 0.4f);
    EXPECT_FLOAT_EQ(MusicPlayer::LayerVolume(2), 1.0f);  // clamped
    MusicPlayer::SetLayerVolume(2, 0.0f);
    MusicPlayer::SetLayerVolume(7, 0.9f);  // no such layer: nothing
    EXPECT_FLOAT_EQ(MusicPlayer::LayerVolume(2), 0.0f);
    // Reading a layer that does not exist gives 0, which also shows that the write to it had no
    // effect.
    EXPECT_FLOAT_EQ(MusicPlayer::LayerVolume(7), 0.0f);
    MusicPlayer::SetVolume(0.25f);
    EXPECT_FLOAT_EQ(MusicPlayer::LayerVolume(0), 0.25f);

    // Only the first kMaxLayers play; a set of layers with nothing to play stops the music.
    std::vector<MusicLayer> many(MusicPlayer::kMaxLayers + 2, MusicLayer{&song, 0.5f});
    MusicPlayer::Play(many);
    EXPECT_EQ(MusicPlayer::LayerCount(), MusicPlayer::kMaxLayers);
    const AudioClip empty;
    const MusicLayer silent[] = {{&empty, 0.5f}, {nullptr, 0.5f}};
    MusicPlayer::Play(silent);
    EXPECT_FALSE(MusicPlayer::IsPlaying());
    EXPECT_EQ(MusicPlayer::LayerCount(), 0);
    EXPECT_EQ(MusicPlayer::LayerClipName(0), "");
    MusicPlayer::SetVolume(MusicPlayer::kDefaultVolume);
}

class DiskAudio : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HasAudioDriver("disk")) GTEST_SKIP() << "SDL has no disk audio driver here";
        ASSERT_TRUE(Mixer::Open(false)) << "the disk device did not open";
        // A silent mixer would write nothing to the file, and the tests below would have no
        // samples to judge.
        ASSERT_FALSE(Mixer::IsSilent());
    }
    void TearDown() override {
        Mixer::Close();
        std::error_code ec;
        std::filesystem::remove(file_, ec);
    }
    fw::test::TestHost host;
    // Declared before output_, which takes its value from it.
    std::string file_ = TempAudioFile("disk_audio");
    // The device reads these when it opens; the driver writes as fast as a 1 ms pause allows.
    ScopedEnv driver_{"SDL_AUDIODRIVER", "disk"};
    ScopedEnv output_{"SDL_DISKAUDIOFILE", file_};
    ScopedEnv delay_{"SDL_DISKAUDIODELAY", "1"};
};

TEST_F(DiskAudio, PlayedClipReachesTheDevice) {
    // The source keeps a pointer to this local clip, so playback is stopped before the test
    // returns.
    AudioClip clip = Synth::Chime();
    auto* source = GameObject::Create("speaker")->AddComponent<AudioSource>();
    source->clip = &clip;
    source->Play();
    // A real channel number, which shows the clip was given to the device.
    EXPECT_GE(source->Channel(), 0);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(DiskFileGetsSound(file_, 2000));
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(DiskAudio, MusicLoopReachesTheDeviceAndStops) {
    {
        AudioClip loop = Synth::Music(SmallSong(), "small");
        MusicPlayer::Play(loop, 0.8f);
    }  // the player holds its own copy: the clip may go
    EXPECT_TRUE(DiskFileGetsSound(file_, 2000));
    EXPECT_GT(MusicPlayer::FramesPlayed(), 0);
    MusicPlayer::Stop();
    EXPECT_FALSE(MusicPlayer::IsPlaying());
    MusicPlayer::SetVolume(MusicPlayer::kDefaultVolume);
}

// Two layers started together reach the device as one: each click of the first lands on the same
// frame as the click of the second, never a buffer apart.
TEST_F(DiskAudio, LayersStartedTogetherStayInStep) {
    // One non-zero sample at the start of each 0.1 s loop, so in the output each click marks the
    // exact frame where a loop begins.
    std::vector<float> a(4410, 0.0f), b(4410, 0.0f);
    a[0] = 0.5f;
    b[0] = 0.25f;
    AudioClip first(std::move(a), "first"), second(std::move(b), "second");
    const MusicLayer layers[] = {{&first, 1.0f}, {&second, 1.0f}};
    MusicPlayer::Play(layers);
    ASSERT_TRUE(DiskFileGetsSound(file_, 1000));
    SDL_Delay(300);  // several loops of 0.1 s
    // Stops the music before the file is read, so no new clicks are being mixed.
    MusicPlayer::Stop();
    std::ifstream in(file_, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int clicks = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        std::int16_t v;
        std::memcpy(&v, bytes.data() + i, 2);
        if (v == 0) continue;
        ++clicks;
        // In step, the two add up to 0.5 + 0.25 = 0.75, about 24575. If they were even one frame
        // apart, separate clicks of about 16384 and 8192 would appear and fail.
        EXPECT_NEAR(v, 0.75f * 32767.0f, 2.0f) << "sample " << i / 2;
    }
    // Without a minimum count, a silent file would pass the loop above untested.
    EXPECT_GE(clicks, 4);
    MusicPlayer::SetVolume(MusicPlayer::kDefaultVolume);
}
