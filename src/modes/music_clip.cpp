#include "modes/music_clip.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/synth.h"

namespace fw {

using engine::AudioClip;
using engine::Synth;

MusicClip::MusicClip(std::string name, engine::MusicDef song)
    : name_(std::move(name)), song_(std::make_shared<const engine::MusicDef>(std::move(song))) {}

float MusicClip::Seconds() const { return song_ && song_->tempo > 0.0f ? song_->beats * 60.0f / song_->tempo : 0.0f; }

bool MusicClip::Ready() const { return song_ && Synth::IsCached(name_); }

const AudioClip& MusicClip::Get() const {
    static const AudioClip kNone;
    if (!song_) return kNone;
    auto song = song_;
    const std::string& name = name_;
    return Synth::Cached(name_, [song, name] { return Synth::Music(*song, name); });
}

std::function<void()> MusicClip::Maker() const {
    // A copy of the handle: the worker may still be making it after this clip is gone.
    return [clip = *this] { clip.Get(); };
}

}  // namespace fw
