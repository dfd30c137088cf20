/*
 * Builds and drives a sideways pager with one page of levels per world. Create lays out the pages
 * and arrows and leaves the panel hidden; OnEnable fills the pages and, the first time, subscribes
 * to the CenterOnChild that does the paging. The current page is not stored here but asked of that
 * component through CenteredIndex. The arrows only request a move: Centering then updates the
 * title and the background, and CenterDone sets which arrow can be pressed.
 */
#include "menu/campaign_ui.h"

#include <algorithm>

#include "data/game_data.h"
#include "data/player_data.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/center_on_child.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "menu/grid_level_item.h"
#include "menu/menu_widgets.h"
#include "menu/panels_controller.h"
#include "modes/animated_background_controller.h"

namespace fw {

using engine::GameObject;

namespace {

// Both the width of the view and the distance between pages, so a centred page fills the view and
// its neighbours lie just outside.
constexpr float kPageWidth = 1560.0f;
constexpr float kPageHeight = 700.0f;
constexpr int kPerLine = 5;

// The world the player has got furthest in: the highest world with an unlocked level.
int FurthestWorld(int worldCount) {
    // A level id carries its world in the hundreds, so 304 belongs to world 3. No unlocked levels
    // give world 0, and an id beyond the catalogue is held at the last world.
    int furthest = 0;
    for (std::int32_t id : PlayerData::GetCampaignUnlocked()) furthest = std::max(furthest, id / 100);
    return std::clamp(furthest, 0, std::max(worldCount - 1, 0));
}

}  // namespace

CampaignUI* CampaignUI::Create(GameObject& parent, PanelsController& controller) {
    GameObject* panel = menu::AddPanel(parent, "CampaignMap");
    auto* ui = panel->AddComponent<CampaignUI>();
    ui->controller = &controller;
    engine::Ref<CampaignUI> self(ui);

    // The plate lets the world behind it show through, so paging shows the world it turns to.
    menu::AddSprite(*panel, "Plate", "ui_panel", {960, 585}, {1800, 850}, engine::Color{1, 1, 1, 0.82f})->blocksInput =
        true;
    menu::AddButton(*panel, "Back", "ui_menu_back", {110, 100}, {110, 110}, "", 0, [self] {
        if (CampaignUI* c = self.Get()) c->Close();
    });
    menu::AddText(*panel, "Heading", {230, 100}, "CAMPAIGN", 56, menu::Gold, engine::TextAlignH::Left);
    ui->lbWorld = menu::AddText(*panel, "World", {960, 225}, "", 54);

    GameObject* view = menu::AddObject(*panel, "Pages", {960, 610});
    auto* scroll = view->AddComponent<engine::ScrollView>();
    scroll->SetSize(kPageWidth, kPageHeight);
    scroll->movement = engine::ScrollView::Movement::Horizontal;
    GameObject* content = menu::AddObject(*view, "Content");
    scroll->content = content;
    view->AddComponent<engine::CenterOnChild>()->springStrength = 9.0f;
    ui->grdLevel = view;

    // Each page is laid out for the largest world: with 15, 20 and 10 levels all get 20 slots, so
    // the grids match from page to page. It starts at 1 so that a world without levels still
    // leaves one slot.
    int slots = 1;
    GameData* data = GameData::instance;
    const int count = data ? data->GetWorldCount() : 0;
    for (int i = 0; i < count; ++i) slots = std::max(slots, data->worldList[static_cast<std::size_t>(i)].LevelCount());
    for (int i = 0; i < count; ++i) {
        GridLevelItem* page = GridLevelItem::Create(*content, kPageWidth, kPageHeight - 20.0f, slots, kPerLine);
        // Page 0 sits at 0, page 1 at 1560, page 2 at 3120. The order in `worlds` is therefore the
        // order on screen, which NextWorld and PrevWorld rely on.
        page->gameObject->transform.SetLocalPosition({kPageWidth * static_cast<float>(i), 0.0f});
        ui->worlds.push_back(page);
    }

    ui->sprLeft = menu::AddButton(*panel, "Left", "ui_campain_btn_next", {105, 610}, {120, 120}, "", 0, [self] {
        if (CampaignUI* c = self.Get()) c->PrevWorld();
    });
    ui->sprLeft->SetScale({-1.0f, 1.0f});  // the right arrow turned round
    ui->sprRight = menu::AddButton(*panel, "Right", "ui_campain_btn_next", {1815, 610}, {120, 120}, "", 0, [self] {
        if (CampaignUI* c = self.Get()) c->NextWorld();
    });
    panel->SetActive(false);
    return ui;
}

void CampaignUI::OnEnable() {
    GameData* data = GameData::instance;
    // Runs at every showing, ahead of the subscribed_ test, so the pages are filled anew each time
    // while the part below is done once.
    for (int i = 0; i < static_cast<int>(worlds.size()); ++i) {
        GridLevelItem* page = worlds[static_cast<std::size_t>(i)].Get();
        const World* world = data ? data->GetWorld(i) : nullptr;
        if (page && world) page->SetItem(*world);
    }
    if (subscribed_) return;
    GameObject* view = grdLevel.Get();
    engine::CenterOnChild* c = view ? view->GetComponent<engine::CenterOnChild>() : nullptr;
    // subscribed_ is still false here, so a later showing tries again.
    if (!c) return;
    centerer = c;
    subscribed_ = true;
    engine::Ref<CampaignUI> self(this);
    centerListener_ = c->onCenter.Add([self](GameObject* g) {
        if (CampaignUI* ui = self.Get()) ui->Centering(g);
    });
    doneListener_ = c->onFinished.Add([self](GameObject*) {
        if (CampaignUI* ui = self.Get()) ui->CenterDone();
    });
    // Comes after both listeners are added, so that they can hear of this first move. As it runs
    // once, later showings do not jump away from the page the player left.
    CenterOnIndex(FurthestWorld(static_cast<int>(worlds.size())), true);
}

void CampaignUI::OnDestroy() {
    if (engine::CenterOnChild* c = centerer.Get()) {
        c->onCenter.Remove(centerListener_);
        c->onFinished.Remove(doneListener_);
    }
}

void CampaignUI::Close() {
    if (PanelsController* c = controller.Get()) c->ShowOutMenu();
}

// Gives -1 when nothing is centred or the centred object is not one of the pages; callers must
// check for it.
int CampaignUI::CenteredIndex() const {
    const engine::CenterOnChild* c = centerer.Get();
    const GameObject* centred = c ? c->CenteredObject() : nullptr;
    for (std::size_t i = 0; i < worlds.size(); ++i)
        if (const GridLevelItem* page = worlds[i].Get(); page && page->gameObject == centred)
            return static_cast<int>(i);
    return -1;
}

void CampaignUI::CenterOnIndex(int index, bool instant) {
    engine::CenterOnChild* c = centerer.Get();
    if (!c || index < 0 || index >= static_cast<int>(worlds.size())) return;
    if (GridLevelItem* page = worlds[static_cast<std::size_t>(index)].Get()) c->CenterOn(page->gameObject, instant);
}

void CampaignUI::NextWorld() {
    const int i = CenteredIndex();
    // The lower bound matters: without it, -1 would count as the place before page 0 and the arrow
    // would jump there.
    if (i >= 0 && i < static_cast<int>(worlds.size()) - 1) CenterOnIndex(i + 1, false);
}

void CampaignUI::PrevWorld() {
    const int i = CenteredIndex();
    if (i >= 1) CenterOnIndex(i - 1, false);
}

void CampaignUI::SetWorldName(const std::string& wname) {
    if (engine::Label* l = lbWorld.Get()) l->text = wname;
}

void CampaignUI::Centering(GameObject* g) {
    for (const auto& ref : worlds) {
        const GridLevelItem* page = ref.Get();
        // Pages are matched by their object, but the title and background are looked up by the
        // page's WordID and not by its place in the list.
        if (!page || page->gameObject != g) continue;
        const World* world = GameData::instance ? GameData::instance->GetWorld(page->WordID) : nullptr;
        if (world) SetWorldName(world->name);
        if (AnimatedBackgroundController* bg = AnimatedBackgroundController::instance) bg->ShowBackground(page->WordID);
        return;
    }
}

void CampaignUI::CenterDone() {
    for (engine::Button* arrow : {sprLeft.Get(), sprRight.Get()}) {
        if (!arrow) continue;
        // Both arrows are restored first, because the one blocked at the previous stop may be
        // usable again. With three worlds, page 0 then blocks the left, page 2 the right and page
        // 1 neither.
        arrow->spriteName = "ui_campain_btn_next";
        arrow->isEnabled = true;
    }
    const int i = CenteredIndex();
    const int last = static_cast<int>(worlds.size()) - 1;
    engine::Button* blocked = i == last ? sprRight.Get() : i == 0 ? sprLeft.Get() : nullptr;
    if (blocked) {
        blocked->isEnabled = false;
        blocked->spriteName = "ui_campain_btn_back";
    }
}

}  // namespace fw
