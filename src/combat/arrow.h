#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "combat/bow.h"
#include "data/game_utils.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/vec2.h"
#include "engine/render/render_component.h"

namespace fw::engine {
struct CameraView;
}

namespace fw {

class Stickman;

/// One shot arrow. The object's origin is the arrow's tip; its +x axis points along the flight.
///
/// In flight the arrow is a ballistic body under TrajectoryPredictor::ArrowGravity (2.5 × the
/// world's gravity), integrated once per physics step like a dynamic rigid body (velocity
/// first, then position) and turned along its velocity. Each step it sweeps the segment from
/// its previous tip to its current tip through the physics world and handles what it crossed
/// in order along the way, starting with what already holds the previous tip (a shield raised
/// around the arrow, a figure that moved onto it):
/// - a body part of a teammate of the shooter is passed;
/// - the first body part of anyone else stops it: it sticks in the part (parented to it, so it
///   follows the ragdoll), deals its damage through StickmanPart::TakeDamage, plays the hit
///   sound and blood, and is destroyed StuckLifetime seconds later;
/// - an object tagged "Ground" stops it the same way, without damage;
/// - an object tagged "Shield" of an opposing fighter blocks it: the shield breaks and the
///   arrow is destroyed at once. A shield of the shooter's own team is passed.
/// Out of the box (|x| > 1.5 × the screen's half width, or y < −1.5 × its half height) after
/// its first second, a flying arrow is destroyed. Above the screen it is kept: it falls back.
class Arrow : public engine::RenderComponent {
public:
    /// Seconds a stuck arrow stays before it is destroyed.
    static constexpr float StuckLifetime = 5.0f;
    /// Seconds a flying arrow is kept even out of the box.
    static constexpr float MinAliveTime = 1.0f;
    /// Length of the shaft behind the tip, in world units.
    static constexpr float Length = 2.6f;
    /// How deep a stuck arrow sinks past the point it touched, in world units.
    static constexpr float StickDepth = 0.45f;
    /// Volume of the arrow's sounds.
    static constexpr float SoundVolume = 0.75f;
    /// Positions remembered for the trail.
    static constexpr int TrailPoints = 12;

    /// Damage carried: the shooter's PlayerDamage.
    float damage = 0.0f;
    /// In flight; only a flying arrow can hit.
    bool flying = false;
    engine::Ref<Stickman> shooter;
    /// Team of the shooter when it shot (kept so the arrow still knows it if the shooter goes).
    std::int32_t shooterTeam = 0;
    /// Facing of the shooter when it shot (+1 right, −1 left).
    float shooterSide = 1.0f;
    /// The picture, chosen by the shooting bow's ID (SetArrowSkin).
    ArrowSkin skin;
    /// Seconds since the arrow was created (physics time).
    float aliveTime = 0.0f;
    /// Shot by the arrow rain skill.
    bool fromSkill = false;
    /// Velocity in units per second while flying.
    engine::Vec2 velocity{};
    /// The team colour: fletching and trail.
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    /// The trail is drawn while true (switched off when the arrow sticks).
    bool trailOn = true;

    /// Launches the arrow: tip at `position`, flying along `direction` (normalised; a length of
    /// 1e-5 or less gives no speed) at maxVelocity × multiplier. Plays the shot sound.
    void Shoot(engine::Vec2 position, engine::Vec2 direction, float maxVelocity, float multiplier, float damage,
               Color color, Stickman* shooter);
    /// The picture and trail of the arrows of the bow with this ID; unknown IDs keep the
    /// current skin.
    void SetArrowSkin(int id);
    /// Plays `clip` (an index of GameData::audioFxClips) once at SoundVolume, only when the
    /// Sound setting is on.
    void PlaySound(int clip);
    /// |x| > 1.5 × the screen's half width, or y < −1.5 × its half height.
    bool CheckOutOfBox() const;
    /// The same test for any point.
    static bool OutOfBox(engine::Vec2 position);

    /// What touching `other` does to a flying arrow (see the class comment). Returns true when
    /// the arrow stopped there (stuck or blocked); false when it flies on.
    bool HandleContact(engine::GameObject& other, engine::Vec2 point);

    /// A template of the arrow object, for Bow::arrowPrefab.
    static std::shared_ptr<engine::GameObject> CreatePrefab();

    /// Draws an arrow with its tip at `tip` pointing along the unit vector `dir` (world), the
    /// shaft and head from `skin`, the fletching in `fletching`, `scale` times its own size.
    static void DrawShape(engine::Renderer& renderer, const engine::CameraView& view, engine::Vec2 tip,
                          engine::Vec2 dir, const ArrowSkin& skin, Color fletching, float scale = 1.0f);

    void FixedUpdate() override;
    void Render(engine::Renderer& renderer) override;

private:
    void StickTo(engine::GameObject& target, engine::Vec2 point);
    void Sweep(engine::Vec2 from, engine::Vec2 to);
    void PushTrail(engine::Vec2 p);

    engine::Vec2 lastTip_{};
    std::array<engine::Vec2, TrailPoints> trail_{};
    int trailCount_ = 0;
    int trailHead_ = 0;
};

}  // namespace fw
