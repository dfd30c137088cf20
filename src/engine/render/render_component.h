#pragma once

#include <vector>

#include "engine/core/component.h"

namespace fw::engine {

class Renderer;

/// A component that draws. Every live, active and enabled one is drawn each rendered frame in
/// the order (sortingLayer, sortingOrder, creation).
class RenderComponent : public Component {
public:
    RenderComponent();
    RenderComponent(const RenderComponent& o);
    ~RenderComponent() override;

    /// Draws the component. The renderer's transform is the identity (window pixels) on entry;
    /// set the one you need.
    virtual void Render(Renderer& renderer) = 0;

    int sortingLayer = 0;
    int sortingOrder = 0;

    /// The components to draw this frame, sorted.
    static void Collect(std::vector<RenderComponent*>& out);

private:
    unsigned long long serial_;
};

}  // namespace fw::engine
