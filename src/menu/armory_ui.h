#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "data/inventory_item.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/vec2.h"

namespace fw::engine {
class Button;
class GameObject;
class Grid;
class KeyboardFocus;
class Label;
class ScrollView;
class Sprite;
class Widget;
}  // namespace fw::engine

namespace fw {

class ArmoryItemStatsUI;
class ArmorySlot;
class CraftCongratsUI;
class Equipment;
class Stickman;

/// The two modes of the armory panel.
enum class ArmoryTab {
    Armory,  ///< the loadout: equipped tiles, preview fighter, health and damage
    Forge,   ///< three items of one kind melted into one
};

/// The armory: a panel with two modes over one grid of the owned items. In armory mode the
/// player sees the equipped outfit, bow and jewel and a preview fighter wearing them, and opens
/// any item's stats panel to upgrade, equip or unequip it; in forge mode the player picks three
/// items of one kind, reads the chance of a higher rank, and forges them into one new item
/// (InventorySystem), whose result panel then plays.
///
/// Made by Create, hidden, for any scene: Open shows it in a mode, BackToMenu hands back to the
/// menu's panel switcher (`controller`). Every control works by pointer (mouse or touch) and
/// keyboard: arrows, Tab and Enter move among and press the buttons (engine::KeyboardFocus),
/// the mouse wheel and drags scroll the grid, and Esc closes the topmost panel or goes back.
///
/// The panel draws in two layers around the world: its backdrop under the preview fighter (a
/// world figure in display mode) and its controls over it. Main thread only.
class ArmoryUI : public engine::Component {
public:
    /// The preview fighter: scale and place under `dummy` (layout pixels per world unit of the
    /// figure, and layout pixels with y up).
    static constexpr float PreviewScale = 50.0f;
    static constexpr engine::Vec2 PreviewPosition{0.0f, -30.0f};
    /// The health and damage bars are full at this value, and this many layout pixels long.
    static constexpr float BarFullValue = 5000.0f;
    static constexpr float BarWidth = 405.0f;
    /// Seconds a notice stays.
    static constexpr float NoticeSeconds = 2.5f;

    // --- the panel, in the declared order of its parts -------------------------------------------

    /// World object the preview fighter stands under; kept on the layout anchor `previewAnchor`
    /// at one layout pixel per unit, so the fighter's scale reads in layout pixels.
    engine::Ref<engine::GameObject> dummy;
    /// The current preview fighter, or none.
    engine::Ref<Stickman> dummyStickman;
    /// The equipped outfit, bow and jewel.
    engine::Ref<ArmorySlot> stickSlot, bowSlot, jewelSlot;
    engine::Ref<engine::Grid> gridSlot;
    engine::Ref<engine::ScrollView> scrViewInventory;
    engine::Ref<ArmoryItemStatsUI> statPanel;
    /// The menu's panel switcher: shows panel `index` (0, the front screen). Unset, BackToMenu
    /// only hides the armory.
    std::function<void(int index)> controller;
    /// Bars of the preview's health and damage; their widths are set in layout pixels.
    engine::Ref<engine::Sprite> sprHP, sprDMG;
    /// The forge button: tappable only with three inputs.
    engine::Ref<engine::Button> sprCraftButton;
    engine::Ref<engine::Label> lbHP, lbDMG;
    /// Caption of the mode button: "Craft" in armory mode, "Inventory" in forge mode.
    engine::Ref<engine::Label> lbCraft;
    engine::Ref<engine::Label> lbChance, lbTip, lbNamePanel;
    /// Shown in armory mode: the equipped tiles, the preview and the bars.
    engine::Ref<engine::GameObject> playerStat;
    /// Shown in forge mode: the input tiles, the chance and the forge button.
    engine::Ref<engine::GameObject> craftItem;
    /// The forge inputs.
    std::array<engine::Ref<ArmorySlot>, 3> CraftSlots;
    engine::Ref<CraftCongratsUI> craftCongratsUI;
    /// Template of the grid's tiles.
    std::unique_ptr<engine::GameObject> slotPrefab;
    /// The grid's tiles now.
    std::vector<engine::Ref<ArmorySlot>> ItemSlots;
    /// The forge's chance in percent, and the rank it aims at.
    float chanceToCraft = 0.0f;
    std::int32_t bestRank = 0;

    // --- further parts --------------------------------------------------------------------------

    /// Layout point the preview fighter stands on, and the floor drawn under it.
    engine::Ref<engine::Widget> previewAnchor;
    engine::Ref<engine::GameObject> previewFloor;
    /// Short refusals ("Choose items of one kind"), fading after NoticeSeconds.
    engine::Ref<engine::Label> lbNotice;
    /// Shown over an empty grid.
    engine::Ref<engine::Label> lbEmpty;
    /// The coin balance (top right); the menu may hide `coinCounter` where its own header shows.
    engine::Ref<engine::GameObject> coinCounter;
    engine::Ref<engine::Label> lbCoins;
    /// How far the grid is scrolled.
    engine::Ref<engine::Sprite> scrollThumb;
    engine::Ref<engine::KeyboardFocus> keyboard;

    /// Builds the panel, hidden, under `parent` (at the root when null).
    static ArmoryUI* Create(engine::GameObject* parent = nullptr);

    /// Shows the panel (which rebuilds the grid) in the mode `tab`.
    void Open(ArmoryTab tab);
    /// Hides the panel, its preview and its open panels.
    void Close();
    bool IsOpen() const;
    /// True in forge mode.
    bool InCraftMode() const;

    /// Armory mode: title "Armory", tip "Tap item to check its stats", mode button "Craft";
    /// the equipped tiles shown with their items when the equipped ids are above 2 (hidden for
    /// the starting items); then ShowCharacter(changeFlag).
    void ShowLoadOut(bool changeFlag);
    /// Forge mode: title "Forge", tip "Tap item to choose for crafting", mode button
    /// "Inventory"; the inputs emptied, no chance text, the forge button grey and untappable.
    void ShowCraft();
    /// The mode button: to the other mode, then the grid is rebuilt.
    void ClickCraftButton();
    /// A tile's tap. Armory mode: the stats panel for the item. Forge mode: a chosen item is
    /// taken out; another item of the chosen kind goes into the first free input; an item of
    /// another kind, or a fourth item, is refused with a notice.
    void ShowItemData(const InventoryItem& item, Equipment* equimentData);
    /// The forge button: with three inputs, logs "Will get: " + bestRank, forges them, shows
    /// the result panel and sends "forge_success" or "forge_fail". Nothing with fewer inputs.
    void CraftNow();
    /// Back to the menu's front screen (panel 0).
    void BackToMenu();

    /// Builds the preview fighter when `changeFlag` is set or there is none (the equipped
    /// outfit, bow and jewel at their own levels, scale PreviewScale, display mode), then shows
    /// its maximum health and damage as numbers and bars.
    void ShowCharacter(bool changeFlag);
    /// Lists the inventory in the grid again (a routine: the old tiles go first, the new ones
    /// come a physics step later) and stores its size as the profile's LastSeenArmoryCount.
    /// Leaves out the starting items, the equipped ones and items the catalogue lacks.
    void RebuildGrid();
    bool Rebuilding() const { return rebuilding_; }
    /// Shows a notice line for NoticeSeconds.
    void ShowNotice(const std::string& text);

    /// The forge's chance in percent of ranks `ranks` and the rank it aims at: the inventory's
    /// chance × 100 toward the highest rank + 1, or 100 and rank 5 when an input has rank 5.
    struct ForgeChance {
        float chance = 0.0f;
        std::int32_t rank = 0;
    };
    static ForgeChance ComputeForgeChance(std::span<const std::int32_t> ranks);
    /// "Chance to get " + rank + "-stars " + kind + ": " + colour + chance (two decimals) +
    /// "[-]%", the colour "[FF3838FF]" below 30, "[FCFF38FF]" below 65, else "[38FF4AFF]"; the
    /// kind "outfit", "bow", "jewel" or "null".
    static std::string ChanceText(std::int32_t rank, ItemType kind, float chance);
    /// Width in layout pixels of a bar showing `value`: round(clamp(value / 5000, 0, 1) × 405),
    /// halves to even.
    static float BarPixels(float value);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    engine::Routine RebuildRoutine();
    /// Marks the grid tiles chosen for the forge and refreshes the chance and forge button.
    void RefreshCraft();
    /// Keeps the world dummy on the preview anchor.
    void PlaceDummy();
    /// Shows or hides the preview fighter and its floor (armory mode only).
    void ShowPreview(bool show);
    void RefreshCoins();
    bool EscapeTopmost();

    engine::RoutineHandle rebuild_{};
    bool rebuilding_ = false;
    bool pendingRebuild_ = false;  // shown, the grid not listed yet
    engine::ListenerId coinListener_ = 0;
    float noticeLeft_ = 0.0f;
};

/// Whether the menu's armory badge shows: the inventory holds more items than when the armory
/// last listed it (the profile's LastSeenArmoryCount).
bool CheckArmory();

}  // namespace fw
