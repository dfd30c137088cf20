/*
 * Moves a focus among the buttons of one UI root and clicks the focused one. Update reads
 * pointers, then controllers, then keys, and sends navigation through Navigate, which decides
 * whether the input only reveals the ring or also moves. Move and Next choose from the list that
 * Reachable builds with CanTakeFocus, and SetFocus stores the choice. Reachability is tested again
 * at each use, so the stored button may be unusable for a while and Focused then gives null.
 */
#include "engine/ui/keyboard_focus.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_input.h"
#include "engine/ui/ui_root.h"

namespace fw::engine {

namespace {

ScrollView* ViewAbove(const Widget& w) {
    // Starts at the parent, so a scroll view on the widget's own object does not count.
    GameObject* parent = w.gameObject ? w.gameObject->Parent() : nullptr;
    return parent ? parent->GetComponentInParent<ScrollView>() : nullptr;
}

// Rows of reading order: centres this close in height read as one row.
constexpr float kRowBand = 40.0f;

}  // namespace

bool KeyboardFocus::CanTakeFocus(const Button& b) const {
    if (b.Destroying() || !b.IsActiveAndEnabled() || !b.isEnabled || !b.gameObject || b.gameObject->Destroying())
        return false;
    UIRoot* root = Root();
    if (!root || b.Root() != root) return false;
    WidgetPlacement p;
    if (!b.ComputePlacement(p) || !(p.alpha > 0.0f)) return false;
    const UIRect r = b.LayoutRect();
    if (!(r.w > 0.0f && r.h > 0.0f)) return false;
    const Vec2 c = r.Center();
    if (UIInput::WidgetAt(c) == &b) return true;
    // Scrolled out of its panel: still on the list while the panel itself can be reached.
    ScrollView* view = ViewAbove(b);
    if (!view || !view->IsActiveAndEnabled()) return false;
    const UIRect panel = view->LayoutRect();
    if (panel.Contains(c)) return false;  // inside the panel and covered by something
    const Widget* at = UIInput::WidgetAt(panel.Center());
    // The panel's centre must hit the view or something inside it; a dialog lying over the panel
    // fails this and keeps its buttons off the list.
    return at && at->gameObject && (at == view || at->gameObject->transform.IsChildOf(&view->gameObject->transform));
}

Button* KeyboardFocus::Focused() const {
    Button* b = focused_.Get();
    // The stored reference is kept, so a button covered for a while has the focus again once
    // uncovered.
    return b && CanTakeFocus(*b) ? b : nullptr;
}

void KeyboardFocus::Reachable(std::vector<Button*>& out) const {
    out.clear();
    UIRoot* root = Root();
    if (!root) return;
    std::vector<UIEntry> entries;
    root->Gather(entries, true);
    for (const UIEntry& e : entries) {
        auto* b = dynamic_cast<Button*>(e.widget);
        if (b && b != static_cast<const Widget*>(this) && CanTakeFocus(*b)) out.push_back(b);
    }
    std::stable_sort(out.begin(), out.end(), [](const Button* a, const Button* b) {
        const Vec2 ca = a->LayoutRect().Center(), cb = b->LayoutRect().Center();
        // Fixed bands give the sort a consistent order, which comparing height differences would
        // not. Centres at y 85 and 110 both fall in band 2 and are ordered by x.
        const float ra = std::floor(ca.y / kRowBand), rb = std::floor(cb.y / kRowBand);
        if (ra != rb) return ra < rb;
        return ca.x < cb.x;
    });
}

void KeyboardFocus::SetFocus(Button* button) {
    if (button && (!gameObject || button->Root() != Root())) return;
    focused_ = button;
    if (!button) return;
    if (ScrollView* view = ViewAbove(*button)) view->ScrollIntoView(button->LayoutRect(), 16.0f);
}

bool KeyboardFocus::Move(Direction direction) {
    std::vector<Button*> all;
    Reachable(all);
    if (all.empty()) return false;
    Button* from = Focused();
    if (!from) {
        const auto first = std::find_if(all.begin(), all.end(), [](const Button* b) { return b->focusFirst; });
        SetFocus(first != all.end() ? *first : all.front());
        return true;
    }
    Vec2 dir{};
    switch (direction) {
        case Direction::Up:
            dir = {0.0f, -1.0f};
            break;  // layout y grows downward
        case Direction::Down:
            dir = {0.0f, 1.0f};
            break;
        case Direction::Left:
            dir = {-1.0f, 0.0f};
            break;
        case Direction::Right:
            dir = {1.0f, 0.0f};
            break;
    }
    const Vec2 start = from->LayoutRect().Center();
    Button* best = nullptr;
    float bestScore = 0.0f;
    for (Button* b : all) {
        if (b == from) continue;
        const Vec2 d = b->LayoutRect().Center() - start;
        const float along = d.Dot(dir);
        // Leaves out buttons behind the start or practically level with it.
        if (along <= 1.0f) continue;
        // Since dir is a unit axis, the cross product is the sideways distance. Going right, a
        // button at (100, 0) scores 100 and one at (60, 30) scores 120, so the straight one wins.
        // Ties go to the earlier in reading order.
        const float score = along + 2.0f * std::fabs(d.Cross(dir));
        if (!best || score < bestScore) {
            best = b;
            bestScore = score;
        }
    }
    if (!best) return false;
    SetFocus(best);
    return true;
}

bool KeyboardFocus::Next(bool backwards) {
    std::vector<Button*> all;
    Reachable(all);
    if (all.empty()) return false;
    Button* from = Focused();
    auto it = std::find(all.begin(), all.end(), from);
    std::size_t i = 0;
    if (it != all.end()) {
        const std::size_t at = static_cast<std::size_t>(it - all.begin());
        // Adding the size before subtracting keeps the unsigned index from wrapping below zero:
        // from 0 of 5, backwards gives 4.
        i = backwards ? (at + all.size() - 1) % all.size() : (at + 1) % all.size();
    } else if (backwards) {
        i = all.size() - 1;
    }
    SetFocus(all[i]);
    // False also when the only reachable button already had the focus.
    return all[i] != from;
}

bool KeyboardFocus::Activate() {
    Button* b = Focused();
    if (!b) return false;
    // Calls the click handler directly with a default pointer, so the button never enters its
    // pressed state.
    b->OnClick(UIPointer{});
    return true;
}

template <typename Step>
void KeyboardFocus::Navigate(Step&& step) {
    // The first key after pointer use only shows where the focus is.
    if (!ringVisible_ && Focused()) {
        // With nothing focused this is skipped, and the first input chooses a button at once.
        ringVisible_ = true;
        return;
    }
    ringVisible_ = true;
    step();
}

namespace {

// The d-pad's direction, or the left stick's dominant axis past the threshold; −1 for none.
int HeldDirection(int pad) {
    using D = KeyboardFocus::Direction;
    if (Gamepads::Button(pad, GamepadButton::DPadUp)) return static_cast<int>(D::Up);
    if (Gamepads::Button(pad, GamepadButton::DPadDown)) return static_cast<int>(D::Down);
    if (Gamepads::Button(pad, GamepadButton::DPadLeft)) return static_cast<int>(D::Left);
    if (Gamepads::Button(pad, GamepadButton::DPadRight)) return static_cast<int>(D::Right);
    const Vec2 stick = Gamepads::LeftStick(pad);
    // The length of the whole stick vector is tested, so a diagonal push counts too; the larger
    // axis then decides, horizontal on a tie.
    if (stick.Length() < KeyboardFocus::StickThreshold) return -1;
    if (std::fabs(stick.x) >= std::fabs(stick.y)) return static_cast<int>(stick.x > 0.0f ? D::Right : D::Left);
    return static_cast<int>(stick.y > 0.0f ? D::Down : D::Up);  // controllers give y down, as the layout
}

}  // namespace

void KeyboardFocus::ReadGamepad(int pad, float dt) {
    PadRepeat& r = repeat_[static_cast<std::size_t>(pad)];
    if (!Gamepads::Connected(pad) || Gamepads::Claimed(pad)) {
        // Forgetting the held direction makes one still held when the pad is free again count as a
        // new press.
        r = {};
        return;
    }
    const int held = HeldDirection(pad);
    if (held < 0) {
        r = {};
    } else if (held != r.direction) {
        r.direction = held;
        r.wait = RepeatDelay;
        Navigate([&] { Move(static_cast<Direction>(held)); });
    } else if ((r.wait -= dt) <= 0.0f) {
        // Added and not assigned, so the overshoot carries over: a wait of -0.01 becomes 0.15 and
        // the average rate holds.
        r.wait += RepeatInterval;
        Navigate([&] { Move(static_cast<Direction>(held)); });
    }
    if (Gamepads::ButtonDown(pad, GamepadButton::A)) {
        if (ringVisible_ && Focused()) {
            Activate();
        } else {
            // While the ring is hidden, A does not click: it shows the existing focus, or picks a
            // first button when there is none.
            Navigate([&] {
                if (!Focused()) Move(Direction::Down);
            });
        }
    }
}

void KeyboardFocus::Update() {
    clock_ += Time::unscaledDeltaTime;
    // Done before any navigation is read, so a key or controller move in the same frame can show
    // the ring again.
    for (const PointerEvent& e : Input::PointerEvents())
        if (e.phase == PointerPhase::Down) ringVisible_ = false;

    for (int pad = 0; pad < Gamepads::kMaxPads; ++pad) ReadGamepad(pad, Time::unscaledDeltaTime);
    // Placed after the controllers, which this switch does not affect.
    if (keysActive && !keysActive()) return;

    const bool shift = Input::GetKey(SDL_SCANCODE_LSHIFT) || Input::GetKey(SDL_SCANCODE_RSHIFT);
    auto navigate = [this](auto&& step) { Navigate(step); };
    if (Input::GetKeyDown(SDL_SCANCODE_UP)) navigate([&] { Move(Direction::Up); });
    if (Input::GetKeyDown(SDL_SCANCODE_DOWN)) navigate([&] { Move(Direction::Down); });
    if (Input::GetKeyDown(SDL_SCANCODE_LEFT)) navigate([&] { Move(Direction::Left); });
    if (Input::GetKeyDown(SDL_SCANCODE_RIGHT)) navigate([&] { Move(Direction::Right); });
    if (Input::GetKeyDown(SDL_SCANCODE_TAB)) navigate([&] { Next(shift); });
    if (Input::GetKeyDown(SDL_SCANCODE_RETURN) || Input::GetKeyDown(SDL_SCANCODE_KP_ENTER) ||
        Input::GetKeyDown(SDL_SCANCODE_SPACE)) {
        // Unlike the controller's A, these keys click even when the ring was hidden.
        if (Focused()) {
            ringVisible_ = true;
            Activate();
        }
    }
}

void KeyboardFocus::Draw(Renderer& renderer, const WidgetPlacement& placement) {
    if (!ringVisible_) return;
    Button* b = Focused();
    if (!b) return;
    const float out = ringGap + ringWidth;
    UIRect r = b->LayoutRect();
    r = {r.x - out, r.y - out, r.w + 2.0f * out, r.h + 2.0f * out};
    WidgetPlacement bp;
    if (b->ComputePlacement(bp) && bp.clipped) {
        // The clip grows by the ring's reach; otherwise a button flush with the panel's edge would
        // lose that side of its ring.
        const UIRect clip{bp.clip.x - out, bp.clip.y - out, bp.clip.w + 2.0f * out, bp.clip.h + 2.0f * out};
        r = UIRect::Intersect(r, clip);
    }
    if (!(r.w > 0.0f && r.h > 0.0f)) return;
    // Swings between 0.6 and 1.0.
    const float pulse = 0.8f + 0.2f * std::sin(clock_ * 6.0f);
    Color c = ringColor;
    c.a *= pulse * placement.alpha;
    renderer.OutlineRect(r.x, r.y, r.w, r.h, c, ringWidth);
}

}  // namespace fw::engine
