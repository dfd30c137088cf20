#pragma once

#include "engine/core/component.h"
#include "engine/core/vec2.h"

namespace fw::engine {
class TweenPosition;
class TweenRotation;
class TweenScale;
}  // namespace fw::engine

namespace fw {

/// Flutter of a wing cosmetic: a slow breathing scale and a small drift of the position, each
/// a ping-pong tween on game time with the smoothstep curve, whose length and reach are drawn
/// at start. The tweens are added to the same object when it has none.
class WingAnimation : public engine::Component {
public:
    engine::TweenScale* scaleTween = nullptr;
    engine::TweenPosition* positionTween = nullptr;

    void Start() override;
    void RemapReferences(const engine::CloneMap& map) override;
};

/// Flap of a wing cosmetic: its rotation swings between z + a and z + b degrees, a in −4..−2
/// and b in 1..3 (whole numbers), over 1.2 to 2.5 s, smoothstep ping-pong on game time.
class WingAnimation2 : public engine::Component {
public:
    engine::TweenRotation* rotationTween = nullptr;

    void Start() override;
    void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace fw
