#pragma once

#include <cstdint>

#include "combat/equipment.h"
#include "data/game_utils.h"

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
    Color bodyColor{19.0f / 255.0f, 46.0f / 255.0f, 163.0f / 255.0f, 1.0f};
    /// Belt, trims and the outline of the accessories.
    Color accentColor{0.54f, 0.56f, 0.6f, 1.0f};
    Headgear headgear = Headgear::None;
    Color headgearColor{0.54f, 0.56f, 0.6f, 1.0f};
    bool cape = false;
    /// Used only when cape is true.
    Color capeColor{0.54f, 0.56f, 0.6f, 1.0f};
    Wings wings = Wings::None;
    /// Used only when wings is not None.
    Color wingsColor{1.0f, 1.0f, 1.0f, 1.0f};
    /// A soft glow around the figure (rank-5 outfits).
    bool glow = false;
};

/// The outfit as an item: its stats and effects (Equipment), the mana costs of the four skills,
/// the streak window and the look. The fighter behaviour (health, mana, skills, shooting) is
/// built on this by the combat code; this class stays a plain copyable value.
class Stickman : public Equipment {
public:
    /// Mana cost of the heal skill. Costs are whole mana points, 0 or more.
    std::int32_t healthManaCost = 35;
    /// Mana cost of the shield skill.
    std::int32_t shieldManaCost = 20;
    /// Mana cost of the arrow rain skill.
    std::int32_t arrowRainManaCost = 45;
    /// Mana cost of the flash skill.
    std::int32_t flashManaCost = 15;
    /// Seconds of streak window granted to the fighter that kills this one; above 0.
    float streakTimeMax = 3.0f;
    OutfitLook look;
};

}  // namespace fw
