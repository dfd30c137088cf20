/*
 * Switches a component on and off and ties its routines to its lifetime. SetEnabled delivers the
 * callbacks itself only on an active object in the world; otherwise it just stores the flag, which
 * GameObject reads when the object is activated.
 */
#include "engine/core/component.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/core/world.h"

namespace fw::engine {

Component::~Component() { RoutineScheduler::StopAll(this); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!gameObject || !gameObject->InWorld() || !gameObject->ActiveInHierarchy() || destroying_) return;
    if (enabled) {
        if (stage_ == Stage::Created) {
            stage_ = Stage::Awoken;
            Awake();
        }
        // Awake may have called SetEnabled itself, so both flags are read again; otherwise a
        // component that disables itself in Awake would still get OnEnable.
        if (enabled_ && !callbacksOn_) {
            callbacksOn_ = true;
            World::MarkPendingStart();
            OnEnable();
        }
    } else if (callbacksOn_) {
        callbacksOn_ = false;
        OnDisable();
    }
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && gameObject && gameObject->ActiveInHierarchy() && !destroying_;
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // Checks the object, not enabled_: a disabled component on an active object can still start
    // routines.
    if (!gameObject || !gameObject->InWorld() || !gameObject->ActiveInHierarchy()) {
        Log::Warning("Routine not started: object " + (gameObject ? gameObject->name : std::string("?")) +
                     " is inactive");
        return {};
    }
    return {RoutineScheduler::Start(this, std::move(routine))};
}

void Component::StopRoutine(RoutineHandle handle) {
    if (handle) RoutineScheduler::Stop(this, handle.id);
}

void Component::StopAllRoutines() { RoutineScheduler::StopAll(this); }

}  // namespace fw::engine
