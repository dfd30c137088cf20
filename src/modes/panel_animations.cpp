/*
 * Rewinds the whole list before the staggered start, so tweens awaiting their turn already sit at
 * their beginning.
 */
#include "modes/panel_animations.h"

#include "modes/tween_sequence.h"

namespace fw {

void PanelAnimations::OnEnable() {
    for (const auto& ref : tweener)
        if (engine::Tween* t = ref.Get()) RewindTween(*t);
    StartRoutine(PlayTweensInTurn(tweener, delayTime));
}

}  // namespace fw
