#pragma once

#include <cstdint>

#include "data/equipment.h"
#include "engine/render/color.h"

namespace fw {

/// What the figure wears on its head.
enum class Headgear : std::int32_t {
    None = 0,
    Hat = 1,
    Helmet = 2,
    Hood = 3,
    Crown = 4,
    Horns = 5,
    Mask = 6,
    Bandana = 7,
    Halo = 8,
};

/// Wings on the figure's back.
enum class Wings : std::int32_t {
    None = 0,
    Feather = 1,
    Bat = 2,
    Ember = 3,
    Crystal = 4,
};

/// How an outfit is drawn over the stick figure. The body takes the side's team colour; the
/// outfit adds its accent colour and one or two shapes.
struct OutfitLook {
    /// The limbs and head: the team colour of the storage the outfit comes from.
    engine::Color bodyColor{19.0f / 255.0f, 46.0f / 255.0f, 163.0f / 255.0f, 1.0f};
    /// Belt, trims and the outline of the accessories.
    engine::Color accentColor{0.54f, 0.56f, 0.6f, 1.0f};
    Headgear headgear = Headgear::None;
    engine::Color headgearColor{0.54f, 0.56f, 0.6f, 1.0f};
    bool cape = false;
    /// Used only when cape is true.
    engine::Color capeColor{0.54f, 0.56f, 0.6f, 1.0f};
    Wings wings = Wings::None;
    /// Used only when wings is not None.
    engine::Color wingsColor{1.0f, 1.0f, 1.0f, 1.0f};
    /// A soft glow around the figure (rank-5 outfits).
    bool glow = false;
};

/// An outfit as the catalogue, the inventory screens and the rewards know it: a plain value
/// with the Equipment fields, the four skill costs, the streak window and the look.
///
/// A fighter (Stickman) is built from one and wears it as its own item data; the copy in the
/// catalogue is never attached to anything.
class OutfitItem : public Equipment {
public:
    /// Mana cost of the heal skill. Costs are whole mana points, 0 or more.
    std::int32_t healthManaCost = 35;
    /// Mana cost of the shield skill.
    std::int32_t shieldManaCost = 20;
    /// Mana cost of the arrow rain skill.
    std::int32_t arrowRainManaCost = 45;
    /// Mana cost of the flash skill.
    std::int32_t flashManaCost = 15;
    /// Seconds of streak window granted to the fighter that kills the wearer; above 0.
    float streakTimeMax = 3.0f;
    OutfitLook look;
};

}  // namespace fw
