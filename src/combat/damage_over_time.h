#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace fw {

class Stickman;

/// Burn or poison on a fighter: a component on the effect object (a child of the victim's
/// platform). Every 0.2 s for `duration` seconds it deals damage × 0.2 through
/// victim.TakeDamageFromOtherResources, credited to the attacker; 1 s after the last tick it
/// destroys its object. Ticks on a dead (or destroyed) victim do nothing.
class DamageOverTime : public engine::Component {
public:
    /// Type values, the same as TakeDamageFromOtherResources's.
    static constexpr std::int32_t Fire = 1;
    static constexpr std::int32_t Toxic = 2;
    static constexpr float TickSeconds = 0.2f;

    engine::Ref<Stickman> attacker;
    engine::Ref<Stickman> victim;
    /// Base amount; each tick deals a fifth of it.
    float damage = 0.0f;
    /// Seconds of ticking (4 for burn and poison).
    float duration = 4.0f;
    std::int32_t type = Fire;
    /// Seconds ticked so far.
    float aliveTime = 0.0f;

    /// Fills the fields and starts ticking. The object must be active in the world.
    void Set(Stickman* attacker, Stickman* victim, float damage, std::int32_t type, float duration);

private:
    engine::Routine Tick();
};

}  // namespace fw
