#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/event.h"

namespace fw {

/// The player's settings beyond the three of the settings panel (sound, music, blood): separate
/// volumes, the left-handed layout, colour-blind cues, the text size, screen shake, reduced
/// flashes and aim assist. Like the profile, every property reads and writes its preference key
/// at once; nothing is cached. Each default is what the game does without the setting.
///
/// Keys are our own ("Settings." and "AimAssist." prefixes) and ints, so they never meet a key
/// of the profile:
///   "Settings.MusicVolume", "Settings.EffectsVolume"   1..100 (percent), default 100
///   "Settings.LeftHanded", "Settings.ColourBlindCues",
///   "Settings.ReducedFlashes", "Settings.AimAssist"    0 or 1, default 0
///   "Settings.ScreenShake"                             0 or 1, default 1
///   "Settings.TextSize"                                100, 125 or 150 (percent), default 100
///   "AimAssist.LossStreak"                             0..2, default 0
/// A stored value outside its range reads as the default.
///
/// The volumes work with the profile's on/off switches: the effects are heard at
/// EffectsVolume while Sound is 1 and not at all while it is 0, the music likewise with Music.
/// A slider shows 0 while its switch is off; moving it to 0 turns the switch off (the volume is
/// kept, so turning the switch on brings the slider back), moving it up turns the switch on.
class GameSettings {
public:
    struct Key {
        static constexpr std::string_view MusicVolume = "Settings.MusicVolume";
        static constexpr std::string_view EffectsVolume = "Settings.EffectsVolume";
        static constexpr std::string_view LeftHanded = "Settings.LeftHanded";
        static constexpr std::string_view ColourBlindCues = "Settings.ColourBlindCues";
        static constexpr std::string_view TextSize = "Settings.TextSize";
        static constexpr std::string_view ScreenShake = "Settings.ScreenShake";
        static constexpr std::string_view ReducedFlashes = "Settings.ReducedFlashes";
        static constexpr std::string_view AimAssist = "Settings.AimAssist";
        static constexpr std::string_view LossStreak = "AimAssist.LossStreak";
    };

    static constexpr std::int32_t MinVolume = 1;
    static constexpr std::int32_t MaxVolume = 100;
    static constexpr std::int32_t DefaultVolume = 100;
    /// The text sizes offered, in percent.
    static constexpr std::int32_t TextSizes[3] = {100, 125, 150};
    /// Lost matches in a row after which aim assist is offered.
    static constexpr std::int32_t LossesBeforeOffer = 3;

    /// Raised after every change made here (and after a save is imported), so what shows a
    /// setting follows it at once.
    static inline engine::Event<> OnChange;

    // --- stored values ---------------------------------------------------------------------

    static std::int32_t MusicVolume();
    /// Held to MinVolume..MaxVolume.
    static void SetMusicVolume(std::int32_t percent);
    static std::int32_t EffectsVolume();
    static void SetEffectsVolume(std::int32_t percent);
    static bool LeftHanded();
    static void SetLeftHanded(bool on);
    static bool ColourBlindCues();
    static void SetColourBlindCues(bool on);
    /// 100, 125 or 150.
    static std::int32_t TextSize();
    /// Anything else than 100, 125 or 150 takes the nearest of them.
    static void SetTextSize(std::int32_t percent);
    static bool ScreenShake();
    static void SetScreenShake(bool on);
    static bool ReducedFlashes();
    static void SetReducedFlashes(bool on);
    static bool AimAssist();
    static void SetAimAssist(bool on);
    static std::int32_t LossStreak();

    // --- the sliders -----------------------------------------------------------------------

    /// What the music slider shows: MusicVolume while Music is 1, else 0.
    static std::int32_t MusicSlider();
    /// 0 turns Music off (raising PlayerData::OnMusicChange) and keeps MusicVolume; above 0
    /// stores it as MusicVolume and turns Music on when it was off.
    static void SetMusicSlider(std::int32_t percent);
    static std::int32_t EffectsSlider();
    /// The same with Sound and EffectsVolume.
    static void SetEffectsSlider(std::int32_t percent);
    /// The loudness the effects and the music play at now, 0..1.
    static float EffectsLevel();
    static float MusicLevel();

    // --- aim assist offer ------------------------------------------------------------------

    /// Counts a finished match of the player's. A win ends the streak of losses. A loss adds
    /// one; the third loss in a row returns true (offer aim assist) when aim assist is off, and
    /// the count starts again, so a refused offer comes back after three more.
    static bool RecordMatchResult(bool won);
};

}  // namespace fw
