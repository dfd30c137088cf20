/*
 * Keeps one list of the render components that exist and turns it into the sorted draw list for a
 * frame. Constructors add to the list and the destructor removes from it, so its raw, non-owning
 * pointers stay valid.
 */
#include "engine/render/render_component.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace fw::engine {

namespace {
struct Registry {
    std::vector<RenderComponent*> all;
    unsigned long long nextSerial = 0;
};
Registry& R() {
    static Registry registry;
    return registry;
}
}  // namespace

RenderComponent::RenderComponent() : serial_(++R().nextSerial) { R().all.push_back(this); }

// A copy takes a serial of its own, so it draws after its source when layer and order tie.
RenderComponent::RenderComponent(const RenderComponent& o)
    : Component(o), sortingLayer(o.sortingLayer), sortingOrder(o.sortingOrder), serial_(++R().nextSerial) {
    R().all.push_back(this);
}

RenderComponent::~RenderComponent() { std::erase(R().all, this); }

void RenderComponent::Collect(std::vector<RenderComponent*>& out) {
    out.clear();
    for (RenderComponent* c : R().all)
        if (c->gameObject && c->gameObject->InWorld() && c->IsActiveAndEnabled()) out.push_back(c);
    std::sort(out.begin(), out.end(), [](const RenderComponent* a, const RenderComponent* b) {
        if (a->sortingLayer != b->sortingLayer) return a->sortingLayer < b->sortingLayer;
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        // Serials are unique, so the order is total and std::sort needs no stability.
        return a->serial_ < b->serial_;
    });
}

}  // namespace fw::engine
