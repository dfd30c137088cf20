/*
 * Turns raw integers in the preference store into checked settings and back. Reads replace a value
 * they cannot accept with a default, and the plain setters bring their input into range, store it
 * and then raise OnChange. The slider functions join two pieces of state, a volume kept here and
 * an on/off switch kept by PlayerData, and raise OnChange once after both are updated. The loss
 * count shares the same store but changes without raising OnChange.
 */
#include "data/game_settings.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "data/player_data.h"
#include "engine/prefs/prefs.h"

namespace fw {

namespace {

using engine::Prefs;

std::string K(std::string_view key) { return std::string(key); }

// An out-of-range value is replaced, not clamped, and the stored value is left alone: a stored
// volume of 0 reads as 100, while SetMusicVolume(0) stores 1.
std::int32_t ReadRange(std::string_view key, std::int32_t lo, std::int32_t hi, std::int32_t fallback) {
    const std::int32_t v = Prefs::GetInt(K(key), fallback);
    return v >= lo && v <= hi ? v : fallback;
}

bool ReadFlag(std::string_view key, bool fallback) { return ReadRange(key, 0, 1, fallback ? 1 : 0) == 1; }

// Stores first and raises the event second, so a listener that reads the setting back gets the new
// value. The event is raised even when the value did not change.
void Write(std::string_view key, std::int32_t v) {
    Prefs::SetInt(K(key), v);
    GameSettings::OnChange.Invoke();
}

}  // namespace

std::int32_t GameSettings::MusicVolume() {
    return ReadRange(Key::MusicVolume, MinVolume, MaxVolume, DefaultVolume);
}

void GameSettings::SetMusicVolume(std::int32_t percent) {
    Write(Key::MusicVolume, std::clamp(percent, MinVolume, MaxVolume));
}

std::int32_t GameSettings::EffectsVolume() {
    return ReadRange(Key::EffectsVolume, MinVolume, MaxVolume, DefaultVolume);
}

void GameSettings::SetEffectsVolume(std::int32_t percent) {
    Write(Key::EffectsVolume, std::clamp(percent, MinVolume, MaxVolume));
}

bool GameSettings::LeftHanded() { return ReadFlag(Key::LeftHanded, false); }
void GameSettings::SetLeftHanded(bool on) { Write(Key::LeftHanded, on ? 1 : 0); }
bool GameSettings::ColourBlindCues() { return ReadFlag(Key::ColourBlindCues, false); }
void GameSettings::SetColourBlindCues(bool on) { Write(Key::ColourBlindCues, on ? 1 : 0); }

std::int32_t GameSettings::TextSize() {
    const std::int32_t v = Prefs::GetInt(K(Key::TextSize), TextSizes[0]);
    return std::find(std::begin(TextSizes), std::end(TextSizes), v) != std::end(TextSizes) ? v : TextSizes[0];
}

void GameSettings::SetTextSize(std::int32_t percent) {
    std::int32_t best = TextSizes[0];
    // The subtraction is done in long long because an extreme percent would overflow 32 bits. For
    // example, 112 gives 100 (12 away against 13) and 113 gives 125.
    for (std::int32_t size : TextSizes)
        if (std::abs(static_cast<long long>(size) - percent) < std::abs(static_cast<long long>(best) - percent))
            best = size;
    Write(Key::TextSize, best);
}

bool GameSettings::ScreenShake() { return ReadFlag(Key::ScreenShake, true); }
void GameSettings::SetScreenShake(bool on) { Write(Key::ScreenShake, on ? 1 : 0); }
bool GameSettings::ReducedFlashes() { return ReadFlag(Key::ReducedFlashes, false); }
void GameSettings::SetReducedFlashes(bool on) { Write(Key::ReducedFlashes, on ? 1 : 0); }
bool GameSettings::AimAssist() { return ReadFlag(Key::AimAssist, false); }
void GameSettings::SetAimAssist(bool on) { Write(Key::AimAssist, on ? 1 : 0); }

std::int32_t GameSettings::LossStreak() { return ReadRange(Key::LossStreak, 0, LossesBeforeOffer - 1, 0); }

std::int32_t GameSettings::MusicSlider() { return PlayerData::Music() == 1 ? MusicVolume() : 0; }

void GameSettings::SetMusicSlider(std::int32_t percent) {
    if (percent <= 0) {
        // The volume key is not touched on this path, which is what lets the slider return to its
        // old position later.
        if (PlayerData::Music() != 0) PlayerData::SetMusic(0);
        OnChange.Invoke();
        return;
    }
    // The volume is stored before the switch goes on, so anything reacting to the switch already
    // reads the new level.
    Prefs::SetInt(K(Key::MusicVolume), std::min(percent, MaxVolume));
    if (PlayerData::Music() != 1) PlayerData::SetMusic(1);
    OnChange.Invoke();
}

std::int32_t GameSettings::EffectsSlider() { return PlayerData::Sound() == 1 ? EffectsVolume() : 0; }

void GameSettings::SetEffectsSlider(std::int32_t percent) {
    if (percent <= 0) {
        if (PlayerData::Sound() != 0) PlayerData::SetSound(0);
        OnChange.Invoke();
        return;
    }
    Prefs::SetInt(K(Key::EffectsVolume), std::min(percent, MaxVolume));
    if (PlayerData::Sound() != 1) PlayerData::SetSound(1);
    OnChange.Invoke();
}

float GameSettings::EffectsLevel() { return static_cast<float>(EffectsSlider()) / static_cast<float>(MaxVolume); }
float GameSettings::MusicLevel() { return static_cast<float>(MusicSlider()) / static_cast<float>(MaxVolume); }

bool GameSettings::RecordMatchResult(bool won) {
    if (won) {
        if (LossStreak() != 0) Prefs::SetInt(K(Key::LossStreak), 0);
        return false;
    }
    // LossStreak never reads above LossesBeforeOffer - 1, so the sum is at most 3. Stored 0 and 1
    // become 1 and 2; stored 2 reaches 3 and resets to 0 below, even when aim assist is already
    // on.
    const std::int32_t streak = LossStreak() + 1;
    if (streak < LossesBeforeOffer) {
        Prefs::SetInt(K(Key::LossStreak), streak);
        return false;
    }
    Prefs::SetInt(K(Key::LossStreak), 0);
    return !AimAssist();
}

}  // namespace fw
