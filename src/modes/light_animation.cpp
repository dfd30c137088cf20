/*
 * Recolours the listed lights at random in an endless routine that each OnEnable starts.
 */
#include "modes/light_animation.h"

#include "engine/core/random.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/widget.h"

namespace fw {

void LightAnimation::OnEnable() { StartRoutine(Blink()); }

engine::Routine LightAnimation::Blink() {
    for (;;) {
        // Read afresh each round, so the palette may change while the routine runs; when it is
        // empty the lights keep their colours.
        const int n = static_cast<int>(lightColor.size());
        if (n > 0) {
            for (const auto& ref : sprRends)
                if (engine::SpriteRenderer* s = ref.Get())
                    s->tint = lightColor[static_cast<std::size_t>(engine::Random::Range(0, n))];
            for (const auto& ref : uiLights)
                if (engine::Widget* w = ref.Get())
                    w->color = lightColor[static_cast<std::size_t>(engine::Random::Range(0, n))];
        }
        co_await engine::WaitSeconds(kBlinkSeconds);
    }
}

}  // namespace fw
