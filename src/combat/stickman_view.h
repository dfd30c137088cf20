#pragma once

#include "combat/stickman.h"
#include "engine/core/ref.h"
#include "engine/render/render_component.h"

namespace fw {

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

/// Draws the fighter's platform: a slab the size of its box collider, stone grey with a darker
/// base. Sits on the platform object.
class StickmanPlatformView : public engine::RenderComponent {
public:
    Color top{0.55f, 0.52f, 0.48f, 1.0f};
    Color bottom{0.33f, 0.3f, 0.27f, 1.0f};

    void Render(engine::Renderer& renderer) override;
};

}  // namespace fw
