#pragma once

#include <cstdint>
#include <vector>

#include "data/equipment.h"
#include "engine/core/vec2.h"
#include "engine/render/color.h"

namespace fw {

/// The moving trail an arrow of a bow leaves, drawn by the arrow's particle effect.
enum class ArrowTrail : std::int32_t {
    None = 0,
    Fire = 1,
    Frost = 2,
    Poison = 3,
    Spark = 4,
    Shadow = 5,
};

/// How a bow is drawn: an arc with a visible string.
struct BowLook {
    /// Length of the arc from tip to tip, in world units (about 2 to 3.5).
    float arcSize = 2.2f;
    engine::Color arcColor{0.55f, 0.35f, 0.17f, 1.0f};
    /// Colour of the string. The bow with ID 0 ignores it and draws its string in the team colour.
    engine::Color stringColor{0.94f, 0.94f, 0.94f, 1.0f};
    /// Rank-5 bows shine.
    bool glow = false;
};

/// The picture of the arrows a bow shoots (the fletching always takes the team colour).
struct ArrowSkin {
    engine::Color shaftColor{0.78f, 0.63f, 0.44f, 1.0f};
    engine::Color headColor{0.6f, 0.6f, 0.6f, 1.0f};
    ArrowTrail trail = ArrowTrail::None;
};

/// A bow as the catalogue, the inventory screens and the rewards know it: a plain value with
/// the Equipment fields, the shooting data, the look and the arrow skin.
///
/// The held weapon (Bow) is built from one. The bow's frame faces right: shoot points lie
/// ahead (+x) of the centre.
class BowItem : public Equipment {
public:
    /// Limits of the shooting data; the catalogue loader refuses values outside them.
    static constexpr std::int32_t MaxArrows = 3;
    static constexpr std::int32_t MaxRepeats = 3;
    /// A guide line has 20 dots.
    static constexpr std::int32_t MaxAimRange = 20;
    /// Box2D moves a body at most 2 units per step (120 units/s at 60 Hz): bows stay below this.
    static constexpr float MaxVelocity = 110.0f;

    /// Arrows per volley, 1 to MaxArrows: the first numArrow shoot points are active.
    std::int32_t numArrow = 1;
    /// Volleys per attack, 1 to MaxRepeats.
    std::int32_t repeatArrow = 1;
    /// Dots per guide line, 1 to MaxAimRange.
    std::int32_t aimRange = 5;
    /// Arrow speed at full draw, in units per second; above 0 and below MaxVelocity.
    float bowMaxVelocity = 70.0f;
    /// Shoot points as offsets from the bow's centre in the bow's frame (facing right), in world
    /// units. An arrow leaves each point flying away from the centre, so no offset is zero.
    /// Holds at least numArrow points.
    std::vector<engine::Vec2> shootPositions{{0.9f, 0.0f}};
    BowLook look;
    /// The skin of this bow's arrows (the arrow skin is chosen by the bow's ID).
    ArrowSkin arrowSkin;
};

}  // namespace fw
