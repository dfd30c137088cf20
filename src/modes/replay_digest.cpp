/*
 * Folds the fight's numbers into one 64-bit hash by walking the world's objects in their stored
 * order, so a changed order shows as well as a changed value.
 */
#include "modes/replay_digest.h"

#include <cstring>

#include "combat/arrow.h"
#include "combat/stickman.h"
#include "combat/stickman_part.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace fw {

namespace {
// FNV-1a over the bits of the floats: order-sensitive and exact.
struct Fnv {
    std::uint64_t h = 1469598103934665603ull;
    void Add(float v) {
        std::uint32_t bits;
        // The bits are hashed, not the value, so 0.0 and -0.0 count as different.
        std::memcpy(&bits, &v, sizeof bits);
        for (int i = 0; i < 4; ++i) h = (h ^ ((bits >> (8 * i)) & 0xFF)) * 1099511628211ull;
    }
    void Add(engine::Vec2 v) {
        Add(v.x);
        Add(v.y);
    }
};
}  // namespace

std::uint64_t MatchDigest() {
    Fnv fnv;
    for (engine::GameObject* obj : engine::World::Objects()) {
        // Objects already being destroyed no longer belong to the fight and would otherwise change
        // the hash.
        if (obj->Destroying()) continue;
        if (obj->GetComponent<StickmanPart>()) {
            fnv.Add(obj->transform.Position());
            fnv.Add(obj->transform.Rotation());
        }
        if (obj->GetComponent<Arrow>()) fnv.Add(obj->transform.Position());
        if (const Stickman* s = obj->GetComponent<Stickman>()) {
            fnv.Add(s->PlayerCurrentHealth);
            fnv.Add(s->PlayerCurrentMana);
            fnv.Add(s->damage_dealt);
        }
    }
    return fnv.h;
}

}  // namespace fw
