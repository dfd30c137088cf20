#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace fw::engine {
class AudioClip;
class AudioSource;
}  // namespace fw::engine

namespace fw {

/// A scene's music player: plays its clips one after another, each once, while the music
/// setting is on, starting from a random one.
///
/// The clips are not owned: the scene keeps them alive, and gives clips it made only when sound
/// is heard (engine::Mixer::IsSilent) if it wants a silent run to cost nothing. Without a device
/// the source still follows each clip's length, so the order is the same.
class MusicBox : public engine::Component {
public:
    static constexpr float kVolume = 0.35f;

    /// The source of its object, taken (or added) when it starts.
    engine::Ref<engine::AudioSource> musicSource;
    std::vector<const engine::AudioClip*> clips;
    std::int32_t currentIndex = 0;

    /// Takes the source, listens to the music setting, and with music on plays a random clip.
    void Start() override;
    /// When the clip has ended and music is on, plays the next one (after the last, the first).
    void Update() override;
    void OnDestroy() override;

    /// Plays clip `index` once at kVolume. An index outside the clips: nothing.
    void PlayMusic(int index);
    /// The music setting changed: on plays a random clip, off stops the source.
    void PlayerData_OnMusicChange(bool on);

private:
    void PlayRandom();
    engine::ListenerId musicListener_ = 0;
};

}  // namespace fw
