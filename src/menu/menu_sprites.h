#pragma once

namespace fw {

/// Registers the pictures the menu screens show by name, once per run (later calls do nothing):
///   the campaign map's "ui_campain_box_map_active" (an open level's tile),
///   "ui_campain_box_map_locked" (a locked one, with a padlock), "ui_campain_box_star_yellow"
///   and "ui_campain_box_star_gray" (earned and missing stars), "ui_campain_btn_next" (a round
///   arrow button pointing right; mirror it for left) and "ui_campain_btn_back" (the same,
///   greyed: an arrow that cannot be used); "ui_menu_gear" (settings), "ui_menu_back" (a round
///   button with a left arrow), "ui_menu_badge" (a red dot with "!") and "ui_menu_archer" (a
///   blue archer drawing the bow, for the front screen).
void RegisterMenuSprites();

}  // namespace fw
