// The campaign map: level tiles from the profile, world pages, paging with the arrows and the
// ends of the map, and a tile starting its level.
#include <gtest/gtest.h>

#include "data/player_data.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/center_on_child.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "menu/campaign_ui.h"
#include "menu/grid_level_item.h"
#include "menu/level_item.h"
#include "menu_fixture.h"
#include "modes/animated_background_controller.h"

namespace fw {
namespace {

// Exercises the campaign map panel through the running menu and compares what it shows with the
// saved profile. Progress, energy or world data is set first, OpenMap then brings up the panel and
// returns its CampaignUI, and the checks read tiles, arrows and the centred page from it. Paging
// is animated, so Settle has to run between a page turn and a read of CenteredIndex. Stars turns a
// tile's star sprites into names in order, ready to compare with kYellow and kGray.
std::vector<std::string> Stars(const LevelItem& item) {
    std::vector<std::string> out;
    for (const auto& s : item.sprStar) out.push_back(s->spriteName);
    return out;
}

const std::string kYellow = "ui_campain_box_star_yellow";
const std::string kGray = "ui_campain_box_star_gray";

class CampaignMap : public test::MenuFixture {
protected:
    // Opens the menu for half a second before asking for the map, then runs one step so the panel
    // is up when Find looks for it. Change the profile or the world list before this call.
    CampaignUI* OpenMap() {
        OpenMenu(0.5f);
        Panels()->ShowPanel(PanelsController::CampaignMap);
        host.Step();
        return Find<CampaignUI>();
    }
    /// Waits for the paged view to come to rest on a page.
    void Settle() { host.StepSeconds(1.5f); }
    // The sprite name tells usable from spent, not right from left: both arrows wear
    // ui_campain_btn_next while they work and ui_campain_btn_back at their end of the map.
    bool Usable(const engine::Button* arrow) const {
        return arrow->isEnabled && arrow->spriteName == "ui_campain_btn_next";
    }
    // Both indices count from 0, so Tile(map, 0, 0) is the tile labelled "1". Neither is range
    // checked.
    LevelItem* Tile(CampaignUI& map, int world, int level) {
        return map.worlds[static_cast<std::size_t>(world)]->items[static_cast<std::size_t>(level)].Get();
    }
};

TEST_F(CampaignMap, TilesShowTheProfilesStarsAndLocks) {
    PlayerData::UpdateCampaignProgress(0, 0, 3);
    PlayerData::UpdateCampaignProgress(0, 1, 0);
    // Level 2 is first reached with 0 stars and then finished with 2, and the tile must show the
    // later result. Nothing is written for level 3, which leaves it locked.
    PlayerData::UpdateCampaignProgress(0, 2, 0);
    PlayerData::UpdateCampaignProgress(0, 2, 2);
    CampaignUI* map = OpenMap();
    ASSERT_TRUE(map);
    ASSERT_EQ(map->worlds.size(), static_cast<std::size_t>(GameData::instance->GetWorldCount()));

    LevelItem* done = Tile(*map, 0, 0);
    EXPECT_EQ(done->sprItem->spriteName, "ui_campain_box_map_active");
    EXPECT_EQ(done->lbLevel->text, "1");
    EXPECT_EQ(Stars(*done), (std::vector<std::string>{kYellow, kYellow, kYellow}));
    LevelItem* fresh = Tile(*map, 0, 1);
    // Three gray stars appear on a locked tile too, so the visible number is what tells an
    // unlocked level without stars from a locked one.
    EXPECT_TRUE(fresh->lbLevel->gameObject->ActiveSelf()) << "unlocked with 0 stars shows its number";
    EXPECT_EQ(Stars(*fresh), (std::vector<std::string>{kGray, kGray, kGray}));
    EXPECT_EQ(Stars(*Tile(*map, 0, 2)), (std::vector<std::string>{kYellow, kYellow, kGray}));
    LevelItem* locked = Tile(*map, 0, 3);
    EXPECT_FALSE(locked->unlocked);
    EXPECT_EQ(locked->sprItem->spriteName, "ui_campain_box_map_locked");
    EXPECT_FALSE(locked->lbLevel->gameObject->ActiveSelf());
    EXPECT_EQ(Stars(*locked), (std::vector<std::string>{kGray, kGray, kGray}));

    // Earned while the map was shut: it shows the next time it opens.
    Panels()->ShowOutMenu();
    PlayerData::UpdateCampaignProgress(0, 3, 0);
    // No step follows, so showing the panel must itself refresh the tiles. The old map pointer is
    // used again because the panel is kept while hidden.
    Panels()->ShowPanel(PanelsController::CampaignMap);
    EXPECT_TRUE(Tile(*map, 0, 3)->unlocked);
}

TEST_F(CampaignMap, AWorldWithFewerLevelsShowsOnlyThemPacked) {
    GameData* data = GameData::instance;
    const int slots = static_cast<int>(data->worldList[0].LevelCount());
    data->worldList[1].levelList.resize(7);
    CampaignUI* map = OpenMap();
    GridLevelItem* full = map->worlds[0].Get();
    GridLevelItem* short_ = map->worlds[1].Get();
    ASSERT_GE(static_cast<int>(short_->items.size()), slots);
    int shown = 0;
    // The page keeps at least a full world's tiles and hides the spare ones, so active tiles are
    // counted instead of the list's size.
    for (const auto& item : short_->items) shown += item->gameObject->ActiveSelf();
    EXPECT_EQ(shown, 7);
    // The seven sit where a full page's first seven would, only the block is centred on fewer rows.
    const engine::Vec2 a0 = short_->items[0]->gameObject->transform.LocalPosition();
    const engine::Vec2 a6 = short_->items[6]->gameObject->transform.LocalPosition();
    const engine::Vec2 b0 = full->items[0]->gameObject->transform.LocalPosition();
    const engine::Vec2 b6 = full->items[6]->gameObject->transform.LocalPosition();
    // Comparing distances between tiles 0 and 6 cancels the centring: a block moved as a whole
    // shifts both tiles equally and leaves the difference unchanged.
    EXPECT_FLOAT_EQ(a6.x - a0.x, b6.x - b0.x);
    EXPECT_FLOAT_EQ(a6.y - a0.y, b6.y - b0.y);
}

TEST_F(CampaignMap, ArrowsPageThroughTheWorldsAndStopAtTheEnds) {
    CampaignUI* map = OpenMap();
    const int last = static_cast<int>(map->worlds.size()) - 1;
    ASSERT_GE(last, 2);
    EXPECT_EQ(map->CenteredIndex(), 0) << "a new player's furthest world is the first";
    EXPECT_EQ(map->lbWorld->text, GameData::instance->GetWorld(0)->name);
    EXPECT_FALSE(Usable(map->sprLeft.Get()));
    EXPECT_EQ(map->sprLeft->spriteName, "ui_campain_btn_back");
    EXPECT_TRUE(Usable(map->sprRight.Get()));
    map->PrevWorld();  // nothing before the first
    Settle();
    EXPECT_EQ(map->CenteredIndex(), 0);

    map->NextWorld();
    Settle();
    EXPECT_EQ(map->CenteredIndex(), 1);
    EXPECT_EQ(map->lbWorld->text, GameData::instance->GetWorld(1)->name);
    EXPECT_EQ(AnimatedBackgroundController::instance->showingBG, 1) << "the background turns with the page";
    EXPECT_TRUE(Usable(map->sprLeft.Get()));
    EXPECT_TRUE(Usable(map->sprRight.Get()));

    // From page 1 the loop presses last + 1 times where last - 1 would do, so two presses fall
    // past the end. With last = 2 that is three presses for one page turn.
    for (int i = 1; i < last + 2; ++i) {
        map->NextWorld();
        Settle();
    }
    EXPECT_EQ(map->CenteredIndex(), last);
    EXPECT_FALSE(Usable(map->sprRight.Get()));
    EXPECT_EQ(map->sprRight->spriteName, "ui_campain_btn_back");
    EXPECT_TRUE(Usable(map->sprLeft.Get()));
    // A touch on the spent arrow does nothing.
    Tap({1815, 610});
    Settle();
    EXPECT_EQ(map->CenteredIndex(), last);
    Tap({105, 610});
    Settle();
    EXPECT_EQ(map->CenteredIndex(), last - 1);
}

TEST_F(CampaignMap, WithOneWorldTheRightArrowIsSpentAndTheLeftStaysUsable) {
    // Page 0 is now both the first and the last page. The list is cut before the map opens, since
    // its pages are made from it.
    GameData::instance->worldList.resize(1);
    CampaignUI* map = OpenMap();
    ASSERT_EQ(map->worlds.size(), 1u);
    EXPECT_EQ(map->CenteredIndex(), 0);
    EXPECT_FALSE(Usable(map->sprRight.Get()));
    EXPECT_TRUE(Usable(map->sprLeft.Get())) << "the last-page check comes first";
}

TEST_F(CampaignMap, TheMapOpensOnTheFurthestWorldReached) {
    // Zero stars are enough for a world to count as reached. No Settle follows, so the map must
    // open on that page without scrolling there.
    PlayerData::UpdateCampaignProgress(2, 0, 0);
    CampaignUI* map = OpenMap();
    EXPECT_EQ(map->CenteredIndex(), 2);
}

TEST_F(CampaignMap, AnOpenTileStartsItsLevelAndALockedOneDoesNothing) {
    PlayerData::UpdateCampaignProgress(0, 1, 0);
    PlayerData::SetEnergy(10);
    CampaignUI* map = OpenMap();
    // Level 5 was not unlocked. The ten steps give a wrongly started level time to show up as a
    // build or as spent energy.
    Tile(*map, 0, 5)->ClickItem();
    host.Step(10);
    EXPECT_EQ(campaignBuilds, 0);
    EXPECT_EQ(PlayerData::Energy(), 10);

    // The first world's second level, the second tile of the first row.
    const engine::Vec2 at = Tile(*map, 0, 1)->sprItem->LayoutRect().Center();
    // A real touch at the tile's centre covers hit testing as well as the click. Starting the
    // level costs 3 energy, 10 down to 7.
    Tap(at);
    host.Step(10);
    EXPECT_EQ(campaignBuilds, 1);
    EXPECT_EQ(PlayerData::Energy(), 7);
    EXPECT_EQ(PlayerData::LastPlayedCampaign(), 1);
}

}  // namespace
}  // namespace fw
