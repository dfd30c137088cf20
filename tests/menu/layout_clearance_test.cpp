// What must stay clear of what on screen, at both window sizes the game is looked at in: the
// audio ad's icon and the match screens, the front screen's mode column and its daily row, the
// armory's title and the currency header over it.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/daily_deal.h"
#include "data/daily_reward.h"
#include "data/game_data.h"
#include "data/game_utils.h"
#include "data/inventory_system.h"
#include "data/player_data.h"
#include "engine/core/game_object.h"
#include "engine/core/paths.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_root.h"
#include "menu/armory_ui.h"
#include "menu/menu_scene.h"
#include "menu/out_menu_ui.h"
#include "menu/scene_config.h"
#include "modes/campaign_mode.h"
#include "modes/campaign_scene.h"
#include "modes/campaign_screens.h"
#include "modes/practice_game.h"
#include "modes/survival_mode.h"
#include "modes/survival_scene.h"
#include "modes/two_players_mode.h"
#include "modes/two_players_scene.h"
#include "services/orvane_bridge.h"
#include "services/sandbox/test_ad_screen.h"
#include "support/test_host.h"

namespace fw {
namespace {

using engine::GameObject;
using engine::UIRect;

// The test parameter: the size the host's window is created with.
struct WindowSize {
    int w, h;
};

std::string Describe(const UIRect& r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.w) + " x " +
           std::to_string(r.h) + ")";
}

// Both sides of the intersection must be above zero, so rectangles that only share an edge do not
// count as overlapping.
bool Overlap(const UIRect& a, const UIRect& b) {
    const UIRect i = UIRect::Intersect(a, b);
    return i.w > 0.0f && i.h > 0.0f;
}

// Finds the first object of that name that is active along with its parents and not already being
// destroyed, or null.
GameObject* Named(const std::string& name) {
    for (GameObject* obj : engine::World::Objects())
        if (obj->name == name && obj->ActiveInHierarchy() && !obj->Destroying()) return obj;
    return nullptr;
}

// The rectangle of the object's own widget (a button without its badge, say).
UIRect Own(const std::string& name) {
    // A missing object records a failure and yields an empty rectangle, so the test carries on
    // without touching null. The failure matters, because an empty rectangle overlaps nothing and
    // would pass the later checks.
    GameObject* obj = Named(name);
    const engine::Widget* w = obj ? engine::PrimaryWidget(*obj) : nullptr;
    EXPECT_TRUE(w) << name << " is not on screen";
    return w ? w->LayoutRect() : UIRect{};
}

// Measures the object through UIBoundsOf, where Own takes only its primary widget. When the object
// is missing the bounds are not asked for, and the rectangle stays empty.
UIRect Bounds(const std::string& name) {
    UIRect r{};
    GameObject* obj = Named(name);
    EXPECT_TRUE(obj && engine::UIBoundsOf(*obj, true, r)) << name << " is not on screen";
    return r;
}

/// The game's content and a fresh save in a window of the test's size, with today's daily reward
/// taken and today's deal bought so the menu opens on what is asked of it.
class LayoutClearance : public ::testing::TestWithParam<WindowSize> {
protected:
    // The host is built in the initialiser list, so the window already has the parameter's size
    // when the body creates objects.
    LayoutClearance()
        : host(engine::AppOptions{.headless = true, .width = GetParam().w, .height = GetParam().h, .mute = true}) {
        engine::Paths::SetAssetsDir(FW_SOURCE_ASSETS);
        // The inventory is static and outlives a single test, so it is emptied and its ID counter
        // restarted to make the save fresh.
        InventorySystem::inventory.clear();
        InventorySystem::NextUniqueID = 0;
        std::string error;
        SceneConfig::Load(error);
        GameObject::Create("GameData")->AddComponent<GameData>();
        // Read once and used for both records, so a run across midnight cannot give them different
        // days.
        const DateTime today = GameUtils::Today();
        PlayerData::SetDailyReward(DailyRewardRecord{today.Year(), today.Month(), today.Day(), 0}.ToString());
        DailyDeal::SetLastDealDate(DailyDealRecord{today.Year(), today.Month(), today.Day(), 0, 0, true}.ToString());
    }
    ~LayoutClearance() override {
        // Tests that show no ad may leave no ad screen behind, hence the null check.
        if (TestAdScreen* ads = TestAdScreen::instance) ads->HideAudioIcon();
    }

    void OpenMenu() {
        // The front screen lists every mode whose scene the game has.
        engine::SceneManager::Register(std::string(GameData::SurvivalScene), [] {});
        // The builder is empty because the menu only needs the scene to be registered; these tests
        // never load it.
        engine::SceneManager::Register(std::string(GameData::TwoPlayersScene), [] {});
        engine::SceneManager::Register("menu", BuildMenuScene);
        engine::SceneManager::LoadScene("menu");
        host.StepSeconds(2.0f);  // the entrance has popped every button in
    }

    test::TestHost host;
};

// Starts each mode in turn, shows the icon over its running match, and compares the icon with the
// sprites and labels drawn by the other UI roots.
TEST_P(LayoutClearance, TheAudioAdIconCoversNothingOfAnyMatchScreen) {
    // Each mode's match under way, as its pregame's start button begins it.
    struct Mode {
        const char* name;
        // A plain function pointer, so the lambdas below cannot capture and are handed the host as
        // an argument.
        void (*start)(test::TestHost&);
    };
    const Mode modes[] = {
        {"campaign",
         [](test::TestHost& h) {
             CampaignMode* m = BuildCampaignScene({});
             h.Step(3);
             if (CampaignPregameUI* pre = m ? m->pregame.Get() : nullptr) pre->StartPlayGame();
         }},
        {"survival",
         [](test::TestHost& h) {
             SurvivalMode* m = BuildSurvivalScene({});
             h.Step(3);
             if (m) m->StartGame();
         }},
        {"duel",
         [](test::TestHost& h) {
             TwoPlayersMode* m = BuildTwoPlayersScene({});
             h.Step(3);
             if (m) m->StartGame();
         }},
        {"practice", [](test::TestHost&) { BuildPracticeScene({}); }},
    };
    for (const Mode& mode : modes) {
        SCOPED_TRACE(mode.name);
        mode.start(host);
        host.StepSeconds(2.0f);
        // The offsets and size come from the bridge's own constants, so moving the icon there
        // moves what is tested here.
        TestAdScreen::Get().ShowAudioIcon(static_cast<float>(OrvaneBridge::AudioIconOffsetX),
                                          static_cast<float>(OrvaneBridge::AudioIconOffsetY),
                                          static_cast<float>(OrvaneBridge::AudioIconSize), 600.0, nullptr, nullptr);
        // A frame passes between asking for the icon and measuring it.
        host.Step();
        const UIRect icon = Bounds("Test audio ad");
        // On screen whole, so it can be seen and tapped.
        EXPECT_GE(icon.x, 0.0f);
        EXPECT_GE(icon.y, 0.0f);
        // The limit is in layout units, not window pixels, so it is the same at both window sizes.
        EXPECT_LE(icon.y + icon.h, engine::UIRoot::kLayoutHeight);

        std::vector<engine::UIRoot*> roots;
        engine::UIRoot::CollectRoots(roots);
        for (engine::UIRoot* root : roots) {
            // The ad screen's own root holds the icon, which would otherwise be found to overlap
            // itself.
            if (root->gameObject == TestAdScreen::instance->gameObject) continue;
            std::vector<engine::UIEntry> entries;
            root->Gather(entries, false);
            for (const engine::UIEntry& e : entries) {
                // What is drawn: the screens' own containers and faded-out panels span the whole
                // layout unseen.
                const auto* sprite = dynamic_cast<const engine::Sprite*>(e.widget);
                const auto* label = dynamic_cast<const engine::Label*>(e.widget);
                if (!sprite && !label) continue;
                // A widget can be unseen through its placement's alpha or, for a sprite, through
                // its own colour; either one at 0.01 or less takes it out of the comparison.
                if (e.placement.alpha <= 0.01f || (sprite && sprite->color.a <= 0.01f)) continue;
                // The widget's local rectangle is brought into layout space, where the icon was
                // measured.
                const UIRect r = e.placement.ToLayout(e.widget->LocalRect());
                EXPECT_FALSE(Overlap(icon, r))
                    << e.widget->gameObject->name << " " << Describe(r) << " under the icon " << Describe(icon);
            }
        }
        TestAdScreen::instance->HideAudioIcon();
        // Clearing the world takes the game data object with it, so a new one is created before
        // the next mode builds its scene.
        engine::World::Clear();
        GameObject::Create("GameData")->AddComponent<GameData>();
    }
}

TEST_P(LayoutClearance, TheFrontScreensColumnKeepsItsSpacingDownToTheDailyRow) {
    OpenMenu();
    const char* column[] = {"Campaign", "Survival", "TwoPlayers", "Practice", "Armory"};
    const char* daily[] = {"DailyMissions", "DailyReward", "TodayDeal", "TodayTry"};
    // The bottom edge of the previous button; zero means there is none yet, so the first button
    // has no gap to check.
    float above = 0.0f;
    for (const char* name : column) {
        SCOPED_TRACE(name);
        const UIRect r = Own(name);
        if (above > 0.0f) {
            EXPECT_NEAR(r.y - above, OutMenuUI::ModeColumnGap, 1.0f);
        }
        // A button at y 100 with height 60 leaves 160 here, and the next must start at 160 plus
        // the column gap, give or take 1.
        above = r.y + r.h;
        for (const char* d : daily) {
            const UIRect row = Own(d);
            EXPECT_FALSE(Overlap(r, row)) << d << " " << Describe(row) << " meets " << Describe(r);
        }
    }
    // After the loop this is the bottom of the Armory button, so the daily row has to start at
    // least one column gap below the whole column, less the same unit of tolerance.
    for (const char* d : daily) EXPECT_GE(Own(d).y - above, OutMenuUI::ModeColumnGap - 1.0f) << d;
}

// Reaches the armory by both routes and compares the title's lettering with the whole currency
// header.
TEST_P(LayoutClearance, TheArmorysTitleIsClearOfTheCurrencyHeaderOnBothWaysIn) {
    for (const bool fromSurvivalResult : {false, true}) {
        SCOPED_TRACE(fromSurvivalResult ? "from the survival result" : "from the front screen");
        if (fromSurvivalResult) {
            // Both flags are set before the menu is built, because on this route the menu must
            // open the armory by itself; only the front screen route calls Open.
            GameData::instance->fromGameplay = true;
            GameData::instance->toArmory = true;
        }
        OpenMenu();
        ArmoryUI* armory = nullptr;
        for (GameObject* obj : engine::World::Objects())
            if (auto* a = obj->GetComponent<ArmoryUI>()) armory = a;
        ASSERT_TRUE(armory);
        if (!fromSurvivalResult) armory->Open(ArmoryTab::Armory);
        host.StepSeconds(0.5f);
        ASSERT_TRUE(armory->IsOpen());
        const engine::Label* title = armory->lbNamePanel.Get();
        ASSERT_TRUE(title);
        // The size of the text is used because the label's box can be larger than its lettering.
        const engine::Vec2 text = title->TextSize();
        // Without a font the text would have no width, and an empty rectangle would pass the
        // overlap check without testing anything.
        ASSERT_GT(text.x, 0.0f) << "no font to measure the title with";
        const engine::Vec2 at = title->LayoutRect().Center();
        // The text is taken as centred in its label: a centre of (400, 50) and a text of 200 by 40
        // give a rectangle starting at (300, 30).
        const UIRect drawn{at.x - text.x * 0.5f, at.y - text.y * 0.5f, text.x, text.y};
        const UIRect header = Bounds("CurrencyGroup");
        EXPECT_FALSE(Overlap(drawn, header)) << "title " << Describe(drawn) << ", header " << Describe(header);
        // The second pass starts from an empty world with new game data, so nothing opened in the
        // first carries over.
        engine::World::Clear();
        GameObject::Create("GameData")->AddComponent<GameData>();
    }
}

INSTANTIATE_TEST_SUITE_P(BothWindowSizes, LayoutClearance,
                         ::testing::Values(WindowSize{1280, 720}, WindowSize{1920, 1080}),
                         [](const ::testing::TestParamInfo<WindowSize>& i) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, which 1280x720 satisfies.
                             return std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
                         });

}  // namespace
}  // namespace fw
