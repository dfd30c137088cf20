#pragma once

#include <memory>

namespace fw::engine {

/// Base of everything that lives in the world and can be destroyed (GameObject, Component).
/// Carries the life token that Ref<T> handles watch.
class Object {
public:
    Object() : alive_(std::make_shared<char>(0)) {}
    /// A copy is a new object with a life of its own.
    Object(const Object&) : alive_(std::make_shared<char>(0)) {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() = default;

    /// False once the object has been destroyed (its handles read null).
    bool Alive() const { return alive_ != nullptr; }
    std::weak_ptr<const void> LifeToken() const { return alive_; }

protected:
    /// Ends the object's life: every Ref to it reads null from now on.
    void EndLife() { alive_.reset(); }

private:
    std::shared_ptr<const void> alive_;
};

/// A handle to a GameObject or Component that reads null once the target is destroyed.
/// Hold other objects by Ref across frames and routine waits, never by raw pointer.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target) {
        if (target) life_ = static_cast<const Object*>(target)->LifeToken();
    }
    template <typename U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

    /// The target, or nullptr once it has been destroyed.
    T* Get() const { return ptr_ && !life_.expired() ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() {
        ptr_ = nullptr;
        life_.reset();
    }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<const void> life_;
};

}  // namespace fw::engine
