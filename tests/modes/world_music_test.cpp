// The worlds' song sheets read cleanly and fill their loops, and the music made from them joins
// its ends without a click at a sane level.
#include "modes/world_music.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/synth.h"
#include "modes/world_backgrounds.h"
#include "support/log_capture.h"

namespace fw {
namespace {

using engine::MusicVoice;

TEST(WorldMusic, ASongForEveryLookEachWithAMoodAndAName) {
    ASSERT_EQ(WorldSongs().size(), WorldLooks().size());
    std::set<std::string_view> names;
    for (const WorldSong& song : WorldSongs()) {
        names.insert(song.name);
        EXPECT_FALSE(song.mood.empty()) << song.name;
    }
    EXPECT_EQ(names.size(), WorldSongs().size());
}

TEST(WorldMusic, EveryLineReadsWithoutATypoAndFillsItsLoop) {
    for (const WorldSong& song : WorldSongs()) {
        for (bool sub : {false, true}) {
            const auto& lines = sub ? song.sub : song.main;
            for (std::size_t i = 0; i < lines.size(); ++i) {
                SCOPED_TRACE(std::string(song.name) + (sub ? " sub " : " main ") + std::to_string(i));
                EXPECT_FLOAT_EQ(static_cast<float>(SongLineSteps(lines[i])) * lines[i].stepBeats, song.beats);
            }
            test::LogCapture log;
            const engine::MusicDef def = SongTrackDef(song, sub);
            EXPECT_TRUE(log.lines.empty()) << song.name << ": " << (log.lines.empty() ? "" : log.lines[0]);
            for (const auto& track : def.tracks)
                for (const auto& note : track.notes) EXPECT_LT(note.beat, song.beats) << song.name;
        }
    }
}

TEST(WorldMusic, EachMainTrackIsAMelodyOverABassLineWithChordsLayeredOver) {
    for (const WorldSong& song : WorldSongs()) {
        SCOPED_TRACE(song.name);
        const engine::MusicDef main = SongTrackDef(song, false);
        std::set<int> melody;
        int lowest = 127, highest = 0, bassNotes = 0;
        for (const auto& track : main.tracks) {
            for (const auto& note : track.notes) {
                if (track.voice == MusicVoice::Pluck) {
                    melody.insert(note.pitch);
                    lowest = std::min(lowest, note.pitch);
                    highest = std::max(highest, note.pitch);
                }
                if (track.voice == MusicVoice::Bass) {
                    ++bassNotes;
                    EXPECT_LT(note.pitch, 55);  // under the melody, from G3 down
                }
            }
        }
        // A tune, not a drone: a handful of notes over more than an octave.
        EXPECT_GE(melody.size(), 7u);
        EXPECT_GT(highest - lowest, 12);
        EXPECT_GE(bassNotes, 8);
        const engine::MusicDef sub = SongTrackDef(song, true);
        EXPECT_TRUE(std::any_of(sub.tracks.begin(), sub.tracks.end(), [](const engine::MusicTrack& t) {
            return t.voice == MusicVoice::Pad && !t.notes.empty();
        }));
    }
}

class WorldTrack : public ::testing::TestWithParam<int> {};

// The two tracks of a world come out the same length (they loop in step), each end runs into its
// start as smoothly as the waveform moves anywhere near the seam, and nothing clips.
TEST_P(WorldTrack, LoopsWithoutAClickAndStaysUnderFullScale) {
    const WorldSong& song = WorldSongs()[static_cast<std::size_t>(GetParam())];
    std::size_t length = 0;
    for (bool sub : {false, true}) {
        SCOPED_TRACE(std::string(song.name) + (sub ? " sub" : " main"));
        const engine::AudioClip clip = engine::Synth::Music(SongTrackDef(song, sub), std::string(song.name));
        const auto& s = clip.Samples();
        ASSERT_EQ(s.size(), static_cast<std::size_t>(std::lround(song.beats * 60.0f / song.tempo * 44100.0f)));
        if (length) {
            EXPECT_EQ(s.size(), length);
        }
        length = s.size();
        float peak = 0.0f, nearby = 0.0f;
        double energy = 0.0;
        for (std::size_t i = 0; i < s.size(); ++i) {
            peak = std::max(peak, std::fabs(s[i]));
            energy += static_cast<double>(s[i]) * s[i];
            if (i > 0 && (i < 256 || i + 256 >= s.size())) nearby = std::max(nearby, std::fabs(s[i] - s[i - 1]));
        }
        EXPECT_LE(peak, 1.0f);
        EXPECT_GT(std::sqrt(energy / static_cast<double>(s.size())), 0.05);
        EXPECT_LE(std::fabs(s.front() - s.back()), 2.0f * nearby + 1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryWorld, WorldTrack, ::testing::Range(0, static_cast<int>(WorldSongs().size())));

}  // namespace
}  // namespace fw
