#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/music.h"

namespace fw::engine {

/// Sounds made in code, at Mixer::kFrequency (44100 Hz, mono).
///
/// Every clip is the same on every run: noise comes from a generator seeded by the call, never
/// from the game's Random. Effects are normalised to a peak of about 0.8 and fade in and out
/// over a few milliseconds, so none starts or stops with a click. Making a clip costs a few
/// milliseconds (a 16 s music loop well under a second in Release); make them once and keep
/// them, which `Cached` and `Effect` do.
class Synth {
public:
    /// Plucked string (Karplus–Strong) at `frequencyHz` (20..5000) lasting `seconds` (> 0, at
    /// most 30). `brightness` 0..1: 0 is dull and soft, 1 bright and metallic.
    static AudioClip Pluck(float frequencyHz, float seconds, float brightness = 0.5f, std::uint32_t seed = 1);
    /// Noise through a low-pass at `cutoffHz`, decaying over `seconds`.
    static AudioClip NoiseBurst(float seconds, float cutoffHz, std::uint32_t seed = 1);

    static AudioClip BowTwang();     ///< the bow's string released: a low plucked twang
    static AudioClip Whoosh();       ///< an arrow's flight: noise swept through a band-pass
    static AudioClip Thunk();        ///< an arrow into ground or wood
    static AudioClip Thud();         ///< an arrow into a body: low and meaty
    static AudioClip Crack();        ///< a headshot: crisp and bright
    static AudioClip Chime();        ///< heal and mana: bright, bell-like
    static AudioClip Whoomp();       ///< flash: a low swelling boom
    static AudioClip GlassRing();    ///< shield: a glassy shimmer
    static AudioClip FallingTone();  ///< death: a tone gliding down
    static AudioClip Click();        ///< a button
    static AudioClip WinJingle();    ///< a short rising fanfare
    static AudioClip LoseJingle();   ///< a short falling phrase

    /// Renders a music loop: exactly `def.beats` beats long, notes ringing past the end wrapped
    /// to the start. Tempo must be 20..400 bpm and the loop at most 120 s; otherwise the clip
    /// is empty and the reason logged.
    static AudioClip Music(const MusicDef& def, std::string name = "music");

    /// The names `Effect` knows: "bow", "whoosh", "thunk", "thud", "crack", "chime", "whoomp",
    /// "shield", "death", "click", "win", "lose".
    static constexpr std::string_view kEffectNames[] = {"bow",    "whoosh", "thunk", "thud",  "crack", "chime",
                                                        "whoomp", "shield", "death", "click", "win",   "lose"};
    /// The cached clip of a built-in effect, made on first use; null (logged once per name)
    /// for a name not in kEffectNames.
    static const AudioClip* Effect(std::string_view name);
    /// The clip cached under `name`, made with `make` on first use. The reference stays valid
    /// until ClearCache.
    static const AudioClip& Cached(const std::string& name, const std::function<AudioClip()>& make);
    static bool IsCached(std::string_view name);
    /// Frees every cached clip, after stopping a warm-up in progress (its clip in the making is
    /// finished, the makers not started are dropped). Nothing may be playing the clips.
    static void ClearCache();

    /// Runs `makers` one after another on a worker thread, so the clips they put in the cache
    /// (through `Cached` or `Effect`) are ready before their first play and no frame pays for
    /// them. Only worth calling when sound will be heard: a silent game makes no clips at all.
    /// A warm-up already running keeps its work: the new makers go first (the latest request is
    /// the most urgent, say the music of the world just shown), then the makers it had not reached
    /// yet. The cache may be used from the main thread meanwhile; a clip asked for before the
    /// worker reaches it is made on the spot.
    static void PrepareInBackground(std::vector<std::function<void()>> makers);
    /// Blocks until the warm-up (if any) has finished.
    static void WaitPrepared();
};

}  // namespace fw::engine
