#pragma once

namespace fw {

/// The "shop" scene: the shop's panels over a world's background, with a stand for reaching
/// each of them (the shop's four tabs, the four packs) and the player's coins, diamonds and
/// energy. --shop-open NAME opens one at start ("chest", "coin", "diamond", "free", "starter",
/// "firsttime", "xmas", "eternal"); with --dev also "reveal-common", "reveal-rare" and
/// "reveal-epic", which open a chest without paying for it.
void BuildShopScene();

}  // namespace fw
