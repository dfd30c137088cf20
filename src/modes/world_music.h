#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "engine/audio/music.h"

namespace fw {

/// One line of a song sheet: a voice playing a step pattern (the notation of engine::ParseNotes:
/// "C4", "C4+E4+G4", "x", "-" holds, "." rests, "|" bar lines), `repeat` times over.
struct SongLine {
    engine::MusicVoice voice = engine::MusicVoice::Pluck;
    float volume = 0.5f;
    /// Beats per step.
    float stepBeats = 0.5f;
    std::string_view notes;
    int repeat = 1;
    float velocity = 1.0f;
};

/// A world's music on paper: its mood, tempo and loop length, the main track (the melody over a
/// bass line and drums) and the sub track (chords and a counter line) that plays over it. Both
/// tracks are the same length in the same key, so started together they loop together.
struct WorldSong {
    std::string_view name;
    std::string_view mood;
    float tempo = 100.0f;
    /// Beats in the loop; every line fills exactly this many.
    float beats = 32.0f;
    std::vector<SongLine> main;
    std::vector<SongLine> sub;
};

/// The songs of the six world looks, in world order: meadow, dunes, frost pass, ember ridge,
/// moonlit keep, sky citadel.
std::span<const WorldSong> WorldSongs();

/// Steps a line takes (bar lines take none), repeats included.
int SongLineSteps(const SongLine& line);
/// The playable loop of one track of `song`: the main one, or with `subTrack` the one over it.
engine::MusicDef SongTrackDef(const WorldSong& song, bool subTrack);

}  // namespace fw
