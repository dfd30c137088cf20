/*
 * Computes sound effects and music loops as sample buffers and keeps the finished clips in a
 * cache. A maker allocates a buffer, lets helpers add layers into it, and has the sum scaled to a
 * common peak, by Finish for one-shot sounds or by Music for loops. Effect looks a name up in a
 * table of makers and goes through Cached, which renders on first use. PrepareInBackground runs
 * queued makers on one worker thread. The cache and the queue have separate locks, and neither is
 * held while a clip is being made.
 */
#include "engine/audio/synth.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/audio/mixer.h"
#include "engine/core/log.h"

namespace fw::engine {

namespace {

constexpr float kRate = static_cast<float>(Mixer::kFrequency);
constexpr float kTwoPi = 6.2831853f;
// The loudest sample of a finished clip, leaving some headroom below full scale.
constexpr float kPeak = 0.8f;

// Rounds to whole samples, so 0.55 s is 24255 of them; negative lengths give an empty buffer.
std::vector<float> Buffer(float seconds) {
    return std::vector<float>(static_cast<std::size_t>(std::lround(std::max(seconds, 0.0f) * kRate)), 0.0f);
}

// xorshift32: tiny, fast and the same on every platform.
struct Noise {
    std::uint32_t s;
    // A zero state would stay zero through every shift and xor, so a zero seed is replaced.
    explicit Noise(std::uint32_t seed) : s(seed ? seed : 0x9E3779B9u) {}
    float Next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        // Maps the whole 32-bit range onto -1..1.
        return static_cast<float>(s) * (2.0f / 4294967295.0f) - 1.0f;
    }
};

// Low-pass filter that moves a fraction `a` of the way to its input each sample; High is what Low
// leaves over. Both advance the same `y`, so a sound needs an instance of its own.
struct OnePole {
    float y = 0.0f;
    float a = 1.0f;
    // The clamp keeps `a` between 0 and 1, where the filter is stable. A cutoff of 2500 Hz gives
    // about 0.30.
    void SetCutoff(float hz) { a = 1.0f - std::exp(-kTwoPi * std::clamp(hz, 1.0f, kRate * 0.45f) / kRate); }
    float Low(float x) { return y += a * (x - y); }
    float High(float x) { return x - Low(x); }
};

// Chamberlin state-variable filter; stable below about a sixth of the sample rate.
struct Svf {
    float low = 0.0f, band = 0.0f;
    float Band(float x, float cutoffHz, float damping) {
        // The 7000 Hz cap holds the filter inside its stable range, a sixth of 44100 being 7350.
        float f = 2.0f * std::sin(3.14159265f * std::min(cutoffHz, 7000.0f) / kRate);
        float high = x - low - damping * band;
        band += f * high;
        low += f * band;
        return band;
    }
};

// Down to about 37% after `tau` seconds and 5% after three times that.
float Decay(float t, float tau) { return std::exp(-t / tau); }

// Sine with an exponential glide from f0 to f1 over `glide` seconds, added at `amp`.
void AddGlide(std::vector<float>& out, std::size_t start, float f0, float f1, float glide, float tau, float amp,
              float attack = 0.002f) {
    // The phase is summed step by step because the frequency moves; sin(2 pi f t) with a changing
    // f would sweep wrongly. Double keeps the rounding error of the long sum small.
    double phase = 0.0;
    for (std::size_t i = start; i < out.size(); ++i) {
        float t = static_cast<float>(i - start) / kRate;
        float k = std::min(t / glide, 1.0f);
        // Glides by equal musical intervals, not equal hertz: from 150 to 90 Hz the halfway point
        // is about 116. After `glide` seconds k stays at 1 and the tone holds f1.
        float f = f0 * std::pow(f1 / f0, k);
        phase += static_cast<double>(kTwoPi * f / kRate);
        // Starting from zero avoids a click. `attack` must be above zero, since t is 0 on the
        // first sample.
        float env = Decay(t, tau) * std::min(t / attack, 1.0f);
        out[i] += amp * env * static_cast<float>(std::sin(phase));
    }
}

// Noise shaped by an envelope and a filter, added at `amp`.
template <typename Filter>
void AddNoise(std::vector<float>& out, std::size_t start, float tau, float amp, std::uint32_t seed, Filter filter,
              float attack = 0.001f) {
    Noise noise(seed);
    for (std::size_t i = start; i < out.size(); ++i) {
        float t = static_cast<float>(i - start) / kRate;
        float env = Decay(t, tau) * std::min(t / attack, 1.0f);
        // The filter also receives the time, so a caller can move its cutoff as the sound decays.
        out[i] += amp * env * filter(noise.Next(), t);
    }
}

// Karplus–Strong string into `out` from `start`, ringing ~60 dB down over `ring` seconds.
void AddPluck(std::vector<float>& out, std::size_t start, std::size_t frames, float freq, float ring, float brightness,
              std::uint32_t seed, float amp, bool wrap = false) {
    // With `wrap` the position is taken modulo the size, which must not be zero.
    if (out.empty()) return;
    freq = std::clamp(freq, 20.0f, 5000.0f);
    // The delay line holds one cycle: 450 samples at 98 Hz. Whole samples make high notes less
    // exact: 5000 Hz needs 8.82, gets 9 and sounds at 4900.
    auto period = static_cast<std::size_t>(std::max(2L, std::lround(kRate / freq)));
    std::vector<float> line(period);
    Noise noise(seed);
    OnePole tone;
    tone.SetCutoff(400.0f + 9000.0f * brightness * brightness);
    float mean = 0.0f;
    for (float& v : line) {
        v = tone.Low(noise.Next());
        mean += v;
    }
    // A constant offset would pass through the averaging below undamped by it, so it is removed
    // before the string starts.
    mean /= static_cast<float>(period);
    float peak = 0.0f;
    for (float& v : line) {
        v -= mean;
        peak = std::max(peak, std::fabs(v));
    }
    // Scales the burst to a peak of 1, so `amp` means the same for any seed or brightness.
    if (peak > 0.0f)
        for (float& v : line) v /= peak;
    // The line is passed `freq` times a second, so `ring` seconds take ring * freq passes that
    // together multiply by 0.001. For 98 Hz and 0.5 s that is 49 passes at about 0.87 each.
    const float rho = std::pow(0.001f, 1.0f / (std::max(ring, 0.01f) * freq));
    // The share of the neighbouring sample in the average. Brightness 0 gives 0.5, which dulls the
    // tone fastest; brightness 1 gives 0.1, so the high harmonics last longer.
    const float mix = 0.5f - 0.4f * std::clamp(brightness, 0.0f, 1.0f);
    const std::size_t release = std::min<std::size_t>(frames / 4, static_cast<std::size_t>(0.01f * kRate));
    std::size_t idx = 0;
    for (std::size_t i = 0; i < frames; ++i) {
        std::size_t at = start + i;
        if (at >= out.size()) {
            if (!wrap) break;
            at %= out.size();
        }
        std::size_t next = idx + 1 == period ? 0 : idx + 1;
        float v = line[idx];
        // The damped value goes back into the line for the next pass, while this pass outputs the
        // undamped one.
        line[idx] = rho * ((1.0f - mix) * v + mix * line[next]);
        idx = next;
        // A linear release over the last 10 ms or so, or the last quarter of a very short note.
        float env = i + release >= frames ? static_cast<float>(frames - i) / static_cast<float>(release + 1) : 1.0f;
        out[at] += amp * v * env;
    }
}

// Normalises to kPeak and fades both ends so the clip neither clips nor clicks.
AudioClip Finish(std::vector<float> s, std::string name, float fadeIn = 0.002f, float fadeOut = 0.015f) {
    // Because the sum is rescaled here, the amplitudes in the makers matter only relative to each
    // other within one clip. A silent buffer is left alone, as its peak cannot be divided by.
    float peak = 0.0f;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    if (peak > 0.0f) {
        float k = kPeak / peak;
        for (float& v : s) v *= k;
    }
    const std::size_t n = s.size();
    // Limits of a quarter and a half keep the two fades from overlapping in short clips. When a
    // fade rounds to zero samples its loop never runs, so nothing is divided by zero.
    auto in = std::min(n / 4, static_cast<std::size_t>(fadeIn * kRate));
    auto out = std::min(n / 2, static_cast<std::size_t>(fadeOut * kRate));
    for (std::size_t i = 0; i < in; ++i) s[i] *= static_cast<float>(i) / static_cast<float>(in);
    for (std::size_t i = 0; i < out; ++i) s[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
    return AudioClip(std::move(s), std::move(name));
}

}  // namespace

AudioClip Synth::Pluck(float frequencyHz, float seconds, float brightness, std::uint32_t seed) {
    // Written as negated ranges so that NaN, which fails every comparison, is refused too.
    if (!(frequencyHz >= 20.0f && frequencyHz <= 5000.0f) || !(seconds > 0.0f && seconds <= 30.0f)) {
        Log::Warning("Synth: a pluck needs 20..5000 Hz and 0..30 s; none made");
        return {};
    }
    auto s = Buffer(seconds);
    AddPluck(s, 0, s.size(), frequencyHz, seconds, brightness, seed, 1.0f);
    return Finish(std::move(s), "pluck");
}

AudioClip Synth::NoiseBurst(float seconds, float cutoffHz, std::uint32_t seed) {
    if (!(seconds > 0.0f && seconds <= 30.0f)) {
        Log::Warning("Synth: a noise burst needs 0..30 s; none made");
        return {};
    }
    auto s = Buffer(seconds);
    OnePole lp;
    lp.SetCutoff(cutoffHz);
    // A fifth of the length as time constant leaves the noise under 1% at the end.
    AddNoise(s, 0, seconds / 5.0f, 1.0f, seed, [&](float x, float) { return lp.Low(x); });
    return Finish(std::move(s), "noise");
}

AudioClip Synth::BowTwang() {
    auto s = Buffer(0.55f);
    // The layers all start at sample 0 and simply add, so their order does not matter. Different
    // seeds keep the two strings from starting with the same noise.
    AddPluck(s, 0, s.size(), 98.0f, 0.5f, 0.75f, 11, 0.9f);
    AddPluck(s, 0, s.size(), 196.5f, 0.25f, 0.6f, 12, 0.35f);
    AddGlide(s, 0, 150.0f, 90.0f, 0.08f, 0.05f, 0.5f);  // the limbs snapping forward
    OnePole lp;
    lp.SetCutoff(2500.0f);
    AddNoise(s, 0, 0.012f, 0.4f, 13, [&](float x, float) { return lp.Low(x); });
    return Finish(std::move(s), "bow");
}

AudioClip Synth::Whoosh() {
    auto s = Buffer(0.45f);
    Svf bp;
    const float len = 0.45f;
    Noise noise(21);
    for (std::size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / kRate, x = t / len;
        // The power moves the peak of the swell forward: it falls at x = 0.37, about 0.17 s in,
        // while the cutoff below peaks at 2700 Hz halfway through.
        float env = std::sin(3.14159265f * std::pow(x, 0.7f));  // swells then passes
        float cutoff = 500.0f + 2200.0f * std::sin(3.14159265f * x);
        s[i] = env * env * bp.Band(noise.Next(), cutoff, 0.6f);
    }
    return Finish(std::move(s), "whoosh", 0.005f, 0.03f);
}

AudioClip Synth::Thunk() {
    auto s = Buffer(0.25f);
    AddGlide(s, 0, 210.0f, 130.0f, 0.05f, 0.045f, 1.0f);
    AddGlide(s, 0, 620.0f, 560.0f, 0.03f, 0.02f, 0.45f);  // the hollow knock of wood
    Svf bp;
    // The noise decays within a few milliseconds, so it marks only the moment of contact and
    // leaves the tones to ring.
    AddNoise(s, 0, 0.008f, 0.6f, 31, [&](float x, float) { return bp.Band(x, 1800.0f, 0.7f); });
    return Finish(std::move(s), "thunk");
}

AudioClip Synth::Thud() {
    auto s = Buffer(0.3f);
    AddGlide(s, 0, 95.0f, 52.0f, 0.12f, 0.08f, 1.0f, 0.004f);
    OnePole lp;
    lp.SetCutoff(700.0f);
    // The amplitude is above 1 because a 700 Hz low-pass leaves only about a fifth of the noise's
    // level.
    AddNoise(
        s, 0, 0.04f, 1.6f, 41, [&](float x, float) { return lp.Low(x); }, 0.003f);
    return Finish(std::move(s), "thud");
}

AudioClip Synth::Crack() {
    auto s = Buffer(0.28f);
    OnePole hp;
    hp.SetCutoff(2200.0f);
    AddNoise(
        s, 0, 0.018f, 1.0f, 51, [&](float x, float) { return hp.High(x); }, 0.0005f);
    AddGlide(s, 0, 2100.0f, 1500.0f, 0.02f, 0.012f, 0.5f, 0.0005f);
    // A low tone under the high snap gives it weight; it decays about four times slower than the
    // 2100 Hz one.
    AddGlide(s, 0, 160.0f, 70.0f, 0.06f, 0.05f, 0.6f);
    return Finish(std::move(s), "crack");
}

AudioClip Synth::Chime() {
    auto s = Buffer(1.1f);
    const float notes[] = {1046.5f, 1568.0f, 2093.0f};  // C6, G6, C7 struck one after another
    for (int k = 0; k < 3; ++k) {
        // Strikes come at 0, 60 and 120 ms and each rings on to the end of the buffer, so they
        // overlap.
        auto start = static_cast<std::size_t>(0.06f * static_cast<float>(k) * kRate);
        // Equal start and end frequencies turn the glide into a steady tone.
        AddGlide(s, start, notes[k], notes[k], 1.0f, 0.35f, 0.6f);
        AddGlide(s, start, notes[k] * 2.76f, notes[k] * 2.76f, 1.0f, 0.08f, 0.15f);  // bell partial
    }
    return Finish(std::move(s), "chime", 0.002f, 0.05f);
}

AudioClip Synth::Whoomp() {
    auto s = Buffer(0.65f);
    AddGlide(s, 0, 170.0f, 42.0f, 0.35f, 0.16f, 1.0f, 0.025f);
    OnePole lp;
    AddNoise(
        s, 0, 0.12f, 0.8f, 61,
        [&](float x, float t) {
            // Closes the filter as the sound dies: 1750 Hz at the start, about 739 after 0.12 s.
            // Only the coefficient changes and the filter keeps its memory, so the output does not
            // jump.
            lp.SetCutoff(1600.0f * std::exp(-t / 0.12f) + 150.0f);
            return lp.Low(x);
        },
        0.02f);
    return Finish(std::move(s), "whoomp", 0.002f, 0.05f);
}

AudioClip Synth::GlassRing() {
    auto s = Buffer(1.3f);
    const float base = 880.0f;
    // Each row is frequency ratio, decay time and amplitude. The ratios are not whole multiples,
    // and the higher partials are quieter and die sooner.
    const float partials[][3] = {{1.0f, 0.5f, 0.7f}, {2.32f, 0.35f, 0.4f}, {4.25f, 0.2f, 0.25f}, {6.63f, 0.12f, 0.15f}};
    for (const auto& p : partials) {
        // Two copies a hair apart beat slowly: the shimmer of glass.
        AddGlide(s, 0, base * p[0], base * p[0], 1.0f, p[1], p[2], 0.004f);
        // For the lowest partial the copy lies at 882.64 Hz against 880, which beats 2.64 times a
        // second.
        AddGlide(s, 0, base * p[0] * 1.003f, base * p[0] * 1.003f, 1.0f, p[1], p[2] * 0.6f, 0.004f);
    }
    return Finish(std::move(s), "shield", 0.004f, 0.06f);
}

AudioClip Synth::FallingTone() {
    auto s = Buffer(0.9f);
    double phase = 0.0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        // Falls two octaves over the clip, 440 Hz to 220 at 0.45 s and 110 at the end, with a
        // vibrato of 1.2% six times a second.
        float f = 440.0f * std::pow(0.25f, t / 0.9f) * (1.0f + 0.012f * std::sin(kTwoPi * 6.0f * t));
        phase += static_cast<double>(kTwoPi * f / kRate);
        // asin undoes the sine's curve and leaves straight ramps within a quarter turn either way;
        // the factor scales them to -1..1.
        float tri = 2.0f / 3.14159265f * std::asin(static_cast<float>(std::sin(phase)));  // soft triangle
        s[i] = tri * Decay(t, 0.45f) * std::min(t / 0.01f, 1.0f);
    }
    return Finish(std::move(s), "death", 0.002f, 0.08f);
}

AudioClip Synth::Click() {
    auto s = Buffer(0.035f);
    AddGlide(s, 0, 2000.0f, 1400.0f, 0.01f, 0.005f, 1.0f, 0.0005f);
    OnePole hp;
    hp.SetCutoff(3000.0f);
    AddNoise(
        s, 0, 0.002f, 0.4f, 71, [&](float x, float) { return hp.High(x); }, 0.0002f);
    // Shorter fades than the defaults: a 2 ms fade-in would swallow much of a tone that decays in
    // 5 ms.
    return Finish(std::move(s), "click", 0.0005f, 0.01f);
}

AudioClip Synth::WinJingle() {
    // A beat is 0.25 s at this tempo, so the six steps last 1.5 s. The pad rests for three beats
    // and joins on the last melody note.
    MusicDef def{.tempo = 240.0f, .beats = 6.0f};
    def.tracks.push_back({MusicVoice::Pluck, 0.8f, ParseNotes("C5 E5 G5 C6 - -", 1.0f)});
    def.tracks.push_back({MusicVoice::Pad, 0.35f, ParseNotes(". . . C5+E5+G5 - -", 1.0f)});
    def.tracks.push_back({MusicVoice::Bass, 0.5f, ParseNotes("C3 . G2 C3 - -", 1.0f)});
    std::vector<float> s = Music(def, "win").Samples();
    // Music leaves its ends unfaded for looping, so a clip played once goes through Finish for its
    // fades.
    return Finish(std::move(s), "win", 0.002f, 0.2f);
}

AudioClip Synth::LoseJingle() {
    // Eight half-beat steps fill the four beats at 0.2 s each, 1.6 s in all; the final C4 is held
    // for five steps, or 1 s.
    MusicDef def{.tempo = 150.0f, .beats = 4.0f};
    def.tracks.push_back({MusicVoice::Pluck, 0.7f, ParseNotes("G4 Eb4 D4 C4 - - - -", 0.5f)});
    def.tracks.push_back({MusicVoice::Bass, 0.5f, ParseNotes("C3 - - - G2 - C2 -", 0.5f)});
    std::vector<float> s = Music(def, "lose").Samples();
    return Finish(std::move(s), "lose", 0.002f, 0.25f);
}

// ---- Music ------------------------------------------------------------------------------------

namespace {

// Must stay a power of two: the index mask `kTableSize - 1` depends on it.
constexpr std::size_t kTableSize = 4096;

const std::array<float, kTableSize>& SineTable() {
    // Built once on first use. Initialisation of a local static is thread-safe, so the worker and
    // the main thread may both arrive here first.
    static const auto table = [] {
        std::array<float, kTableSize> t{};
        for (std::size_t i = 0; i < kTableSize; ++i)
            t[i] = std::sin(kTwoPi * static_cast<float>(i) / static_cast<float>(kTableSize));
        return t;
    }();
    return table;
}

// Writes into a loop buffer, wrapping past the end to the start.
struct LoopWriter {
    std::vector<float>& out;
    // `at` may lie several loops past the end. The buffer must not be empty, which Music checks
    // before it makes a writer.
    void Add(std::size_t at, float v) { out[at % out.size()] += v; }
};

// Sums four table-read sines under a slow envelope and softens them with a low-pass. The sound
// lasts `release` seconds beyond the note and may wrap into the start of the loop.
void AddPad(LoopWriter w, std::size_t start, float seconds, float freq, float amp) {
    const auto& table = SineTable();
    // A short note spends at most a third of its length rising: 0.3 s gives an attack of 0.1 s.
    const float attack = std::min(0.25f, seconds / 3.0f);
    const float release = 0.4f;
    const auto frames = static_cast<std::size_t>((seconds + release) * kRate);
    // Frequency ratio and level of each part. The second is slightly detuned from the first, so
    // the two beat slowly.
    const float parts[][2] = {{1.0f, 1.0f}, {1.004f, 0.6f}, {2.0f, 0.3f}, {3.0f, 0.12f}};
    // Phases are counted in cycles, 0..1, not in radians.
    float phase[4] = {0.0f, 0.25f, 0.5f, 0.75f};
    float inc[4];
    for (int k = 0; k < 4; ++k) inc[k] = freq * parts[k][0] / kRate;
    OnePole lp;
    lp.SetCutoff(1800.0f);
    for (std::size_t i = 0; i < frames; ++i) {
        float t = static_cast<float>(i) / kRate;
        // For a 1 s note: up to full at 0.25 s, level until 1 s, then down to zero at 1.4 s.
        float env = t < attack ? t / attack : (t < seconds ? 1.0f : 1.0f - (t - seconds) / release);
        float v = 0.0f;
        for (int k = 0; k < 4; ++k) {
            v += parts[k][1] * table[static_cast<std::size_t>(phase[k] * kTableSize) & (kTableSize - 1)];
            phase[k] += inc[k];
            // One subtraction is enough: even the third harmonic of the highest MIDI pitch
            // advances only about 0.85 of a cycle per sample.
            if (phase[k] >= 1.0f) phase[k] -= 1.0f;
        }
        w.Add(start + i, amp * env * lp.Low(v) * 0.5f);
    }
}

void AddBass(LoopWriter w, std::size_t start, float seconds, float freq, float amp) {
    const auto& table = SineTable();
    const auto frames = static_cast<std::size_t>((seconds + 0.03f) * kRate);
    float p1 = 0.0f, p2 = 0.0f;
    const float i1 = freq / kRate, i2 = 2.0f * freq / kRate;
    for (std::size_t i = 0; i < frames; ++i) {
        float t = static_cast<float>(i) / kRate;
        // The tone dies away by itself, to about 6% after 1 s, however long the note is held.
        float env = std::min(t / 0.005f, 1.0f) * Decay(t, 0.35f);
        if (t > seconds) env *= 1.0f - (t - seconds) / 0.03f;  // let go without a click
        float v = table[static_cast<std::size_t>(p1 * kTableSize) & (kTableSize - 1)] +
                  0.3f * table[static_cast<std::size_t>(p2 * kTableSize) & (kTableSize - 1)];
        p1 += i1;
        if (p1 >= 1.0f) p1 -= 1.0f;
        p2 += i2;
        if (p2 >= 1.0f) p2 -= 1.0f;
        w.Add(start + i, amp * env * v);
    }
}

// The length of a hit depends on the voice alone; the note's own length and pitch are not passed
// in.
void AddDrum(LoopWriter w, std::size_t start, MusicVoice voice, float amp, std::uint32_t seed) {
    Noise noise(seed);
    OnePole filter;
    Svf band;
    double phase = 0.0;
    float seconds = voice == MusicVoice::Kick ? 0.35f : voice == MusicVoice::Snare ? 0.25f : 0.08f;
    if (voice == MusicVoice::HiHat) filter.SetCutoff(6000.0f);
    const auto frames = static_cast<std::size_t>(seconds * kRate);
    for (std::size_t i = 0; i < frames; ++i) {
        float t = static_cast<float>(i) / kRate;
        float v = 0.0f;
        switch (voice) {
            case MusicVoice::Kick: {
                // The pitch drops from 110 Hz toward 45, passing about 69 after 30 ms.
                float f = 45.0f + 65.0f * std::exp(-t / 0.03f);
                phase += static_cast<double>(kTwoPi * f / kRate);
                v = static_cast<float>(std::sin(phase)) * Decay(t, 0.12f);
                break;
            }
            case MusicVoice::Snare:
                phase += static_cast<double>(kTwoPi * 190.0f / kRate);
                v = band.Band(noise.Next(), 1800.0f, 1.0f) * Decay(t, 0.07f) +
                    0.4f * static_cast<float>(std::sin(phase)) * Decay(t, 0.05f);
                break;
            default:
                v = filter.High(noise.Next()) * Decay(t, 0.025f) * 0.6f;
                break;
        }
        // Brings the last 5 ms down to nearly zero, because the decays have not fully died when
        // the hit is cut off.
        float fadeOut = std::min(1.0f, static_cast<float>(frames - i) / (0.005f * kRate));
        w.Add(start + i, amp * v * std::min(t / 0.0005f, 1.0f) * fadeOut);
    }
}

}  // namespace

AudioClip Synth::Music(const MusicDef& def, std::string name) {
    // The negated form refuses NaN as well, and the limit of 120 s bounds the buffer at 5,292,000
    // samples.
    if (!(def.tempo >= 20.0f && def.tempo <= 400.0f) || !(def.beats > 0.0f) ||
        !(def.beats * 60.0f / def.tempo <= 120.0f)) {
        Log::Warning("Synth: music \"" + name + "\" needs 20..400 bpm and 0..120 s; none made");
        return {};
    }
    const float secondsPerBeat = 60.0f / def.tempo;
    auto buffer = Buffer(def.beats * secondsPerBeat);
    // A tiny number of beats can round to zero samples, and positions are taken modulo the size
    // below.
    if (buffer.empty()) return {};
    LoopWriter w{buffer};
    std::uint32_t seed = 1;
    for (const MusicTrack& track : def.tracks) {
        for (const MusicNote& note : track.notes) {
            // Advanced even for notes that are skipped, so muting one does not change the noise of
            // those after it.
            ++seed;
            float amp = std::clamp(track.volume, 0.0f, 1.0f) * std::clamp(note.velocity, 0.0f, 1.0f);
            if (amp <= 0.0f || !(note.beat >= 0.0f) || !(note.length > 0.0f)) continue;
            // A note placed beyond the loop comes round again: beat 33 of a 32-beat loop starts at
            // beat 1.
            auto start = static_cast<std::size_t>(std::lround(note.beat * secondsPerBeat * kRate)) % buffer.size();
            float seconds = std::min(note.length * secondsPerBeat, 30.0f);
            float freq = NoteFrequency(std::clamp(note.pitch, 0, 127));
            switch (track.voice) {
                case MusicVoice::Pluck: {
                    auto frames = static_cast<std::size_t>((seconds + 0.3f) * kRate);
                    // Rings for half as long again as the note, at least 0.4 s, and wraps so the
                    // tail carries into the next round. The multiplication spreads neighbouring
                    // seeds apart, since xorshift starts out similar from similar seeds.
                    AddPluck(buffer, start, frames, freq, std::max(seconds * 1.5f, 0.4f), 0.55f, seed * 2654435761u,
                             amp, true);
                    break;
                }
                case MusicVoice::Pad:
                    AddPad(w, start, seconds, freq, amp);
                    break;
                case MusicVoice::Bass:
                    AddBass(w, start, seconds, freq, amp);
                    break;
                default:
                    AddDrum(w, start, track.voice, amp, seed * 2654435761u);
                    break;
            }
        }
    }
    // Normalised, not faded: the end must run straight into the start.
    float peak = 0.0f;
    // Overlapping notes may have summed well past 1; nothing is limited until here.
    for (float v : buffer) peak = std::max(peak, std::fabs(v));
    if (peak > 0.0f)
        for (float& v : buffer) v *= kPeak / peak;
    return AudioClip(std::move(buffer), std::move(name));
}

// ---- Cache ------------------------------------------------------------------------------------

namespace {

// The cache is shared with the warm-up worker, so every access holds the lock. Clips are made
// outside it: the main thread never waits on a clip the worker is still making, it makes its own
// copy and the first one stored wins (both are the same samples).
struct ClipCache {
    std::mutex mutex;
    // Clips stay where they are as the map grows, so references from Cached hold until ClearCache.
    std::unordered_map<std::string, std::unique_ptr<AudioClip>> clips;
};

ClipCache& Cache() {
    static ClipCache cache;
    return cache;
}

// The one warm-up worker and its queue. Declared after the cache is first touched, so it is
// destroyed (and joined) before the cache it writes into.
struct WarmUp {
    std::mutex mutex;
    std::deque<std::function<void()>> queue;  // makers not started yet
    std::thread worker;
    bool running = false;  // the worker is taking makers (under the lock)
    // Destroying a std::thread that is still joinable ends the program, so the worker is always
    // joined first.
    ~WarmUp() { Join(true); }
    /// Waits for the worker; with `cancel` it stops after the clip it is making.
    void Join(bool cancel) {
        if (cancel) {
            std::lock_guard lock(mutex);
            queue.clear();
        }
        // Outside the lock on purpose: the worker needs it to find the queue empty, and waiting
        // while holding it would deadlock.
        if (worker.joinable()) worker.join();
    }
    void Run() {
        for (;;) {
            std::function<void()> make;
            {
                std::lock_guard lock(mutex);
                if (queue.empty()) {
                    // Cleared under the same lock that found the queue empty. A new request
                    // therefore either sees a worker that will still take its makers or knows to
                    // start another.
                    running = false;
                    return;
                }
                make = std::move(queue.front());
                queue.pop_front();
            }
            // Run without the lock, so more work can be queued while a clip is being made.
            make();
        }
    }
};

WarmUp& Warm() {
    Cache();
    static WarmUp warm;
    return warm;
}

}  // namespace

const AudioClip& Synth::Cached(const std::string& name, const std::function<AudioClip()>& make) {
    ClipCache& cache = Cache();
    {
        std::lock_guard lock(cache.mutex);
        auto it = cache.clips.find(name);
        if (it != cache.clips.end()) return *it->second;
    }
    // A missing maker gives an empty clip, which is stored like any other and not tried again.
    auto clip = std::make_unique<AudioClip>(make ? make() : AudioClip{});
    std::lock_guard lock(cache.mutex);
    // If another thread stored the name meanwhile, emplace keeps that clip, ours is dropped, and
    // both callers get the same reference.
    return *cache.clips.emplace(name, std::move(clip)).first->second;
}

bool Synth::IsCached(std::string_view name) {
    ClipCache& cache = Cache();
    std::lock_guard lock(cache.mutex);
    // Still false while the clip is being made, as it is stored only when finished.
    return cache.clips.count(std::string(name)) > 0;
}

void Synth::ClearCache() {
    // The worker must end first, or it could store a clip after the clearing. This waits for the
    // clip in progress; references handed out earlier become invalid.
    Warm().Join(true);
    ClipCache& cache = Cache();
    std::lock_guard lock(cache.mutex);
    cache.clips.clear();
}

void Synth::PrepareInBackground(std::vector<std::function<void()>> makers) {
    WarmUp& warm = Warm();
    bool start = false;
    {
        std::lock_guard lock(warm.mutex);
        // The newest request is the most urgent; what earlier ones did not reach still follows.
        warm.queue.insert(warm.queue.begin(), std::make_move_iterator(makers.begin()),
                          std::make_move_iterator(makers.end()));
        start = !warm.running && !warm.queue.empty();
        // Set before the thread exists, so no second request can decide to start one too.
        if (start) warm.running = true;
    }
    if (!start) return;
    // Assigning over a joinable std::thread would end the program.
    if (warm.worker.joinable()) warm.worker.join();  // a worker that ran out of work and ended
    warm.worker = std::thread([&warm] { warm.Run(); });
}

// Blocks the caller until the worker has emptied the whole queue.
void Synth::WaitPrepared() { Warm().Join(false); }

const AudioClip* Synth::Effect(std::string_view name) {
    using Maker = AudioClip (*)();
    // Must follow the order of kEffectNames, as the index links the two. Too many makers do not
    // compile; a missing one would be null, and Cached would store an empty clip for it.
    static constexpr std::array<Maker, std::size(kEffectNames)> kMakers = {
        &BowTwang, &Whoosh,    &Thunk,       &Thud,  &Crack,     &Chime,
        &Whoomp,   &GlassRing, &FallingTone, &Click, &WinJingle, &LoseJingle};
    // The "effect:" prefix keeps these names apart from other clips in the same cache.
    for (std::size_t i = 0; i < std::size(kEffectNames); ++i)
        if (kEffectNames[i] == name) return &Cached("effect:" + std::string(name), kMakers[i]);
    // Remembers unknown names so that a sound requested repeatedly is logged once.
    static std::set<std::string, std::less<>> reported;
    if (reported.find(name) == reported.end()) {
        reported.emplace(name);
        Log::Warning("Synth: no sound effect named \"" + std::string(name) + "\"");
    }
    return nullptr;
}

}  // namespace fw::engine
