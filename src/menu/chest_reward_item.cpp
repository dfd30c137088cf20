/*
 * Builds a reward tile once and then refills it for different rewards. SetItem chooses the icon,
 * name, stars, frame and halo, and leaves the tile faded out; Run or ShowNow then makes it
 * visible, with or without a flight. The look of an item comes from its catalogue entry, while a
 * currency needs only its type and amount. A caller that lays tiles out must do so before Run,
 * because Run takes the tile's current position as its destination.
 */
#include "menu/chest_reward_item.h"

#include <string>

#include "data/game_data.h"
#include "engine/core/game_object.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/tween_kinds.h"
#include "menu/item_icons.h"
#include "menu/shop_widgets.h"

namespace fw {

using engine::GameObject;
using engine::Vec2;

namespace {

// Looks the reward up in the game data by type and id. The result is null for currencies and while
// no GameData instance exists, which callers turn into rank 0 and an empty name.
const Equipment* Template(const ChestReward& r) {
    const GameData* data = GameData::instance;
    if (!data) return nullptr;
    switch (r.Type()) {
        case ItemType::Outfit:
            return data->GetStickmanPrefab(r.id, true);
        case ItemType::Bow:
            return data->GetBowPrefab(r.id);
        case ItemType::Jewel:
            return data->GetJewelPrefab(r.id);
        default:
            return nullptr;
    }
}

}  // namespace

ChestRewardItem* ChestRewardItem::Create(GameObject& parent, Vec2 position, float size) {
    GameObject* obj = shop::AddObject(parent, "ChestRewardItem", position);
    auto* item = obj->AddComponent<ChestRewardItem>();
    item->home_ = position;
    // The tile's primary widget carries the fade for everything on it.
    auto* bg = obj->AddComponent<engine::Sprite>("ui_armory_slot_gray", size, size);
    item->sprBG = bg;
    // A halo behind high ranks, in their colour, breathing.
    engine::Sprite* glow = shop::AddSprite(*obj, "Glow", "ui_reward_glow", {}, {size * 1.7f, size * 1.7f});
    // Below the frame's own depth, so that the halo shows around the tile and not over it.
    glow->depth = -1;
    auto* breathe = glow->gameObject->AddComponent<engine::TweenScale>();
    breathe->from = {0.9f, 0.9f};
    breathe->to = {1.1f, 1.1f};
    breathe->duration = 0.8f;
    breathe->style = engine::TweenStyle::PingPong;
    item->sprGlow = glow;
    // The parts scale with the tile: at a size of 196 the icon is about 129 wide, a star cell
    // about 31 and the halo about 333.
    const float icon = size * 0.66f;
    item->sprIconBow = shop::AddSprite(*obj, "Bow", "", {0, -size * 0.04f}, {icon, icon});
    item->sprIconChar = shop::AddSprite(*obj, "Char", "", {0, -size * 0.06f}, {icon, icon});
    item->sprIconJewel = shop::AddSprite(*obj, "Jewel", "", {0, -size * 0.04f}, {icon * 0.8f, icon * 0.8f});
    item->sprGold = shop::AddSprite(*obj, "Gold", "ui_coin", {0, -size * 0.06f}, {icon, icon});
    item->sprDiamond = shop::AddSprite(*obj, "Diamond", "ui_diamond", {0, -size * 0.06f}, {icon, icon});
    item->sprMana = shop::AddSprite(*obj, "Mana", "ui_mana_potion", {0, -size * 0.06f}, {icon, icon});

    GameObject* stars = shop::AddObject(*obj, "Stars", {0, size * 0.36f});
    auto* grid = stars->AddComponent<engine::Grid>();
    grid->cellWidth = size * 0.16f;
    grid->cellHeight = size * 0.16f;
    grid->centered = true;
    item->gridStar = grid;
    for (int i = 0; i < 5; ++i)
        item->starObject[i] =
            shop::AddSprite(*stars, "Star", "ui_star_on", {}, {size * 0.17f, size * 0.17f})->gameObject;

    engine::Label* name = shop::AddText(*obj, "Name", {0, size * 0.5f + 30.0f}, "", 28);
    name->maxWidth = size * 1.25f;
    item->lbName = name;

    auto* fly = obj->AddComponent<engine::TweenPosition>();
    fly->duration = 0.32f;
    fly->ease = engine::Ease::EaseOut;
    // The flight, the fade and the pop are all built disabled, so a new tile stays still until Run
    // restarts them.
    fly->SetEnabled(false);
    item->tpos = fly;
    auto* fade = obj->AddComponent<engine::TweenAlpha>();
    fade->from = 0.0f;
    fade->to = 1.0f;
    fade->duration = 0.2f;
    fade->SetEnabled(false);
    item->taph = fade;
    auto* pop = obj->AddComponent<engine::TweenScale>();
    pop->from = {0.4f, 0.4f};
    pop->to = {1.0f, 1.0f};
    pop->duration = 0.36f;
    pop->ease = engine::Ease::BackOut;
    pop->SetEnabled(false);
    item->tpop = pop;
    return item;
}

std::int32_t ChestRewardItem::RankOf(const ChestReward& reward) {
    const Equipment* t = Template(reward);
    return t ? t->Rank : 0;
}

void ChestRewardItem::SetItem(const ChestReward& reward) {
    reward_ = reward;
    // The tile is reused, so the icon of the previous reward has to go before the new one is
    // chosen.
    for (auto* icon :
         {sprIconBow.Get(), sprIconChar.Get(), sprIconJewel.Get(), sprGold.Get(), sprDiamond.Get(), sprMana.Get()})
        if (icon) icon->gameObject->SetActive(false);
    engine::Sprite* shown = nullptr;
    std::string name;
    switch (reward.Type()) {
        case ItemType::Gold:
            shown = sprGold.Get();
            break;
        case ItemType::Diamond:
            shown = sprDiamond.Get();
            break;
        case ItemType::ManaPotion:
            shown = sprMana.Get();
            break;
        case ItemType::Outfit:
            shown = sprIconChar.Get();
            // Item icons are named from the id: outfit 12 uses "char12", bow 12 "bow12" and jewel
            // 12 "12_item". Currency icons keep the sprite set in Create.
            if (shown) shown->spriteName = "char" + std::to_string(reward.id);
            break;
        case ItemType::Bow:
            shown = sprIconBow.Get();
            if (shown) shown->spriteName = "bow" + std::to_string(reward.id);
            break;
        case ItemType::Jewel:
            shown = sprIconJewel.Get();
            if (shown) shown->spriteName = std::to_string(reward.id) + "_item";
            break;
    }
    if (shown) shown->gameObject->SetActive(true);

    const bool item = reward.IsItem();
    // Currencies count as rank 0, which also keeps the halo off below.
    const std::int32_t rank = item ? RankOf(reward) : 0;
    if (item) {
        const Equipment* t = Template(reward);
        name = t ? t->EquipmentName : std::string();
    } else {
        // An amount of 250 reads "+250".
        name = "+" + std::to_string(reward.amount);
    }
    if (engine::Label* l = lbName.Get()) l->text = name;
    if (engine::Grid* g = gridStar.Get()) {
        g->gameObject->SetActive(item);
        // Rank 3 lights stars 0, 1 and 2. The grid is laid out afterwards, so it works on the new
        // set of stars.
        for (int i = 0; i < 5; ++i)
            if (GameObject* star = starObject[i].Get()) star->SetActive(i < rank);
        g->Reposition();
    }
    if (engine::Sprite* bg = sprBG.Get()) {
        bg->spriteName = item ? ItemIcons::RankFrame(rank) : "ui_armory_slot_gray";
        // Clears the half-opacity tint that TickIt may have left on the frame.
        bg->color = engine::Color::White;
    }
    if (engine::Sprite* glow = sprGlow.Get()) {
        // Ranks below 4 have no halo; rank 4 gets purple, and 5 or more gets gold.
        glow->gameObject->SetActive(rank >= 4);
        glow->color = rank >= 5 ? engine::Color::FromBytes(255, 214, 80) : engine::Color::FromBytes(200, 130, 255);
    }
    if (engine::TweenAlpha* fade = taph.Get()) {
        // Rewinding puts the fade at alpha 0, and disabling it holds the tile there until it is
        // shown.
        fade->ResetToBeginning();
        fade->SetEnabled(false);
    }
}

void ChestRewardItem::Run(Vec2 start) {
    // Read again here because a grid may have moved the tile since Create. Calling Run during a
    // flight would take the passing position as the destination.
    home_ = transform->LocalPosition();
    if (engine::TweenPosition* fly = tpos.Get()) {
        fly->from = start;
        fly->to = home_;
        fly->Restart();
    }
    // The three tweens start together with different lengths: 0.2 s for the fade, 0.32 s for the
    // flight and 0.36 s for the pop.
    if (engine::TweenAlpha* fade = taph.Get()) fade->Restart();
    if (engine::TweenScale* pop = tpop.Get()) pop->Restart();
}

void ChestRewardItem::ShowNow() {
    // SetItem leaves the alpha at 0, so it is raised by hand, and the fade is disabled so that it
    // does not write its own value over it.
    if (engine::Sprite* bg = sprBG.Get()) bg->alpha = 1.0f;
    if (engine::TweenAlpha* fade = taph.Get()) fade->SetEnabled(false);
    transform->SetLocalScale({1.0f, 1.0f});
}

void ChestRewardItem::TickIt() {
    // Within this class the tint lasts until the next SetItem sets the frame back to white.
    if (engine::Sprite* bg = sprBG.Get()) bg->color = engine::Color{1.0f, 1.0f, 1.0f, 0.5f};
}

}  // namespace fw
