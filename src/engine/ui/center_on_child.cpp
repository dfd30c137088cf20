/*
 * Moves a scroll view's content so that a chosen child sits at the panel's centre. Recenter picks
 * the nearest child and hands it to CenterOn, which works out the content's target position and
 * raises onCenter. Update then closes the distance frame by frame until it snaps and raises
 * onFinished.
 */
#include "engine/ui/center_on_child.h"

#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_root.h"

namespace fw::engine {

namespace {
Vec2 OriginInLayout(const GameObject& obj) {
    WidgetPlacement p;
    return UIPlacementOf(obj, nullptr, p, true) ? p.toLayout.Apply({0.0f, 0.0f}) : Vec2{};
}
}  // namespace

ScrollView* CenterOnChild::View() const { return gameObject ? gameObject->GetComponent<ScrollView>() : nullptr; }

void CenterOnChild::Recenter() {
    ScrollView* view = View();
    GameObject* content = view ? view->Content() : nullptr;
    if (!content) return;
    const Vec2 centre = view->LayoutRect().Center();
    GameObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const auto& child : content->Children()) {
        if (!child->ActiveSelf() || child->Destroying()) continue;
        float d = view->Mask(OriginInLayout(*child) - centre).SqrLength();
        // Strictly less, so of two equally near children the earlier one wins.
        if (d < bestDistance) {
            bestDistance = d;
            best = child.get();
        }
    }
    if (best) CenterOn(best);
}

void CenterOnChild::CenterOn(GameObject* child, bool instant) {
    ScrollView* view = View();
    GameObject* content = view ? view->Content() : nullptr;
    if (!content || !child || child->Parent() != content) {
        Log::Error("CenterOnChild: " + std::string(child ? child->name : "null") +
                   " is not a child of the scroll view's content; nothing to centre");
        return;
    }
    // Measure how far the content has to move, then aim its local position there.
    const Vec2 start = content->transform.LocalPosition();
    // The content is really moved, its new local position is read as the target, and the old one
    // is put back. This leaves the conversion from layout to local coordinates to the view.
    view->MoveContent(view->LayoutRect().Center() - OriginInLayout(*child));
    target_ = content->transform.LocalPosition();
    content->transform.SetLocalPosition(start);
    view->StopMomentum();
    centered_ = child;
    moving_ = true;
    onCenter.Invoke(child);
    if (instant) {
        content->transform.SetLocalPosition(target_);
        moving_ = false;
        onFinished.Invoke(child);
    }
}

void CenterOnChild::Update() {
    if (!moving_) return;
    ScrollView* view = View();
    GameObject* content = view ? view->Content() : nullptr;
    // Without content the move ends and onFinished is not raised.
    if (!content) {
        moving_ = false;
        return;
    }
    const float dt = Time::unscaledDeltaTime;
    Vec2 pos = content->transform.LocalPosition();
    // With strength 10 and a 0.1 s frame, e^-1 or about 37% of the distance remains: 100 becomes
    // 37. Two frames of 0.05 s give the same result.
    pos = target_ + (pos - target_) * std::exp(-springStrength * dt);
    if ((pos - target_).SqrLength() < 0.25f) {
        content->transform.SetLocalPosition(target_);
        // Cleared before the event, so a handler can start another move and have it stay running.
        moving_ = false;
        onFinished.Invoke(centered_.Get());
        return;
    }
    content->transform.SetLocalPosition(pos);
}

}  // namespace fw::engine
