/*
 * Restarts a dialog's entrance tweens whenever its object is enabled, passing over references that
 * are unset.
 */
#include "modes/dialog_animations.h"

#include "modes/tween_sequence.h"

namespace fw {

void DialogAnimations::OnEnable() {
    for (engine::Tween* t : {static_cast<engine::Tween*>(tscl.Get()), static_cast<engine::Tween*>(tapl.Get()),
                             static_cast<engine::Tween*>(tpos.Get())}) {
        if (!t) continue;
        // A tween that has already finished would otherwise have nothing left to play.
        RewindTween(*t);
        t->PlayForward();
    }
}

}  // namespace fw
