#pragma once

namespace fw {

/// Registers the shop's pictures with the SpriteLibrary (once; later calls do nothing):
///   tabs "ui_shop_tab_select", "ui_shop_tab_unselect";
///   coin offers "ui_shop_icon_gold_pack_1" to "_5", diamond offers "ui_shop_icon_diamon_pack_1"
///   to "_5", each a bigger heap than the one before;
///   chests "ui_chest_<kind>_closed" and "ui_chest_<kind>_open" for common, rare and epic
///   (wood and iron, blue and silver, purple and gold);
///   the reveal's "ui_light_burst" (soft rays round a glow) and "ui_reward_glow";
///   "ui_video" (a play sign, for offers paid with a rewarded video);
///   the front screen's pack icons "ui_pack_starter", "ui_pack_first_time", "ui_pack_christmas"
///   and "ui_pack_eternal_war" (gift boxes in each pack's colours).
void RegisterShopSprites();

}  // namespace fw
