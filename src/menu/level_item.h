#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace fw::engine {
class Button;
class Label;
class Sprite;
class GameObject;
}  // namespace fw::engine

namespace fw {

/// One level button of the campaign map: the level number on an open face, or a locked face,
/// and up to three stars.
class LevelItem : public engine::Component {
public:
    /// Stars a level can earn.
    static constexpr int StarCount = 3;

    engine::Ref<engine::Label> lbLevel;
    std::vector<engine::Ref<engine::Sprite>> sprStar;
    /// The button face.
    engine::Ref<engine::Sprite> sprItem;
    int idLevel = 0;
    int idWorld = 0;
    bool unlocked = false;

    /// Builds a level button (a Button with this component) under `parent`.
    static LevelItem* Create(engine::GameObject& parent, float width, float height);

    /// Open: face "ui_campain_box_map_active", the number level + 1, star k yellow when k <
    /// star. Locked: face "ui_campain_box_map_locked", every star gray, no number.
    void SetItem(int world, int level, int star, bool unlocked_);
    /// The button's click: an open level starts through GameData::LoadGame(0, world, level); a
    /// locked one does nothing.
    void ClickItem();
};

}  // namespace fw
