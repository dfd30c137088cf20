#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace fw {

class LevelItem;
struct World;

/// One world's page of the campaign map: a grid of level buttons in level order.
class GridLevelItem : public engine::Component {
public:
    /// The page's level slots, in level order.
    std::vector<engine::Ref<LevelItem>> items;
    /// The world the page shows.
    int WordID = 0;

    /// Builds a page (`width` × `height` layout pixels, its centre at its origin) with `slots`
    /// level buttons, `perLine` to a row, under `parent`.
    static GridLevelItem* Create(engine::GameObject& parent, float width, float height, int slots, int perLine);

    /// Shows world `world`: slot k < LevelCount is set from the profile (stars and unlock) and
    /// shown, the rest hidden; the grid is laid out again so hidden slots leave no gaps.
    void SetItem(const World& world);
};

}  // namespace fw
