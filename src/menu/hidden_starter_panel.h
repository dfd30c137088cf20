#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace fw::engine {
class GameObject;
}

namespace fw {

/// A small holder, kept across scene loads, of one panel that a control or an animation of the
/// scene can hide on request (HiddenStarter). One instance: a later copy destroys its own
/// object when it starts.
class HiddenStarterPanel : public engine::Component {
public:
    static inline HiddenStarterPanel* instance = nullptr;
    /// The panel it hides.
    engine::Ref<engine::GameObject> panelStarter;

    /// Claims the single instance, or destroys this copy.
    void Start() override;
    void OnDestroy() override;
    /// Hides panelStarter.
    void HiddenStarter();
};

}  // namespace fw
