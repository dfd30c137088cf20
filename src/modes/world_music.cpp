/*
 * Builds the music of the six worlds from song sheets kept as text in one table. Control starts at
 * WorldSongs, which hands out a view of that table, and a caller picks a song and passes it to
 * SongTrackDef for its main or sub track. There each sheet line has its notes repeated as text and
 * goes through engine::ParseNotes into one track of the MusicDef. SongLineSteps works on the same
 * lines apart from playback: it only counts steps, so a line's length can be compared with the
 * song's beats. Nothing here changes after the table is built.
 */
#include "modes/world_music.h"

#include <cctype>
#include <string>

namespace fw {

using engine::MusicVoice;

namespace {

// The sheets. Melodies sit in octaves 4 and 5, bass lines in octave 2, chords in octave 3, so
// the two tracks of a world never fight over a register. Drum lines are one bar, repeated.
const std::vector<WorldSong>& Songs() {
    // A line's length is steps × repeat × stepBeats and has to equal `beats`. In meadow the kick
    // has 8 steps × 8 × 0.5 = 32, and in keep 3 steps × 16 × 1.0 = 48. Adjacent string pieces are
    // joined with nothing between them, so a piece that continues must end in a space; otherwise
    // two steps fuse into one token and the line comes out short. Volume belongs to a whole line,
    // so an accent takes two: meadow's hi-hats interlock, 0.5 on the first, third, fifth and
    // seventh steps and 0.35 on those between.
    static const std::vector<WorldSong> songs = {
        {.name = "meadow",
         .mood = "bright, bouncy noon (G major)",
         .tempo = 116.0f,
         .beats = 32.0f,
         .main = {{MusicVoice::Pluck, 1.0f, 0.5f,
                   "G4 . B4 D5 G5 - F#5 E5 | F#5 - D5 A4 F#4 - A4 - | G4 - B4 E5 G5 - F#5 E5 | E5 - - D5 C5 - B4 A4 | "
                   "B4 - D5 - G5 - A5 B5 | A5 - F#5 - D5 - E5 F#5 | E5 G5 E5 C5 D5 F#5 A5 F#5 | G5 - - - D5 - B4 -"},
                  {MusicVoice::Bass, 0.3f, 1.0f,
                   "G2 D3 B2 D3 | D2 A2 F#2 A2 | E2 B2 G2 B2 | C2 G2 E2 G2 | "
                   "G2 D3 B2 D3 | D2 A2 F#2 A2 | C2 G2 D2 A2 | G2 D3 G2 ."},
                  {MusicVoice::Kick, 0.35f, 0.5f, "x . . . x . . . |", 8},
                  {MusicVoice::Snare, 0.5f, 0.5f, ". . x . . . x . |", 8},
                  {MusicVoice::HiHat, 0.5f, 0.5f, "x . x . x . x . |", 8},
                  {MusicVoice::HiHat, 0.35f, 0.5f, ". x . x . x . x |", 8}},
         .sub = {{MusicVoice::Pad, 0.07f, 2.0f,
                  "G3+B3+D4 - D3+F#3+A3 - E3+G3+B3 - C3+E3+G3 - G3+B3+D4 - D3+F#3+A3 - C3+E3+G3 D3+F#3+A3 G3+B3+D4 -"},
                 {MusicVoice::Pluck, 0.6f, 0.5f,
                  ". B3+D4 . B3+D4 . B3+D4 . B3+D4 | . A3+D4 . A3+D4 . F#3+A3 . F#3+A3 | "
                  ". G3+B3 . G3+B3 . B3+E4 . B3+E4 | . G3+C4 . G3+C4 . E3+G3 . E3+G3 | "
                  ". B3+D4 . B3+D4 . B3+D4 . B3+D4 | . A3+D4 . A3+D4 . F#3+A3 . F#3+A3 | "
                  ". G3+C4 . G3+C4 . A3+D4 . A3+D4 | . B3+D4 . B3+D4 . G3+B3 . ."}}},
        {.name = "dunes",
         .mood = "hot, winding dusk (D Phrygian dominant)",
         .tempo = 92.0f,
         .beats = 32.0f,
         .main =
             {{MusicVoice::Pluck, 1.0f, 0.5f,
               "A4 - Bb4 A4 F#4 - G4 A4 | Bb4 - G4 - Eb5 - D5 C5 | D5 - - C5 Bb4 A4 G4 F#4 | G4 - Eb4 - C5 - Bb4 A4 | "
               "A4 - D5 - F#5 - G5 F#5 | Eb5 - - D5 C5 - Bb4 G4 | G4 Bb4 D5 Bb4 Eb5 - D5 C5 | D5 - - - F#4 - G4 -"},
              {MusicVoice::Bass, 0.3f, 0.5f,
               "D2 . . D2 . . A2 . | Eb2 . . Eb2 . . Bb2 . | D2 . . D2 . . A2 . | C2 . . C2 . . G2 . | "
               "D2 . . D2 . . A2 . | Eb2 . . Eb2 . . Bb2 . | G2 . . G2 Eb2 . Bb2 . | D2 . . D2 . . A2 ."},
              {MusicVoice::Kick, 0.35f, 0.5f, "x . . x . . x . |", 8},
              {MusicVoice::Snare, 0.5f, 0.5f, ". . . . x . . . |", 8},
              {MusicVoice::HiHat, 0.45f, 0.5f, ". x x . x x . x |", 8}},
         .sub = {{MusicVoice::Pad, 0.065f, 2.0f,
                  "D3+F#3+A3 - Eb3+G3+Bb3 - D3+F#3+A3 - C3+Eb3+G3 - D3+F#3+A3 - Eb3+G3+Bb3 - G3+Bb3+D4 Eb3+G3+Bb3 "
                  "D3+F#3+A3 -"},
                 {MusicVoice::Pluck, 0.65f, 1.0f,
                  "D4 . A3 . | Eb4 . Bb3 G3 | F#3 . A3 D4 | Eb4 . C4 G3 | "
                  "D4 . A3 F#3 | G3 . Bb3 Eb4 | D4 . Eb4 . | D4 . . ."}}},
        {.name = "frost",
         .mood = "cold, still and wide (A minor)",
         .tempo = 80.0f,
         .beats = 32.0f,
         .main = {{MusicVoice::Pluck, 1.0f, 0.5f,
                   "E5 - - - A4 - B4 C5 | C5 - - - A4 - - - | G4 - - - E4 - G4 C5 | B4 - - - D5 - - - | "
                   "E5 - - - A5 - G5 E5 | F5 - - - E5 - C5 - | D5 - - - F5 - E5 D5 | B4 - - - G#4 - B4 -"},
                  {MusicVoice::Bass, 0.32f, 2.0f, "A2 E2 | F2 C3 | C2 G2 | G2 D3 | A2 E2 | F2 C3 | D2 A2 | E2 B2"},
                  {MusicVoice::Kick, 0.25f, 0.5f, "x . . . . . . . |", 8},
                  {MusicVoice::Snare, 0.25f, 0.5f, ". . . . x . . . |", 8},
                  {MusicVoice::HiHat, 0.3f, 0.5f, ". . x . . . x . |", 8}},
         .sub = {{MusicVoice::Pad, 0.06f, 4.0f,
                  "A3+C4+E4 F3+A3+C4 E3+G3+C4 D3+G3+B3 A3+C4+E4 F3+A3+C4 D3+F3+A3 E3+G#3+B3"},
                 {MusicVoice::Pluck, 0.55f, 0.5f,
                  "A5 . E5 . C6 . E5 . | A5 . F5 . C6 . F5 . | G5 . E5 . C6 . E5 . | G5 . D5 . B5 . D5 . | "
                  "A5 . E5 . C6 . E5 . | A5 . F5 . C6 . F5 . | A5 . F5 . D6 . F5 . | G#5 . E5 . B5 . E5 ."}}},
        {.name = "ember",
         .mood = "fierce, driving heat (E minor)",
         .tempo = 138.0f,
         .beats = 32.0f,
         .main =
             {{MusicVoice::Pluck, 1.0f, 0.5f,
               "E5 - B4 - E5 - G5 F#5 | E5 - D5 - B4 - - - | C5 - E5 - G5 - E5 C5 | D5 - F#5 - A5 - F#5 D5 | "
               "B5 - - A5 G5 - F#5 E5 | G5 - - F#5 E5 - B4 - | C5 - E5 G5 C6 - B5 A5 | B5 - - - D#5 - F#5 -"},
              {MusicVoice::Bass, 0.22f, 0.5f,
               "E2 E2 E3 E2 E2 E2 E3 E2 | E2 E2 E3 E2 E2 E2 E3 E2 | C2 C2 C3 C2 C2 C2 C3 C2 | "
               "D2 D2 D3 D2 D2 D2 D3 D2 | "
               "E2 E2 E3 E2 E2 E2 E3 E2 | E2 E2 E3 E2 E2 E2 E3 E2 | C2 C2 C3 C2 C2 C2 C3 C2 | B1 B1 B2 B1 B1 B1 B2 B1"},
              {MusicVoice::Kick, 0.4f, 0.5f, "x . . x x . . . |", 8},
              {MusicVoice::Snare, 0.6f, 0.5f, ". . x . . . x . |", 8},
              {MusicVoice::HiHat, 0.45f, 0.5f, "x x x x x x x x |", 8}},
         .sub = {{MusicVoice::Pad, 0.065f, 4.0f,
                  "E3+B3+E4 E3+B3+E4 C3+G3+C4 D3+A3+D4 E3+B3+E4 E3+B3+E4 C3+G3+C4 B2+F#3+B3"},
                 {MusicVoice::Pluck, 0.6f, 0.5f,
                  "B3 . E4 . G4 . E4 . | B3 . E4 . F#4 . G4 . | G3 . C4 . E4 . C4 . | A3 . D4 . F#4 . D4 . | "
                  "B3 . E4 . G4 . E4 . | B3 . E4 . G4 . B4 . | G3 . C4 . E4 . G4 . | F#3 . B3 . D#4 . F#4 ."}}},
        {.name = "keep",
         .mood = "hushed moonlit waltz (C harmonic minor, three beats to the bar)",
         .tempo = 120.0f,
         .beats = 48.0f,
         .main = {{MusicVoice::Pluck, 1.0f, 0.5f,
                   "G4 - - - C5 D5 | Eb5 - D5 - C5 - | Ab4 - - - C5 Eb5 | F5 - - - Eb5 D5 | "
                   "B4 - - - D5 F5 | G5 - F5 - D5 - | Eb5 - - - D5 C5 | C5 - - - G4 - | "
                   "C5 - - - Eb5 Ab5 | G5 - - - F5 Eb5 | Ab4 - - - C5 F5 | Eb5 - - - D5 C5 | "
                   "D5 - F5 - Ab5 - | G5 - F5 - D5 B4 | C5 - Eb5 - G5 - | D5 - - - B4 -"},
                  {MusicVoice::Bass, 0.3f, 1.0f,
                   "C2 . . | C2 . . | F2 . . | F2 . . | G2 . . | G2 . . | C2 . . | C2 . . | "
                   "Ab2 . . | Ab2 . . | F2 . . | F2 . . | D2 . . | G2 . . | C2 . . | G2 . ."},
                  {MusicVoice::Kick, 0.3f, 1.0f, "x . . |", 16},
                  {MusicVoice::HiHat, 0.4f, 1.0f, ". x x |", 16}},
         .sub = {{MusicVoice::Pad, 0.06f, 3.0f,
                  "C3+Eb3+G3 - F3+Ab3+C4 - G3+B3+D4 - C3+Eb3+G3 - Ab3+C4+Eb4 - F3+Ab3+C4 - D3+F3+Ab3 G3+B3+D4 "
                  "C3+Eb3+G3 G3+B3+D4"},
                 {MusicVoice::Pluck, 0.55f, 1.0f,
                  ". Eb3+G3 Eb3+G3 | . Eb3+G3 Eb3+G3 | . Ab3+C4 Ab3+C4 | . Ab3+C4 Ab3+C4 | "
                  ". B3+D4 B3+D4 | . B3+D4 B3+D4 | . Eb3+G3 Eb3+G3 | . Eb3+G3 Eb3+G3 | "
                  ". C4+Eb4 C4+Eb4 | . C4+Eb4 C4+Eb4 | . Ab3+C4 Ab3+C4 | . Ab3+C4 Ab3+C4 | "
                  ". F3+Ab3 F3+Ab3 | . B3+D4 B3+D4 | . Eb3+G3 Eb3+G3 | . B3+D4 B3+D4"}}},
        {.name = "citadel",
         .mood = "airy, soaring light (F Lydian)",
         .tempo = 100.0f,
         .beats = 32.0f,
         .main = {{MusicVoice::Pluck, 1.0f, 0.5f,
                   "F4 - A4 C5 F5 - - E5 | D5 - B4 - G4 - A4 B4 | C5 - - B4 A4 - E5 - | G5 - - - E5 - B4 - | "
                   "A4 - C5 - F5 - A5 - | B5 - - A5 G5 - D5 - | E5 - A5 - G5 - E5 C5 | D5 - - - G4 - - -"},
                  {MusicVoice::Bass, 0.3f, 1.0f,
                   "F2 C3 A2 C3 | G2 D3 B2 D3 | A2 E3 C3 E3 | E2 B2 G2 B2 | "
                   "F2 C3 A2 C3 | G2 D3 B2 D3 | A2 E3 C3 G2 | G2 D3 G2 D3"},
                  {MusicVoice::Kick, 0.35f, 0.5f, "x . . . . . x . |", 8},
                  {MusicVoice::Snare, 0.5f, 0.5f, ". . . . x . . . |", 8},
                  {MusicVoice::HiHat, 0.45f, 0.5f, "x . x . x . x x |", 8}},
         .sub = {{MusicVoice::Pad, 0.065f, 2.0f,
                  "F3+A3+C4+E4 - G3+B3+D4 - A3+C4+E4 - E3+G3+B3 - F3+A3+C4+E4 - G3+B3+D4 - A3+C4+E4 C4+E4+G4 "
                  "G3+B3+D4 -"},
                 {MusicVoice::Pluck, 0.55f, 0.5f,
                  "C5 F5 A5 E5 C6 A5 F5 A5 | D5 G5 B5 G5 D6 B5 G5 B5 | E5 A5 C6 A5 E6 C6 A5 C6 | "
                  "B4 E5 G5 E5 B5 G5 E5 G5 | C5 F5 A5 E5 C6 A5 F5 A5 | D5 G5 B5 G5 D6 B5 G5 B5 | "
                  "E5 A5 C6 A5 G5 C6 E6 C6 | D5 G5 B5 G5 D6 B5 G5 D5"}}},
    };
    // Returned by reference to the function's static table, built on the first call. The note
    // texts are views of string literals, which live as long as the program, so the sheets need
    // not own them.
    return songs;
}

}  // namespace

// The span points into the static table and stays valid until the program ends. Returning the
// table by value from Songs() would leave it dangling.
std::span<const WorldSong> WorldSongs() { return Songs(); }

// Splits the notes at whitespace and counts the tokens. A hold "-" and a rest "." take a step like
// a note does, and a chord such as "G3+B3+D4" is a single step because it has no spaces. For
// example "x . . |" with repeat 16 gives 3 × 16 = 48.
int SongLineSteps(const SongLine& line) {
    int steps = 0;
    std::size_t pos = 0;
    // A view, so cutting tokens out of it below copies no text. Empty notes skip the loop and give
    // 0.
    const std::string_view s = line.notes;
    while (pos < s.size()) {
        while (pos < s.size() && std::isspace(static_cast<unsigned char>(s[pos]))) ++pos;
        // The token runs from `pos` up to the next whitespace or the end of the text. The cast
        // matters because std::isspace is undefined for negative char values.
        std::size_t end = pos;
        while (end < s.size() && !std::isspace(static_cast<unsigned char>(s[end]))) ++end;
        // After trailing whitespace `pos` already stands at the end and the token is empty.
        // Without the `end > pos` test that empty token would differ from "|" and count as an
        // extra step.
        if (end > pos && s.substr(pos, end - pos) != "|") ++steps;
        // Going on from the token's end means each round consumes at least one character, so the
        // loop always finishes.
        pos = end;
    }
    // A negative repeat counts as 0, in line with SongTrackDef, whose loop then adds no notes.
    return steps * std::max(line.repeat, 0);
}

// Makes one track of the MusicDef for each sheet line, in sheet order. Tempo and beats come from
// the song, not from the chosen track, so the main and the sub definition agree on both.
engine::MusicDef SongTrackDef(const WorldSong& song, bool subTrack) {
    engine::MusicDef def{.tempo = song.tempo, .beats = song.beats};
    // Both choices are vectors of the same type inside `song`, so the loop reads the chosen one in
    // place without copying it.
    for (const SongLine& line : subTrack ? song.sub : song.main) {
        std::string notes;
        // The repeats are written out as text before parsing, so the parser sees one long line.
        // The space after each copy keeps the copies apart: without it "x . . |" twice would hold
        // the token "|x" in the middle. With a repeat of 0 the text stays empty, yet the line
        // still gets its track.
        for (int i = 0; i < line.repeat; ++i) {
            notes += line.notes;
            notes += ' ';
        }
        // The step length and velocity shape the parsed notes, while voice and volume stay with
        // the track as a whole.
        def.tracks.push_back({line.voice, line.volume, engine::ParseNotes(notes, line.stepBeats, 0.0f, line.velocity)});
    }
    return def;
}

}  // namespace fw
