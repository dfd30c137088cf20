/*
 * Keeps the object tree, decides which objects are active and copies whole subtrees. A parent owns
 * its children and World owns the live roots; template trees stay outside World, run no callbacks
 * here and can serve as sources for Instantiate. Activation flows down through RefreshActive, and
 * Activate delivers Awake and OnEnable for Attach, RefreshActive and Instantiate alike.
 * Instantiate builds the copy as a template, then puts it in the world, remaps its references and
 * only then wakes it.
 */
#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/core/world.h"

namespace fw::engine {

GameObject::GameObject(std::string n, bool inWorld) : name(std::move(n)), inWorld_(inWorld) {
    transform.gameObject = this;
}

GameObject::~GameObject() {
    // Children first, then components: a component's destructor may still look at its children.
    children_.clear();
    components_.clear();
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    // CreateChild calls back here only for an object in the world, so handing over a template
    // parent cannot loop.
    if (parent && !parent->inWorld_) return parent->CreateChild(std::move(name));
    auto obj = std::unique_ptr<GameObject>(new GameObject(std::move(name), true));
    GameObject* raw = obj.get();
    World::Register(raw);
    if (parent) {
        raw->LinkParent(parent);
        raw->activeInHierarchy_ = parent->activeInHierarchy_;
        parent->children_.push_back(std::move(obj));
    } else {
        World::AddRoot(std::move(obj));
    }
    return raw;
}

std::unique_ptr<GameObject> GameObject::CreateTemplate(std::string name) {
    return std::unique_ptr<GameObject>(new GameObject(std::move(name), false));
}

GameObject* GameObject::CreateChild(std::string childName) {
    if (inWorld_) return Create(std::move(childName), this);
    auto obj = std::unique_ptr<GameObject>(new GameObject(std::move(childName), false));
    obj->LinkParent(this);
    obj->activeInHierarchy_ = activeInHierarchy_;
    GameObject* raw = obj.get();
    children_.push_back(std::move(obj));
    return raw;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    c->gameObject = this;
    c->transform = &transform;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    // On a template or an inactive object the component stays in stage Created; for an object in
    // the world, a later activation runs its Awake.
    if (inWorld_ && activeInHierarchy_ && !destroying_) Activate(*raw);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::RefreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_;
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (inWorld_ && !destroying_) {
        // Indexed, with the size read each time, because a callback may add components and
        // reallocate the vector; c itself stays put, as the vector holds only pointers.
        for (std::size_t i = 0; i < components_.size(); ++i) {
            Component& c = *components_[i];
            if (c.destroying_) continue;
            if (now) {
                Activate(c);
            } else {
                RoutineScheduler::StopAll(&c);
                if (c.callbacksOn_) {
                    // Cleared before the call: if OnDisable reactivates the object, Activate must
                    // find the flag off to deliver OnEnable.
                    c.callbacksOn_ = false;
                    c.OnDisable();
                }
            }
            if (activeInHierarchy_ != now) return;  // a callback flipped us again; it finished the job
        }
    }
    // A child whose own switch is off computes false either way and returns early, so its subtree
    // is left alone.
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActive(activeInHierarchy_);
}

void GameObject::SetParentInternal(GameObject* parent) {
    if (parent == parent_) return;
    if (parent && parent->inWorld_ != inWorld_) {
        Log::Error("SetParent: " + name + " and " + parent->name +
                   " are not both in the world (a template cannot mix with live objects)");
        return;
    }
    // Holds ownership between the old list and the new one; returning in between would destroy the
    // object.
    std::unique_ptr<GameObject> self;
    if (parent_) {
        auto& siblings = parent_->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& p) { return p.get() == this; });
        self = std::move(*it);
        siblings.erase(it);
    } else if (inWorld_) {
        self = World::TakeRoot(this);
    } else {
        Log::Error("SetParent: the template root " + name + " is owned by its holder and cannot move");
        return;
    }
    LinkParent(parent);
    if (parent) {
        parent->children_.push_back(std::move(self));
    } else {
        World::AddRoot(std::move(self));
    }
    transform.Touch(Transform::kAllKept);  // a new parent: new world values for the whole subtree
    RefreshActive(parent ? parent->activeInHierarchy_ : true);
}

// Inactive objects are found too; of several with the same name, the first in World's list wins.
GameObject* GameObject::Find(std::string_view n) {
    for (GameObject* o : World::Objects())
        if (!o->destroying_ && o->name == n) return o;
    return nullptr;
}

void GameObject::FindGameObjectsWithTag(std::string_view t, std::vector<GameObject*>& out) {
    for (GameObject* o : World::Objects())
        if (!o->destroying_ && o->tag == t) out.push_back(o);
}

void GameObject::CloneInto(GameObject& copy, CloneMap& map) const {
    map.map_[this] = &copy;
    copy.tag = tag;
    copy.layer = layer;
    copy.activeSelf_ = activeSelf_;
    copy.transform.SetLocalPosition(transform.LocalPosition());
    copy.transform.SetLocalRotation(transform.LocalRotation());
    copy.transform.SetLocalScale(transform.LocalScale());
    for (const auto& c : components_) {
        if (c->destroying_) continue;
        if (!c->cloner) {
            Log::Warning("Instantiate: a component of " + name + " cannot be copied and is left out");
            continue;
        }
        std::unique_ptr<Component> clone = c->cloner(*c);
        clone->cloner = c->cloner;
        clone->gameObject = &copy;
        clone->transform = &copy.transform;
        map.map_[c.get()] = clone.get();
        // Added directly, not through Attach: Awake must wait until the whole copy exists and its
        // references are remapped. A clone made through Component's copy constructor begins in
        // stage Created, so it gets an Awake of its own.
        copy.components_.push_back(std::move(clone));
    }
    for (const auto& child : children_) {
        if (child->destroying_) continue;
        auto childCopy = std::unique_ptr<GameObject>(new GameObject(child->name, false));
        childCopy->LinkParent(&copy);
        GameObject* raw = childCopy.get();
        copy.children_.push_back(std::move(childCopy));
        child->CloneInto(*raw, map);
    }
}

const Object* CloneMap::MapRaw(const Object* original) const {
    if (!original) return nullptr;
    auto it = map_.find(original);
    // An object outside the copied tree maps to itself, so references to the rest of the world
    // survive.
    return it == map_.end() ? original : it->second;
}

Transform* CloneMap::MapTransform(Transform* original) const {
    if (!original || !original->gameObject) return original;
    // Transforms are not entered in the map, so the owning object is looked up and its transform
    // taken.
    auto* go = static_cast<GameObject*>(const_cast<Object*>(MapRaw(original->gameObject)));
    return &go->transform;
}

void GameObject::Activate(Component& c) {
    if (c.stage_ == Component::Stage::Created) {
        // Advanced before the call, so an Awake that toggles its object or component does not run
        // twice.
        c.stage_ = Component::Stage::Awoken;
        c.Awake();
    }
    // Awake may have disabled the component or deactivated its object, so the state is checked
    // only after it.
    if (c.enabled_ && !c.callbacksOn_ && !c.destroying_ && c.gameObject->ActiveInHierarchy()) {
        c.callbacksOn_ = true;
        World::MarkPendingStart();
        c.OnEnable();
    }
}

void GameObject::CollectWorldSetup(GameObject& obj, bool parentActive, std::vector<GameObject*>& order) {
    obj.inWorld_ = true;
    // Set directly, with no callbacks. A root switched off gives false for each descendant, even
    // one whose own switch is on.
    obj.activeInHierarchy_ = parentActive && obj.ActiveSelf();
    order.push_back(&obj);
    for (auto& child : obj.Children()) CollectWorldSetup(*child, obj.activeInHierarchy_, order);
}

GameObject* Instantiate(const GameObject& original, Transform* parent) {
    auto copy = std::unique_ptr<GameObject>(new GameObject(original.name, false));
    CloneMap map;
    original.CloneInto(*copy, map);
    GameObject* root = copy.get();
    GameObject* parentObj = parent ? parent->gameObject : nullptr;
    if (parentObj && !parentObj->inWorld_) {
        Log::Error("Instantiate: the parent " + parentObj->name + " is a template; the copy goes to the root");
        parentObj = nullptr;
    }
    std::vector<GameObject*> order;
    GameObject::CollectWorldSetup(*root, parentObj ? parentObj->activeInHierarchy_ : true, order);
    for (GameObject* o : order) World::Register(o);
    if (parentObj) {
        root->LinkParent(parentObj);
        root->transform.Drop(Transform::kAllKept);
        parentObj->children_.push_back(std::move(copy));
    } else {
        World::AddRoot(std::move(copy));
    }
    // A pass of its own over the whole copy, because an Awake may follow a reference into any part
    // of it.
    for (GameObject* o : order)
        for (auto& c : o->components_) c->RemapReferences(map);
    for (GameObject* o : order) {
        if (!o->Alive() || !o->activeInHierarchy_) continue;
        // Components added by an Awake are reached as well; Activate skips what it has already
        // delivered.
        for (std::size_t i = 0; i < o->components_.size(); ++i) GameObject::Activate(*o->components_[i]);
    }
    return root;
}

void Destroy(GameObject* obj, float delay) {
    // Template objects are ignored, since they belong to their holder and not to World.
    if (!obj || !obj->Alive() || obj->Destroying() || !obj->InWorld()) return;
    World::ScheduleDestroy(obj, delay);
}

void Destroy(Component* component, float delay) {
    if (!component || !component->Alive() || component->Destroying()) return;
    World::ScheduleDestroy(component, delay);
}

void DontDestroyOnLoad(GameObject* obj) {
    // The flag goes on the root, whichever object of the tree is passed in.
    if (obj) obj->Root()->keepOnLoad_ = true;
}

}  // namespace fw::engine
