#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace fw::engine {

/// A sound made in code: mono float samples at Mixer::kFrequency (44100 Hz), nominally -1..1
/// (values outside are clipped on output).
///
/// The clip keeps its samples and, while a device is open, a Mix_Chunk holding them converted
/// to the device's format (16-bit, the device's speaker count and rate). The chunk is made on
/// first play and again after the device is reopened, so clips may be made before Mixer::Open
/// or while silent. Move-only; destroying a clip stops the channels playing it.
class AudioClip {
public:
    AudioClip() = default;
    explicit AudioClip(std::vector<float> samples, std::string name = {});
    ~AudioClip();
    AudioClip(AudioClip&& other) noexcept;
    AudioClip& operator=(AudioClip&& other) noexcept;
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    /// Length in seconds (sample count / 44100).
    float Length() const;
    const std::vector<float>& Samples() const { return samples_; }
    const std::string& Name() const { return name_; }
    bool Empty() const { return samples_.empty(); }

    /// The chunk for the open device, made now if needed; null when silent, empty, or when the
    /// conversion fails (logged once per clip).
    Mix_Chunk* Chunk() const;

private:
    void FreeChunk() const;

    std::vector<float> samples_;
    std::string name_;
    // Built lazily from a const clip: the chunk is a cache of the samples, not state of its own.
    mutable std::vector<std::uint8_t> pcm_;  // the chunk's samples; Mix_QuickLoad_RAW does not copy
    mutable Mix_Chunk* chunk_ = nullptr;
    mutable unsigned chunkGeneration_ = 0;
    mutable bool failed_ = false;
};

}  // namespace fw::engine
