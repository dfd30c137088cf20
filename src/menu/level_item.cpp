/*
 * Builds a campaign level tile and starts its level on a click. Create assembles the button,
 * number and stars in their locked look; SetItem must then give the tile its world and level,
 * which ClickItem passes to GameData::LoadGame.
 */
#include "menu/level_item.h"

#include <string>

#include "data/game_data.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "menu/menu_widgets.h"

namespace fw {

LevelItem* LevelItem::Create(engine::GameObject& parent, float width, float height) {
    engine::GameObject* obj = menu::AddObject(parent, "Level");
    auto* button = obj->AddComponent<engine::Button>("ui_campain_box_map_locked", width, height * 0.72f);
    button->dragScrollView = true;  // a drag over the tiles turns the page
    auto* item = obj->AddComponent<LevelItem>();
    item->sprItem = button;
    item->lbLevel = menu::AddText(*obj, "Number", {0.0f, -height * 0.05f}, "", 52);
    const float star = height * 0.26f;
    for (int k = 0; k < StarCount; ++k) {
        // Centres a row of three: with height 100 a star is 26 wide and they stand at x = -27.3, 0
        // and 27.3, the middle one shifted by 3.12 in y.
        const float x = (static_cast<float>(k) - 1.0f) * star * 1.05f;
        const float y = height * 0.36f + (k == 1 ? star * 0.12f : 0.0f);
        item->sprStar.push_back(menu::AddSprite(*obj, "Star", "ui_campain_box_star_gray", {x, y}, {star, star}));
    }
    engine::Ref<LevelItem> self(item);
    button->onClick.Add([self] {
        if (LevelItem* i = self.Get()) i->ClickItem();
    });
    return item;
}

// Levels count from 0, so level 4 reads "5". Two stars light k = 0 and 1; a locked tile hides its
// number and shows grey stars whatever `star` says.
void LevelItem::SetItem(int world, int level, int star, bool unlocked_) {
    idWorld = world;
    idLevel = level;
    unlocked = unlocked_;
    if (engine::Sprite* face = sprItem.Get())
        face->spriteName = unlocked ? "ui_campain_box_map_active" : "ui_campain_box_map_locked";
    if (engine::Label* number = lbLevel.Get()) {
        number->gameObject->SetActive(unlocked);
        number->text = std::to_string(level + 1);
    }
    for (int k = 0; k < static_cast<int>(sprStar.size()); ++k)
        if (engine::Sprite* s = sprStar[static_cast<std::size_t>(k)].Get())
            s->spriteName = unlocked && k < star ? "ui_campain_box_star_yellow" : "ui_campain_box_star_gray";
}

void LevelItem::ClickItem() {
    if (!unlocked) return;
    if (GameData* data = GameData::instance) data->LoadGame(0, idWorld, idLevel);
}

}  // namespace fw
