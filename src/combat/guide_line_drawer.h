#pragma once

#include <vector>

#include "combat/aim_arc.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/vec2.h"
#include "engine/render/render_component.h"

namespace fw {

/// One dotted guide line: the first moments of an arrow's flight, drawn as dots.
///
/// The dots are child objects ("Dot 0" … "Dot 19") made in Awake when `dots` holds fewer than
/// DotCount; a dot is drawn while its object is active. The line hides itself when it starts.
class GuideLineDrawer : public engine::RenderComponent {
public:
    /// Dots a guide line has (a bow's aimRange is at most this).
    static constexpr int DotCount = 20;
    /// Seconds of flight between two dots.
    static constexpr float DotInterval = 0.02f;
    /// Radius of the first dot in world units; later dots shrink toward DotEndRadius.
    static constexpr float DotRadius = 0.42f;
    static constexpr float DotEndRadius = 0.22f;

    /// The dot objects, at least DotCount of them once awake.
    std::vector<engine::Ref<engine::GameObject>> dots;

    void Awake() override;
    void Start() override;
    void RemapReferences(const engine::CloneMap& map) override;
    void Render(engine::Renderer& renderer) override;

    /// Places dots 0 to length − 1 along the path of an arrow leaving `start` in direction `dir`
    /// at maxVelocity × multiplier, dot i at i × DotInterval seconds, and activates them.
    /// A `dir` of length 1e-5 or less gives no speed: the dots only fall from `start`.
    /// Dots from `length` on are left as they are; `length` is clamped to the dots there are.
    void ShowShootLine(engine::Vec2 dir, engine::Vec2 start, float maxVelocity, float multiplier,
                       int length);
    /// Deactivates dots 0 to 19, and hides the aim assist arc.
    void HideShootLine();
    /// True when at least one dot (or the arc) is shown.
    bool Showing() const;

    /// Aim assist: shows the whole flight `arc` instead of the dots, as evenly spaced dots every
    /// ArcDotSpacing world units along it, with a ring where it ends when it hits something.
    /// The dots of ShowShootLine are hidden meanwhile.
    void ShowArc(const AimArc& arc);
    /// The arc shown (empty points when none).
    const AimArc& Arc() const { return arc_; }
    static constexpr float ArcDotSpacing = 1.7f;
    static constexpr float ArcDotRadius = 0.34f;

private:
    AimArc arc_;
};

}  // namespace fw
