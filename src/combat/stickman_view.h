#pragma once

#include "combat/stickman.h"
#include "engine/core/ref.h"
#include "engine/core/vec2.h"
#include "engine/render/render_component.h"

namespace fw {

class WorldDraw;

/// Draws a fighter in code: every body part as a thick rounded bone in the body colour with a
/// darker outline, the head as a disc, and the outfit's look (headgear, cape, wings, glow).
///
/// A fighter carries two views: the body (layer Body) and, drawn 200 orders higher so it shows
/// in front of the bow, the bow arm (layer BowArm: the bones under the RightArm joint).
/// The body colour is the outfit's look.bodyColor, which the catalogue sets per side.
class StickmanView : public engine::RenderComponent {
public:
    enum class Layer { Body, BowArm };

    engine::Ref<Stickman> stickman;
    Layer layer = Layer::Body;
    /// The object the outfit's wings hang on (a child of the chest, moved by the wing
    /// animations); the wings are drawn in its frame. Without it no wings are drawn.
    engine::Ref<engine::GameObject> wings;

    /// The outline colour of a body colour: the same hue, darker.
    static Color OutlineOf(Color body);

    void Render(engine::Renderer& renderer) override;
    void RemapReferences(const engine::CloneMap& map) override;
};

/// The world frame of a figure's head: its centre and radius, and its up and forward (facing)
/// unit vectors.
struct HeadFrame {
    engine::Vec2 center;
    float radius;
    engine::Vec2 up;
    engine::Vec2 forward;
};

/// Draws an outfit's headgear on a head (nothing for Headgear::None), in the headgear and
/// accent colours. Shared by the fighters and the outfit icons.
void DrawHeadgear(WorldDraw& p, const HeadFrame& head, const OutfitLook& look);
/// Draws an outfit's wings in `frame`, the frame of the object they hang on: its −x points to
/// the figure's back, +y up (nothing for Wings::None).
void DrawWings(WorldDraw& p, const engine::Transform& frame, const OutfitLook& look);

/// Draws the fighter's platform: a slab the size of its box collider, stone grey with a darker
/// base. Sits on the platform object.
class StickmanPlatformView : public engine::RenderComponent {
public:
    Color top{0.55f, 0.52f, 0.48f, 1.0f};
    Color bottom{0.33f, 0.3f, 0.27f, 1.0f};

    void Render(engine::Renderer& renderer) override;
};

}  // namespace fw
