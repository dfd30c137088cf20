#include "engine/core/world.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"

namespace fw::engine {

namespace {

struct Delayed {
    Ref<GameObject> obj;
    Ref<Component> comp;
    double due;
};

struct WorldState {
    std::vector<std::unique_ptr<GameObject>> roots;
    std::vector<GameObject*> objects;
    std::vector<Ref<GameObject>> doomedObjects;
    std::vector<Ref<Component>> doomedComponents;
    std::vector<Delayed> delayed;
    std::vector<World::DestroyHook> hooks;
    bool pendingStarts = false;
};

WorldState& W() {
    static WorldState state;
    return state;
}

}  // namespace

void World::Register(GameObject* obj) {
    W().objects.push_back(obj);
    W().pendingStarts = true;
}

void World::AddRoot(std::unique_ptr<GameObject> obj) { W().roots.push_back(std::move(obj)); }

std::unique_ptr<GameObject> World::TakeRoot(GameObject* obj) {
    auto& roots = W().roots;
    auto it = std::find_if(roots.begin(), roots.end(), [obj](const auto& p) { return p.get() == obj; });
    if (it == roots.end()) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*it);
    roots.erase(it);
    return owned;
}

const std::vector<GameObject*>& World::Objects() { return W().objects; }
std::size_t World::ObjectCount() { return W().objects.size(); }
void World::AddDestroyHook(DestroyHook hook) { W().hooks.push_back(hook); }

void World::ScheduleDestroy(GameObject* obj, float delay) {
    if (delay > 0.0f) {
        W().delayed.push_back({Ref<GameObject>(obj), {}, Time::time + delay});
        return;
    }
    obj->destroying_ = true;
    W().doomedObjects.emplace_back(obj);
}

void World::ScheduleDestroy(Component* c, float delay) {
    if (delay > 0.0f) {
        W().delayed.push_back({{}, Ref<Component>(c), Time::time + delay});
        return;
    }
    c->destroying_ = true;
    W().doomedComponents.emplace_back(c);
}

namespace {

template <typename Visit>
void ForEachLiveComponent(Visit visit) {
    auto& objects = W().objects;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        GameObject* o = objects[i];
        if (o->Destroying() || !o->ActiveInHierarchy()) continue;
        const auto& comps = o->Components();
        for (std::size_t j = 0; j < comps.size(); ++j) {
            if (!o->ActiveInHierarchy()) break;
            visit(*comps[j]);
        }
    }
}

}  // namespace

// Start runs before a component's first FixedUpdate or Update; one made during Update waits
// for the next frame and gets no LateUpdate before then.
#define FW_WORLD_PHASE(NAME, STARTS)                                                      \
    void World::NAME() {                                                                  \
        if (STARTS) RunPendingStarts();                                                   \
        auto& objects = W().objects;                                                      \
        const std::size_t n = objects.size();                                             \
        for (std::size_t i = 0; i < n; ++i) {                                             \
            GameObject* o = objects[i];                                                   \
            if (o->destroying_ || !o->activeInHierarchy_) continue;                       \
            auto& comps = o->components_;                                                 \
            const std::size_t m = comps.size();                                           \
            for (std::size_t j = 0; j < m; ++j) {                                         \
                Component* c = comps[j].get();                                            \
                if (c->callbacksOn_ && c->stage_ == Component::Stage::Started) c->NAME(); \
            }                                                                             \
        }                                                                                 \
    }

FW_WORLD_PHASE(FixedUpdate, true)
FW_WORLD_PHASE(Update, true)
FW_WORLD_PHASE(LateUpdate, false)
#undef FW_WORLD_PHASE

void World::MarkPendingStart() { W().pendingStarts = true; }

void World::RunPendingStarts() {
    // Start may make or enable more components; they raise the flag again.
    while (W().pendingStarts) {
        W().pendingStarts = false;
        ForEachLiveComponent([](Component& c) {
            if (c.stage_ == Component::Stage::Awoken && c.callbacksOn_) {
                c.stage_ = Component::Stage::Started;
                c.Start();
            }
        });
    }
}

void World::EndOfLife(GameObject& obj, std::vector<GameObject*>& freed) {
    // Every component hears OnDisable then OnDestroy, the object's own before its children's.
    for (std::size_t i = 0; i < obj.components_.size(); ++i) EndOfLife(*obj.components_[i]);
    for (std::size_t i = 0; i < obj.children_.size(); ++i) EndOfLife(*obj.children_[i], freed);
    obj.destroying_ = true;
    obj.EndLife();
    freed.push_back(&obj);
}

void World::EndOfLife(Component& c) {
    if (!c.Alive()) return;
    c.destroying_ = true;
    if (c.callbacksOn_) {
        c.callbacksOn_ = false;
        c.OnDisable();
    }
    RoutineScheduler::StopAll(&c);
    for (DestroyHook hook : W().hooks) hook(c);
    if (c.stage_ != Component::Stage::Created) c.OnDestroy();
    c.EndLife();
}

void World::EndFrame() {
    WorldState& w = W();
    // Delayed destructions that are due join this frame's list.
    std::erase_if(w.delayed, [](Delayed& d) {
        if (d.due > Time::time) return !d.obj && !d.comp;
        if (GameObject* o = d.obj.Get()) Destroy(o);
        if (Component* c = d.comp.Get()) Destroy(c);
        return true;
    });
    if (w.doomedObjects.empty() && w.doomedComponents.empty()) return;

    std::vector<GameObject*> freed;
    std::vector<GameObject*> tops;
    // OnDestroy may destroy more; keep going until nothing new is asked for.
    while (!w.doomedObjects.empty() || !w.doomedComponents.empty()) {
        std::vector<Ref<GameObject>> objs;
        objs.swap(w.doomedObjects);
        std::vector<Ref<Component>> comps;
        comps.swap(w.doomedComponents);
        for (auto& r : comps)
            if (Component* c = r.Get()) EndOfLife(*c);
        for (auto& r : objs) {
            GameObject* o = r.Get();
            if (!o) continue;
            tops.push_back(o);
            EndOfLife(*o, freed);
        }
    }
    // Drop the dead from the flat list before any memory goes away.
    std::erase_if(w.objects, [](GameObject* o) { return !o->Alive(); });
    // Components destroyed on their own (their object lives on) are detached now.
    for (GameObject* o : w.objects) std::erase_if(o->components_, [](const auto& c) { return !c->Alive(); });
    // Free each destroyed subtree once, from its highest destroyed object.
    for (GameObject* o : tops) {
        bool ancestorFreed = false;
        for (GameObject* p = o->parent_; p; p = p->parent_)
            if (!p->Alive()) ancestorFreed = true;
        if (ancestorFreed) continue;
        if (o->parent_) {
            auto& siblings = o->parent_->children_;
            std::erase_if(siblings, [o](const auto& p) { return p.get() == o; });
        } else {
            TakeRoot(o);  // the returned owner frees it here
        }
    }
}

void World::DestroySceneObjects() {
    for (auto& root : W().roots)
        if (!root->keepOnLoad_) Destroy(root.get());
    EndFrame();
}

void World::Clear() {
    // OnDestroy may make new objects (a death effect, say); clear those too, a bounded number
    // of rounds so a component that always makes another cannot hang the shutdown.
    for (int round = 0; round < 8 && !W().roots.empty(); ++round) {
        for (auto& root : W().roots) Destroy(root.get());
        EndFrame();
    }
    W().delayed.clear();
    RoutineScheduler::Clear();
}

}  // namespace fw::engine
