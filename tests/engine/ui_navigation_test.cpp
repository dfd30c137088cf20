#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/app.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/grid.h"
#include "engine/ui/keyboard_focus.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_input.h"
#include "engine/ui/ui_root.h"
#include "support/test_host.h"

using namespace fw::engine;

namespace {

// A UI root with a vertical list of ten 200-high buttons, 250 apart, in a 400 × 500 view at
// (1400, 540), and a row of three buttons along the top; a KeyboardFocus serves the root.
class NavigationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        UIInput::Reset();
        root = GameObject::Create("ui")->AddComponent<UIRoot>();
        for (int i = 0; i < 3; ++i) top.push_back(MakeButton(root->gameObject, {300.0f + 400.0f * i, 100.0f}));
        GameObject* v = GameObject::Create("view", root->gameObject);
        v->transform.SetLocalPosition({1400, 540});
        view = v->AddComponent<ScrollView>();
        view->SetSize(400, 500);
        view->movement = ScrollView::Movement::Vertical;
        content = GameObject::Create("content", v);
        content->transform.SetLocalPosition({0, -150});
        auto* grid = content->AddComponent<Grid>();
        grid->cellHeight = 250;
        grid->maxPerLine = 1;
        for (int i = 0; i < 10; ++i) {
            Button* b = MakeButton(content, {});
            b->dragScrollView = true;
            list.push_back(b);
        }
        grid->Reposition();
        view->ResetPosition();
        focus = GameObject::Create("focus", root->gameObject)->AddComponent<KeyboardFocus>();
    }
    void TearDown() override {
        Input::Reset();
        UIInput::Reset();
    }

    Button* MakeButton(GameObject* parent, Vec2 at) {
        GameObject* o = GameObject::Create("button", parent);
        o->transform.SetLocalPosition(at);
        Button* b = o->AddComponent<Button>("ui_btn_green", 200.0f, 200.0f);
        clicks[b] = 0;
        b->onClick.Add([this, b] { ++clicks[b]; });
        return b;
    }
    float ContentY() const { return content->transform.LocalPosition().y; }
    void Press(SDL_Scancode key) {
        Input::InjectKeyDown(key);
        host.Step();
        Input::InjectKeyUp(key);
        host.Step();
    }

    fw::test::TestHost host;
    UIRoot* root = nullptr;
    ScrollView* view = nullptr;
    GameObject* content = nullptr;
    KeyboardFocus* focus = nullptr;
    std::vector<Button*> top, list;
    std::map<Button*, int> clicks;
};

TEST_F(NavigationTest, TheWheelScrollsTheListUnderTheMouseWithinItsBounds) {
    const float start = ContentY();
    const Vec2 overList = UIInput::LayoutToWindow({1400, 540}, App::OutputSize());
    EXPECT_EQ(UIInput::RouteWheel({0, -1.5f}, overList, App::OutputSize()), view);
    EXPECT_FLOAT_EQ(ContentY(), start - 1.5f * view->wheelStep);
    EXPECT_EQ(UIInput::RouteWheel({0, 10.0f}, overList, App::OutputSize()), view);  // back past the start: stops at it
    EXPECT_FLOAT_EQ(ContentY(), start);
    EXPECT_EQ(UIInput::RouteWheel({0, -100.0f}, overList, App::OutputSize()), view);  // and at the end
    EXPECT_FLOAT_EQ(view->ConstrainOffset().y, 0.0f);
    EXPECT_LT(ContentY(), start - 1500.0f);

    // Elsewhere, or under a panel that takes the pointer, the list stays.
    const float now = ContentY();
    EXPECT_EQ(UIInput::RouteWheel({0, 1.0f}, UIInput::LayoutToWindow({300, 540}, App::OutputSize()), App::OutputSize()),
              nullptr);
    GameObject* veil = GameObject::Create("veil", root->gameObject);
    veil->transform.SetLocalPosition({960, 540});
    veil->AddComponent<Sprite>("ui_white", 1920.0f, 1080.0f)->blocksInput = true;
    EXPECT_EQ(UIInput::RouteWheel({0, 1.0f}, overList, App::OutputSize()), nullptr);
    EXPECT_FLOAT_EQ(ContentY(), now);

    // A horizontal list takes the vertical wheel too: wheel up brings its start in.
    view->movement = ScrollView::Movement::Horizontal;
    EXPECT_FLOAT_EQ(view->Mask({3, 4}).x, 3.0f);
    Destroy(veil);
    host.Step();
    const float x = content->transform.LocalPosition().x;
    view->restrictWithinBounds = false;
    view->Scroll({0, 1});
    EXPECT_FLOAT_EQ(content->transform.LocalPosition().x, x + view->wheelStep);
}

TEST_F(NavigationTest, ScrollIntoViewMovesTheLeastThatShowsTheRect) {
    const float start = ContentY();
    view->ScrollIntoView(list[0]->LayoutRect());
    EXPECT_FLOAT_EQ(ContentY(), start);  // already shown
    // Button 4 (centre 1000 below the first) ends with its bottom on the panel's bottom.
    view->ScrollIntoView(list[4]->LayoutRect(), 10.0f);
    const UIRect panel = view->LayoutRect();
    const UIRect shown = list[4]->LayoutRect();
    EXPECT_NEAR(shown.y + shown.h, panel.y + panel.h - 10.0f, 0.01f);
    // Going back up puts the top on the top.
    view->ScrollIntoView(list[1]->LayoutRect(), 10.0f);
    EXPECT_NEAR(list[1]->LayoutRect().y, panel.y + 10.0f, 0.01f);
}

TEST_F(NavigationTest, ArrowsMoveToTheNearestButtonThatWayAndEnterClicksIt) {
    // The first key shows the ring on the first button in reading order.
    Press(SDL_SCANCODE_DOWN);
    EXPECT_TRUE(focus->RingVisible());
    EXPECT_EQ(focus->Focused(), top[0]);
    Press(SDL_SCANCODE_RIGHT);
    EXPECT_EQ(focus->Focused(), top[1]);
    Press(SDL_SCANCODE_RIGHT);
    Press(SDL_SCANCODE_RIGHT);  // nothing further right than the list
    Press(SDL_SCANCODE_RIGHT);
    EXPECT_EQ(focus->Focused(), list[0]);
    Press(SDL_SCANCODE_LEFT);
    EXPECT_EQ(focus->Focused(), top[2]);
    Press(SDL_SCANCODE_RETURN);
    EXPECT_EQ(clicks[top[2]], 1);
    Press(SDL_SCANCODE_TAB);
    EXPECT_EQ(focus->Focused(), list[0]);
    Input::InjectKeyDown(SDL_SCANCODE_LSHIFT);
    Press(SDL_SCANCODE_TAB);
    Input::InjectKeyUp(SDL_SCANCODE_LSHIFT);
    EXPECT_EQ(focus->Focused(), top[2]);

    // A pointer hides the ring; the next key only shows it again.
    Input::Inject({0, PointerPhase::Down, UIInput::LayoutToWindow({50, 1000}, App::OutputSize())});
    host.Step();
    Input::Inject({0, PointerPhase::Up, UIInput::LayoutToWindow({50, 1000}, App::OutputSize())});
    host.Step();
    EXPECT_FALSE(focus->RingVisible());
    Press(SDL_SCANCODE_LEFT);
    EXPECT_EQ(focus->Focused(), top[2]);
    EXPECT_TRUE(focus->RingVisible());
}

TEST_F(NavigationTest, OnlyButtonsAPointerCouldPressTakeTheFocus) {
    std::vector<Button*> all;
    focus->Reachable(all);
    EXPECT_EQ(all.size(), 13u);  // every list button counts, scrolled out of sight or not

    // Going down the list scrolls each focused button into the panel.
    focus->SetFocus(list[0]);
    for (int i = 1; i < 6; ++i) {
        ASSERT_TRUE(focus->Move(KeyboardFocus::Direction::Down));
        ASSERT_EQ(focus->Focused(), list[static_cast<std::size_t>(i)]);
        const UIRect panel = view->LayoutRect();
        EXPECT_TRUE(panel.Contains(list[static_cast<std::size_t>(i)]->LayoutRect().Center()));
    }

    // Disabled, hidden and covered buttons are passed over.
    top[1]->isEnabled = false;
    top[2]->gameObject->SetActive(false);
    focus->Reachable(all);
    EXPECT_EQ(std::count(all.begin(), all.end(), top[1]), 0);
    EXPECT_EQ(std::count(all.begin(), all.end(), top[2]), 0);
    GameObject* panel = GameObject::Create("modal", root->gameObject);
    panel->transform.SetLocalPosition({960, 540});
    auto* back = panel->AddComponent<Sprite>("ui_white", 1920.0f, 1080.0f);
    back->blocksInput = true;
    back->depth = 10;
    Button* ok = MakeButton(panel, {0, 0});
    focus->Reachable(all);
    EXPECT_EQ(all, std::vector<Button*>{ok});
    EXPECT_EQ(focus->Focused(), nullptr);  // the list button is covered now
    Press(SDL_SCANCODE_DOWN);
    EXPECT_EQ(focus->Focused(), ok);
    Press(SDL_SCANCODE_SPACE);
    EXPECT_EQ(clicks[ok], 1);
}

}  // namespace
