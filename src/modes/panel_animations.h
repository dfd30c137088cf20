#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/tween.h"

namespace fw {

/// A panel's entrance: each time its object is shown, every tween of `tweener` goes back to its
/// start, then they play forward one after another in list order, `delayTime` seconds apart.
class PanelAnimations : public engine::Component {
public:
    std::vector<engine::Ref<engine::Tween>> tweener;
    /// Game seconds waited after each start.
    float delayTime = 0.1f;

    void OnEnable() override;
};

}  // namespace fw
