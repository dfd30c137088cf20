#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/vec2.h"
#include "modes/music_clip.h"

namespace fw::engine {
class GameObject;
}  // namespace fw::engine

namespace fw {

class CameraShake;

/// One of the background's two music players: the clip it holds, how loud it plays and whether
/// it plays. Both play as layers of the one music stream (engine::MusicPlayer), started together
/// so they stay in step.
struct BackgroundTrack {
    MusicClip clip;
    /// 0..1.
    float volume = 0.0f;
    bool isPlaying = false;
    /// Times the track was started from its beginning.
    int starts = 0;
};

/// The long-lived world background: one animated background per world with the world's two
/// music tracks, and the camera shake on hard hits. The campaign map and the match modes switch
/// it to their world with ShowBackground.
///
/// One instance: the first becomes `instance` and is kept across scene loads; a second copy
/// destroys itself. The backgrounds are its children, one per world of the level map (the
/// looks and songs repeat when the map has more worlds than there are looks), all hidden but the
/// one shown.
///
/// Music is made only when it will be heard: on the first ShowBackground of a world while the
/// music setting is on and the mixer is not silent (engine::Mixer::IsSilent), on a worker thread,
/// and it starts once made. A silent game makes none. The tracks' state (clips, isPlaying,
/// starts) is kept either way, so a silent game behaves the same.
class AnimatedBackgroundController : public engine::Component {
public:
    /// The tracks' volumes, and the camera's swing in world units on a shake.
    static constexpr float kMainVolume = 0.4f;
    static constexpr float kSubVolume = 0.3f;
    static constexpr float kShakeDistance = 0.12f;
    /// Seconds the music takes to fade out when it stops or changes (no click).
    static constexpr float kFadeSeconds = 0.15f;

    static inline AnimatedBackgroundController* instance = nullptr;

    /// One background per world, indexed by world id.
    std::vector<engine::Ref<engine::GameObject>> BackgroundToShow;
    /// The main and the secondary music track of each background, same index.
    std::vector<MusicClip> MainBGAudio;
    std::vector<MusicClip> SubBGAudio;
    BackgroundTrack mainBG{.volume = kMainVolume};
    BackgroundTrack subBG{.volume = kSubVolume};
    /// The shake tween on the main camera (found or added on the first shake of a camera).
    engine::Ref<CameraShake> camToShake;
    /// Index of the background shown; −1 until one is.
    int showingBG = -1;

    /// The live controller, made (on its own object) when there is none.
    static AnimatedBackgroundController* Ensure();
    /// The background's scale for a screen of `width` × `height` pixels: the art is laid out at
    /// 1920 × 1080 and grows on wider screens (2400 × 1080 gives 1.25; 16:9 and narrower give 1).
    static float ScaleForScreen(float width, float height);

    /// Claims the single instance, builds the backgrounds and their tracks, listens for shakes.
    void Awake() override;
    /// Scales to the screen, shows a random background unless one was asked for already, and
    /// listens to the music setting.
    void Start() override;
    /// Follows a window resize with the scale, and starts music whose clips have just been made.
    void LateUpdate() override;
    void OnDestroy() override;

    /// Shows background `bgID` (0 for a negative id or one past the last) and starts its music
    /// when the music setting is on. Asking for the background already shown does nothing: its
    /// music plays on without a restart.
    void ShowBackground(int bgID);
    /// Shakes the camera toward `dir` (the unit vector of its x and y; none for a zero vector).
    /// Nothing while the player's screen shake setting is off.
    void ShakeCamera(engine::Vec2 dir);
    /// Silences both tracks while an ad plays (`flag`), or gives them their volumes back.
    void MuteAudioWhenPlayAds(bool flag);
    /// The music setting changed: on plays the shown background's two tracks from the start,
    /// off stops both.
    void PlayerData_OnMusicChange(bool on);

    int BackgroundCount() const { return static_cast<int>(BackgroundToShow.size()); }

private:
    void BuildBackgrounds();
    void ApplyScreenScale();
    void StartTracks();
    void StopTracks();
    /// Hands the tracks to the music stream once their clips are made and the old music is gone.
    void StartPendingMusic();

    engine::ListenerId musicListener_ = 0;
    engine::ListenerId shakeListener_ = 0;
    bool pendingMusic_ = false;
    bool ownsMusic_ = false;
    engine::Vec2 scaledFor_{};
};

}  // namespace fw
