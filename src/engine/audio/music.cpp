/*
 * Reads step patterns into notes and plays looped music through SDL_mixer's music hook. Play stops
 * what was playing, fills the shared HookState while no callback is attached, and attaches MixLoop
 * last. From then on the main thread changes only atomic targets, and the audio thread moves its
 * own gains toward them. A fade-out ends in two halves: MixLoop raises `faded`, and the next
 * IsPlaying call on the main thread does the real Stop.
 */
#include "engine/audio/music.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer.h"
#include "engine/core/log.h"

namespace fw::engine {

// Each 12 semitones double the frequency: pitch 81 is 12 above 69, so 440 * 2 = 880 Hz.
float NoteFrequency(int midiPitch) {
    return 440.0f * std::exp2(static_cast<float>(midiPitch - 69) / 12.0f);
}

namespace {

// "C4", "F#3", "Bb-1"... → MIDI pitch; false when the token is not a note.
bool ParsePitch(std::string_view tok, int& pitch) {
    static constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (tok.empty()) return false;
    // The first character is always the letter, so a lower-case "bb3" reads as B flat 3.
    char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(tok[0])));
    if (letter < 'A' || letter > 'G') return false;
    int semitone = kSemitone[letter - 'A'];
    std::size_t i = 1;
    // The result may leave 0..11, and the sum below carries it into the next octave: "Cb4" is 60 -
    // 1 = 59, "B#4" is 60 + 12 = 72.
    if (i < tok.size() && (tok[i] == '#' || tok[i] == 'b')) semitone += tok[i++] == '#' ? 1 : -1;
    bool negative = i < tok.size() && tok[i] == '-';
    if (negative) ++i;
    // Exactly one octave digit must remain, so "C", "C10" and "C4x" are all refused.
    if (i >= tok.size() || tok.size() - i > 1 || !std::isdigit(static_cast<unsigned char>(tok[i]))) return false;
    int octave = (tok[i] - '0') * (negative ? -1 : 1);
    pitch = 12 * (octave + 1) + semitone;
    // The octave digit alone does not keep the pitch in MIDI range: "G9" is 127 and passes, "G#9"
    // is 128 and fails.
    return pitch >= 0 && pitch <= 127;
}

}  // namespace

// Walks the tokens once, counting steps. With steps of half a beat, "C4 - . E4" gives C4 at beat 0
// with length 1 and E4 at beat 1.5.
std::vector<MusicNote> ParseNotes(std::string_view pattern, float stepBeats, float startBeat, float velocity) {
    std::vector<MusicNote> notes;
    std::size_t lastChord = 0, lastChordSize = 0;  // the notes a "-" extends
    int step = 0;
    std::size_t pos = 0;
    while (pos < pattern.size()) {
        while (pos < pattern.size() && std::isspace(static_cast<unsigned char>(pattern[pos]))) ++pos;
        std::size_t end = pos;
        while (end < pattern.size() && !std::isspace(static_cast<unsigned char>(pattern[end]))) ++end;
        if (end == pos) break;
        std::string_view tok = pattern.substr(pos, end - pos);
        pos = end;
        if (tok == "|") continue;
        float beat = startBeat + static_cast<float>(step) * stepBeats;
        // Counted before the token is understood, so rests, holds and unreadable tokens all take
        // their time. The step in the warning therefore counts from 1.
        ++step;
        if (tok == "-") {
            for (std::size_t k = 0; k < lastChordSize; ++k) notes[lastChord + k].length += stepBeats;
            continue;
        }
        // Cleared before parsing, so a "-" after a rest or a bad token has nothing to extend.
        lastChordSize = 0;
        if (tok == ".") continue;
        std::size_t first = notes.size();
        bool ok = true;
        std::size_t from = 0;
        // `<=` lets a trailing plus produce one empty part: "C4+" fails as a whole instead of
        // passing as C4.
        while (ok && from <= tok.size()) {
            std::size_t plus = tok.find('+', from);
            std::string_view part = tok.substr(from, plus == std::string_view::npos ? std::string_view::npos : plus - from);
            int pitch = 60;
            if (part == "x" || part == "X" || ParsePitch(part, pitch)) {
                notes.push_back(MusicNote{beat, stepBeats, pitch, velocity});
            } else {
                ok = false;
            }
            if (plus == std::string_view::npos) break;
            from = plus + 1;
        }
        if (!ok) {
            // Drops the chord notes read before the bad part, so "C4+H4" leaves nothing behind.
            notes.resize(first);
            Log::Warning("Music pattern: cannot read \"" + std::string(tok) + "\" at step " + std::to_string(step) +
                         "; it is played as a rest");
            continue;
        }
        lastChord = first;
        lastChordSize = notes.size() - first;
    }
    return notes;
}

// ---- The player ----------------------------------------------------------------------------

namespace {

// A volume change is spread over this many seconds so the waveform never jumps.
constexpr float kVolumeRampSeconds = 0.01f;

// Shared with the audio thread. Fields without atomics are written only while the hook is
// detached (Mix_HookMusic takes the audio lock, so the callback is not running then).
struct LayerState {
    std::vector<float> own;  // a copy of the clip: the audio thread never reads a clip we do not hold
    std::string name;
    std::atomic<float> target{0.0f};  // the layer's volume
    float gain = 0.0f;                // audio thread only: moves toward target
    std::size_t pos = 0;              // audio thread only
};

struct HookState {
    std::array<LayerState, MusicPlayer::kMaxLayers> layers;
    int count = 0;
    int speakers = 2;
    std::atomic<float> fadeTarget{1.0f};  // the whole mix: 1 playing, 0 faded out
    std::atomic<float> fadeStep{1.0f};    // fade change per frame
    std::atomic<long long> frames{0};
    std::atomic<bool> faded{false};  // a fade-out reached silence
    float fade = 1.0f;               // audio thread only
    std::atomic<float> master{1.0f};  // the music's own loudness setting
    float masterGain = 1.0f;          // audio thread only: moves toward master
};

struct PlayerState {
    HookState hook;
    // False while `playing` is true when there is no usable device: the state is kept but nothing
    // is mixed.
    bool hooked = false;
    bool playing = false;
    // A fade-out is under way; the music still counts as playing until it ends.
    bool stopping = false;
    float volume = MusicPlayer::kDefaultVolume;  // the first layer's, kept while stopped
};

PlayerState& P() {
    static PlayerState state;
    return state;
}

const std::string& NoName() {
    static const std::string none;
    return none;
}

// std::clamp would let NaN through, and only NaN differs from itself, so it becomes 0 first.
float Clamp01(float v) { return std::clamp(v == v ? v : 0.0f, 0.0f, 1.0f); }

// Runs on the audio thread and adds the music to `stream`. Layers hold one sample per frame, and
// the same value goes to each speaker.
void MixLoop(void* user, Uint8* stream, int len) {
    auto& s = *static_cast<HookState*>(user);
    // Returning before anything moves freezes positions, gains and fades while paused, so a
    // fade-out also waits for the resume.
    if (s.count == 0 || Mix_PausedMusic()) return;
    const int frameBytes = 2 * s.speakers;
    const int frames = len / frameBytes;
    const float fadeTarget = s.fadeTarget.load(std::memory_order_relaxed);
    const float fadeStep = s.fadeStep.load(std::memory_order_relaxed);
    // The gain change per frame: a full 0 to 1 sweep takes 441 frames, and 0.35 to 0.7 about 154.
    const float ramp = 1.0f / (kVolumeRampSeconds * static_cast<float>(Mixer::kFrequency));
    const float master = s.master.load(std::memory_order_relaxed);
    float targets[MusicPlayer::kMaxLayers];
    for (int l = 0; l < s.count; ++l) targets[l] = s.layers[l].target.load(std::memory_order_relaxed);
    for (int f = 0; f < frames; ++f) {
        // min and max stop exactly on the target, which the comparison with zero at the end relies
        // on.
        if (s.fade < fadeTarget) s.fade = std::min(fadeTarget, s.fade + fadeStep);
        else if (s.fade > fadeTarget) s.fade = std::max(fadeTarget, s.fade - fadeStep);
        if (s.masterGain < master) s.masterGain = std::min(master, s.masterGain + ramp);
        else if (s.masterGain > master) s.masterGain = std::max(master, s.masterGain - ramp);
        float sum = 0.0f;
        for (int l = 0; l < s.count; ++l) {
            LayerState& layer = s.layers[l];
            if (layer.own.empty()) continue;
            if (layer.gain < targets[l]) layer.gain = std::min(targets[l], layer.gain + ramp);
            else if (layer.gain > targets[l]) layer.gain = std::max(targets[l], layer.gain - ramp);
            sum += layer.own[layer.pos] * layer.gain;
            // Each layer wraps at its own length, so loops of equal length stay aligned and others
            // drift apart.
            if (++layer.pos >= layer.own.size()) layer.pos = 0;
        }
        float v = std::clamp(sum * s.fade * s.masterGain, -1.0f, 1.0f);
        auto add = static_cast<int>(std::lround(v * 32767.0f));
        for (int c = 0; c < s.speakers; ++c) {
            Uint8* at = stream + f * frameBytes + c * 2;
            Sint16 cur;
            std::memcpy(&cur, at, 2);
            // Saturates instead of wrapping round: 30000 + 10000 becomes 32767, not a negative
            // sample.
            auto mixed = static_cast<Sint16>(std::clamp(cur + add, -32768, 32767));
            std::memcpy(at, &mixed, 2);
        }
    }
    s.frames.fetch_add(frames, std::memory_order_relaxed);
    if (fadeTarget == 0.0f && s.fade == 0.0f) s.faded.store(true, std::memory_order_relaxed);
}

void Unhook() {
    PlayerState& p = P();
    if (p.hooked) Mix_HookMusic(nullptr, nullptr);
    p.hooked = false;
}

// The fade change per frame: 2 seconds gives 1/88200. Zero, negative or NaN seconds give 1, the
// whole change in one frame.
float FadeStep(float seconds) {
    if (!(seconds > 0.0f)) return 1.0f;
    return 1.0f / (seconds * static_cast<float>(Mixer::kFrequency));
}

}  // namespace

void MusicPlayer::Play(const AudioClip& clip, float volume, float fadeSeconds) {
    const MusicLayer layer{&clip, volume};
    Play(std::span<const MusicLayer>(&layer, 1), fadeSeconds);
}

void MusicPlayer::Play(std::span<const MusicLayer> layers, float fadeSeconds) {
    Stop();  // unhooks, so the audio thread is not reading the state below
    PlayerState& p = P();
    HookState& h = p.hook;
    const int count = static_cast<int>(std::min<std::size_t>(layers.size(), kMaxLayers));
    bool any = false;
    // Checked after Stop, so a call with nothing playable still ends the old music.
    for (int l = 0; l < count; ++l) any = any || (layers[l].clip && !layers[l].clip->Empty());
    if (!any) return;
    h.count = count;
    for (int l = 0; l < count; ++l) {
        LayerState& layer = h.layers[l];
        const AudioClip* clip = layers[l].clip;
        layer.name = clip ? clip->Name() : std::string();
        layer.target.store(Clamp01(layers[l].volume));
        // Starts at its target: only the overall fade shapes the beginning.
        layer.gain = layer.target.load();
        layer.pos = 0;
    }
    p.volume = h.layers[0].target.load();
    p.playing = true;
    p.stopping = false;
    // The state above is already set, so a silent player still reports its names and volumes.
    if (Mixer::IsSilent()) return;
    if (Mixer::DeviceFrequency() != Mixer::kFrequency || Mixer::DeviceFormat() != AUDIO_S16SYS) {
        Log::Warning("Music: the audio device is not 44100 Hz 16-bit; " + h.layers[0].name + " is not played");
        return;
    }
    for (int l = 0; l < count; ++l) {
        const AudioClip* clip = layers[l].clip;
        h.layers[l].own = clip ? clip->Samples() : std::vector<float>{};
    }
    // At least 1, because MixLoop divides by the frame size.
    h.speakers = std::max(1, Mixer::DeviceSpeakers());
    h.fade = fadeSeconds > 0.0f ? 0.0f : 1.0f;
    h.fadeTarget.store(1.0f);
    h.fadeStep.store(FadeStep(fadeSeconds));
    h.frames.store(0);
    h.faded.store(false);
    h.masterGain = h.master.load();
    // Must come last: the callback may run at once and reads all the fields set above.
    Mix_HookMusic(MixLoop, &h);
    p.hooked = true;
}

void MusicPlayer::Stop(float fadeSeconds) {
    PlayerState& p = P();
    // A fade needs the callback to carry it out; otherwise the stop is immediate. It starts from
    // the present level, so a 2 second fade-out begun halfway through a fade-in lasts 1 second.
    if (fadeSeconds > 0.0f && p.playing && p.hooked) {
        p.stopping = true;
        p.hook.fadeStep.store(FadeStep(fadeSeconds));
        p.hook.fadeTarget.store(0.0f);
        return;
    }
    Unhook();
    p.playing = false;
    p.stopping = false;
    HookState& h = p.hook;
    for (LayerState& layer : h.layers) {
        layer.own = {};
        layer.name.clear();
        layer.pos = 0;
    }
    h.count = 0;
    h.frames.store(0);
}

void MusicPlayer::SetVolume(float volume) {
    PlayerState& p = P();
    p.volume = Clamp01(volume);
    if (p.playing) p.hook.layers[0].target.store(p.volume);
}

float MusicPlayer::Volume() { return P().volume; }

void MusicPlayer::SetMasterVolume(float volume) { P().hook.master.store(Clamp01(volume)); }

float MusicPlayer::MasterVolume() { return P().hook.master.load(); }

void MusicPlayer::SetLayerVolume(int layer, float volume) {
    // Goes through SetVolume so that Volume() and layer 0 agree, and so the value is kept even
    // when stopped.
    if (layer == 0) return SetVolume(volume);
    PlayerState& p = P();
    if (!p.playing || layer < 0 || layer >= p.hook.count) return;
    p.hook.layers[layer].target.store(Clamp01(volume));
}

float MusicPlayer::LayerVolume(int layer) {
    PlayerState& p = P();
    if (!IsPlaying() || layer < 0 || layer >= p.hook.count) return 0.0f;
    return p.hook.layers[layer].target.load();
}

int MusicPlayer::LayerCount() { return IsPlaying() ? P().hook.count : 0; }

bool MusicPlayer::IsPlaying() {
    PlayerState& p = P();
    // The callback only raises the flag; detaching and clearing happen here, on the caller's
    // thread.
    if (p.playing && p.stopping && p.hook.faded.load()) Stop();
    return p.playing;
}

const std::string& MusicPlayer::ClipName() { return LayerClipName(0); }

const std::string& MusicPlayer::LayerClipName(int layer) {
    PlayerState& p = P();
    // IsPlaying must be asked before `count` is read. The reference returned below is to the live
    // name, which the next Stop clears.
    if (!IsPlaying() || layer < 0 || layer >= p.hook.count) return NoName();  // a finished fade-out clears it
    return p.hook.layers[layer].name;
}

long long MusicPlayer::FramesPlayed() { return P().hooked ? P().hook.frames.load() : 0; }

}  // namespace fw::engine
