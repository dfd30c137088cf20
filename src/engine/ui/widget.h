#pragma once

#include <algorithm>
#include <cmath>

#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/core/vec2.h"
#include "engine/render/color.h"

namespace fw::engine {

class Renderer;
class UIRoot;

/// UI coordinates.
///
/// Everything under a UIRoot is laid out in layout pixels: a 1920 × 1080 area, origin at its
/// top-left corner, x to the right and **y down** (the renderer's convention), scaled to the
/// window as a whole. An object's local position, rotation and scale are relative to its parent
/// in the same units; the root object's own transform is ignored.

/// An axis-aligned rectangle: top-left corner and size.
struct UIRect {
    float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;

    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    Vec2 Center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    /// The overlap of two rectangles (zero size when they do not meet).
    static UIRect Intersect(const UIRect& a, const UIRect& b) {
        float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
        float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
        return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    static UIRect Union(const UIRect& a, const UIRect& b) {
        float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
        float x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
        return {x0, y0, x1 - x0, y1 - y0};
    }
    bool operator==(const UIRect&) const = default;
};

/// Where a widget's anchored position is measured from: a point of the root's 1920 × 1080 area.
/// None measures it from the parent's origin, like any object.
enum class Anchor { None, Center, Top, Bottom, Left, Right, TopLeft, TopRight, BottomLeft, BottomRight };

/// A pointer as a widget sees it.
struct UIPointer {
    int id = 0;
    Vec2 position{};        ///< layout pixels
    Vec2 windowPosition{};  ///< window pixels, as the pointer event gave them
    Vec2 delta{};           ///< layout pixels moved since this pointer's previous event (0 on Down)
    Vec2 downPosition{};    ///< layout pixels where the pointer went down
    /// Move and Up: the pointer is over the widget that holds it (it is the topmost one there).
    bool over = true;
};

/// Where a widget is this frame.
struct WidgetPlacement {
    /// The widget's local space to layout pixels.
    Affine2 toLayout{};
    /// The widget's alpha times its ancestors' (0..1).
    float alpha = 1.0f;
    /// The widget's depth plus its ancestor widgets' depths.
    int depth = 0;
    /// Drawing and input are limited to `clip` (layout pixels) when `clipped`.
    bool clipped = false;
    UIRect clip{};

    Vec2 ToLayout(Vec2 local) const { return toLayout.Apply(local); }
    /// Bounding box in layout pixels of a rectangle given in local space.
    UIRect ToLayout(const UIRect& local) const;
    /// Size factors along the local axes (mirroring drops out).
    float ScaleX() const { return std::sqrt(toLayout.a * toLayout.a + toLayout.b * toLayout.b); }
    float ScaleY() const { return std::sqrt(toLayout.c * toLayout.c + toLayout.d * toLayout.d); }
    /// Turn of the local x axis in degrees; positive turns clockwise on screen.
    float Rotation() const { return std::atan2(toLayout.b, toLayout.a) * 57.29578f; }
};

/// Base of everything drawn or touched in the UI. Put widgets under an object holding a UIRoot;
/// show and hide them (and whole panels) with GameObject::SetActive.
///
/// The first Widget on an object is its primary one: its anchor, alpha and depth apply to the
/// object's children too. A widget's rectangle is `width` × `height` layout pixels around its
/// origin, placed by `pivot` ((0, 0) puts the origin at the top-left corner, (0.5, 0.5) at the
/// centre, (1, 1) at the bottom-right).
class Widget : public Component {
public:
    /// Measures the object's local position from this point of the root area (None: from the
    /// parent's origin). The parent's scale and rotation still apply to the offset.
    Anchor anchor = Anchor::None;
    Vec2 pivot{0.5f, 0.5f};
    float width = 0.0f;   ///< layout pixels, >= 0
    float height = 0.0f;  ///< layout pixels, >= 0
    /// 0..1, multiplied down the tree. A widget whose final alpha is 0 takes no input.
    float alpha = 1.0f;
    /// Draw and input order: higher is on top. Adds up down the tree; ties go by tree order
    /// (later is on top, children over their parent).
    int depth = 0;
    /// Text colour of a Label, tint of a Sprite.
    Color color = Color::White;
    /// Takes pointers that go down on it, so nothing below sees them (a modal backdrop, say).
    /// Buttons, toggles, scroll views and drag areas always take them.
    bool blocksInput = false;
    /// A pointer that goes down on this widget and then drags hands itself over to the nearest
    /// ScrollView above it, so lists of buttons scroll when dragged.
    bool dragScrollView = false;

    void SetSize(float w, float h) {
        width = w;
        height = h;
    }
    /// The object's local position and scale (layout pixels, y down).
    Vec2 Position() const { return transform->LocalPosition(); }
    void SetPosition(Vec2 p) { transform->SetLocalPosition(p); }
    Vec2 Scale() const { return transform->LocalScale(); }
    void SetScale(Vec2 s) { transform->SetLocalScale(s); }

    /// The widget's rectangle in its own space.
    UIRect LocalRect() const { return {-pivot.x * width, -pivot.y * height, width, height}; }
    /// The UIRoot this widget is under, or null.
    UIRoot* Root() const;
    /// Placement computed now from the hierarchy. False (and `out` untouched) when the widget
    /// is under no UIRoot.
    bool ComputePlacement(WidgetPlacement& out) const;
    /// Bounding box of the widget's rectangle in layout pixels (its local rect when under no root).
    UIRect LayoutRect() const;
    /// Alpha times the ancestors' alphas.
    float FinalAlpha() const;

    /// Draws the widget at `placement`; the renderer already maps layout pixels to the output.
    virtual void Draw(Renderer& /*renderer*/, const WidgetPlacement& /*placement*/) {}
    /// True when pointers that go down on the widget are taken by it.
    virtual bool AcceptsInput() const { return blocksInput; }
    /// Extra scale of the object and its children when drawn (a pressed button shrinks a little).
    /// Input uses the undisplaced size, so a shrinking button does not slip out from under a finger.
    virtual float DisplayScale() const { return 1.0f; }
    /// True when the children are drawn and touched only inside this widget's rectangle.
    virtual bool ClipsChildren() const { return false; }

    /// Pointer callbacks. A widget that took a pointer's Down receives every Move of that pointer
    /// and its Up, wherever they happen; OnClick follows OnPointerUp when the pointer goes up over
    /// the same widget. OnPointerCancel replaces the Up when the pointer is handed elsewhere.
    virtual void OnPointerDown(const UIPointer& /*p*/) {}
    virtual void OnPointerMove(const UIPointer& /*p*/) {}
    virtual void OnPointerUp(const UIPointer& /*p*/) {}
    virtual void OnClick(const UIPointer& /*p*/) {}
    virtual void OnPointerCancel(const UIPointer& /*p*/) {}
};

/// The point of the root area an anchor names, in layout pixels.
Vec2 AnchorPoint(Anchor anchor);

}  // namespace fw::engine
