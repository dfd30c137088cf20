#pragma once

#include "engine/core/component.h"

namespace fw {

/// On a scene that opens with an app-open ad: asks the bridge for it when it starts.
class CheckAOA : public engine::Component {
public:
    void Start() override;
};

}  // namespace fw
