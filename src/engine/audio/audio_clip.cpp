/*
 * Holds a clip's float samples and turns them into a mixer chunk the first time Chunk is called
 * for a given device. The device generation tells whether the cached chunk, or a remembered
 * failure, still applies. The chunk points into `pcm_`, so FreeChunk and both moves must keep that
 * buffer alive for as long as the chunk exists.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/audio/mixer.h"
#include "engine/core/log.h"

namespace fw::engine {

AudioClip::AudioClip(std::vector<float> samples, std::string name)
    : samples_(std::move(samples)), name_(std::move(name)) {}

AudioClip::~AudioClip() { FreeChunk(); }

// Moving the vector keeps its heap buffer, so the chunk's pointer stays valid. The source's chunk
// is set to null so that its destructor does not free it too.
AudioClip::AudioClip(AudioClip&& other) noexcept
    : samples_(std::move(other.samples_)),
      name_(std::move(other.name_)),
      pcm_(std::move(other.pcm_)),
      chunk_(std::exchange(other.chunk_, nullptr)),
      chunkGeneration_(other.chunkGeneration_),
      failed_(other.failed_) {}

AudioClip& AudioClip::operator=(AudioClip&& other) noexcept {
    if (this != &other) {
        // Must come before `pcm_` is replaced, since the old chunk points into the old buffer.
        FreeChunk();
        samples_ = std::move(other.samples_);
        name_ = std::move(other.name_);
        pcm_ = std::move(other.pcm_);  // the chunk points into this buffer, which moves with it
        chunk_ = std::exchange(other.chunk_, nullptr);
        chunkGeneration_ = other.chunkGeneration_;
        failed_ = other.failed_;
    }
    return *this;
}

float AudioClip::Length() const { return static_cast<float>(samples_.size()) / static_cast<float>(Mixer::kFrequency); }

void AudioClip::FreeChunk() const {
    // Mix_FreeChunk halts any channel still playing the chunk before the samples go.
    if (chunk_) Mix_FreeChunk(chunk_);
    chunk_ = nullptr;
    pcm_.clear();
    pcm_.shrink_to_fit();
}

Mix_Chunk* AudioClip::Chunk() const {
    if (Mixer::IsSilent() || samples_.empty()) return nullptr;
    unsigned generation = Mixer::DeviceGeneration();
    if (chunk_ && chunkGeneration_ == generation) return chunk_;
    // A failure is remembered for this device generation, so repeated plays neither retry nor log
    // again; a new generation tries afresh.
    if (failed_ && chunkGeneration_ == generation) return nullptr;
    FreeChunk();
    chunkGeneration_ = generation;
    failed_ = true;  // until the chunk is made

    auto fail = [this](const std::string& why) -> Mix_Chunk* {
        Log::Warning("Audio: cannot prepare " + (name_.empty() ? std::string("a clip") : name_) + ": " + why);
        pcm_.clear();
        return nullptr;
    };

    SDL_AudioCVT cvt;
    // Negative is an error, 0 means the device already takes this format, and 1 means a conversion
    // is needed.
    int rc = SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, Mixer::kFrequency, Mixer::DeviceFormat(),
                               static_cast<Uint8>(Mixer::DeviceSpeakers()), Mixer::DeviceFrequency());
    if (rc < 0) return fail(SDL_GetError());
    int mult = std::max(1, cvt.len_mult);
    // Two bytes per sample times the growth factor must fit an int: with a factor of 4 the limit
    // is 268435455 samples.
    if (samples_.size() > static_cast<std::size_t>(INT_MAX / 2 / mult)) return fail("too long");

    cvt.len = static_cast<int>(samples_.size() * 2);
    // SDL converts in place, so the buffer needs room for the largest intermediate result: 44100
    // samples take 88200 bytes, or 352800 with a factor of 4.
    pcm_.assign(static_cast<std::size_t>(cvt.len) * static_cast<std::size_t>(mult), 0);
    for (std::size_t i = 0; i < samples_.size(); ++i) {
        float v = samples_[i];
        v = v > 1.0f ? 1.0f : (v < -1.0f ? -1.0f : (v == v ? v : 0.0f));  // clip, NaN to silence
        auto pcm = static_cast<Sint16>(std::lround(v * 32767.0f));
        std::memcpy(pcm_.data() + i * 2, &pcm, 2);
    }
    int length = cvt.len;
    if (rc == 1) {
        cvt.buf = pcm_.data();
        if (SDL_ConvertAudio(&cvt) != 0) return fail(SDL_GetError());
        // The converted data may fill less than the buffer, and the chunk must cover only that
        // part.
        length = cvt.len_cvt;
    }
    chunk_ = Mix_QuickLoad_RAW(pcm_.data(), static_cast<Uint32>(length));
    if (!chunk_) return fail(Mix_GetError());
    failed_ = false;
    return chunk_;
}

}  // namespace fw::engine
