/*
 * Builds a tile's widgets once and repaints them for whichever reward is to be shown. After Create
 * the tile is blank; SetItem fills it, clears an earlier win and leaves it transparent, Reveal
 * fades it in, and TickIt marks it won. The same tile can go through this cycle again with another
 * reward, as SetItem resets what the other two changed.
 */
#include "menu/reward_tile.h"

#include "data/game_data.h"
#include "engine/core/game_object.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/tween_kinds.h"
#include "menu/daily_sprites.h"
#include "menu/daily_widgets.h"
#include "menu/item_icons.h"

namespace fw {

using engine::GameObject;
using engine::Vec2;

// Most measures scale with `s`, the shorter side, so the parts keep their proportions on a tile
// that is not square. For a 200 by 240 tile, `s` is 200: the icon is 112 wide, the name text 30
// high, and the stars are 28 wide at x -60, -30, 0, 30 and 60.
RewardTile* RewardTile::Create(GameObject& parent, const std::string& name, Vec2 pos, Vec2 size) {
    GameObject* obj = parent.CreateChild(name);
    obj->transform.SetLocalPosition(pos);
    auto* bg = obj->AddComponent<engine::Sprite>("ui_armory_slot_gray", size.x, size.y);
    auto* tile = obj->AddComponent<RewardTile>();
    tile->sprBG = bg;
    const float s = std::min(size.x, size.y);
    tile->sprIcon = daily_ui::AddSprite(*obj, "Icon", "", {0.0f, -s * 0.1f}, {s * 0.56f, s * 0.56f});
    tile->lbName = daily_ui::AddText(*obj, "Name", {0.0f, size.y * 0.5f - s * 0.2f}, "", static_cast<int>(s * 0.15f));
    tile->lbName->maxWidth = size.x - 12.0f;
    tile->lbName->height = s * 0.22f;  // one line: larger text shrinks to it
    for (int i = 0; i < 5; ++i) {
        const float x = (static_cast<float>(i) - 2.0f) * s * 0.15f;
        tile->stars.push_back(daily_ui::AddSprite(*obj, "Star" + std::to_string(i), "ui_star_on",
                                                  {x, -size.y * 0.5f + s * 0.11f}, {s * 0.14f, s * 0.14f}));
    }
    tile->sprTick =
        daily_ui::AddSprite(*obj, "Tick", "ui_check", {size.x * 0.3f, -size.y * 0.3f}, {s * 0.34f, s * 0.34f});
    tile->sprTick->gameObject->SetActive(false);
    // Starts disabled so that the fade waits for Reveal.
    auto* fade = obj->AddComponent<engine::TweenAlpha>();
    fade->from = 0.0f;
    fade->to = 1.0f;
    fade->duration = 0.3f;
    fade->SetEnabled(false);
    tile->taph = fade;
    return tile;
}

// `rank` and `name` keep their initial 0 and empty text when the game data or the item is not
// found; the tile then shows the frame for rank 0, no stars and no name.
void RewardTile::SetItem(const ChestReward& r) {
    reward = r;
    int rank = 0;
    std::string name;
    if (r.IsItem()) {
        const GameData* data = GameData::instance;
        const Equipment* item = nullptr;
        if (data) {
            ItemIcons::EnsureRegistered(*data);
            if (r.Type() == ItemType::Outfit) item = data->GetStickmanPrefab(r.id, true);
            if (r.Type() == ItemType::Bow) item = data->GetBowPrefab(r.id);
            if (r.Type() == ItemType::Jewel) item = data->GetJewelPrefab(r.id);
        }
        if (item) {
            rank = item->Rank;
            name = item->EquipmentName;
        }
    } else {
        name = "+" + std::to_string(r.amount);
    }
    if (engine::Sprite* bg = sprBG.Get()) {
        bg->spriteName = r.IsItem() ? ItemIcons::RankFrame(rank) : "ui_armory_slot_gray";
        // Undoes the half opacity that TickIt may have left from an earlier reward.
        bg->color = engine::Color::White;
    }
    if (engine::Sprite* icon = sprIcon.Get()) icon->spriteName = RewardIconName(r);
    if (engine::Label* l = lbName.Get()) l->text = name;
    // An item of rank 3 lights stars 0 to 2 and hides the last two; currencies light none.
    for (std::size_t i = 0; i < stars.size(); ++i)
        if (engine::Sprite* star = stars[i].Get())
            star->gameObject->SetActive(r.IsItem() && static_cast<int>(i) < rank);
    if (engine::Sprite* tick = sprTick.Get()) tick->gameObject->SetActive(false);
    // Stopping the fade before resetting it holds the tile at zero opacity, so each SetItem needs
    // a Reveal after it for the tile to be seen.
    if (engine::TweenAlpha* fade = taph.Get()) {
        fade->SetEnabled(false);
        fade->ResetToBeginning();
    }
}

void RewardTile::Reveal() {
    if (engine::TweenAlpha* fade = taph.Get()) fade->Restart();
}

void RewardTile::TickIt() {
    if (engine::Sprite* bg = sprBG.Get()) bg->color = engine::Color{1.0f, 1.0f, 1.0f, 0.5f};
    if (engine::Sprite* tick = sprTick.Get()) tick->gameObject->SetActive(true);
}

// The check mark's own active flag is the only record of a win; a tile whose mark is gone counts
// as not ticked.
bool RewardTile::Ticked() const {
    const engine::Sprite* tick = sprTick.Get();
    return tick && tick->gameObject->ActiveSelf();
}

}  // namespace fw
