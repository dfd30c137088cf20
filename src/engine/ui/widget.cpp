/*
 * Implements the geometry and tree queries of widgets. The queries that need ancestors go through
 * UIPlacementOf, which recomputes the placement from the hierarchy on each call, and fall back to
 * the widget's own values when it is under no root.
 */
#include "engine/ui/widget.h"

#include "engine/core/game_object.h"
#include "engine/ui/ui_root.h"

namespace fw::engine {

// Maps all four corners and takes their extremes, because rotation or mirroring can make any
// corner the outermost. A 100 × 50 rectangle turned by 90 degrees gives a box of 50 × 100.
UIRect WidgetPlacement::ToLayout(const UIRect& local) const {
    const Vec2 corners[4] = {toLayout.Apply({local.x, local.y}), toLayout.Apply({local.x + local.w, local.y}),
                             toLayout.Apply({local.x, local.y + local.h}),
                             toLayout.Apply({local.x + local.w, local.y + local.h})};
    float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
    for (const Vec2& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Vec2 AnchorPoint(Anchor anchor) {
    const float w = UIRoot::kLayoutWidth, h = UIRoot::kLayoutHeight;
    switch (anchor) {
        case Anchor::None:
            return {0.0f, 0.0f};
        case Anchor::Center:
            return {w * 0.5f, h * 0.5f};
        case Anchor::Top:
            return {w * 0.5f, 0.0f};
        case Anchor::Bottom:
            return {w * 0.5f, h};
        case Anchor::Left:
            return {0.0f, h * 0.5f};
        case Anchor::Right:
            return {w, h * 0.5f};
        case Anchor::TopLeft:
            return {0.0f, 0.0f};
        case Anchor::TopRight:
            return {w, 0.0f};
        case Anchor::BottomLeft:
            return {0.0f, h};
        case Anchor::BottomRight:
            return {w, h};
    }
    return {};
}

UIRoot* Widget::Root() const { return gameObject ? gameObject->GetComponentInParent<UIRoot>() : nullptr; }

bool Widget::ComputePlacement(WidgetPlacement& out) const {
    return gameObject && UIPlacementOf(*gameObject, this, out, false);
}

// Asks for the input placement, so a pressed button's display scale does not change the result,
// whereas ComputePlacement includes it.
UIRect Widget::LayoutRect() const {
    WidgetPlacement p;
    if (!gameObject || !UIPlacementOf(*gameObject, this, p, true)) return LocalRect();
    return p.ToLayout(LocalRect());
}

float Widget::FinalAlpha() const {
    WidgetPlacement p;
    return ComputePlacement(p) ? p.alpha : alpha;
}

}  // namespace fw::engine
