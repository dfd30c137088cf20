#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace fw::engine {
class Button;
class CenterOnChild;
class GameObject;
class Label;
}  // namespace fw::engine

namespace fw {

class GridLevelItem;
class PanelsController;

/// The campaign map (panel 5 of the menu): one page per world of the level map, paged by a
/// swipe or by the two arrows, each page a grid of the world's levels with their stars.
///
/// The pages are rebuilt from the profile every time the panel opens, so what a match earned
/// shows on return. The first time it opens it turns to the furthest world the player has
/// reached.
class CampaignUI : public engine::Component {
public:
    engine::Ref<PanelsController> controller;
    /// The pages: entry i shows world i of the level map.
    std::vector<engine::Ref<GridLevelItem>> worlds;
    /// The paged view of the pages (a ScrollView with a CenterOnChild).
    engine::Ref<engine::GameObject> grdLevel;
    /// The centring component of grdLevel, taken the first time the panel opens.
    engine::Ref<engine::CenterOnChild> centerer;
    engine::Ref<engine::Label> lbWorld;
    /// The previous-world and next-world arrows.
    engine::Ref<engine::Button> sprLeft, sprRight;

    /// Builds the panel under `parent` (hidden) with one page per world of the game data.
    static CampaignUI* Create(engine::GameObject& parent, PanelsController& controller);

    /// Opening: every page is set from its world; the first time, the centring callbacks are
    /// subscribed and the furthest reached world is centred.
    void OnEnable() override;
    void OnDestroy() override;

    /// Back to the front screen.
    void Close();
    /// Centres the next (previous) page, animated; nothing at the last (first) page.
    void NextWorld();
    void PrevWorld();
    void SetWorldName(const std::string& wname);
    /// A page is being centred: its world's name shows and the background turns to that world.
    void Centering(engine::GameObject* g);
    /// The centring has finished: both arrows usable, then the one at an end of the pages
    /// (the right one checked first) shows "ui_campain_btn_back" and ignores touches.
    void CenterDone();

    /// The index in `worlds` of the centred page, or −1.
    int CenteredIndex() const;

private:
    void CenterOnIndex(int index, bool instant);
    bool subscribed_ = false;
    engine::ListenerId centerListener_ = 0, doneListener_ = 0;
};

}  // namespace fw
