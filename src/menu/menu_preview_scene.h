#pragma once

namespace fw {

/// Builds the "menu-preview" scene (a developer scene: --dev only): a mock main menu over a
/// world's background (--world N) that plays the menu's entrance with MenuAnimation — the title
/// fades and grows in, the buttons and the currency icons pop in one after another, the stars
/// round the title blink (LightAnimation), an offer lights up, a panel's lines slide in
/// (PanelAnimations). D opens and closes a dialog (DialogAnimations); Enter replays it all.
/// Nothing in it is a working menu.
void BuildMenuPreviewScene();

}  // namespace fw
