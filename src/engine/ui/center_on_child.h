#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/vec2.h"

namespace fw::engine {

class GameObject;
class ScrollView;

/// Put beside a ScrollView: brings one of the content's children to the centre of the panel
/// with a spring, and after every drag centres the child nearest to the centre.
///
/// Runs on real time. The spring is exponential: the remaining distance falls by
/// e^(−springStrength × seconds) and the move ends, exactly centred, within half a pixel.
class CenterOnChild : public Component {
public:
    /// 1/s, > 0.
    float springStrength = 10.0f;
    /// Raised when a child is picked to be centred (before it moves).
    Event<GameObject*> onCenter;
    /// Raised once the centred child has arrived.
    Event<GameObject*> onFinished;

    /// Centres the content's active child nearest to the panel's centre (along the scroll axis).
    void Recenter();
    /// Starts bringing `child` (a direct child of the content) to the centre; `instant` puts it
    /// there now and raises both events at once.
    void CenterOn(GameObject* child, bool instant = false);
    /// Ends the move where it is (a new drag began).
    void Stop() { moving_ = false; }

    /// The child last picked (null when none or destroyed).
    GameObject* CenteredObject() const { return centered_.Get(); }
    bool Centering() const { return moving_; }

    void Update() override;
    void OnDisable() override { moving_ = false; }

private:
    ScrollView* View() const;

    Ref<GameObject> centered_;
    Vec2 target_{};  // the content's local position that centres the child
    bool moving_ = false;
};

}  // namespace fw::engine
