/*
 * Keeps one audio source supplied from a list of clips. Start finds or adds the source and
 * subscribes to the music setting, then Update polls for the end of a clip and moves on to the
 * next. The subscription's callback holds a bare `this`, so OnDestroy has to remove it.
 */
#include "modes/music_box.h"

#include "data/player_data.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"

namespace fw {

void MusicBox::Start() {
    engine::AudioSource* source = gameObject->GetComponent<engine::AudioSource>();
    if (!source) source = gameObject->AddComponent<engine::AudioSource>();
    musicSource = source;
    musicListener_ = PlayerData::OnMusicChange.Add([this](bool on) { PlayerData_OnMusicChange(on); });
    if (PlayerData::Music() == 1) PlayRandom();
}

void MusicBox::OnDestroy() {
    if (musicListener_) PlayerData::OnMusicChange.Remove(musicListener_);
    musicListener_ = 0;
}

void MusicBox::PlayRandom() {
    if (!clips.empty()) PlayMusic(engine::Random::Range(0, static_cast<int>(clips.size())));
}

void MusicBox::PlayMusic(int index) {
    engine::AudioSource* source = musicSource.Get();
    if (!source || index < 0 || static_cast<std::size_t>(index) >= clips.size()) return;
    currentIndex = index;
    source->clip = clips[static_cast<std::size_t>(index)];
    source->volume = kVolume;
    source->loop = false;
    source->Play();
}

void MusicBox::Update() {
    engine::AudioSource* source = musicSource.Get();
    if (!source || clips.empty() || source->isPlaying() || PlayerData::Music() != 1) return;
    // Wraps at the end: with three clips, index 1 leads to 2 and index 2 back to 0. A single clip
    // starts over.
    PlayMusic(currentIndex + 1 >= static_cast<std::int32_t>(clips.size()) ? 0 : currentIndex + 1);
}

void MusicBox::PlayerData_OnMusicChange(bool on) {
    if (on) {
        PlayRandom();
    } else if (engine::AudioSource* source = musicSource.Get()) {
        source->Stop();
    }
}

}  // namespace fw
