/*
 * Synthesizes the shop's sounds from short noise bursts, plucked notes and ready-made effects, and
 * plays them by name. Play notes the request, stops if sound is off, then has the cache call Make
 * for a clip it lacks. Make builds layered sounds with Mix and tunes with Jingle.
 */
#include "menu/shop_sounds.h"

#include <string>

#include "data/player_data.h"
#include "engine/audio/mixer.h"
#include "engine/audio/music.h"
#include "engine/audio/synth.h"

namespace fw {

using engine::AudioClip;
using engine::MusicDef;
using engine::MusicVoice;
using engine::Synth;

namespace {

std::string lastAsked;
int askedCount = 0;

// Two clips played as one: `b` laid over `a` from `offset` seconds.
AudioClip Mix(const AudioClip& a, const AudioClip& b, float offset, float gainB, std::string name) {
    std::vector<float> s = a.Samples();
    // The offset in seconds becomes a sample index, and the buffer grows with silence when `b`
    // would run past the end of `a`.
    const auto start = static_cast<std::size_t>(offset * engine::Mixer::kFrequency);
    if (s.size() < start + b.Samples().size()) s.resize(start + b.Samples().size(), 0.0f);
    for (std::size_t i = 0; i < b.Samples().size(); ++i) s[start + i] += b.Samples()[i] * gainB;
    // Summed samples can exceed full scale, so a loud mix is scaled down to a peak of 0.8: a peak
    // of 1.6 halves every sample. Quieter mixes keep their level.
    float peak = 0.0f;
    for (float x : s) peak = std::max(peak, std::abs(x));
    if (peak > 0.8f)
        for (float& x : s) x *= 0.8f / peak;
    return AudioClip(std::move(s), std::move(name));
}

AudioClip Jingle(const char* notes, float tempo, float beats, std::string name) {
    MusicDef def{.tempo = tempo, .beats = beats};
    def.tracks.push_back({MusicVoice::Pluck, 0.9f, engine::ParseNotes(notes, 0.5f)});
    return Synth::Music(def, std::move(name));
}

AudioClip Make(std::string_view name) {
    if (name == ShopSounds::Shake) {
        // Wood knocking against its lock: three dull knocks.
        const AudioClip knock = Synth::NoiseBurst(0.07f, 900.0f, 11);
        AudioClip two = Mix(knock, Synth::NoiseBurst(0.07f, 700.0f, 12), 0.09f, 0.8f, "shake2");
        return Mix(two, Synth::NoiseBurst(0.08f, 1100.0f, 13), 0.17f, 0.9f, std::string(name));
    }
    if (name == ShopSounds::Open)
        return Mix(*Synth::Effect("whoomp"), *Synth::Effect("chime"), 0.05f, 0.7f, std::string(name));
    if (name == ShopSounds::Coin) return Jingle("E6 B6 - -", 480.0f, 2.0f, std::string(name));
    if (name == ShopSounds::Gem)
        return Mix(Jingle("G6 D7 - -", 480.0f, 2.0f, "gem"), *Synth::Effect("shield"), 0.0f, 0.25f, std::string(name));
    static const char* kRanks[] = {"C5 - - -", "C5 G5 - -", "C5 E5 G5 -", "C5 E5 G5 C6 - -", "C5 E5 G5 C6 E6 G6 C7 -"};
    // Rank r uses kRanks[r - 1] at tempo 360 + 40r, from 400 at rank 1 to 560 at rank 5. The
    // longest tune, rank 5, gets four beats instead of three.
    for (int r = 1; r <= 5; ++r) {
        if (name != ShopSounds::RewardOfRank(r)) continue;
        AudioClip tune = Jingle(kRanks[r - 1], 360.0f + 40.0f * static_cast<float>(r), r == 5 ? 4.0f : 3.0f, "tune");
        // Higher ranks ring on with a chime.
        return r >= 4 ? Mix(tune, *Synth::Effect("chime"), 0.12f, 0.5f, std::string(name)) : std::move(tune);
    }
    return AudioClip({}, std::string(name));
}

}  // namespace

// Out-of-range ranks are clamped: 0 gives the rank 1 name and 9 the rank 5 name.
std::string_view ShopSounds::RewardOfRank(std::int32_t rank) {
    static constexpr std::string_view kNames[] = {"shop_reward_rank1", "shop_reward_rank2", "shop_reward_rank3",
                                                  "shop_reward_rank4", "shop_reward_rank5"};
    return kNames[std::clamp(rank, 1, 5) - 1];
}

bool ShopSounds::Play(std::string_view name, float volume) {
    // Recorded before the sound check, so muted requests count too.
    lastAsked = std::string(name);
    ++askedCount;
    if (PlayerData::Sound() != 1 || engine::Mixer::IsSilent()) return false;
    const AudioClip& clip = Synth::Cached(std::string(name), [name] { return Make(name); });
    return engine::Mixer::PlayClip(clip, volume) >= 0;
}

// The view points into `lastAsked`, so copy it if it must outlive the next Play.
std::string_view ShopSounds::LastAsked() { return lastAsked; }
int ShopSounds::AskedCount() { return askedCount; }

}  // namespace fw
