#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/vec2.h"
#include "engine/ui/widget.h"

namespace fw::engine {
class GameObject;
}

namespace fw {

/// The left-handed layout of a match screen: while GameSettings::LeftHanded is on, the controls
/// a thumb reaches for (the skill buttons and the potion) sit at the left edge of the screen and
/// the bars mirror to the other side, out from under that hand. The fighters keep their sides.
/// It follows the setting at once, also in the middle of a match.
///
/// The screen lists its pieces in their right-handed places, as built:
/// - Mirror(obj): the object goes to the mirror place across the screen's middle, its whole
///   subtree mirrored with it (positions, pivots, text alignment, bars filling from the other
///   end). Mirroring twice gives the right-handed layout back.
/// - Place(obj, anchor, position): the object goes to this place instead (the potion, which
///   joins the skills at the left edge rather than crossing to the right).
class HandedLayout : public engine::Component {
public:
    void Mirror(engine::GameObject& obj);
    void Place(engine::GameObject& obj, engine::Anchor leftAnchor, engine::Vec2 leftPosition);

    /// Lays the screen out for the hand the setting names now.
    void Refresh();
    /// True while the left-handed layout is shown.
    bool LeftHanded() const { return left_; }

    /// Mirrors `obj` and its subtree across the root area's middle, as described above.
    static void MirrorTree(engine::GameObject& obj);

    void Awake() override;
    void OnDestroy() override;

private:
    struct Placed {
        engine::Ref<engine::GameObject> object;
        engine::Anchor leftAnchor, rightAnchor;
        engine::Vec2 leftPosition, rightPosition;
    };
    void Apply(bool left);
    static void MoveTo(engine::GameObject& obj, engine::Anchor anchor, engine::Vec2 position);

    std::vector<engine::Ref<engine::GameObject>> mirrored_;
    std::vector<Placed> placed_;
    engine::ListenerId listener_ = 0;
    bool left_ = false;
};

}  // namespace fw
