#pragma once

// Shared state of the physics layer, for its own source files only.

#include <cstdint>
#include <memory>
#include <vector>

#include <box2d/box2d.h>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/physics/physics_world.h"

namespace fw::engine {

class BoxCollider2D;
class HingeJoint2D;
class Rigidbody2D;

/// A begin or end of contact recorded during the step, delivered after it.
struct ContactEvent {
    enum class Kind : std::uint8_t { TriggerEnter, TriggerExit, CollisionEnter, CollisionExit };
    Kind kind = Kind::TriggerEnter;
    Ref<BoxCollider2D> a, b;
    int pointCount = 0;
    Vec2 points[2];
    Vec2 normal;  // from a toward b
    Vec2 velocityA, velocityB;
};

/// Two colliders whose trigger contact is touching, and the step it began in.
struct TriggerPair {
    BoxCollider2D* a = nullptr;
    BoxCollider2D* b = nullptr;
    std::int64_t since = 0;
};

/// Records Box2D's contact callbacks; never touches the world itself (it is locked then).
class ContactRecorder : public b2ContactListener {
public:
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
};

/// Clears the components' pointers to Box2D objects that Box2D destroys along with a body.
class DestructionRecorder : public b2DestructionListener {
public:
    void SayGoodbye(b2Joint* joint) override;
    void SayGoodbye(b2Fixture* fixture) override;
};

struct PhysicsState {
    std::unique_ptr<b2World> world;
    ContactRecorder contacts;
    DestructionRecorder destruction;
    b2Body* ground = nullptr;  // anchor of joints without a connected body
    Vec2 gravity = PhysicsWorld::kDefaultGravity;

    // Components that own Box2D objects, in the order they made them.
    std::vector<Rigidbody2D*> bodies;
    bool bodiesUnsorted = false;
    std::vector<BoxCollider2D*> colliders;
    std::vector<HingeJoint2D*> joints;
    std::uint64_t nextSerial = 1;

    struct Queued {
        Ref<Component> target;
        PhysicsWorld::Apply apply = nullptr;
        bool* flag = nullptr;
    };
    std::vector<Queued> queue, applying;

    std::vector<ContactEvent> events, delivering;
    std::vector<TriggerPair> pairs;

    std::int64_t stepIndex = 0;
    bool stepping = false;
    bool dispatching = false;
    bool hookAdded = false;
};

namespace physics {

/// True when the object or an ancestor is on its way out (destroyed at the end of this frame).
inline bool Doomed(const GameObject* go) {
    for (; go; go = go->Parent())
        if (go->Destroying()) return true;
    return false;
}

template <typename T>
void Unregister(std::vector<T*>& list, T* item) {
    std::erase(list, item);
}

}  // namespace physics

}  // namespace fw::engine
