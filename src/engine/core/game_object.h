#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace fw::engine {

/// A named thing in the world: a transform, a tag, a layer, an active flag and components.
///
/// Objects in the world are owned by the world (roots) or by their parent (children); a template
/// made with CreateTemplate is owned by whoever holds it and gets no callbacks until copied into
/// the world with Instantiate. Destroy is deferred to the end of the frame.
class GameObject : public Object {
public:
    /// Makes an object in the world, under `parent` when given (keeping local values zero).
    static GameObject* Create(std::string name, GameObject* parent = nullptr);
    /// Makes a template root outside the world. Children made with CreateChild belong to it.
    static std::unique_ptr<GameObject> CreateTemplate(std::string name);
    /// Makes a child in the same place as this object (the world or the same template).
    GameObject* CreateChild(std::string name);

    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    Transform transform;

    bool CompareTag(std::string_view t) const { return tag == t; }
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    /// Activating delivers Awake (first time) and OnEnable to the subtree's components that turn
    /// active; deactivating delivers OnDisable and ends their routines.
    void SetActive(bool active);
    bool InWorld() const { return inWorld_; }
    /// True from Destroy until the end of the frame.
    bool Destroying() const { return destroying_; }

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        if constexpr (std::is_copy_constructible_v<T>) {
            c->cloner = [](const Component& from) -> std::unique_ptr<Component> {
                return std::make_unique<T>(static_cast<const T&>(from));
            };
        }
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }

    template <typename T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (!c->destroying_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <typename T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (!c->destroying_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    /// This object first, then its descendants depth-first.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && inWorld_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (auto& child : children_)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && inWorld_) return;
        GetComponents(out);
        for (auto& child : children_) child->GetComponentsInChildren(out, includeInactive);
    }
    template <typename T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    GameObject* Parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return children_; }
    GameObject* Root() { return parent_ ? parent_->Root() : this; }

    /// First object in the world with this name (roots and children), or nullptr.
    static GameObject* Find(std::string_view name);
    /// Every live object in the world with this tag.
    static void FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out);

private:
    friend class World;
    friend class Transform;
    friend GameObject* Instantiate(const GameObject&, Transform*);
    friend void DontDestroyOnLoad(GameObject*);
    GameObject(std::string name, bool inWorld);

    void Attach(std::unique_ptr<Component> c);
    void SetParentInternal(GameObject* parent);
    /// Sets the parent pointer of the object and of its transform (ownership is the caller's).
    void LinkParent(GameObject* parent) {
        parent_ = parent;
        transform.parent_ = parent ? &parent->transform : nullptr;
    }
    void RefreshActive(bool parentActive);
    void CloneInto(GameObject& copy, CloneMap& map) const;
    /// Delivers Awake (first time) and OnEnable to a component whose object is now active.
    static void Activate(Component& c);
    static void CollectWorldSetup(GameObject& obj, bool parentActive, std::vector<GameObject*>& order);

    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool inWorld_ = false;
    bool destroying_ = false;
    bool keepOnLoad_ = false;
};

/// Maps each object and component of a template to its copy, for RemapReferences.
class CloneMap {
public:
    template <typename T>
    Ref<T> Map(const Ref<T>& original) const {
        return Ref<T>(static_cast<T*>(MapRaw(original.Get())));
    }
    template <typename T>
    T* Map(T* original) const {
        return static_cast<T*>(MapRaw(original));
    }
    /// The copy of `original`; the original itself when it lies outside the template.
    const Object* MapRaw(const Object* original) const;
    Object* MapRaw(Object* original) const { return const_cast<Object*>(MapRaw(static_cast<const Object*>(original))); }
    Transform* MapTransform(Transform* original) const;

private:
    friend class GameObject;
    std::unordered_map<const Object*, Object*> map_;
};

/// Copies `original` with its children and components into the world, under `parent`
/// (or at the root), keeping the local values. The copy's components are awoken after the
/// whole copy exists. Components whose type cannot be copied are left out with a warning.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
/// Copies the object a component sits on; returns the copy's matching component.
template <typename T>
T* Instantiate(const T& componentOfTemplate, Transform* parent = nullptr) {
    const GameObject& go = *componentOfTemplate.gameObject;
    GameObject* copy = Instantiate(go, parent);
    // The matching component sits at the same index on the copy.
    const auto& src = go.Components();
    for (std::size_t i = 0; i < src.size(); ++i)
        if (src[i].get() == &componentOfTemplate)
            return i < copy->Components().size() ? dynamic_cast<T*>(copy->Components()[i].get()) : nullptr;
    return nullptr;
}

/// Destroys the object and its children at the end of the frame in which `delay` game seconds
/// have passed (0: this frame). Null and already destroyed objects are ignored.
void Destroy(GameObject* obj, float delay = 0.0f);
/// Detaches and destroys one component at the end of the frame.
void Destroy(Component* component, float delay = 0.0f);
/// Keeps the object's root across scene loads.
void DontDestroyOnLoad(GameObject* obj);

/// The single-instance rule of long-lived services: the first copy becomes `T::instance` and is
/// kept across scene loads; a later copy destroys its own object and returns false.
/// Call from Awake; call ReleaseSingleInstance from OnDestroy.
template <typename T>
bool ClaimSingleInstance(T* self) {
    if (T::instance && T::instance != self) {
        Destroy(self->gameObject);
        return false;
    }
    T::instance = self;
    DontDestroyOnLoad(self->gameObject);
    return true;
}
template <typename T>
void ReleaseSingleInstance(T* self) {
    if (T::instance == self) T::instance = nullptr;
}

}  // namespace fw::engine
