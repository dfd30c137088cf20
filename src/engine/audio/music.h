#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fw::engine {

class AudioClip;

/// The instruments a music loop can use. Drums ignore the pitch.
enum class MusicVoice {
    Pluck,  ///< plucked string (Karplus–Strong), for melodies and arpeggios
    Pad,    ///< soft sustained chord tone with slow attack and release
    Bass,   ///< round low tone with a plucked decay
    Kick,   ///< soft low drum
    Snare,  ///< brushed snare
    HiHat,  ///< short closed hat
};

/// One note: where it starts and how long it lasts in beats, its MIDI pitch (60 is middle C,
/// 69 is A 440 Hz) and its loudness 0..1.
struct MusicNote {
    float beat = 0.0f;
    float length = 1.0f;
    int pitch = 60;
    float velocity = 1.0f;
};

/// The notes one voice plays, at `volume` 0..1 in the mix.
struct MusicTrack {
    MusicVoice voice = MusicVoice::Pluck;
    float volume = 0.5f;
    std::vector<MusicNote> notes;
};

/// A music loop as data: `beats` beats at `tempo` beats per minute (16 beats at 120 is 8 s).
/// Notes that ring past the end wrap to the start, so the loop joins without a seam.
struct MusicDef {
    float tempo = 100.0f;
    float beats = 32.0f;
    std::vector<MusicTrack> tracks;
};

/// Reads a step pattern into notes, one whitespace-separated token per step of `stepBeats`,
/// the first step at `startBeat`:
///   "C4", "F#3", "Bb2"   a note (letter, optional # or b, octave; C4 is MIDI 60)
///   "C4+E4+G4"           notes together (a chord)
///   "x"                  a hit at middle C (for drums)
///   "-"                  holds the previous note or chord one more step
///   "."                  a rest
///   "|"                  ignored (bar lines for the reader; takes no step)
/// A token that cannot be read is logged with its position and taken as a rest, so a typo
/// costs one step and nothing else.
std::vector<MusicNote> ParseNotes(std::string_view pattern, float stepBeats = 0.5f, float startBeat = 0.0f,
                                  float velocity = 1.0f);

/// Frequency in Hz of a MIDI pitch (A4 = 69 = 440 Hz).
float NoteFrequency(int midiPitch);

/// One loop of the music stream and how loud it plays (0..1).
struct MusicLayer {
    const AudioClip* clip = nullptr;
    float volume = 0.35f;
};

/// The music that plays under the effects: one loop, or a few loops layered (a song and the
/// parts that play over it).
///
/// The music plays through SDL_mixer's music stream (a hook), not a mixing channel, so any number
/// of effects can never cut it off; it pauses with Mix_PauseMusic. Layers started together stay
/// together to the sample. Without a device the player still keeps its state (IsPlaying, volumes,
/// names), silently. Main thread only.
class MusicPlayer {
public:
    static constexpr float kDefaultVolume = 0.35f;
    /// Loops that can play at once.
    static constexpr int kMaxLayers = 4;

    /// Starts `clip` looping from its beginning at `volume` 0..1 (clamped), replacing any music
    /// playing. `fadeSeconds` > 0 fades in from silence. The player keeps its own copy of the
    /// samples, so the clip may be freed while its music plays. An empty clip stops the music.
    static void Play(const AudioClip& clip, float volume = kDefaultVolume, float fadeSeconds = 0.0f);
    /// Starts the loops of `layers` together from their beginnings, each at its own volume,
    /// replacing any music playing; loops of the same length stay in step for as long as they
    /// play. Layer i keeps index i (a missing or empty clip is a silent layer); layers past
    /// kMaxLayers are left out. With no clip to play the music stops. `fadeSeconds` > 0 fades the
    /// whole in from silence. The samples are copied, as with Play(clip).
    static void Play(std::span<const MusicLayer> layers, float fadeSeconds = 0.0f);
    /// Stops the music, at once or fading out over `fadeSeconds`.
    static void Stop(float fadeSeconds = 0.0f);
    /// The first layer's volume (0..1, clamped); remembered while the music is stopped.
    static void SetVolume(float volume);
    static float Volume();
    /// The loudness of all music, 0..1 (clamped; 1 by default), over the layers' own volumes.
    /// It applies at once, spread over a few milliseconds like a layer change, and is kept
    /// across Play and Stop.
    static void SetMasterVolume(float volume);
    static float MasterVolume();
    /// Changes the volume of layer `layer` (0..1, clamped). The change is spread over a few
    /// milliseconds, so it does not click. A layer that is not playing: nothing.
    static void SetLayerVolume(int layer, float volume);
    /// Volume of layer `layer`; 0 for a layer that is not playing.
    static float LayerVolume(int layer);
    /// Layers started by the last Play; 0 when stopped.
    static int LayerCount();
    /// True from Play until Stop (or until a fade-out ends).
    static bool IsPlaying();
    /// Name of the first layer's clip; "" when stopped.
    static const std::string& ClipName();
    /// Name of layer `layer`'s clip; "" when stopped or out of range.
    static const std::string& LayerClipName(int layer);
    /// Sample frames of music already mixed (0 when silent or stopped).
    static long long FramesPlayed();
};

}  // namespace fw::engine
