#pragma once

#include <string>

#include <SDL_rect.h>

#include "data/inventory_item.h"
#include "engine/render/color.h"

namespace fw::engine {
class Renderer;
}

namespace fw {

class GameData;
class OutfitItem;
class BowItem;
class Jewel;

/// The pictures of the catalogue's items, drawn in code and registered with the SpriteLibrary
/// under the names every screen uses (armory, shop, chests, deal, trial):
///
/// - "char<id>", an outfit: the stick figure in the outfit's look, with its headgear, cape and
///   wings, a bright outline for shining (rank 5) outfits;
/// - "bow<id>", a bow: its arc at its size and colour, drawn back with the arrows of a volley
///   nocked (one, or the fan of a multi-arrow bow), curled tips from rank 3, a wrapped grip
///   from rank 4, a gem and a glow at rank 5, and the arrows' trail colour;
/// - "<id>_item", a jewel: its gem, coloured by its first effect (a plain stone without one),
///   cut by its rank (round, oval, hexagonal, brilliant, star), in a mount chosen by its id
///   (ring, pendant, amulet, brooch) of bronze, silver or gold by rank.
///
/// The icons have no background: the rank shows on the tile they sit on, as its frame
/// (RankFrame) and its stars. Each icon is drawn once per size into a texture and copied from
/// then on (SpriteLibrary::RegisterCached). Pictures are square and fill the rectangle's
/// largest centred square. Main thread only.
class ItemIcons {
public:
    static std::string OutfitIcon(int id) { return "char" + std::to_string(id); }
    static std::string BowIcon(int id) { return "bow" + std::to_string(id); }
    static std::string JewelIcon(int id) { return std::to_string(id) + "_item"; }
    /// The icon of an outfit, bow or jewel by catalogue id; "" for the other kinds.
    static std::string IconName(ItemType type, int id);
    /// The slot background of a rank: 1 "ui_armory_slot_gray", 2 "ui_armory_slot_green",
    /// 3 "ui_armory_slot_blue", 4 "ui_slot_purple", 5 "ui_armory_slot_yellow"; "" for others.
    static std::string RankFrame(int rank);

    /// Registers the icon of every item of the catalogue (the blue outfits, the bows and the
    /// jewels), replacing what was registered under those names. Run again after the
    /// catalogue is reloaded.
    static void RegisterAll(const GameData& data);
    /// Registers the icons of the catalogue that no sprite has yet (cheap when they all do).
    static void EnsureRegistered(const GameData& data);

    /// The drawings themselves, into `rect` (layout pixels, the renderer's transform),
    /// multiplied by `tint`.
    static void DrawOutfit(engine::Renderer& renderer, const SDL_FRect& rect, engine::Color tint,
                           const OutfitItem& outfit);
    static void DrawBow(engine::Renderer& renderer, const SDL_FRect& rect, engine::Color tint, const BowItem& bow);
    static void DrawJewel(engine::Renderer& renderer, const SDL_FRect& rect, engine::Color tint, const Jewel& jewel);

    /// A jewel's gem colour: the colour of its first effect; a stone grey without effects.
    static engine::Color GemColor(const Jewel& jewel);
};

}  // namespace fw
