/*
 * Applies the eased value of each concrete tween to its target: the transform for position, scale
 * and rotation, the primary widget for alpha and colour, the Sprite for fill. The target is looked
 * up on each call, and a missing widget or sprite is reported once while the tween keeps running.
 */
#include "engine/ui/tween_kinds.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_root.h"

namespace fw::engine {

void TweenPosition::Sample(float t) {
    if (transform) transform->SetLocalPosition(Value(t));
}

void TweenScale::Sample(float t) {
    if (transform) transform->SetLocalScale(Value(t));
}

void TweenRotation::Sample(float t) {
    if (transform) transform->SetLocalRotation(Value(t));
}

void TweenAlpha::Sample(float t) {
    Widget* w = gameObject ? PrimaryWidget(*gameObject) : nullptr;
    if (!w) return ReportMissingTarget("widget");
    // The Back curves leave [0, 1], so a fade from 0 to 1 with BackOut would overshoot 1 without
    // the clamp.
    w->alpha = std::clamp(Value(t), 0.0f, 1.0f);
}

void TweenColor::Sample(float t) {
    Widget* w = gameObject ? PrimaryWidget(*gameObject) : nullptr;
    if (!w) return ReportMissingTarget("widget");
    w->color = Value(t);
}

void TweenFill::Sample(float t) {
    Sprite* s = gameObject ? gameObject->GetComponent<Sprite>() : nullptr;
    if (!s) return ReportMissingTarget("sprite");
    s->fillAmount = std::clamp(Value(t), 0.0f, 1.0f);
}

}  // namespace fw::engine
