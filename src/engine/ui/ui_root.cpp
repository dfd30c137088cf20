/*
 * Flattens the object tree under a UI root into ordered widget lists for drawing and pointer
 * tests, and answers placement and bounds questions about single objects. Gather walks downward,
 * carrying matrix, alpha, depth and clip from parent to child, while UIPlacementOf climbs to the
 * root and rebuilds the same values for one object. Both get matrices from UIObjectMatrix but
 * accumulate the rest separately, so a changed rule has to be changed in both. Live roots sit in
 * one shared list, which CollectRoots filters and sorts.
 */
#include "engine/ui/ui_root.h"

#include <algorithm>
#include <cmath>

#include <SDL_render.h>

#include "engine/core/game_object.h"

namespace fw::engine {

namespace {

struct Registry {
    std::vector<UIRoot*> roots;
    unsigned long long nextSerial = 0;
};
// The function-local static is built on first use, so a root constructed during static
// initialisation still finds the registry ready.
Registry& R() {
    static Registry registry;
    return registry;
}

const UIRoot* RootOn(const GameObject& obj) { return obj.GetComponent<UIRoot>(); }

struct GatherState {
    std::vector<UIEntry>* out;
    bool forInput;
    int order = 0;
};

// An inactive or dying object drops its whole subtree. A disabled widget drops only itself: its
// children are still visited and still inherit its alpha and depth, but not its clip.
void Visit(const GameObject& obj, const Affine2& parentM, float alpha, int depth, bool clipped, UIRect clip,
           GatherState& s) {
    if (!obj.ActiveSelf() || obj.Destroying()) return;
    const Affine2 m = UIObjectMatrix(obj, parentM, s.forInput);
    Widget* primary = nullptr;
    for (const auto& c : obj.Components()) {
        auto* w = dynamic_cast<Widget*>(c.get());
        if (!w || w->Destroying()) continue;
        // Chosen before the Enabled test, so the primary widget stays the same when it is switched
        // off, in agreement with PrimaryWidget.
        if (!primary) primary = w;
        if (!w->Enabled()) continue;
        // Uses the inherited alpha and depth, which do not yet include the primary's. With 0.5
        // inherited and a primary alpha of 0.5, a second widget of alpha 1 gets 0.5, while the
        // children get 0.25.
        s.out->push_back(UIEntry{w, WidgetPlacement{m, alpha * w->alpha, depth + w->depth, clipped, clip}, s.order++});
    }
    if (primary) {
        alpha *= primary->alpha;
        depth += primary->depth;
        // Comes after the entries are pushed, so a clipping widget limits its descendants but not
        // itself. Nested clips can only shrink.
        if (primary->Enabled() && primary->ClipsChildren()) {
            UIRect own = WidgetPlacement{m}.ToLayout(primary->LocalRect());
            clip = clipped ? UIRect::Intersect(clip, own) : own;
            clipped = true;
        }
    }
    for (const auto& child : obj.Children()) Visit(*child, m, alpha, depth, clipped, clip, s);
}

// Rounds outward so that partly covered edge pixels stay inside the clip: 10.2 to 20.1 becomes 10
// to 21, a width of 11.
SDL_Rect ToPixels(const ScreenTransform& st, const UIRect& r) {
    Vec2 a = st.Apply({r.x, r.y});
    Vec2 b = st.Apply({r.x + r.w, r.y + r.h});
    int x0 = static_cast<int>(std::floor(a.x)), y0 = static_cast<int>(std::floor(a.y));
    int x1 = static_cast<int>(std::ceil(b.x)), y1 = static_cast<int>(std::ceil(b.y));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

}  // namespace

UIRoot::UIRoot() : serial_(++R().nextSerial) {
    sortingLayer = kSortingLayer;
    R().roots.push_back(this);
}

// A copy needs its own registration and a new serial; sharing the serial would leave two roots
// with equal sorting values unordered.
UIRoot::UIRoot(const UIRoot& o) : RenderComponent(o), serial_(++R().nextSerial) { R().roots.push_back(this); }

UIRoot::~UIRoot() { std::erase(R().roots, this); }

ScreenTransform UIRoot::LayoutToScreen(Vec2 outputSize) {
    return ScreenTransform::Fit({kLayoutWidth, kLayoutHeight}, outputSize);
}

bool UIRoot::Above(const UIRoot& a, const UIRoot& b) {
    if (a.sortingLayer != b.sortingLayer) return a.sortingLayer > b.sortingLayer;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    return a.serial_ > b.serial_;
}

void UIRoot::CollectRoots(std::vector<UIRoot*>& out) {
    out.clear();
    for (UIRoot* r : R().roots)
        if (r->gameObject && r->gameObject->InWorld() && !r->gameObject->Destroying() && r->IsActiveAndEnabled())
            out.push_back(r);
    // The arguments are swapped to put the lowest root first.
    std::sort(out.begin(), out.end(), [](const UIRoot* a, const UIRoot* b) { return Above(*b, *a); });
}

void UIRoot::Gather(std::vector<UIEntry>& out, bool forInput) const {
    out.clear();
    if (!gameObject) return;
    GatherState s{&out, forInput};
    // Starts from the identity matrix at the children, which is why the root object's own
    // transform and widgets have no effect here.
    for (const auto& child : gameObject->Children()) Visit(*child, Affine2{}, 1.0f, 0, false, UIRect{}, s);
}

void UIRoot::Render(Renderer& renderer) {
    const ScreenTransform st = LayoutToScreen(renderer.OutputSize());
    renderer.SetTransform(st);
    Gather(drawList_, false);
    // Gather delivers tree order, and the stable sort keeps it among equal depths, so later
    // widgets land on top.
    std::stable_sort(drawList_.begin(), drawList_.end(),
                     [](const UIEntry& a, const UIEntry& b) { return a.placement.depth < b.placement.depth; });
    SDL_Renderer* sdl = renderer.Sdl();
    bool clipOn = false;
    UIRect current{};
    for (const UIEntry& e : drawList_) {
        // Written as a negated comparison so that a NaN alpha is skipped too.
        if (!(e.placement.alpha > 0.0f)) continue;
        // The clip is sent to SDL only when it differs from the one in force; neighbours with the
        // same clip share it.
        if (sdl && (e.placement.clipped != clipOn || (clipOn && !(e.placement.clip == current)))) {
            clipOn = e.placement.clipped;
            current = e.placement.clip;
            if (clipOn) {
                SDL_Rect px = ToPixels(st, current);
                if (px.w <= 0 || px.h <= 0) px = {0, 0, 0, 0};
                SDL_RenderSetClipRect(sdl, &px);
            } else {
                SDL_RenderSetClipRect(sdl, nullptr);
            }
        }
        // A clip of no size hides the widget (SDL treats an empty clip rect as no clip).
        if (clipOn && (current.w <= 0.0f || current.h <= 0.0f)) continue;
        // A sized widget wholly outside its clip is not drawn at all (long scrolled lists).
        if (clipOn && e.widget->width > 0.0f && e.widget->height > 0.0f) {
            const UIRect seen = UIRect::Intersect(e.placement.ToLayout(e.widget->LocalRect()), current);
            if (seen.w <= 0.0f || seen.h <= 0.0f) continue;
        }
        e.widget->Draw(renderer, e.placement);
    }
    // Removes the last clip, which would otherwise stay on the renderer and cut whatever is drawn
    // next.
    if (sdl && clipOn) SDL_RenderSetClipRect(sdl, nullptr);
}

Widget* PrimaryWidget(const GameObject& obj) {
    for (const auto& c : obj.Components())
        if (auto* w = dynamic_cast<Widget*>(c.get()); w && !w->Destroying()) return w;
    return nullptr;
}

Affine2 UIObjectMatrix(const GameObject& obj, const Affine2& parentM, bool forInput) {
    Vec2 pos = obj.transform.LocalPosition();
    Vec2 scale = obj.transform.LocalScale();
    if (const Widget* w = PrimaryWidget(obj)) {
        // The anchor is a layout point, so it is taken into the parent's space before the offset
        // is added. With a parent at (960, 540) and scale 2, TopLeft becomes (-480, -270); an
        // offset of (20, 30) then ends at layout (40, 60).
        if (w->anchor != Anchor::None) pos = parentM.Inverse().Apply(AnchorPoint(w->anchor)) + pos;
        if (!forInput && w->Enabled()) scale = scale * w->DisplayScale();
    }
    return parentM * Affine2::TRS(pos, obj.transform.LocalRotation(), scale);
}

// Activity is not checked, so hidden objects get a placement too. When `obj` itself holds the root
// the chain is empty and the result is the default placement.
bool UIPlacementOf(const GameObject& obj, const Widget* widget, WidgetPlacement& out, bool forInput) {
    // The chain from just below the root down to `obj`.
    std::vector<const GameObject*> chain;
    const GameObject* o = &obj;
    for (; o && !RootOn(*o); o = o->Parent()) chain.push_back(o);
    if (!o) return false;
    WidgetPlacement p{};
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const GameObject& step = **it;
        p.toLayout = UIObjectMatrix(step, p.toLayout, forInput);
        const Widget* primary = PrimaryWidget(step);
        // The last step takes alpha and depth from the requested widget and stops before its clip,
        // just as Visit leaves a widget out of its own clip.
        if (&step == &obj) {
            const Widget* own = widget ? widget : primary;
            if (own) {
                p.alpha *= own->alpha;
                p.depth += own->depth;
            }
            break;
        }
        if (!primary) continue;
        p.alpha *= primary->alpha;
        p.depth += primary->depth;
        if (primary->Enabled() && primary->ClipsChildren()) {
            UIRect own = p.ToLayout(primary->LocalRect());
            p.clip = p.clipped ? UIRect::Intersect(p.clip, own) : own;
            p.clipped = true;
        }
    }
    out = p;
    return true;
}

namespace {
// With `self` false only this object's widgets are left out; its children still count. Clips are
// ignored, so scrolled-out content is included.
void Bounds(const GameObject& obj, const Affine2& parentM, bool self, bool& any, UIRect& out) {
    if (!obj.ActiveSelf() || obj.Destroying()) return;
    const Affine2 m = UIObjectMatrix(obj, parentM, true);
    if (self) {
        for (const auto& c : obj.Components()) {
            auto* w = dynamic_cast<Widget*>(c.get());
            if (!w || w->Destroying() || !w->Enabled()) continue;
            UIRect r = WidgetPlacement{m}.ToLayout(w->LocalRect());
            // The first rectangle replaces `out`; a union with the caller's initial value could
            // stretch the box to the origin.
            out = any ? UIRect::Union(out, r) : r;
            any = true;
        }
    }
    for (const auto& child : obj.Children()) Bounds(*child, m, true, any, out);
}
}  // namespace

bool UIBoundsOf(const GameObject& obj, bool includeSelf, UIRect& out) {
    if (!obj.ActiveInHierarchy()) return false;
    bool any = false;
    // For a root object `includeSelf` makes no difference, since only its children are measured.
    if (RootOn(obj)) {
        for (const auto& child : obj.Children()) Bounds(*child, Affine2{}, true, any, out);
        return any;
    }
    const GameObject* parent = obj.Parent();
    if (!parent) return false;
    Affine2 parentM{};
    if (!RootOn(*parent)) {
        WidgetPlacement pp;
        if (!UIPlacementOf(*parent, nullptr, pp, true)) return false;
        parentM = pp.toLayout;
    }
    Bounds(obj, parentM, includeSelf, any, out);
    return any;
}

}  // namespace fw::engine
