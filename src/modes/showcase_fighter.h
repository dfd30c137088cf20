#pragma once

#include "combat/stickman.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/vec2.h"

namespace fw::engine {
class Widget;
}

namespace fw {

/// What a showcase figure wears and how it stands.
struct ShowcaseDef {
    int outfitid = 0, outfitlevel = 0;
    int bowid = 0, bowlevel = 0;
    int jewelid = 0, jewellevel = 0;
    /// The blue (left-side) look of the outfit, else the red one.
    bool blue = true;
    std::int32_t teamID = 0;
    /// Left faces right; Right is mirrored and faces left.
    Player_Side side = Player_Side::Left;
    /// Layout pixels per unit of the figure.
    float scale = 40.0f;
    /// Where the figure's hips stand from the anchor's centre, in layout pixels with y up.
    engine::Vec2 offset{0.0f, -30.0f};
};

/// A display-only fighter standing at a UI anchor of a screen (the result and battlefield
/// screens' showcase): built from its items, equipped, turned to its side, in display mode
/// (Stickman::SetDummyMode) and drawn just above the screen it stands on, under any overlay
/// above that screen: in the screen's layer, its parts packed into the few orders (one per
/// distinct order of the figure's own) right after the screen's.
///
/// The figure lives in the world and follows the anchor's place on the screen every frame, at
/// one layout pixel per unit of its holder, whatever the window and the camera; it shows only
/// while the anchor does, and goes when the anchor goes.
class ShowcaseFighter : public engine::Component {
public:
    /// The widget the figure stands at.
    engine::Ref<engine::Widget> anchor;
    /// The figure (a child of this component's object).
    engine::Ref<Stickman> fighter;

    /// Builds the figure of `def` at `anchor`. Null (with the cause in the log) when an item is
    /// not in the catalogue.
    static ShowcaseFighter* Spawn(engine::Widget& anchor, const ShowcaseDef& def);

    /// Places the holder at the anchor (and hides the figure while the anchor is hidden).
    void Place();
    void LateUpdate() override { Place(); }
};

}  // namespace fw
