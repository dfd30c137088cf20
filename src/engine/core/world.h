#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/game_object.h"

namespace fw::engine {

/// Every object in play, and the per-frame phases the frame loop runs over them.
///
/// Objects made during a phase join the next phase; destruction waits for EndFrame, so nothing
/// is freed while something iterates over it.
class World {
public:
    /// Start pending components, then FixedUpdate / Update / LateUpdate of every active one.
    static void FixedUpdate();
    static void Update();
    static void LateUpdate();
    /// Applies the destructions that are due (and the ones their OnDestroy asked for).
    static void EndFrame();
    /// Destroys every object not kept across loads (scene change). Deferred-safe: call it only
    /// between phases.
    static void DestroySceneObjects();
    /// Destroys everything, kept objects included (shutdown, tests).
    static void Clear();

    /// Live objects in the world, roots and children, in creation order.
    static const std::vector<GameObject*>& Objects();
    static std::size_t ObjectCount();

    /// Called for every component that is being destroyed, before OnDestroy (routines, physics).
    using DestroyHook = void (*)(Component&);
    static void AddDestroyHook(DestroyHook hook);

    /// A component turned on and may need its Start (called by GameObject and Component).
    static void MarkPendingStart();

private:
    friend class GameObject;
    friend void Destroy(GameObject*, float);
    friend void Destroy(Component*, float);
    friend GameObject* Instantiate(const GameObject&, Transform*);
    static void Register(GameObject* obj);
    static void AddRoot(std::unique_ptr<GameObject> obj);
    static std::unique_ptr<GameObject> TakeRoot(GameObject* obj);
    static void ScheduleDestroy(GameObject* obj, float delay);
    static void ScheduleDestroy(Component* c, float delay);
    static void RunPendingStarts();
    static void EndOfLife(GameObject& obj, std::vector<GameObject*>& freed);
    static void EndOfLife(Component& c);
};

}  // namespace fw::engine
