/*
 * Runs burn or poison as a coroutine: Set stores the values, then starts Tick, which reads them
 * after each wait.
 */
#include "combat/damage_over_time.h"

#include "combat/stickman.h"
#include "engine/core/game_object.h"

namespace fw {

void DamageOverTime::Set(Stickman* a, Stickman* v, float amount, std::int32_t kind, float seconds) {
    attacker = a;
    victim = v;
    damage = amount;
    type = kind;
    duration = seconds;
    aliveTime = 0.0f;
    StartRoutine(Tick());
}

engine::Routine DamageOverTime::Tick() {
    while (aliveTime < duration) {
        co_await engine::WaitSeconds(TickSeconds);
        aliveTime += TickSeconds;
        // Damage 10 deals 2 a tick. Both references are looked up again, as either fighter may be
        // gone by now.
        if (Stickman* v = victim.Get()) v->TakeDamageFromOtherResources(damage * TickSeconds, attacker.Get(), type);
    }
    co_await engine::WaitSeconds(1.0f);
    engine::Destroy(gameObject);
}

}  // namespace fw
