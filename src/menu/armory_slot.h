#pragma once

#include <array>
#include <memory>
#include <string>

#include "data/inventory_item.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/color.h"

namespace fw::engine {
class Button;
class GameObject;
class Grid;
class Label;
class Sprite;
}  // namespace fw::engine

namespace fw {

class ArmoryUI;
class Equipment;

/// One item tile of the armory, the forge and the forge's result: the rank frame (the tile's
/// background, which is also its button), the item's icon by kind, one star per rank and the
/// level line "Level N". ArmorySlot::kSize layout pixels square.
///
/// A tile with an owning armory passes taps on to it (ArmoryUI::ShowItemData); a tile without
/// one only shows its item. Dragging a tile scrolls the list it sits in.
class ArmorySlot : public engine::Component {
public:
    static constexpr float kSize = 220.0f;
    static constexpr int kStars = 5;
    /// The background colour of a tile chosen for the forge.
    static constexpr engine::Color CheckedColor{0.6f, 0.6f, 0.6f, 0.5f};

    /// Background in the rank's colour; its button is the tile's touch box.
    engine::Ref<engine::Button> sprBG;
    /// The icon of each kind; the one of the item's kind is shown, the others hidden.
    engine::Ref<engine::Sprite> sprIconBow, sprIconChar, sprIconJewel;
    engine::Ref<engine::Grid> gridStar;
    /// Star i is shown exactly when i < Rank.
    std::array<engine::Ref<engine::GameObject>, kStars> starObject;
    engine::Ref<engine::Label> lbLevel;
    /// Shown while the tile is chosen for the forge.
    engine::Ref<engine::GameObject> checkMark;
    InventoryItem item;
    /// The owning armory; none for display-only tiles.
    engine::Ref<ArmoryUI> armory;
    /// The item's catalogue template (the armory's writable one); null until SetItem finds it.
    /// Valid until the catalogue is loaded again.
    Equipment* equimentData = nullptr;

    /// A tile, outside the world, to Instantiate (the armory's slot prefab). Its copies wire
    /// their button when they wake.
    static std::unique_ptr<engine::GameObject> CreatePrefab();
    /// One tile made in the world under `parent` (a copy of a fresh prefab).
    static ArmorySlot* Create(engine::GameObject* parent, const std::string& name);

    /// Shows `ii` (unchecked) and remembers `controller` as the owner (null: display only): the
    /// kind's icon, the rank's frame and stars, "Level " + (level + 1). The template is looked
    /// up by kind (the blue outfits, the bows, the jewels). An item of another kind, or one the
    /// catalogue lacks, leaves the tile as it was and returns false.
    bool SetItem(const InventoryItem& ii, ArmoryUI* controller);
    /// A tap: ShowItemData on the owner (nothing without one).
    void ClickItem();
    /// Background colour CheckedColor and the check mark; SetUncheckedOnCraft: white, no mark.
    void SetCheckedOnCraft();
    void SetUncheckedOnCraft();
    bool CheckedOnCraft() const;

    /// The frame's rank, 0 before an item is set.
    int Rank() const { return rank_; }

    void Awake() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    int rank_ = 0;
};

/// The catalogue template of an owned item by kind (outfits in the blue look), writable for the
/// armory's level display; null for other kinds, unknown ids or without the game data.
Equipment* ArmoryTemplate(const InventoryItem& item);

}  // namespace fw
