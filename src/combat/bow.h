#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "combat/equipment.h"
#include "data/game_utils.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/vec2.h"
#include "engine/render/render_component.h"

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
    Color arcColor{0.55f, 0.35f, 0.17f, 1.0f};
    /// Colour of the string. The bow with ID 0 ignores it and draws its string in the team colour.
    Color stringColor{0.94f, 0.94f, 0.94f, 1.0f};
    /// Rank-5 bows shine.
    bool glow = false;
};

/// The picture of the arrows a bow shoots (the fletching always takes the team colour).
struct ArrowSkin {
    Color shaftColor{0.78f, 0.63f, 0.44f, 1.0f};
    Color headColor{0.6f, 0.6f, 0.6f, 1.0f};
    ArrowTrail trail = ArrowTrail::None;
};

class GuideLineDrawer;
class Stickman;

/// The bow: the catalogue item (its shooting data and look) and, once copied onto a fighter,
/// the held weapon that draws its string, shows its resting arrows and guide lines and
/// releases arrows.
///
/// Catalogue copies are plain values attached to no object; copying one keeps only the item
/// data. The bow's frame faces right: shoot points lie ahead (+x) of the centre, the string
/// runs along y behind the centre and is pulled toward −x. In Awake the scene parts missing
/// from the object (shoot points, resting arrows, string points, the arrow template) are made
/// from the catalogue data.
class Bow : public engine::RenderComponent, public Equipment {
public:
    /// Limits of the shooting data; the catalogue loader refuses values outside them.
    static constexpr std::int32_t MaxArrows = 3;
    static constexpr std::int32_t MaxRepeats = 3;
    /// A guide line has 20 dots.
    static constexpr std::int32_t MaxAimRange = 20;
    /// Box2D moves a body at most 2 units per step (120 units/s at 60 Hz): bows stay below this.
    static constexpr float MaxVelocity = 110.0f;
    /// Below this draw strength the guide lines do not change.
    static constexpr float MinGuideForce = 0.3f;
    /// How far down each repeat volley aims: reduce = (0, RepeatLowering × i).
    static constexpr float RepeatLowering = 0.12f;
    /// Seconds between the volleys of one attack.
    static constexpr float RepeatInterval = 0.1f;

    // --- catalogue data ----------------------------------------------------------------------

    /// Arrows per volley, 1 to MaxArrows: the first numArrow shoot points are active.
    std::int32_t numArrow = 1;
    /// Volleys per attack, 1 to MaxRepeats, RepeatInterval apart.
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

    // --- the held weapon ---------------------------------------------------------------------

    /// The shoot point objects, one per element of shootPositions.
    std::vector<engine::Ref<engine::GameObject>> shootPoints;
    /// The arrow copied for each shot (an Arrow::CreatePrefab template when left empty).
    std::shared_ptr<engine::GameObject> arrowPrefab;
    /// One guide line per active shoot point (made by the match frame).
    std::vector<engine::Ref<GuideLineDrawer>> drawer;
    /// Ends and pulled middle of the string.
    engine::Ref<engine::GameObject> stringStartPos;
    engine::Ref<engine::GameObject> stringMidPos;
    engine::Ref<engine::GameObject> stringEndPos;
    /// Colours of the string at its two ends (set by SetWeapon).
    Color stringStartColor{0.94f, 0.94f, 0.94f, 1.0f};
    Color stringEndColor{0.94f, 0.94f, 0.94f, 1.0f};
    /// String width at both ends, in world units.
    float stringWidth = 0.06f;
    /// The resting arrows, one per shoot point.
    std::vector<engine::Ref<engine::GameObject>> fakeArrow;
    /// Colour of the arc: the catalogue's, or the team's for the bow with ID 0.
    Color bowColor{0.55f, 0.35f, 0.17f, 1.0f};
    /// Team pictures of the bow with ID 0.
    Color bowBlue{0.36f, 0.5f, 0.86f, 1.0f};
    Color bowRed{0.86f, 0.36f, 0.3f, 1.0f};
    /// The fighter holding the bow.
    engine::Ref<Stickman> holder;
    /// Dropped at the holder's death.
    bool thrown = false;

    Bow() = default;
    /// Copies everything (Instantiate remaps the scene links of a copy).
    Bow(const Bow& o) = default;
    /// Takes the item data of `o` (Equipment fields, shooting data, look); the scene links and
    /// the state of this bow stay as they are.
    Bow& operator=(const Bow& o);

    /// Takes the bow: activates the first numArrow shoot points and resting arrows, colours
    /// the string and the arc, remembers the holder.
    void SetWeapon(Stickman* holder);
    /// Pulls the string's middle toward `position` (world), along the pull axis only.
    void LineDrag(engine::Vec2 position);
    /// Shows the guide lines for a draw of `multiplier`. Below MinGuideForce nothing changes.
    void ShowShootLine(float multiplier);
    /// Resting arrow i is active exactly when i < numArrow.
    void ShowFakeArrowAgain();
    /// A volley from the current shoot points: one arrow per active point, flying along
    /// (point − centre − reduce) at bowMaxVelocity × multiplier in `color`, from the holder.
    void Shoot(float multiplier, Color color, engine::Vec2 reduce);
    /// A repeat volley from shoot points and a centre kept at the first release.
    void Shoot(float multiplier, Color color, engine::Vec2 reduce,
               const std::vector<engine::Vec2>& spos, engine::Vec2 bowPos);
    /// A skill arrow from `shootPos` along `shootVector` at full speed; resting arrows and
    /// guide lines are untouched.
    void ShootArrowFromPosition(engine::Vec2 shootPos, engine::Vec2 shootVector, Color color);
    /// Drops the bow at the holder's death: the string is released, guide lines hidden, and the
    /// bow with its resting arrows falls as a loose body.
    void ThrowIt();
    /// For display figures: the string and the bow's effects on the display layer.
    void FixString();
    /// World positions of every shoot point.
    std::vector<engine::Vec2> GetCurrenShootPositions() const;
    /// World position of the bow's centre.
    engine::Vec2 GetBowPositionWhenShoot() const;

    void Awake() override;
    void RemapReferences(const engine::CloneMap& map) override;
    void LateUpdate() override;
    void Render(engine::Renderer& renderer) override;

private:
    void ReleaseString();
    void LaunchArrow(engine::Vec2 position, engine::Vec2 direction, float multiplier, Color color,
                     bool fromSkill);
    void HideGuideLine(std::size_t i);
    /// Loose-body motion once thrown (the bow and its resting arrows fall).
    engine::Vec2 fallVelocity_{};
    float fallSpin_ = 0.0f;
};

}  // namespace fw
