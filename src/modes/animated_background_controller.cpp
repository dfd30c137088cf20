/*
 * Keeps one hidden background object per world, shows one at a time and plays its pair of music
 * tracks. Awake builds the objects and clip lists, Start picks a background if none was asked for,
 * and ShowBackground switches both picture and music. Starting music takes two stages: StartTracks
 * records the wanted clips and asks for them to be made, then StartPendingMusic is tried at once
 * and again each LateUpdate until the clips are ready and the old music has faded. ownsMusic_
 * marks that the shared music stream was started here, so that other music is not stopped or
 * changed.
 */
#include "modes/animated_background_controller.h"

#include "engine/app/app.h"

#include <string>

#include "combat/stickman.h"
#include "data/game_data.h"
#include "data/game_settings.h"
#include "data/player_data.h"
#include "engine/audio/mixer.h"
#include "engine/audio/music.h"
#include "engine/audio/synth.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/render/camera.h"
#include "modes/camera_shake.h"
#include "modes/world_background.h"
#include "modes/world_backgrounds.h"
#include "modes/world_music.h"

namespace fw {

using engine::GameObject;
using engine::MusicPlayer;
using engine::Vec2;

AnimatedBackgroundController* AnimatedBackgroundController::Ensure() {
    // An instance whose object is already being destroyed counts as none, so the caller does not
    // get one about to vanish.
    if (instance && instance->gameObject && !instance->gameObject->Destroying()) return instance;
    return GameObject::Create("AnimatedBackground")->AddComponent<AnimatedBackgroundController>();
}

float AnimatedBackgroundController::ScaleForScreen(float width, float height) {
    if (!(width > 0.0f) || !(height > 0.0f)) return 1.0f;
    // The width the screen would have at a height of 1080: 1440 × 720 becomes 2160, which gives a
    // scale of 1.125.
    const float s = width * 1080.0f / height;
    return s > 1920.0f ? s / 1920.0f : 1.0f;
}

void AnimatedBackgroundController::Awake() {
    // A second copy leaves before it builds or subscribes, so its listener ids stay 0 and
    // OnDestroy has nothing to remove.
    if (!engine::ClaimSingleInstance(this)) return;
    BuildBackgrounds();
    // The callback holds a bare this, so OnDestroy must remove it.
    shakeListener_ = Stickman::OnShakeCamera.Add([this](Vec2 dir) { ShakeCamera(dir); });
}

void AnimatedBackgroundController::BuildBackgrounds() {
    const auto looks = WorldLooks();
    const auto songs = WorldSongs();
    int worlds = GameData::instance ? GameData::instance->GetWorldCount() : 0;
    // With no level map loaded there is one world for each look.
    if (worlds <= 0) worlds = static_cast<int>(looks.size());
    for (int w = 0; w < worlds; ++w) {
        // Looks repeat in order: with three looks, world 4 takes look 1.
        const std::size_t look = static_cast<std::size_t>(w) % looks.size();
        GameObject* bg = GameObject::Create(
            "Background " + std::to_string(w) + " (" + std::string(looks[look].name) + ")", gameObject);
        bg->AddComponent<WorldBackground>()->look = static_cast<int>(look);
        bg->SetActive(false);
        // The background and the two clips are appended in the same pass, which keeps the three
        // lists in step under one world index.
        BackgroundToShow.emplace_back(bg);
        // Worlds that share a song share its clips in the cache.
        const WorldSong& song = songs[static_cast<std::size_t>(w) % songs.size()];
        const std::string name = "music." + std::string(song.name);
        MainBGAudio.emplace_back(name + ".main", SongTrackDef(song, false));
        SubBGAudio.emplace_back(name + ".sub", SongTrackDef(song, true));
    }
}

void AnimatedBackgroundController::Start() {
    // A duplicate must not show a background or subscribe either.
    if (instance != this) return;
    ApplyScreenScale();
    // A scene that asked for its world before this first frame keeps it.
    if (showingBG < 0 && BackgroundCount() > 0) ShowBackground(engine::Random::Range(0, BackgroundCount()));
    musicListener_ = PlayerData::OnMusicChange.Add([this](bool on) { PlayerData_OnMusicChange(on); });
}

void AnimatedBackgroundController::OnDestroy() {
    if (shakeListener_) Stickman::OnShakeCamera.Remove(shakeListener_);
    if (musicListener_) PlayerData::OnMusicChange.Remove(musicListener_);
    shakeListener_ = musicListener_ = 0;
    // Stops without the fade.
    if (ownsMusic_) MusicPlayer::Stop();
    ownsMusic_ = false;
    engine::ReleaseSingleInstance(this);
}

void AnimatedBackgroundController::LateUpdate() {
    if (instance != this) return;
    // The output size is compared each frame, but the scale is set again only when it has changed.
    if (engine::App::OutputSize() != scaledFor_) ApplyScreenScale();
    if (pendingMusic_) StartPendingMusic();
}

void AnimatedBackgroundController::ApplyScreenScale() {
    scaledFor_ = engine::App::OutputSize();
    const float s = ScaleForScreen(scaledFor_.x, scaledFor_.y);
    transform->SetLocalScale({s, s});
}

void AnimatedBackgroundController::ShowBackground(int bgID) {
    const int count = BackgroundCount();
    if (count == 0) return;
    const int index = bgID < 0 || bgID >= count ? 0 : bgID;
    // Compared after the id is settled: asking again for what is shown, by any id, keeps its music.
    if (index == showingBG) return;
    // Set before the music call below, because StartTracks picks its clips by this index.
    showingBG = index;
    for (const auto& bg : BackgroundToShow)
        if (GameObject* obj = bg.Get()) obj->SetActive(false);
    if (GameObject* obj = BackgroundToShow[static_cast<std::size_t>(index)].Get()) obj->SetActive(true);
    PlayerData_OnMusicChange(PlayerData::Music() == 1);
}

void AnimatedBackgroundController::PlayerData_OnMusicChange(bool on) {
    if (on && showingBG >= 0) {
        StartTracks();
    } else {
        StopTracks();
    }
}

void AnimatedBackgroundController::StartTracks() {
    const auto i = static_cast<std::size_t>(showingBG);
    if (i >= MainBGAudio.size() || i >= SubBGAudio.size()) return;
    // Runs ahead of the silence test, so the recorded state is the same whether or not sound is
    // made.
    for (auto [track, clip] : {std::pair{&mainBG, &MainBGAudio[i]}, std::pair{&subBG, &SubBGAudio[i]}}) {
        track->clip = *clip;
        track->isPlaying = true;
        ++track->starts;
    }
    // Drops a start still waiting for the previous world, also when the silent return below is
    // taken.
    pendingMusic_ = false;
    // Nothing will be heard: nothing is made.
    if (engine::Mixer::IsSilent()) return;
    // ownsMusic_ stays true here, which is what makes StartPendingMusic wait for the end of the
    // fade.
    if (ownsMusic_) MusicPlayer::Stop(kFadeSeconds);  // the old tracks fade before the new ones begin
    pendingMusic_ = true;
    if (!mainBG.clip.Ready() || !subBG.clip.Ready())
        engine::Synth::PrepareInBackground({mainBG.clip.Maker(), subBG.clip.Maker()});
    // Starts within this call when the clips are ready and nothing is fading; otherwise LateUpdate
    // tries again.
    StartPendingMusic();
}

void AnimatedBackgroundController::StopTracks() {
    mainBG.isPlaying = subBG.isPlaying = false;
    pendingMusic_ = false;
    if (ownsMusic_) MusicPlayer::Stop(kFadeSeconds);
    ownsMusic_ = false;
}

void AnimatedBackgroundController::StartPendingMusic() {
    if (!mainBG.clip.Ready() || !subBG.clip.Ready()) return;
    if (ownsMusic_ && MusicPlayer::IsPlaying()) return;  // still fading out
    pendingMusic_ = false;
    // The order matters: MuteAudioWhenPlayAds addresses the main track as layer 0 and the
    // secondary one as layer 1. Volumes are read at this moment, so a mute set while the music was
    // pending still holds.
    const engine::MusicLayer layers[] = {{&mainBG.clip.Get(), mainBG.volume}, {&subBG.clip.Get(), subBG.volume}};
    MusicPlayer::Play(layers, 0.4f);
    ownsMusic_ = true;
}

void AnimatedBackgroundController::MuteAudioWhenPlayAds(bool flag) {
    mainBG.volume = flag ? 0.0f : kMainVolume;
    subBG.volume = flag ? 0.0f : kSubVolume;
    // With no stream of its own running, the stored volumes are enough; the next start reads them.
    if (!ownsMusic_) return;
    MusicPlayer::SetLayerVolume(0, mainBG.volume);
    MusicPlayer::SetLayerVolume(1, subBG.volume);
}

void AnimatedBackgroundController::ShakeCamera(Vec2 dir) {
    if (!GameSettings::ScreenShake()) return;  // the player turned it off
    engine::Camera* cam = engine::Camera::main;
    if (!cam || !cam->gameObject) return;
    const float length = dir.Length();
    // A vector too short to normalise gives a zero unit, so the shake's end equals its start and
    // the camera stays put.
    const Vec2 unit = length > 0.00001f ? dir / length : Vec2{};
    CameraShake* shake = camToShake.Get();
    if (!shake || shake->gameObject != cam->gameObject) {
        // A new scene, a new camera: its shake starts from where the camera rests now.
        shake = cam->gameObject->GetComponent<CameraShake>();
        if (!shake) {
            shake = cam->gameObject->AddComponent<CameraShake>();
            // The rest position is taken only when the component is added. Reading it on later
            // shakes could catch the camera in mid-swing and let it wander off.
            shake->from = shake->to = cam->transform->LocalPosition();
        }
        camToShake = shake;
    }
    // Measured from the rest position, so shakes in quick succession do not add up. A dir of (3,
    // 4) gives the unit (0.6, 0.8) and an offset of (0.072, 0.096).
    shake->to = shake->from + unit * kShakeDistance;
    // Rewinds first, so a hit during a shake plays the whole swing again.
    shake->ResetToBeginning();
    shake->PlayForward();
}

}  // namespace fw
