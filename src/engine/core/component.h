#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/ref.h"

namespace fw::engine {

class GameObject;
class Transform;
class Routine;
class BoxCollider2D;
struct Collision2D;
class CloneMap;

/// Returned by StartRoutine; pass it to StopRoutine. 0 is never a live routine.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

/// A piece of behaviour or data attached to a GameObject.
///
/// Lifecycle, all on the main thread:
/// - Awake: once, when the component first exists on an active object in the world
///   (at once in AddComponent or Instantiate, otherwise at the first activation).
/// - OnEnable / OnDisable: whenever the component becomes active-and-enabled or stops being so.
/// - Start: once, before the component's first FixedUpdate or Update.
/// - FixedUpdate per physics step, Update and LateUpdate per frame, while active and enabled.
/// - OnDestroy: once, when the object or the component is destroyed (at the end of the frame).
/// Routines started by a component end when its object is deactivated or destroyed.
class Component : public Object {
public:
    Component() = default;
    Component(const Component& o) : Object(o), enabled_(o.enabled_) {}
    Component& operator=(const Component&) = delete;
    ~Component() override;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    /// Physics callbacks, delivered after the step that caused them.
    virtual void OnTriggerEnter2D(BoxCollider2D& /*other*/) {}
    virtual void OnTriggerStay2D(BoxCollider2D& /*other*/) {}
    virtual void OnTriggerExit2D(BoxCollider2D& /*other*/) {}
    virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
    virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}

    /// After Instantiate: point references into the template at the copy's objects.
    /// Called on every copied component before any Awake of the copy.
    virtual void RemapReferences(const CloneMap& /*map*/) {}

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    /// Enabled, on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const;
    /// True from Destroy until the end of the frame.
    bool Destroying() const { return destroying_; }

    /// Starts `routine`, running it at once up to its first wait. The component owns it.
    RoutineHandle StartRoutine(Routine routine);
    /// Ends the routine at the next safe point (at once when it is waiting); unknown handles
    /// and handles of finished routines are ignored.
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    /// The object this component is attached to, and its transform.
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;

    /// Deep copy used by Instantiate (set by AddComponent; null for non-copyable types).
    using Cloner = std::unique_ptr<Component> (*)(const Component&);
    Cloner cloner = nullptr;

private:
    friend class GameObject;
    friend class World;
    enum class Stage : std::uint8_t { Created, Awoken, Started };
    bool enabled_ = true;
    bool callbacksOn_ = false;  // OnEnable delivered and OnDisable not yet
    bool destroying_ = false;
    Stage stage_ = Stage::Created;
};

}  // namespace fw::engine
