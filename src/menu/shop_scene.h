#pragma once

namespace fw {

/// The "shop" scene: the shop hub (its currency header and energy panel) and the shop's panels
/// over a world's background, with a stand for reaching each of them (the shop's four tabs, the
/// four packs, the energy offers). --shop-open NAME opens one at start ("chest", "coin",
/// "diamond", "free", "starter", "firsttime", "xmas", "eternal", "energy"); with --dev also
/// "reveal-common", "reveal-rare" and "reveal-epic", which open a chest without paying for it.
void BuildShopScene();

}  // namespace fw
