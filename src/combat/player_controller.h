#pragma once

#include <cstdint>
#include <vector>

#include "data/game_utils.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/vec2.h"
#include "engine/render/render_component.h"

namespace fw {

class DragScreen;
class Stickman;

/// The pull line of the aiming input: zero, one or two world points (press, finger).
struct PullLine {
    std::vector<engine::Vec2> points;
    bool visible = false;
    /// Width in world units.
    float width = 0.35f;
    Color color{1.0f, 1.0f, 1.0f, 0.8f};
};

/// Drag-to-aim for a human fighter, like a slingshot: press anywhere, pull away, let go.
///
/// The vector from the finger back to the press point aims; its length (up to
/// FullPullDistance world units) sets the draw strength; releasing shoots. A pull line with a
/// circle at each end shows the pull. The controller also carries the HUD's skill buttons and
/// the mana potion. Without an `archer` the line still shows but nothing aims or shoots.
class PlayerController : public engine::RenderComponent {
public:
    /// A pull this long (world units) or longer draws the bow fully.
    static constexpr float FullPullDistance = 12.5f;
    /// Coins a mana potion costs when none is left.
    static constexpr std::int64_t PotionCoinPrice = 300;
    /// The depth the pull line and circles are placed at (z = 10; unused in the 2D drawing).
    static constexpr float LineDepth = 10.0f;
    /// Radius of the two circles in world units.
    static constexpr float CircleRadius = 1.1f;

    /// The touch source; set before the controller starts (it subscribes in Start).
    engine::Ref<DragScreen> dragger;
    PullLine line;
    /// The circles at the press point and at the finger (made in Awake when absent).
    engine::Ref<engine::GameObject> startCircle;
    engine::Ref<engine::GameObject> endCircle;
    /// Colour of both circles (green once started).
    Color circleColor{0.0f, 1.0f, 0.0f, 1.0f};
    /// The aimed fighter; set by the mode when it spawns the player.
    engine::Ref<Stickman> archer;
    /// Raised after a mana potion was used (the HUD refreshes its potion count).
    engine::Event<> OnUseMana;

    /// min(distance between the line's two points ÷ FullPullDistance, 1); 0 with fewer than two
    /// points.
    float DraggingForce() const;

    /// Drag handlers, positions in window pixels.
    void OnDragStart(engine::Vec2 vStart);
    void OnDrag(engine::Vec2 vEnd);
    void OnDragEnd();

    /// The mana potion: spends a potion, or PotionCoinPrice coins when none is left (the shop
    /// hub's CheckEnoughCoin decides, flashing the coin counter when short), and
    /// refills the archer's mana with effect. Nothing when neither can be paid or there is no
    /// archer. The potion is spent even when mana is full.
    void RestoreMana();
    /// The skill buttons; nothing without an archer (the fighter refuses silently otherwise).
    void RestoreHealth();
    void OpenShield();
    void RainArrow();
    void Flash();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void RemapReferences(const engine::CloneMap& map) override;
    void Render(engine::Renderer& renderer) override;

private:
    void Unsubscribe();
    engine::Ref<DragScreen> subscribed_;
    engine::ListenerId startId_ = 0, dragId_ = 0, endId_ = 0;
};

}  // namespace fw
