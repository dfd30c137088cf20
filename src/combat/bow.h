#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "data/bow_item.h"
#include "data/game_utils.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/vec2.h"
#include "engine/render/render_component.h"

namespace fw {

class GuideLineDrawer;
class Stickman;

/// The held weapon: a component built from a BowItem value that draws its string, shows its
/// resting arrows and guide lines and releases arrows. It keeps the item's fields (shooting data,
/// look, arrow skin) under their item names.
///
/// The bow's frame faces right: shoot points lie ahead (+x) of the centre, the string runs along
/// y behind the centre and is pulled toward −x. In Awake the scene parts missing from the object
/// (shoot points, resting arrows, string points, the arrow template) are made from the item data.
class Bow : public engine::RenderComponent, public BowItem {
public:
    /// Below this draw strength the guide lines do not change.
    static constexpr float MinGuideForce = 0.3f;
    /// How far down each repeat volley aims: reduce = (0, RepeatLowering × i).
    static constexpr float RepeatLowering = 0.12f;
    /// Seconds between the volleys of one attack.
    static constexpr float RepeatInterval = 0.1f;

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
    /// A bow holding `item` (its Level included), not yet taken by a fighter.
    explicit Bow(const BowItem& item) : BowItem(item) {}
    /// Copies the whole component (Instantiate remaps the scene links of a copy).
    Bow(const Bow& o) = default;
    /// A bow is never assigned over another: build a new one from its item.
    Bow& operator=(const Bow&) = delete;

    /// Takes the bow: activates the first numArrow shoot points and resting arrows, colours
    /// the string and the arc, remembers the holder.
    void SetWeapon(Stickman* holder);
    /// Pulls the string's middle toward `position` (world), along the pull axis only.
    void LineDrag(engine::Vec2 position);
    /// Shows the guide lines for a draw of `multiplier`. Below MinGuideForce nothing changes.
    void ShowShootLine(float multiplier);
    /// Aim assist: each guide line shows its arrow's whole flight up to what it would hit
    /// (AimArc), at any draw strength.
    void ShowAssistArc(float multiplier);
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
