#pragma once

#include <memory>
#include <string_view>
#include <vector>

namespace fw::engine {
class AudioClip;
class AudioSource;
}  // namespace fw::engine

namespace fw {

class GameData;

/// The game's sound effects, synthesized once: one clip per name of GameData::audioFxClips
/// (the bow's twang, the whoosh, the thunks and thuds, the chimes, the jingles...).
/// Reached through the static functions. The clips are made by PrepareClips at start-up, or on
/// first use; while the mixer is silent (muted, headless, no device) none is made at all.
class SoundBank {
public:
    /// The clip for `index` in GameData::audioFxClips order; null outside 0..13.
    static const engine::AudioClip* Clip(int index);
    /// The clip made for a sound name; null for a name the bank does not know.
    static const engine::AudioClip* ClipByName(std::string_view name);
    /// Makes every clip on a worker thread when sound will be heard (call once the mixer is
    /// open), so the first shot of a match pays nothing for its sound. Silent: does nothing.
    static void PrepareClips();
    /// Plays clip `index` once on `source` (at the source's volume). An index outside the list
    /// is reported in the log and nothing plays.
    static void PlayFx(engine::AudioSource& source, int index);
    /// Plays clip `index` once at `volume` without a source (interface sounds).
    static void PlayFx(int index, float volume);
    /// Plays what the game data's two interface sources ask for (GameData::PlayClickButtonSound,
    /// PlayUISoundFx), each at its source's volume. Call once per game data object.
    static void ListenToInterfaceSounds(GameData& data);
};

}  // namespace fw
