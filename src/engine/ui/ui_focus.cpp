/*
 * Moves a single focus between widgets with game controllers and turns button presses into clicks.
 * Update runs the frame: it hides the ring on pointer use, repairs a focus that is gone, then
 * reads the pads and calls Move, Press or Back. What can take the focus is decided by the same hit
 * test that pointers use, so covered widgets drop out. The state is one static object whose focus
 * is shared by the pads, while key repeat is kept per pad.
 */
#include "engine/ui/ui_focus.h"

#include <array>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/input/gamepads.h"
#include "engine/input/input.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_input.h"
#include "engine/ui/ui_root.h"

namespace fw::engine {

namespace {

// The direction a pad held last frame, (0, 0) for none, and the seconds until it moves the focus
// again.
struct PadRepeat {
    Vec2 direction{};
    float wait = 0.0f;
};

// The vectors are scratch space kept to reuse their memory. Reachable refills roots and entries,
// and Nearest, FirstOfScreen, Move and Back each overwrite reachable, so its contents must not be
// relied on across a call to one of them.
struct State {
    Ref<Widget> focused;
    Vec2 lastCentre{UIRoot::kLayoutWidth * 0.5f, UIRoot::kLayoutHeight * 0.5f};
    bool visible = false;
    std::array<PadRepeat, Gamepads::kMaxPads> repeat{};
    std::vector<UIRoot*> roots;
    std::vector<UIEntry> entries;
    std::vector<Widget*> reachable;
};

State& S() {
    static State state;
    return state;
}

bool Usable(const Widget* w) { return w && !w->Destroying() && w->IsActiveAndEnabled(); }

Vec2 CentreOf(const Widget& w) { return w.LayoutRect().Center(); }

// The reachable widget nearest `p`, or null.
Widget* Nearest(Vec2 p) {
    std::vector<Widget*>& all = S().reachable;
    UIFocus::Reachable(all);
    Widget* best = nullptr;
    float bestDistance = 0.0f;
    for (Widget* w : all) {
        const float d = Vec2::Distance(CentreOf(*w), p);
        // The strict comparison lets the first widget in Reachable's order win a tie.
        if (!best || d < bestDistance) {
            best = w;
            bestDistance = d;
        }
    }
    return best;
}

// The four d-pad directions, or the stick's dominant axis past the threshold; (0, 0) for none.
Vec2 HeldDirection(int pad) {
    // The d-pad wins over the stick, and up and down win over left and right, so the result is
    // never diagonal.
    if (Gamepads::Button(pad, GamepadButton::DPadUp)) return {0.0f, -1.0f};
    if (Gamepads::Button(pad, GamepadButton::DPadDown)) return {0.0f, 1.0f};
    if (Gamepads::Button(pad, GamepadButton::DPadLeft)) return {-1.0f, 0.0f};
    if (Gamepads::Button(pad, GamepadButton::DPadRight)) return {1.0f, 0.0f};
    const Vec2 stick = Gamepads::LeftStick(pad);
    if (stick.Length() < UIFocus::StickThreshold) return {};
    // A stick at (0.5, -0.6) has length 0.78, past the threshold, and y dominates, so it counts as
    // up. Equal axes count as horizontal.
    if (std::fabs(stick.x) >= std::fabs(stick.y)) return {stick.x > 0.0f ? 1.0f : -1.0f, 0.0f};
    return {0.0f, stick.y > 0.0f ? 1.0f : -1.0f};
}

// The reachable button flagged as the screen's main way on, or null.
Widget* FirstOfScreen() {
    UIFocus::Reachable(S().reachable);
    for (Widget* w : S().reachable)
        if (const auto* b = dynamic_cast<const Button*>(w); b && b->focusFirst) return w;
    return nullptr;
}

}  // namespace

Widget* UIFocus::Focused() {
    Widget* w = S().focused.Get();
    // A widget that was disabled is hidden from callers but stays in the state, so it holds the
    // focus again if it is re-enabled before the focus moves.
    return Usable(w) ? w : nullptr;
}

bool UIFocus::Visible() { return S().visible && Focused() != nullptr; }

void UIFocus::SetFocus(Widget* w) {
    State& s = S();
    s.focused = Ref<Widget>(w);
    s.visible = w != nullptr;
    if (w) s.lastCentre = CentreOf(*w);
}

bool UIFocus::IsReachable(const Widget& w) {
    if (!Usable(&w) || !w.Focusable() || !(w.FinalAlpha() > 0.0f) || !w.Root()) return false;
    // Comes after the cheaper checks because it gathers the entries of the roots for a hit test.
    return UIInput::WidgetAt(CentreOf(w)) == &w;
}

void UIFocus::Reachable(std::vector<Widget*>& out) {
    out.clear();
    State& s = S();
    UIRoot::CollectRoots(s.roots);
    for (auto r = s.roots.rbegin(); r != s.roots.rend(); ++r) {
        (*r)->Gather(s.entries, true);
        // The hit test inside IsReachable gathers into UIInput's own buffers, so s.entries stays
        // intact while this loop walks it.
        for (const UIEntry& e : s.entries)
            if (e.widget->Focusable() && IsReachable(*e.widget)) out.push_back(e.widget);
    }
}

bool UIFocus::Move(Vec2 direction) {
    State& s = S();
    Widget* current = Focused();
    // Without a reachable focus this call only places one, and the direction is not used. The last
    // centre serves as the starting point only when the focused widget still exists but is
    // covered.
    if (!current || !IsReachable(*current)) {
        Widget* w = FirstOfScreen();
        if (!w) w = current ? Nearest(s.lastCentre) : Nearest({UIRoot::kLayoutWidth * 0.5f, UIRoot::kLayoutHeight * 0.5f});
        SetFocus(w);
        return w != nullptr;
    }
    s.visible = true;
    const float len = direction.Length();
    // A zero direction just shows the ring; Update relies on this for the first press of A.
    if (!(len > 0.0f)) return true;
    const Vec2 dir = direction * (1.0f / len);
    const Vec2 from = CentreOf(*current);
    Reachable(s.reachable);
    Widget* best = nullptr;
    float bestScore = 0.0f;
    for (Widget* w : s.reachable) {
        if (w == current) continue;
        const Vec2 d = CentreOf(*w) - from;
        // The dot product gives the distance ahead and the cross product the distance to the side,
        // both in layout pixels because dir has length 1.
        const float along = d.x * dir.x + d.y * dir.y;
        const float across = std::fabs(d.x * dir.y - d.y * dir.x);
        // Within a cone of about 63° either side of the direction, and ahead of the focus.
        if (along <= 1.0f || across > along * 2.0f) continue;
        // Moving right, a widget 100 ahead and 30 to the side scores 160 and beats one straight
        // ahead at 170.
        const float score = along + 2.0f * across;
        if (!best || score < bestScore) {
            best = w;
            bestScore = score;
        }
    }
    // With nothing in that direction the focus stays where it is, and the result is still true.
    if (best) SetFocus(best);
    return true;
}

bool UIFocus::Press() {
    Widget* w = Focused();
    if (!w || !IsReachable(*w)) return false;
    const Vec2 c = CentreOf(*w);
    const Vec2 window = UIInput::LayoutToWindow(c, {});
    // The id -1 marks a click that comes from no pointer. It lands on the widget's centre, with no
    // movement and with press and release at the same point.
    w->OnClick(UIPointer{-1, c, window, {}, c, true});
    return true;
}

bool UIFocus::Back() {
    State& s = S();
    Reachable(s.reachable);
    for (Widget* w : s.reachable) {
        const auto* b = dynamic_cast<const Button*>(w);
        if (!b || !b->isBack) continue;
        const Vec2 c = CentreOf(*w);
        w->OnClick(UIPointer{-1, c, UIInput::LayoutToWindow(c, {}), {}, c, true});
        // Leaves right after the click: its handler may move the focus, which refills the vector
        // this loop is walking.
        return true;
    }
    return false;
}

void UIFocus::Update(float unscaledDt) {
    State& s = S();
    // Only the ring goes; the focus itself stays, so the next controller move continues from
    // there.
    for (const PointerEvent& e : Input::PointerEvents())
        if (e.phase == PointerPhase::Down) s.visible = false;

    // The game has every controller (a fighter aims with it): no focus on the screen.
    bool anyPad = false, allClaimed = true;
    for (int pad = 0; pad < Gamepads::kMaxPads; ++pad) {
        if (!Gamepads::Connected(pad)) continue;
        anyPad = true;
        allClaimed = allClaimed && Gamepads::Claimed(pad);
    }
    // anyPad is needed because allClaimed is still true when no pad is connected, and a focus set
    // from code would lose its ring.
    if (anyPad && allClaimed) s.visible = false;

    // The focused button went away with its panel: the focus goes to the new screen's main
    // button, or else to the nearest one left.
    if (s.visible) {
        Widget* current = Focused();
        // Recorded each frame while the widget is usable, so its place is still known once it is
        // gone.
        if (current) s.lastCentre = CentreOf(*current);
        if (!current || !IsReachable(*current)) {
            Widget* w = FirstOfScreen();
            if (!w) w = Nearest(s.lastCentre);
            s.focused = Ref<Widget>(w);
            s.visible = w != nullptr;
        }
    }

    for (int pad = 0; pad < Gamepads::kMaxPads; ++pad) {
        PadRepeat& r = s.repeat[static_cast<std::size_t>(pad)];
        if (!Gamepads::Connected(pad) || Gamepads::Claimed(pad)) {
            // Clearing the entry makes a direction still held when the pad is released by the game
            // count as new, so it moves at once.
            r = {};
            continue;
        }
        const Vec2 held = HeldDirection(pad);
        if (held.x == 0.0f && held.y == 0.0f) {
            r = {};
        } else if (held.x != r.direction.x || held.y != r.direction.y) {
            // A new direction moves the focus immediately and then waits the longer RepeatDelay
            // before repeating.
            r.direction = held;
            r.wait = RepeatDelay;
            Move(held);
        } else {
            r.wait -= unscaledDt;
            if (r.wait <= 0.0f) {
                // Adding instead of assigning carries the overshoot over: a wait of -0.006 becomes
                // 0.154, which keeps the average rate. A long frame still gives one move at most.
                r.wait += RepeatInterval;
                Move(held);
            }
        }
        if (Gamepads::ButtonDown(pad, GamepadButton::A)) {
            // The first press shows where the focus is; the next one presses.
            if (Visible() && IsReachable(*Focused()))
                Press();
            else
                Move({});
        }
        if (Gamepads::ButtonDown(pad, GamepadButton::B)) Back();
    }
}

void UIFocus::DrawRingIfFocused(Renderer& renderer, const Widget& w, const WidgetPlacement& placement) {
    if (!S().visible || S().focused.Get() != &w) return;
    const UIRect r = placement.ToLayout(w.LocalRect());
    // With RingWidth 6 the pad is 10, so a 200 by 80 widget gets a bright outline of 220 by 100
    // and a dark one of 224 by 104.
    const float pad = RingWidth + 4.0f;
    // A dark edge under a bright one reads on light and dark buttons alike.
    renderer.OutlineRect(r.x - pad - 2.0f, r.y - pad - 2.0f, r.w + 2.0f * pad + 4.0f, r.h + 2.0f * pad + 4.0f,
                         Color{0.0f, 0.0f, 0.0f, 0.6f}, RingWidth + 4.0f);
    renderer.OutlineRect(r.x - pad, r.y - pad, r.w + 2.0f * pad, r.h + 2.0f * pad, Color{1.0f, 0.86f, 0.2f, 1.0f},
                         RingWidth);
}

void UIFocus::Reset() {
    State& s = S();
    s.focused.Reset();
    s.visible = false;
    s.repeat = {};
    s.lastCentre = {UIRoot::kLayoutWidth * 0.5f, UIRoot::kLayoutHeight * 0.5f};
}

}  // namespace fw::engine
