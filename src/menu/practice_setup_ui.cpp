/*
 * Lets the player pick one outfit, bow and jewel with a level each, plus the computer archer's
 * level, and hands the picks to the practice scene. The picks live as storage positions and levels
 * in index, level and aiLevel; the arrow and plus/minus buttons change them through the Step
 * methods, which then call Refresh to rewrite the labels and sprites. Create builds the widgets
 * once and leaves the panel hidden. Positions become catalogue ids only in Settings, which
 * StartPractice calls just before the scene loads.
 */
#include "menu/practice_setup_ui.h"

#include <algorithm>
#include <cmath>

#include "data/game_data.h"
#include "data/inventory_system.h"
#include "data/player_data.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "menu/item_icons.h"
#include "menu/menu_widgets.h"
#include "menu/panels_controller.h"

namespace fw {

using engine::GameObject;

namespace {

// Indexed by PracticeSetupUI::Kind, so the order must stay outfit, bow, jewel.
const char* const kKindNames[] = {"OUTFIT", "BOW", "JEWEL"};
// Indexed by Rank, 0 to 5; ranks 0 and 1 share the gray slot.
const char* const kRankSlots[] = {"ui_armory_slot_gray", "ui_armory_slot_gray", "ui_armory_slot_green",
                                  "ui_armory_slot_blue", "ui_slot_purple",      "ui_armory_slot_yellow"};

// Gives a pointer into GameData's own storage, not a copy, so callers must not keep it past a
// change of that vector. Null means no GameData, an unknown kind or a position outside the
// storage.
const Equipment* Entry(int kind, int i) {
    const GameData* data = GameData::instance;
    if (!data || i < 0) return nullptr;
    const auto at = static_cast<std::size_t>(i);
    switch (kind) {
        case PracticeSetupUI::Outfit:
            return at < data->stickStorageBlue.size() ? &data->stickStorageBlue[at] : nullptr;
        case PracticeSetupUI::Bow:
            return at < data->bowStorage.size() ? &data->bowStorage[at] : nullptr;
        case PracticeSetupUI::Jewel:
            return at < data->jewelStorage.size() ? &data->jewelStorage[at] : nullptr;
        default:
            return nullptr;
    }
}

ItemType TypeOf(int kind) {
    return kind == PracticeSetupUI::Outfit ? ItemType::Outfit
           : kind == PracticeSetupUI::Bow  ? ItemType::Bow
                                           : ItemType::Jewel;
}

// The storage entry holding catalogue id `id`, or 0.
int IndexOf(int kind, int id) {
    // Walks the storage because the panel works with positions while saved items carry ids; with a
    // repeated id the first entry wins.
    for (int i = 0; i < PracticeSetupUI::StorageSize(kind); ++i)
        if (const Equipment* e = Entry(kind, i); e && e->ID == id) return i;
    return 0;
}

// In the default rounding mode halves go to the even neighbour: 12.5 shows as 12 and 13.5 as 14.
long long Shown(float v) { return std::llrint(std::nearbyint(v)); }

}  // namespace

// Must read the same storages as Entry: StepItem wraps by this size, and Entry then has to find
// something at every position below it.
int PracticeSetupUI::StorageSize(int kind) {
    const GameData* data = GameData::instance;
    if (!data) return 0;
    switch (kind) {
        case Outfit:
            return static_cast<int>(data->stickStorageBlue.size());
        case Bow:
            return static_cast<int>(data->bowStorage.size());
        case Jewel:
            return static_cast<int>(data->jewelStorage.size());
        default:
            return 0;
    }
}

PracticeSetupUI* PracticeSetupUI::Create(GameObject& parent, PanelsController& controller) {
    GameObject* panel = menu::AddPanel(parent, "PracticeSetup");
    auto* ui = panel->AddComponent<PracticeSetupUI>();
    ui->controller = &controller;
    engine::Ref<PracticeSetupUI> self(ui);
    // Wraps a click action so that it looks the panel up through the Ref at click time and does
    // nothing when the Ref is empty.
    auto call = [self](auto f) {
        return [self, f] {
            if (PracticeSetupUI* s = self.Get()) f(*s);
        };
    };

    menu::AddSprite(*panel, "Plate", "ui_panel", {960, 575}, {1640, 900})->blocksInput = true;
    menu::AddButton(*panel, "Back", "ui_menu_back", {110, 100}, {110, 110}, "", 0,
                    call([](PracticeSetupUI& s) { s.Close(); }));
    menu::AddText(*panel, "Heading", {230, 100}, "PRACTICE RANGE", 56, menu::Gold, engine::TextAlignH::Left);
    menu::AddText(*panel, "Note", {960, 215},
                  "Try any outfit, bow and jewel at any level, owned or not. Practice pays nothing, wins "
                  "nothing and changes no save.",
                  32, menu::Ink, engine::TextAlignH::Center, false)
        ->maxWidth = 1400.0f;

    for (int kind = 0; kind < KindCount; ++kind) {
        const float y = 345.0f + 150.0f * static_cast<float>(kind);
        // Larger text shrinks to the room each label has before the next control.
        menu::AddText(*panel, "Kind", {250, y}, kKindNames[kind], 38, menu::DimInk, engine::TextAlignH::Left)->width =
            140.0f;
        // The arrows sit either side of the item's slot; its name and numbers read to the right.
        engine::Button* prev = menu::AddButton(*panel, "Prev", "ui_campain_btn_next", {450, y}, {96, 96}, "", 0,
                                               call([kind](PracticeSetupUI& s) { s.StepItem(kind, -1); }));
        prev->SetScale({-1.0f, 1.0f});
        Row& row = ui->rows_[static_cast<std::size_t>(kind)];
        row.slot = menu::AddSprite(*panel, "Slot", "ui_armory_slot_gray", {565, y}, {104, 104});
        row.icon = menu::AddSprite(*row.slot->gameObject, "Icon", "", {0, 0}, {84, 84});
        menu::AddButton(*panel, "Next", "ui_campain_btn_next", {680, y}, {96, 96}, "", 0,
                        call([kind](PracticeSetupUI& s) { s.StepItem(kind, 1); }));
        row.name = menu::AddText(*panel, "Name", {760, y - 22}, "", 40, menu::Ink, engine::TextAlignH::Left);
        row.name->width = 680.0f;
        row.details =
            menu::AddText(*panel, "Details", {760, y + 26}, "", 26, menu::DimInk, engine::TextAlignH::Left, false);
        row.details->width = 680.0f;
        menu::AddButton(*panel, "Down", "ui_btn_normal", {1500, y}, {84, 84}, "-", 48,
                        call([kind](PracticeSetupUI& s) { s.StepLevel(kind, -1); }));
        row.levelText = menu::AddText(*panel, "Level", {1610, y}, "", 36);
        menu::AddButton(*panel, "Up", "ui_btn_normal", {1720, y}, {84, 84}, "+", 48,
                        call([kind](PracticeSetupUI& s) { s.StepLevel(kind, 1); }));
    }
    menu::AddText(*panel, "AI", {250, 790}, "COMPUTER ARCHER", 38, menu::DimInk, engine::TextAlignH::Left);
    menu::AddButton(*panel, "AIDown", "ui_btn_normal", {1500, 790}, {84, 84}, "-", 48,
                    call([](PracticeSetupUI& s) { s.StepAI(-1); }));
    ui->aiText_ = menu::AddText(*panel, "AILevel", {1610, 790}, "", 36);
    menu::AddButton(*panel, "AIUp", "ui_btn_normal", {1720, 790}, {84, 84}, "+", 48,
                    call([](PracticeSetupUI& s) { s.StepAI(1); }));

    menu::AddButton(*panel, "Equipped", "ui_btn_normal", {700, 930}, {440, 120}, "My equipped items", 38,
                    call([](PracticeSetupUI& s) { s.UseEquipped(); }));
    menu::AddButton(*panel, "Start", "ui_btn_green", {1240, 930}, {520, 130}, "START PRACTICE", 50,
                    call([](PracticeSetupUI& s) { s.StartPractice(); }));
    panel->SetActive(false);
    return ui;
}

void PracticeSetupUI::OnEnable() {
    // chosen_ stays set, so a later opening keeps the player's picks and only refreshes the
    // labels, whose owned marks may have changed meanwhile.
    if (!chosen_) {
        chosen_ = true;
        UseEquipped();
    }
    Refresh();
}

void PracticeSetupUI::UseEquipped() {
    // Listed in Kind order, as the loop uses the position as the kind.
    const std::int32_t equipped[KindCount] = {PlayerData::UsingOutfitUniqueID(), PlayerData::UsingBowUniqueID(),
                                              PlayerData::UsingJewelUniqueID()};
    for (int kind = 0; kind < KindCount; ++kind) {
        const auto item = InventorySystem::GetInventoryItemByID(equipped[kind]);
        // A missing item, or one of another type, counts as nothing equipped: the row falls back
        // to id 0 at level 0.
        const bool ok = item && item->type == TypeOf(kind);
        index[static_cast<std::size_t>(kind)] = IndexOf(kind, ok ? item->itemID : 0);
        level[static_cast<std::size_t>(kind)] = ok ? std::clamp(item->level, 0, MaxItemLevel) : 0;
    }
    Refresh();
}

void PracticeSetupUI::StepItem(int kind, int delta) {
    const int size = StorageSize(kind);
    // An empty storage leaves nothing to step to, and the modulo below would divide by zero.
    if (size <= 0 || kind < 0 || kind >= KindCount) return;
    int& i = index[static_cast<std::size_t>(kind)];
    // C++ gives a negative remainder for a negative value, so size is added before the second
    // modulo. With 10 entries, stepping back from 0 gives -1, then 9; stepping on from 9 gives 0,
    // then 10, then 0.
    i = ((i + delta) % size + size) % size;
    Refresh();
}

void PracticeSetupUI::StepLevel(int kind, int delta) {
    if (kind < 0 || kind >= KindCount) return;
    int& l = level[static_cast<std::size_t>(kind)];
    l = std::clamp(l + delta, 0, MaxItemLevel);
    Refresh();
}

void PracticeSetupUI::StepAI(int delta) {
    aiLevel = std::clamp(aiLevel + delta, 0, MaxAILevel);
    Refresh();
}

PracticeSettings PracticeSetupUI::Settings() const {
    auto id = [this](int kind) {
        const Equipment* e = Entry(kind, index[static_cast<std::size_t>(kind)]);
        return e ? e->ID : 0;
    };
    PracticeSettings s;
    s.aiLevel = aiLevel;
    s.loadout = PracticeLoadout{.outfitID = id(Outfit),
                                .outfitLevel = level[Outfit],
                                .bowID = id(Bow),
                                .bowLevel = level[Bow],
                                .jewelID = id(Jewel),
                                .jewelLevel = level[Jewel]};
    return s;
}

void PracticeSetupUI::StartPractice() {
    // Stored before the load, so the picks are in place when the practice scene starts.
    SetNextPracticeSettings(Settings());
    if (GameData* data = GameData::instance) data->LoadScene("practice");
}

void PracticeSetupUI::Close() {
    if (PanelsController* c = controller.Get()) c->ShowOutMenu();
}

void PracticeSetupUI::Refresh() {
    for (int kind = 0; kind < KindCount; ++kind) {
        const Row& row = rows_[static_cast<std::size_t>(kind)];
        const Equipment* source = Entry(kind, index[static_cast<std::size_t>(kind)]);
        // With an empty storage the row keeps the text and sprites it already has.
        if (!source) continue;
        // Works on a copy: the chosen level has to be set before Damage, Health and Mana are asked
        // for, and writing it to source would change the shared catalogue.
        Equipment e = *source;
        e.Level = level[static_cast<std::size_t>(kind)];
        if (engine::Label* l = row.name.Get()) l->text = e.EquipmentName;
        // The clamp keeps a rank outside 0 to 5 from reading past the six slot names.
        if (engine::Sprite* s = row.slot.Get()) s->spriteName = kRankSlots[std::clamp(e.Rank, 0, 5)];
        if (engine::Sprite* s = row.icon.Get()) s->spriteName = ItemIcons::IconName(TypeOf(kind), e.ID);
        bool owned = false;
        // Type and id must both match, since an id alone does not tell an outfit from a bow; the
        // level of the owned item plays no part.
        for (const InventoryItem& item : InventorySystem::inventory)
            owned = owned || (item.type == TypeOf(kind) && item.itemID == e.ID);
        if (engine::Label* l = row.details.Get()) {
            std::string text = "Rank " + std::to_string(e.Rank);
            // A stat whose base is 0 is left out rather than shown as 0.
            if (e.baseDamage != 0) text += "  \xC2\xB7  Damage " + std::to_string(Shown(e.Damage()));
            if (e.baseHealth != 0) text += "  \xC2\xB7  Health " + std::to_string(Shown(e.Health()));
            if (e.baseMana != 0) text += "  \xC2\xB7  Mana " + std::to_string(Shown(e.Mana()));
            text += owned ? "  \xC2\xB7  [8CE07AFF]owned[-]" : "  \xC2\xB7  not owned";
            l->text = std::move(text);
        }
        // Item levels are stored from 0 and shown from 1, so 0 reads Lv 1 and 49 reads Lv 50; the
        // archer's level below is shown as stored.
        if (engine::Label* l = row.levelText.Get()) l->text = "Lv " + std::to_string(e.Level + 1);
    }
    if (engine::Label* l = aiText_.Get()) l->text = "Lv " + std::to_string(aiLevel);
}

}  // namespace fw
