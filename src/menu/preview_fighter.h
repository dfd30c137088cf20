#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace fw::engine {
class GameObject;
class Widget;
}  // namespace fw::engine

namespace fw {

class Stickman;

/// A display fighter wearing an outfit of the blue set with a bow and jewel 0, standing in the
/// world over a spot of a panel: scale 45, 25 units below the spot, in display mode. Put it on
/// the panel's object: the fighter shows while the panel does and follows the spot on screen
/// (one unit of the spot is one layout pixel, whatever the window).
///
/// The fighter is drawn on the "UpOfUp" layer: the panel's UI root must sit below that layer for
/// the fighter to show in front of it.
class PreviewFighter : public engine::Component {
public:
    static constexpr float Scale = 45.0f;
    static constexpr float Drop = 25.0f;

    /// The widget the fighter stands on.
    engine::Ref<engine::Widget> spot;
    /// The world object that carries the fighter.
    engine::Ref<engine::GameObject> dummy;
    engine::Ref<Stickman> dummyStickman;

    /// Rebuilds the fighter unless it already wears `outfitID` and holds `bowID`. Returns whether
    /// it was rebuilt. An id the catalogue does not know leaves no fighter (reported in the log).
    bool Show(int outfitID, int bowID);
    /// The outfit and bow shown; −1 without a fighter.
    int OutfitShown() const;
    int BowShown() const;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Place();
};

}  // namespace fw
