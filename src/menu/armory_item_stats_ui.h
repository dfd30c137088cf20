#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "data/inventory_item.h"
#include "data/item_level.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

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
class UpgradeBurst;

/// The armory's item panel: an owned item's icon, rank, level, health, mana, damage and effect
/// lines, its upgrade price, and the buttons to upgrade and to equip or unequip it. Shown over
/// the armory (a backdrop takes every pointer around it).
///
/// The panel keeps on the item's catalogue template the Level of the item it shows and reads
/// the numbers from there (Equipment::Health and the rest, rounded halves to even).
class ArmoryItemStatsUI : public engine::Component {
public:
    /// The highest upgrade level (0-based) an item may reach, the inventory's own limit; an
    /// upgrade past it is refused with a notice and costs nothing.
    static constexpr std::int32_t MaxUpgradeLevel = MaxItemLevel;
    /// Effect lines the panel can show.
    static constexpr int kEffectLines = 6;

    /// Asks the shop whether the coins cover `price` (the shop flashes its counter when they do
    /// not). Unset, the profile's coins are compared.
    static inline std::function<bool(std::int64_t price)> checkEnoughCoin;

    engine::Ref<engine::Label> lbName, lbLevel, lbHP, lbMana, lbDamage, lbEquip, lbPriceUpgrade;
    std::array<engine::Ref<engine::Label>, kEffectLines> lbEffects;
    engine::Ref<engine::Sprite> sprBG, sprIconBow, sprIconChar, sprIconJewel;
    /// The equip button: "ui_btn_green" to equip, "ui_btn_normal" to unequip.
    engine::Ref<engine::Button> sprEquip;
    engine::Ref<engine::Grid> gridStar, gridlbEffects;
    std::array<engine::Ref<engine::GameObject>, 5> starObject;
    /// Played after an upgrade.
    engine::Ref<UpgradeBurst> upgradeEffect;
    InventoryItem item;
    Equipment* equimentData = nullptr;
    engine::Ref<ArmoryUI> controller;
    /// The shown item is the equipped one of its kind.
    bool equip = false;

    // Further parts: the upgrade and close buttons, the refusal line, and the line shown in
    // place of the effects of an item without any.
    engine::Ref<engine::Button> upgradeButton, closeButton;
    engine::Ref<engine::Label> lbNotice, lbNoEffects;

    /// Builds the panel, hidden, under `parent` (a UI root or a panel of one).
    static ArmoryItemStatsUI* Create(engine::GameObject* parent);

    /// Fills the panel for `item` with its template `equimentData`, owned by `controller`.
    /// An item of another kind than outfit, bow or jewel leaves the panel as it was.
    void SetShow(const InventoryItem& item, Equipment* equimentData, ArmoryUI* controller);
    /// Buys one level: refused with a notice at MaxUpgradeLevel or when the coins do not cover
    /// the price; otherwise spends the price, logs "Upgrade: " + unique id + " to level: " +
    /// (level + 1), raises the item's level in the inventory and on the template, refreshes the
    /// numbers and plays the effect.
    void Upgrade();
    /// Equips the shown item, or, when it is the equipped one, unequips it by equipping the
    /// starting item of its kind (bow 0, outfit 1, jewel 2); then CloseAndChangeLoadout.
    void Equip();
    /// Back to the armory's loadout, the grid rebuilt, the panel hidden. The preview is rebuilt
    /// when an equipped item was upgraded meanwhile.
    void Close();
    /// The same, the preview rebuilt.
    void CloseAndChangeLoadout();

    bool Shown() const;
    /// True once Upgrade raised the level of the equipped item since SetShow.
    bool UpgradedEquipped() const { return upgradedEquipped_; }

    void Update() override;

private:
    void RefreshNumbers();
    void Notice(const std::string& text);

    bool upgradedEquipped_ = false;
    float noticeLeft_ = 0.0f;
};

}  // namespace fw
