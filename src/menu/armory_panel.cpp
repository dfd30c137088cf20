// The armory panel's layout, at 1920 × 1080 layout pixels: the header across the top, the
// loadout (or the forge) on the left, the grid of owned items on the right, and the item and
// result panels over everything.
#include <string>

#include "engine/core/game_object.h"
#include "engine/render/renderer.h"
#include "engine/render/sorting_layers.h"
#include "engine/render/sprite_library.h"
#include "engine/ui/button.h"
#include "engine/ui/grid.h"
#include "engine/ui/keyboard_focus.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"
#include "engine/ui/sprite_warmup.h"
#include "engine/ui/ui_root.h"
#include "menu/armory_item_stats_ui.h"
#include "menu/armory_slot.h"
#include "menu/armory_ui.h"
#include "menu/craft_congrats_ui.h"
#include "menu/ui_build.h"

namespace fw {

using Color = engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {

constexpr Vec2 kStage{400.0f, 590.0f};
constexpr Vec2 kStageSize{720.0f, 800.0f};
constexpr Vec2 kGrid{1340.0f, 608.0f};
constexpr Vec2 kGridSize{1000.0f, 840.0f};
constexpr float kCell = 250.0f;
constexpr int kPerLine = 4;
constexpr Vec2 kTitle{750.0f, 66.0f};
constexpr float kTitleWidth = 400.0f;

void RegisterBackdrop() {
    if (engine::SpriteLibrary::Has("ui_armory_backdrop")) return;
    engine::SpriteLibrary::Register("ui_armory_backdrop", [](engine::Renderer& g, const SDL_FRect& r, Color t) {
        g.FillVerticalGradient(r.x, r.y, r.w, r.h, engine::MultiplyTint(Color::FromBytes(22, 30, 58), t),
                               engine::MultiplyTint(Color::FromBytes(52, 34, 76), t));
        // Faint bands, so the panels stand off the back.
        for (int i = 0; i < 8; ++i) {
            const float y = r.y + r.h * (0.08f + 0.12f * static_cast<float>(i));
            g.FillRect(r.x, y, r.w, r.h * 0.035f, engine::MultiplyTint(Color{1.0f, 1.0f, 1.0f, 0.025f}, t));
        }
    });
}

// The grey, captioned frame that shows where an equipped item or a forge input goes.
void EmptyFrame(GameObject* parent, Vec2 at, float size, const std::string& caption) {
    engine::Sprite* frame = AddUISprite(parent, "Empty", at, "ui_panel_dark", size, size);
    frame->color = Color{1.0f, 1.0f, 1.0f, 0.6f};
    AddUILabel(frame->gameObject, "Caption", {}, caption, 28, true)->color = Color{1.0f, 1.0f, 1.0f, 0.45f};
}

// One bar of the preview: caption, back, fill (grows rightward from the bar's left end), number.
void Bar(GameObject* parent, float y, const char* caption, Color fill, engine::Ref<engine::Sprite>& sprite,
         engine::Ref<engine::Label>& number) {
    AddUILabel(parent, caption, {70.0f, y}, caption, 32, true, engine::TextAlignH::Left)->width = 96.0f;
    AddUISprite(parent, std::string(caption) + "Back", {172.0f + ArmoryUI::BarWidth * 0.5f, y}, "ui_progress_back",
                ArmoryUI::BarWidth + 16.0f, 40.0f);
    engine::Sprite* bar =
        AddUISprite(parent, std::string(caption) + "Bar", {172.0f, y}, "ui_progress_fill", 0.0f, 28.0f);
    bar->pivot = {0.0f, 0.5f};
    bar->color = fill;
    sprite = bar;
    number = AddUILabel(parent, std::string(caption) + "Value", {600.0f, y}, "0", 34, true, engine::TextAlignH::Left);
}

}  // namespace

ArmoryUI* ArmoryUI::Create(GameObject* parent) {
    RegisterBackdrop();
    GameObject* root = GameObject::Create("Armory", parent);
    root->SetActive(false);  // everything wakes when the panel is first shown
    auto* ui = root->AddComponent<ArmoryUI>();
    engine::Ref<ArmoryUI> self(ui);
    auto on = [self](void (ArmoryUI::*action)()) {
        return [self, action] {
            if (ArmoryUI* a = self.Get()) (a->*action)();
        };
    };

    // Under the world: the backdrop and the panels the preview fighter stands in front of.
    GameObject* back = GameObject::Create("Backdrop", root);
    back->AddComponent<engine::UIRoot>()->sortingLayer = engine::SortingLayers::kUpOfUp - 10;
    AddUISprite(back, "Back", {960.0f, 540.0f}, "ui_armory_backdrop", 1920.0f, 1080.0f);
    AddUISprite(back, "Stage", kStage, "ui_panel", kStageSize.x, kStageSize.y);
    ui->previewFloor = AddUISprite(back, "Floor", {480.0f, 792.0f}, "ui_panel_dark", 300.0f, 34.0f)->gameObject;
    AddUISprite(back, "GridPanel", kGrid, "ui_panel", kGridSize.x + 60.0f, kGridSize.y + 40.0f);

    // Over the world: every control.
    GameObject* screen = GameObject::Create("Screen", root);
    screen->AddComponent<engine::UIRoot>();

    engine::Button* backButton =
        AddUIButton(screen, "BackButton", {120.0f, 66.0f}, "ui_btn_yellow", 200.0f, 90.0f, "Back");
    backButton->onClick.Add(on(&ArmoryUI::BackToMenu));
    engine::Button* mode = AddUIButton(screen, "ModeButton", {380.0f, 66.0f}, "ui_btn_green", 280.0f, 90.0f, "Craft");
    mode->onClick.Add(on(&ArmoryUI::ClickCraftButton));
    ui->lbCraft = UICaption(*mode);
    // The title sits between the mode button and the shop hub's currency header, which starts
    // at 980 and shows over every menu panel; longer text shrinks to the gap.
    ui->lbNamePanel = AddUILabel(screen, "Title", kTitle, "Armory", 64, true, engine::TextAlignH::Center, kTitleWidth);
    GameObject* coins = AddUINode(screen, "Coins", {1690.0f, 66.0f});
    AddUISprite(coins, "Back", {70.0f, 0.0f}, "ui_panel_dark", 300.0f, 72.0f);
    AddUISprite(coins, "Icon", {-40.0f, 0.0f}, "ui_coin", 56.0f, 56.0f);
    ui->lbCoins = AddUILabel(coins, "Amount", {0.0f, 0.0f}, "0", 40, true, engine::TextAlignH::Left);
    ui->coinCounter = coins;
    ui->lbTip = AddUILabel(screen, "Tip", {kGrid.x, 148.0f}, "", 32);
    ui->lbTip->color = Color::FromBytes(214, 222, 240);
    ui->lbNotice = AddUILabel(screen, "Notice", {kStage.x, 148.0f}, "", 30, true, engine::TextAlignH::Center, 700.0f);
    ui->lbNotice->color = Color::FromBytes(255, 156, 96);
    ui->lbNotice->depth = 50;

    // Armory mode: the equipped column, the preview, the bars.
    GameObject* stat = AddUINode(screen, "PlayerStat", {});
    ui->playerStat = stat;
    const char* kinds[] = {"Outfit", "Bow", "Jewel"};
    engine::Ref<ArmorySlot>* equipped[] = {&ui->stickSlot, &ui->bowSlot, &ui->jewelSlot};
    for (int i = 0; i < 3; ++i) {
        const Vec2 at{150.0f, 300.0f + 200.0f * static_cast<float>(i)};
        EmptyFrame(stat, at, ArmorySlot::kSize * 0.72f, kinds[i]);
        ArmorySlot* slot = ArmorySlot::Create(stat, std::string("Equipped") + kinds[i]);
        slot->gameObject->transform.SetLocalPosition(at);
        slot->gameObject->transform.SetLocalScale({0.72f, 0.72f});
        slot->gameObject->SetActive(false);
        *equipped[i] = slot;
    }
    auto* anchor = AddUINode(stat, "PreviewAnchor", {480.0f, 590.0f})->AddComponent<engine::Widget>();
    ui->previewAnchor = anchor;
    Bar(stat, 880.0f, "HP", Color::FromBytes(236, 70, 70), ui->sprHP, ui->lbHP);
    Bar(stat, 948.0f, "DMG", Color::FromBytes(255, 176, 40), ui->sprDMG, ui->lbDMG);

    // Forge mode: three inputs, the chance, the forge button.
    GameObject* craft = AddUINode(screen, "Craft", {});
    craft->SetActive(false);
    ui->craftItem = craft;
    AddUILabel(craft, "Hint", {kStage.x, 250.0f}, "Choose three items of one kind", 34)->color =
        Color::FromBytes(214, 222, 240);
    for (int i = 0; i < 3; ++i) {
        const Vec2 at{160.0f + 240.0f * static_cast<float>(i), 420.0f};
        EmptyFrame(craft, at, ArmorySlot::kSize, "+");
        ArmorySlot* slot = ArmorySlot::Create(craft, "Input");
        slot->gameObject->transform.SetLocalPosition(at);
        slot->gameObject->SetActive(false);
        ui->CraftSlots[static_cast<std::size_t>(i)] = slot;
    }
    ui->lbChance = AddUILabel(craft, "Chance", {kStage.x, 620.0f}, "", 36, true, engine::TextAlignH::Center, 680.0f);
    engine::Button* forge =
        AddUIButton(craft, "ForgeButton", {kStage.x, 780.0f}, "ui_btn_normal", 420.0f, 120.0f, "Forge", 48);
    forge->isEnabled = false;
    forge->onClick.Add(on(&ArmoryUI::CraftNow));
    ui->sprCraftButton = forge;

    // The owned items: a grid in a scroll view, with a thumb beside it.
    GameObject* viewObj = AddUINode(screen, "Inventory", kGrid);
    auto* view = viewObj->AddComponent<engine::ScrollView>();
    view->SetSize(kGridSize.x, kGridSize.y);
    view->movement = engine::ScrollView::Movement::Vertical;
    GameObject* gridObj =
        AddUINode(viewObj, "Grid", {-kGridSize.x * 0.5f + kCell * 0.5f, -kGridSize.y * 0.5f + kCell * 0.5f});
    auto* grid = gridObj->AddComponent<engine::Grid>();
    // The tiles' icons are drawn into their textures a few a frame, before they scroll into view.
    gridObj->AddComponent<engine::SpriteWarmup>()->sortingLayer = engine::SortingLayers::kCameraClear + 1;
    grid->cellWidth = kCell;
    grid->cellHeight = kCell;
    grid->maxPerLine = kPerLine;
    view->content = gridObj;
    ui->scrViewInventory = view;
    ui->gridSlot = grid;
    ui->slotPrefab = ArmorySlot::CreatePrefab();
    ui->lbEmpty = AddUILabel(screen, "Empty", kGrid, "Nothing here yet: chests, rewards and the forge fill the armory",
                             36, false, engine::TextAlignH::Center, 760.0f);
    ui->lbEmpty->color = Color{1.0f, 1.0f, 1.0f, 0.6f};
    GameObject* track =
        AddUINode(screen, "ScrollTrack", {kGrid.x + kGridSize.x * 0.5f + 22.0f, kGrid.y - kGridSize.y * 0.5f});
    engine::Sprite* rail =
        AddUISprite(track, "Rail", {0.0f, kGridSize.y * 0.5f}, "ui_progress_back", 12.0f, kGridSize.y);
    rail->color = Color{1.0f, 1.0f, 1.0f, 0.5f};
    engine::Sprite* thumb = AddUISprite(track, "Thumb", {}, "ui_white", 12.0f, 80.0f);
    thumb->pivot = {0.5f, 0.0f};
    thumb->color = Color::FromBytes(255, 214, 96);
    ui->scrollThumb = thumb;

    // The panels over it all, and the keyboard's focus ring on top.
    ui->statPanel = ArmoryItemStatsUI::Create(screen);
    ui->craftCongratsUI = CraftCongratsUI::Create(screen);
    ui->keyboard = AddUINode(screen, "KeyboardFocus", {})->AddComponent<engine::KeyboardFocus>();

    // The preview fighter stands in the world, on a dummy kept over the anchor.
    GameObject* dummy = GameObject::Create("ArmoryPreview");
    dummy->SetActive(false);
    ui->dummy = dummy;
    return ui;
}

}  // namespace fw
