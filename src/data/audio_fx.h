#pragma once

namespace fw {

/// The one list of sound-effect indices, shared by the interface, the fighters and the arrows:
/// the position of each sound in GameData::audioFxClips. The indices are fixed; the clips are
/// content (SoundBank makes one per name).
struct AudioFx {
    static constexpr int ButtonClick = 0;
    static constexpr int ArrowShot = 1;
    static constexpr int FlashStart = 2;  ///< a fighter starts a flash
    static constexpr int FlashEnd = 3;
    static constexpr int MatchWin = 4;
    static constexpr int EnemyAppear = 5;  ///< a fighter appears (Stickman::PlayShowAudio)
    static constexpr int ShieldUp = 6;
    static constexpr int MatchLose = 7;
    static constexpr int Restore = 8;  ///< health or mana restored with its effect
    static constexpr int BowDraw = 9;  ///< a fighter starts an aim
    static constexpr int HitHead = 10;
    static constexpr int HitBody = 11;
    static constexpr int HitGround = 12;
    static constexpr int TakeDamage = 13;  ///< the blow that kills a fighter
    static constexpr int Count = 14;
};

}  // namespace fw
