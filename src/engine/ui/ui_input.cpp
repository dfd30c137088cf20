/*
 * Routes pointer and wheel events to widgets. A Down goes to the topmost widget under it, which
 * then captures that pointer id and receives its moves and its release wherever they happen,
 * unless a ScrollView above takes over the drag. Window positions are converted to layout pixels
 * first, and hit tests run in that space. Handlers may change the UI while they run, so captures
 * hold Ref handles and widgets are checked again between calls. InstallUI connects routing and
 * tween stepping to the frame hooks.
 */
#include "engine/ui/ui_input.h"

#include <algorithm>
#include <vector>

#include "engine/core/frame_hooks.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/tween.h"
#include "engine/ui/ui_root.h"

namespace fw::engine {

namespace {

// One held pointer: where it was pressed and where it was last seen, both in layout pixels.
struct Capture {
    int id;
    Ref<Widget> widget;
    Vec2 down;
    Vec2 last;
};

// takenThisFrame remembers ids the UI handled even after their capture ended, so a pointer
// released this frame still counts as the UI's.
struct State {
    std::vector<Capture> captures;
    std::vector<int> takenThisFrame;
    std::vector<UIRoot*> roots;
    std::vector<UIEntry> entries;
};
State& S() {
    static State state;
    return state;
}

// The result points into the captures vector and is invalid once an entry is added or erased, so
// callers copy what they need first.
Capture* Find(int id) {
    for (Capture& c : S().captures)
        if (c.id == id) return &c;
    return nullptr;
}

void MarkTaken(int id) {
    auto& t = S().takenThisFrame;
    if (std::find(t.begin(), t.end(), id) == t.end()) t.push_back(id);
}

bool Usable(const Widget* w) { return w && !w->Destroying() && w->IsActiveAndEnabled(); }

bool Hits(const UIEntry& e, Vec2 p) {
    if (!(e.placement.alpha > 0.0f) || !e.widget->AcceptsInput()) return false;
    // The clip is tested in layout space, while the widget's rectangle needs the point taken back
    // through the inverse transform, which makes rotated and scaled widgets hit correctly.
    if (e.placement.clipped && !e.placement.clip.Contains(p)) return false;
    return e.widget->LocalRect().Contains(e.placement.toLayout.Inverse().Apply(p));
}

Vec2 SizeOrLayout(Vec2 windowSize) {
    // An empty window size means window and layout pixels are treated as having the same extent.
    if (windowSize.x > 0.0f && windowSize.y > 0.0f) return windowSize;
    return {UIRoot::kLayoutWidth, UIRoot::kLayoutHeight};
}

ScrollView* ScrollViewAbove(const Widget& w) {
    // The search begins at the parent, so a ScrollView on the widget's own object does not end it.
    GameObject* parent = w.gameObject ? w.gameObject->Parent() : nullptr;
    return parent ? parent->GetComponentInParent<ScrollView>() : nullptr;
}

void AnimateUI(float dt, float unscaledDt) { Tween::AnimateAll(dt, unscaledDt); }

}  // namespace

Vec2 UIInput::WindowToLayout(Vec2 window, Vec2 windowSize) {
    return UIRoot::LayoutToScreen(SizeOrLayout(windowSize)).Inverse(window);
}

Vec2 UIInput::LayoutToWindow(Vec2 layout, Vec2 windowSize) {
    return UIRoot::LayoutToScreen(SizeOrLayout(windowSize)).Apply(layout);
}

Widget* UIInput::WidgetAt(Vec2 p) {
    State& s = S();
    UIRoot::CollectRoots(s.roots);
    for (auto r = s.roots.rbegin(); r != s.roots.rend(); ++r) {
        (*r)->Gather(s.entries, true);
        const UIEntry* best = nullptr;
        for (const UIEntry& e : s.entries) {
            if (!Hits(e, p)) continue;
            // Entries come in tree order, so a later one wins a tie in depth.
            if (!best || e.placement.depth >= best->placement.depth) best = &e;
        }
        // Depth is compared only within one root; a hit in a root on top wins over anything in the
        // roots below.
        if (best) return best->widget;
    }
    return nullptr;
}

Widget* UIInput::CapturedBy(int id) {
    Capture* c = Find(id);
    return c ? c->widget.Get() : nullptr;
}

bool UIInput::IsPointerCapturedByUI(int id) {
    const auto& t = S().takenThisFrame;
    return Find(id) != nullptr || std::find(t.begin(), t.end(), id) != t.end();
}

bool UIInput::IsPointerOverUI(Vec2 windowPosition, Vec2 windowSize) {
    return WidgetAt(WindowToLayout(windowPosition, windowSize)) != nullptr;
}

void UIInput::Reset() {
    S().captures.clear();
    S().takenThisFrame.clear();
}

void UIInput::RouteFrame(Vec2 windowSize) {
    S().takenThisFrame.clear();
    for (const PointerEvent& e : Input::PointerEvents()) Route(e, windowSize);
    // The wheel goes to whatever is under the mouse now and ignores captures.
    if (const Vec2 wheel = Input::WheelDelta(); wheel.SqrLength() > 0.0f)
        RouteWheel(wheel, Input::MousePosition(), windowSize);
}

ScrollView* UIInput::RouteWheel(Vec2 notches, Vec2 windowPosition, Vec2 windowSize) {
    Widget* w = WidgetAt(WindowToLayout(windowPosition, windowSize));
    if (!w || !w->gameObject) return nullptr;
    auto* view = dynamic_cast<ScrollView*>(w);
    // When the widget hit is not a ScrollView itself, for example a button in a list, the search
    // goes up from its object.
    if (!view) view = w->gameObject->GetComponentInParent<ScrollView>();
    if (!Usable(view)) return nullptr;
    view->Scroll(notches);
    return view;
}

void UIInput::Route(const PointerEvent& e, Vec2 windowSize) {
    State& s = S();
    const Vec2 p = WindowToLayout(e.position, windowSize);
    switch (e.phase) {
        case PointerPhase::Down: {
            // A Down for a pointer still held means its Up was lost: the old holder lets go.
            if (Capture* stale = Find(e.id)) {
                Widget* old = stale->widget.Get();
                const Vec2 down = stale->down;
                // Erased before the cancel call, so the old holder no longer owns the id when its
                // handler runs; widget and press point were copied out because this invalidates
                // stale.
                std::erase_if(s.captures, [&](const Capture& c) { return c.id == e.id; });
                if (Usable(old)) old->OnPointerCancel(UIPointer{e.id, p, e.position, {}, down, false});
            }
            Widget* w = WidgetAt(p);
            if (!w) return;
            // The capture exists before OnPointerDown runs, so a handler that asks already sees
            // the pointer as held.
            s.captures.push_back({e.id, Ref<Widget>(w), p, p});
            MarkTaken(e.id);
            w->OnPointerDown(UIPointer{e.id, p, e.position, {}, p, true});
            return;
        }
        case PointerPhase::Move: {
            Capture* c = Find(e.id);
            if (!c) return;
            MarkTaken(e.id);
            const Vec2 delta = p - c->last;
            c->last = p;
            // Copied now because c may dangle once a handler has run and changed the captures.
            const Vec2 down = c->down;
            Widget* w = c->widget.Get();
            if (!Usable(w)) return;
            if (w->dragScrollView && !dynamic_cast<ScrollView*>(w)) {
                ScrollView* view = ScrollViewAbove(*w);
                // Measured from the press point and not from the last move, so a slow drag adds up
                // to the threshold too.
                if (Usable(view) && view->Mask(p - down).Length() > kDragThreshold) {
                    c->widget = Ref<Widget>(view);
                    w->OnPointerCancel(UIPointer{e.id, p, e.position, delta, down, false});
                    if (!Usable(view)) return;
                    // The view is told of a press at the original point and then of the whole
                    // distance: pressed at (100, 100) and now at (100, 130), it gets a move of (0,
                    // 30), so no travel is lost.
                    view->OnPointerDown(UIPointer{e.id, down, e.position, {}, down, true});
                    if (Usable(view)) view->OnPointerMove(UIPointer{e.id, p, e.position, p - down, down, true});
                    return;
                }
            }
            // The widget keeps receiving moves after the pointer has left it; this flag tells it
            // whether the pointer is still on top of it.
            const bool over = WidgetAt(p) == w;
            w->OnPointerMove(UIPointer{e.id, p, e.position, delta, down, over});
            return;
        }
        case PointerPhase::Up: {
            Capture* c = Find(e.id);
            if (!c) return;
            MarkTaken(e.id);
            const Vec2 delta = p - c->last;
            const Vec2 down = c->down;
            Widget* w = c->widget.Get();
            // The capture ends before the handlers run, while MarkTaken keeps the id reported as
            // the UI's until the next RouteFrame.
            std::erase_if(s.captures, [&](const Capture& k) { return k.id == e.id; });
            if (!Usable(w)) return;
            const bool over = WidgetAt(p) == w;
            const UIPointer up{e.id, p, e.position, delta, down, over};
            w->OnPointerUp(up);
            // A click needs the release to land on the same widget that was pressed, and
            // OnPointerUp may have disabled it in the meantime.
            if (over && Usable(w)) w->OnClick(up);
            return;
        }
    }
}

// Call before the frame loop is expected to drive the UI: it sets the hooks for input routing and
// for stepping tweens, replacing what they held.
void InstallUI() {
    FrameHooks::routeInput = &UIInput::RouteFrame;
    FrameHooks::animate = &AnimateUI;
}

}  // namespace fw::engine
