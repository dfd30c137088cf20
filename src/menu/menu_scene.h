#pragma once

namespace fw {

/// Builds the "menu" scene: the shop hub (the first time), the world background, the panels
/// (front screen, settings, armory, campaign map, practice setup) under their controller, the
/// quit dialog and the starter panel holder.
void BuildMenuScene();

/// Makes every button click sound (GameData::PlayClickButtonSound, heard when the Sound
/// setting is on) and lets the audio layer play the interface sounds. Once per game data
/// object; later calls do nothing.
void InstallInterfaceSounds();

}  // namespace fw
