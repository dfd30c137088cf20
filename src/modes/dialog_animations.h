#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/tween_kinds.h"

namespace fw {

/// A dialog's entrance, replayed each time its object is shown: the scale, alpha and position
/// tweens that are set go back to their starts and play forward, in that order.
class DialogAnimations : public engine::Component {
public:
    engine::Ref<engine::TweenScale> tscl;
    engine::Ref<engine::TweenAlpha> tapl;
    engine::Ref<engine::TweenPosition> tpos;

    void OnEnable() override;
};

}  // namespace fw
