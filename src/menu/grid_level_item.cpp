/*
 * Builds one page of level buttons for the campaign map and fills it for a given world. Create
 * makes a fixed number of buttons once; SetItem reuses them for whichever world it is given.
 */
#include "menu/grid_level_item.h"

#include <algorithm>

#include "data/player_data.h"
#include "data/world.h"
#include "engine/core/game_object.h"
#include "engine/ui/grid.h"
#include "engine/ui/widget.h"
#include "menu/level_item.h"
#include "menu/menu_widgets.h"

namespace fw {

GridLevelItem* GridLevelItem::Create(engine::GameObject& parent, float width, float height, int slots, int perLine) {
    engine::GameObject* page = menu::AddObject(parent, "WorldPage");
    // An invisible widget the size of the page: the paged view measures its content by it, so
    // every page is exactly one view wide whatever its levels.
    page->AddComponent<engine::Widget>()->SetSize(width, height);
    auto* grid_ = page->AddComponent<GridLevelItem>();
    // Division rounded up: 20 slots at 6 per line give (20 + 5) / 6 = 4 lines. No slots still
    // count as one line, so the height is never divided by zero.
    const int lines = std::max(1, (slots + perLine - 1) / std::max(perLine, 1));
    const float cellW = width / static_cast<float>(perLine);
    // The cap stops a few rows from stretching: 1200 wide at 6 per line gives cells 200 wide and
    // at most 132 high.
    const float cellH = std::min(height / static_cast<float>(lines), cellW * 0.66f);
    engine::GameObject* cells = menu::AddObject(*page, "Grid");
    auto* layout = cells->AddComponent<engine::Grid>();
    layout->cellWidth = cellW;
    layout->cellHeight = cellH;
    layout->maxPerLine = perLine;
    layout->centered = true;
    for (int k = 0; k < slots; ++k) grid_->items.push_back(LevelItem::Create(*cells, cellW * 0.8f, cellH * 0.9f));
    layout->Reposition();
    return grid_;
}

void GridLevelItem::SetItem(const World& world) {
    WordID = world.id;
    // Levels beyond the slots made in Create get no button.
    for (int k = 0; k < static_cast<int>(items.size()); ++k) {
        LevelItem* item = items[static_cast<std::size_t>(k)].Get();
        if (!item) continue;
        const bool used = k < world.LevelCount();
        item->gameObject->SetActive(used);
        if (used)
            item->SetItem(world.id, k, PlayerData::GetCampaignStar(world.id, k),
                          PlayerData::IsCampaignUnlocked(world.id, k));
    }
    if (auto* grid = gameObject->GetComponentInChildren<engine::Grid>(true)) grid->Reposition();
}

}  // namespace fw
