#include "engine/audio/music.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer.h"
#include "engine/core/log.h"

namespace fw::engine {

float NoteFrequency(int midiPitch) {
    return 440.0f * std::exp2(static_cast<float>(midiPitch - 69) / 12.0f);
}

namespace {

// "C4", "F#3", "Bb-1"... → MIDI pitch; false when the token is not a note.
bool ParsePitch(std::string_view tok, int& pitch) {
    static constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (tok.empty()) return false;
    char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(tok[0])));
    if (letter < 'A' || letter > 'G') return false;
    int semitone = kSemitone[letter - 'A'];
    std::size_t i = 1;
    if (i < tok.size() && (tok[i] == '#' || tok[i] == 'b')) semitone += tok[i++] == '#' ? 1 : -1;
    bool negative = i < tok.size() && tok[i] == '-';
    if (negative) ++i;
    if (i >= tok.size() || tok.size() - i > 1 || !std::isdigit(static_cast<unsigned char>(tok[i]))) return false;
    int octave = (tok[i] - '0') * (negative ? -1 : 1);
    pitch = 12 * (octave + 1) + semitone;
    return pitch >= 0 && pitch <= 127;
}

}  // namespace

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
        ++step;
        if (tok == "-") {
            for (std::size_t k = 0; k < lastChordSize; ++k) notes[lastChord + k].length += stepBeats;
            continue;
        }
        lastChordSize = 0;
        if (tok == ".") continue;
        std::size_t first = notes.size();
        bool ok = true;
        std::size_t from = 0;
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

// Shared with the audio thread. Fields without atomics are written only while the hook is
// detached (Mix_HookMusic takes the audio lock, so the callback is not running then).
struct HookState {
    std::vector<float> own;  // a copy of the clip: the audio thread never reads a clip we do not hold
    const float* samples = nullptr;
    std::size_t count = 0;
    int speakers = 2;
    std::atomic<float> target{0.0f};     // gain the fade moves toward
    std::atomic<float> fadeStep{1.0f};   // gain change per frame
    std::atomic<long long> frames{0};
    std::atomic<bool> faded{false};      // a fade-out reached silence
    float gain = 0.0f;                   // audio thread only
    std::size_t pos = 0;                 // audio thread only
};

struct PlayerState {
    HookState hook;
    bool hooked = false;
    bool playing = false;
    bool stopping = false;
    float volume = MusicPlayer::kDefaultVolume;
    std::string clipName;
};

PlayerState& P() {
    static PlayerState state;
    return state;
}

void MixLoop(void* user, Uint8* stream, int len) {
    auto& s = *static_cast<HookState*>(user);
    if (!s.samples || s.count == 0 || Mix_PausedMusic()) return;
    const int frameBytes = 2 * s.speakers;
    const int frames = len / frameBytes;
    const float target = s.target.load(std::memory_order_relaxed);
    const float step = s.fadeStep.load(std::memory_order_relaxed);
    for (int f = 0; f < frames; ++f) {
        if (s.gain < target) s.gain = std::min(target, s.gain + step);
        else if (s.gain > target) s.gain = std::max(target, s.gain - step);
        float v = std::clamp(s.samples[s.pos] * s.gain, -1.0f, 1.0f);
        if (++s.pos >= s.count) s.pos = 0;
        auto add = static_cast<int>(std::lround(v * 32767.0f));
        for (int c = 0; c < s.speakers; ++c) {
            Uint8* at = stream + f * frameBytes + c * 2;
            Sint16 cur;
            std::memcpy(&cur, at, 2);
            auto mixed = static_cast<Sint16>(std::clamp(cur + add, -32768, 32767));
            std::memcpy(at, &mixed, 2);
        }
    }
    s.frames.fetch_add(frames, std::memory_order_relaxed);
    if (target == 0.0f && s.gain == 0.0f) s.faded.store(true, std::memory_order_relaxed);
}

void Unhook() {
    PlayerState& p = P();
    if (p.hooked) Mix_HookMusic(nullptr, nullptr);
    p.hooked = false;
}

float FadeStep(float from, float to, float seconds) {
    if (!(seconds > 0.0f)) return 1.0f;
    return std::max(std::fabs(to - from), 1e-6f) / (seconds * static_cast<float>(Mixer::kFrequency));
}

}  // namespace

void MusicPlayer::Play(const AudioClip& clip, float volume, float fadeSeconds) {
    Stop();
    if (clip.Empty()) return;
    PlayerState& p = P();
    p.volume = std::clamp(volume == volume ? volume : 0.0f, 0.0f, 1.0f);
    p.clipName = clip.Name();
    p.playing = true;
    p.stopping = false;
    if (Mixer::IsSilent()) return;
    if (Mixer::DeviceFrequency() != Mixer::kFrequency || Mixer::DeviceFormat() != AUDIO_S16SYS) {
        Log::Warning("Music: the audio device is not 44100 Hz 16-bit; " + clip.Name() + " is not played");
        return;
    }
    HookState& h = p.hook;  // unhooked by Stop above, so the audio thread is not reading it
    h.own = clip.Samples();
    h.samples = h.own.data();
    h.count = h.own.size();
    h.speakers = std::max(1, Mixer::DeviceSpeakers());
    h.pos = 0;
    h.gain = fadeSeconds > 0.0f ? 0.0f : p.volume;
    h.target.store(p.volume);
    h.fadeStep.store(FadeStep(0.0f, p.volume, fadeSeconds));
    h.frames.store(0);
    h.faded.store(false);
    Mix_HookMusic(MixLoop, &h);
    p.hooked = true;
}

void MusicPlayer::Stop(float fadeSeconds) {
    PlayerState& p = P();
    if (fadeSeconds > 0.0f && p.playing && p.hooked) {
        p.stopping = true;
        p.hook.fadeStep.store(FadeStep(p.volume, 0.0f, fadeSeconds));
        p.hook.target.store(0.0f);
        return;
    }
    Unhook();
    p.playing = false;
    p.stopping = false;
    p.clipName.clear();
    p.hook.samples = nullptr;
    p.hook.count = 0;
    p.hook.own = {};
    p.hook.frames.store(0);
}

void MusicPlayer::SetVolume(float volume) {
    PlayerState& p = P();
    p.volume = std::clamp(volume == volume ? volume : 0.0f, 0.0f, 1.0f);
    if (p.playing && !p.stopping) {
        p.hook.fadeStep.store(1.0f);
        p.hook.target.store(p.volume);
    }
}

float MusicPlayer::Volume() { return P().volume; }

bool MusicPlayer::IsPlaying() {
    PlayerState& p = P();
    if (p.playing && p.stopping && p.hook.faded.load()) Stop();
    return p.playing;
}

const std::string& MusicPlayer::ClipName() {
    IsPlaying();  // a finished fade-out clears the name
    return P().clipName;
}

long long MusicPlayer::FramesPlayed() { return P().hooked ? P().hook.frames.load() : 0; }

}  // namespace fw::engine
