/*
 * Builds the item tile as a template outside the world, copies it, and fills each copy from an
 * inventory item and its catalogue template. A copy first has its references moved to its own
 * children, then wires its button on waking; after that SetItem may be called any number of times.
 * A tap travels from the button through the tile to the owning armory.
 */
#include "menu/armory_slot.h"

#include "data/game_data.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "menu/armory_ui.h"
#include "menu/item_icons.h"

namespace fw {

using Color = engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {

// Starts hidden and without a sprite name; SetItem gives the name to the one icon it shows.
engine::Sprite* IconChild(GameObject& root, const char* name) {
    GameObject* o = root.CreateChild(name);
    o->transform.SetLocalPosition({0.0f, -2.0f});
    o->SetActive(false);
    return o->AddComponent<engine::Sprite>("", 160.0f, 160.0f);
}

}  // namespace

// The pointer leads into the GameData catalogue, so the caller doesn't own it, and tiles showing
// the same item id share one template.
Equipment* ArmoryTemplate(const InventoryItem& item) {
    GameData* data = GameData::instance;
    if (!data) return nullptr;
    switch (item.type) {
        case ItemType::Outfit:
            return data->MutableOutfit(item.itemID, true);
        case ItemType::Bow:
            return data->MutableBow(item.itemID);
        case ItemType::Jewel:
            return data->MutableJewel(item.itemID);
        default:
            return nullptr;
    }
}

std::unique_ptr<GameObject> ArmorySlot::CreatePrefab() {
    auto root = GameObject::CreateTemplate("Slot");
    auto* bg = root->AddComponent<engine::Button>("", kSize, kSize);
    bg->dragScrollView = true;  // a drag that starts on a tile scrolls its list
    bg->pressedScale = 0.96f;
    auto* slot = root->AddComponent<ArmorySlot>();
    slot->sprBG = bg;
    slot->sprIconChar = IconChild(*root, "IconChar");
    slot->sprIconBow = IconChild(*root, "IconBow");
    slot->sprIconJewel = IconChild(*root, "IconJewel");

    // The band spans -106 to -72 vertically, just inside the tile's edge at -110.
    GameObject* band = root->CreateChild("LevelBand");
    band->transform.SetLocalPosition({0.0f, -89.0f});
    band->AddComponent<engine::Sprite>("ui_panel_dark", 170.0f, 34.0f);
    auto* level = band->CreateChild("Level")->AddComponent<engine::Label>();
    level->fontSize = 26;
    level->bold = true;
    slot->lbLevel = level;

    GameObject* stars = root->CreateChild("Stars");
    stars->transform.SetLocalPosition({0.0f, 88.0f});
    auto* grid = stars->AddComponent<engine::Grid>();
    grid->cellWidth = 31.0f;
    // Centred, so a rank 3 tile shows its three stars as a 93 wide row in the middle, not pushed
    // to one side.
    grid->centered = true;
    slot->gridStar = grid;
    for (int i = 0; i < kStars; ++i) {
        GameObject* star = stars->CreateChild("Star");
        star->AddComponent<engine::Sprite>("ui_star_on", 31.0f, 31.0f);
        star->SetActive(false);
        slot->starObject[static_cast<std::size_t>(i)] = star;
    }

    GameObject* check = root->CreateChild("Check");
    check->transform.SetLocalPosition({78.0f, -52.0f});
    check->AddComponent<engine::Sprite>("ui_check", 64.0f, 64.0f);
    check->SetActive(false);
    slot->checkMark = check;
    return root;
}

ArmorySlot* ArmorySlot::Create(GameObject* parent, const std::string& name) {
    // The prefab dies when this function returns, so the copy may keep no reference into it;
    // RemapReferences sees to that.
    const std::unique_ptr<GameObject> prefab = CreatePrefab();
    GameObject* tile = engine::Instantiate(*prefab, parent ? &parent->transform : nullptr);
    tile->name = name;
    return tile->GetComponent<ArmorySlot>();
}

// The click handler is added here and not in CreatePrefab because it captures this very tile; one
// added to the prefab would capture the prefab's slot. The Ref makes a click after the tile is
// gone do nothing.
void ArmorySlot::Awake() {
    if (engine::Button* bg = sprBG.Get()) {
        engine::Ref<ArmorySlot> self(this);
        bg->onClick.Add([self] {
            if (ArmorySlot* s = self.Get()) s->ClickItem();
        });
    }
}

// Each reference to a child object must be listed here. One left out would still point at the
// prefab's child, and the copy would change the wrong object or none.
void ArmorySlot::RemapReferences(const engine::CloneMap& map) {
    sprBG = map.Map(sprBG);
    sprIconBow = map.Map(sprIconBow);
    sprIconChar = map.Map(sprIconChar);
    sprIconJewel = map.Map(sprIconJewel);
    gridStar = map.Map(gridStar);
    for (auto& star : starObject) star = map.Map(star);
    lbLevel = map.Map(lbLevel);
    checkMark = map.Map(checkMark);
    armory = map.Map(armory);
}

bool ArmorySlot::SetItem(const InventoryItem& ii, ArmoryUI* controller) {
    SetUncheckedOnCraft();
    engine::Sprite* shown = nullptr;
    switch (ii.type) {
        case ItemType::Outfit:
            shown = sprIconChar.Get();
            break;
        case ItemType::Bow:
            shown = sprIconBow.Get();
            break;
        case ItemType::Jewel:
            shown = sprIconJewel.Get();
            break;
        default:
            return false;
    }
    // Both refusals return before the item, owner, template and rank are written, so these four
    // always describe the same item.
    Equipment* tpl = ArmoryTemplate(ii);
    if (!tpl) return false;
    item = ii;
    armory = controller;
    equimentData = tpl;
    rank_ = tpl->Rank;
    for (engine::Sprite* icon : {sprIconChar.Get(), sprIconBow.Get(), sprIconJewel.Get()})
        if (icon) icon->gameObject->SetActive(icon == shown);
    if (shown) shown->spriteName = ItemIcons::IconName(ii.type, ii.itemID);
    if (engine::Button* bg = sprBG.Get()) {
        bg->spriteName = ItemIcons::RankFrame(tpl->Rank);
        bg->isEnabled = controller != nullptr;  // a display-only tile is not a control
    }
    // Rank 3 lights stars 0, 1 and 2; a rank above kStars lights all five.
    for (int i = 0; i < kStars; ++i)
        if (GameObject* star = starObject[static_cast<std::size_t>(i)].Get()) star->SetActive(i < tpl->Rank);
    // Runs after the stars are switched, so the row is laid out for the ones now shown.
    if (engine::Grid* grid = gridStar.Get()) grid->Reposition();
    // Stored levels count from 0, so level 0 reads "Level 1".
    if (engine::Label* level = lbLevel.Get()) level->text = "Level " + std::to_string(ii.level + 1);
    return true;
}

void ArmorySlot::ClickItem() {
    if (ArmoryUI* owner = armory.Get()) owner->ShowItemData(item, equimentData);
}

void ArmorySlot::SetCheckedOnCraft() {
    if (engine::Button* bg = sprBG.Get()) bg->color = CheckedColor;
    if (GameObject* mark = checkMark.Get()) mark->SetActive(true);
}

void ArmorySlot::SetUncheckedOnCraft() {
    if (engine::Button* bg = sprBG.Get()) bg->color = Color::White;
    if (GameObject* mark = checkMark.Get()) mark->SetActive(false);
}

// The background colour is itself the record of the choice; there is no separate flag. Any code
// that recolours the background therefore also changes this answer. Without a button the tile
// counts as unchecked.
bool ArmorySlot::CheckedOnCraft() const {
    const engine::Button* bg = sprBG.Get();
    return bg && bg->color == CheckedColor;
}

}  // namespace fw
