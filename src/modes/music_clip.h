#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/audio/music.h"

namespace fw::engine {
class AudioClip;
}  // namespace fw::engine

namespace fw {

/// A music loop made from its song on first use and kept in the synthesizer's cache
/// (engine::Synth::Cached, under its name), so music that is never heard is never made.
///
/// Making a loop takes a good part of a second: ask for it with Maker on a worker thread
/// (engine::Synth::PrepareInBackground) and play it once Ready. Copies share the song.
class MusicClip {
public:
    MusicClip() = default;
    MusicClip(std::string name, engine::MusicDef song);

    /// The cache key and the clip's name; "" for a clip with no song.
    const std::string& Name() const { return name_; }
    bool HasSong() const { return song_ != nullptr; }
    /// Loop length in seconds from the song (0 without one); known before the clip is made.
    float Seconds() const;
    /// True once the clip is in the cache.
    bool Ready() const;
    /// The clip, made now when it is not ready (slow). Empty without a song.
    const engine::AudioClip& Get() const;
    /// Makes the clip when called, on any thread; the song is held by the call itself.
    std::function<void()> Maker() const;

private:
    std::string name_;
    std::shared_ptr<const engine::MusicDef> song_;
};

}  // namespace fw
