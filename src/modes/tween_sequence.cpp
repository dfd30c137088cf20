#include "modes/tween_sequence.h"

namespace fw {

void RewindTween(engine::Tween& tween) {
    tween.Play(true);  // the beginning is the start of playing forward
    tween.SetEnabled(false);
    tween.ResetToBeginning();
}

engine::Routine PlayTweensInTurn(std::vector<engine::Ref<engine::Tween>> tweens, float gap) {
    for (std::size_t i = 0; i < tweens.size(); ++i) {
        if (engine::Tween* t = tweens[i].Get()) t->PlayForward();
        co_await engine::WaitSeconds(gap);
    }
}

}  // namespace fw
