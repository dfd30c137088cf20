#pragma once

#include <vector>

#include "engine/render/render_component.h"
#include "engine/render/renderer.h"
#include "engine/ui/widget.h"

namespace fw::engine {

class GameObject;

/// One widget to draw or to test for input, with its placement this frame.
struct UIEntry {
    Widget* widget = nullptr;
    WidgetPlacement placement{};
    /// Tree order within the root (depth-first, parents before children).
    int order = 0;
};

/// The top of a UI tree: lays its subtree out at 1920 × 1080 layout pixels, scales that area
/// to the output as a whole (uniformly, centred, bars where the aspect differs) and draws the
/// active widgets in depth order, then tree order.
///
/// Drawn after the world: its sorting layer starts at kSortingLayer. Several roots may exist
/// (a scene's screens and a long-lived overlay); they stack by (sortingLayer, sortingOrder,
/// creation), for drawing and for input alike.
class UIRoot : public RenderComponent {
public:
    static constexpr float kLayoutWidth = 1920.0f;
    static constexpr float kLayoutHeight = 1080.0f;
    static constexpr int kSortingLayer = 1000;

    UIRoot();
    UIRoot(const UIRoot& o);
    ~UIRoot() override;

    void Render(Renderer& renderer) override;

    /// Fills `out` with the subtree's active, enabled widgets in tree order. `forInput` leaves
    /// out display-only scaling (pressed buttons).
    void Gather(std::vector<UIEntry>& out, bool forInput) const;

    /// Layout pixels to output pixels for an output of `outputSize` pixels.
    static ScreenTransform LayoutToScreen(Vec2 outputSize);
    /// The live, active roots, bottom first.
    static void CollectRoots(std::vector<UIRoot*>& out);
    /// True when `a` is drawn above `b`.
    static bool Above(const UIRoot& a, const UIRoot& b);

private:
    unsigned long long serial_;
    std::vector<UIEntry> drawList_;
};

/// The local-to-layout matrix of `obj` (under a UIRoot) from its parent's, with its primary
/// widget's anchor and, unless `forInput`, its display scale.
Affine2 UIObjectMatrix(const GameObject& obj, const Affine2& parentToLayout, bool forInput);
/// Placement of `widget` on `obj` (null: the object's primary widget) computed up the tree.
/// False when `obj` is under no UIRoot.
bool UIPlacementOf(const GameObject& obj, const Widget* widget, WidgetPlacement& out, bool forInput);
/// Union of the layout rectangles of the active widgets in `obj`'s subtree (itself included
/// when `includeSelf`). False when there is none.
bool UIBoundsOf(const GameObject& obj, bool includeSelf, UIRect& out);
/// The first Widget on the object, or null.
Widget* PrimaryWidget(const GameObject& obj);

}  // namespace fw::engine
