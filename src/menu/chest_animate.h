#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/vec2.h"

namespace fw::engine {
class GameObject;
class TweenScale;
}  // namespace fw::engine

namespace fw {

class CongratsPanelUI;

/// A chest model of the reveal: each time it is shown it drops in closed and shakes harder and
/// harder, rattling, then bursts open by itself (or at once when tapped) and tells the panel.
class ChestAnimate : public engine::Component {
public:
    engine::Ref<CongratsPanelUI> controller;
    /// The closed and open looks.
    engine::Ref<engine::GameObject> closeg, openg;
    /// The drop-in, replayed each time the chest is shown.
    engine::Ref<engine::TweenScale> tween;
    /// Real seconds of shaking before it opens by itself.
    float shakeSeconds = 1.3f;

    /// Builds a chest of `kind` ("common", "rare", "epic") under `parent` at `position`.
    static ChestAnimate* Create(engine::GameObject& parent, const char* kind, engine::Vec2 position,
                                CongratsPanelUI& controller);

    /// Closed look, open look hidden, the drop-in from its start, the shaking from its start.
    void OnEnable() override;
    void Update() override;
    /// Switches to the open look and calls the panel's OpenChest (once per showing).
    void OpenIt();
    bool IsOpen() const { return opened_; }
    /// The rotation the shake gives at `seconds` into it (degrees): a quick rock that grows.
    static float ShakeAngle(float seconds, float shakeSeconds);

private:
    float shaken_ = 0.0f;
    int rattles_ = 0;
    bool opened_ = false;
};

}  // namespace fw
