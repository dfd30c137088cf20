#pragma once

#include <string>

namespace fw {

/// Registers the pictures the match screens show by name, once per run (later calls do
/// nothing; a name already registered by someone else is left alone):
///   "ui_hud_plate" (an opaque dark plate with a light rim, for text over the sky),
///   "ui_hud_bar_back" (the opaque trough of a bar), "ui_hud_bar_fill" (a bar's fill, in the
///   tint's colour), "ui_btn_pause",
///   "ui_mainmenu_header_icon_gold" and "ui_mainmenu_header_icon_diamond" (the currency icons),
///   "world<id>" for every world of the level map (a small landscape in the world's colours),
///   "char<id>" for every outfit of the catalogue (a head-and-shoulders portrait in its look).
/// Needs the game data for the last two; without it they are skipped until a later call.
void RegisterGameSprites();

/// The picture of world `id`: "world<id>".
std::string WorldSpriteName(int id);
/// The portrait of outfit `id`: "char<id>".
std::string PortraitSpriteName(int id);

}  // namespace fw
