#include <vector>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/render/renderer.h"
#include "engine/ui/grid.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_root.h"
#include "support/test_host.h"

using namespace fw::engine;

namespace {

struct CountedWidget : Widget {
    int draws = 0;
    void Draw(Renderer&, const WidgetPlacement&) override { ++draws; }
};

// A long list pays only for what shows: sized widgets wholly outside their scroll view are not
// drawn; those that show, even in part, and unsized ones (text, effects) are.
TEST(UICulling, WidgetsWhollyOutsideTheirClipAreNotDrawn) {
    fw::test::TestHost host(App::Backend::Offscreen);
    Renderer* r = host.App().GetRenderer();
    ASSERT_NE(r, nullptr);
    UIRoot* root = GameObject::Create("ui")->AddComponent<UIRoot>();
    GameObject* v = GameObject::Create("view", root->gameObject);
    v->transform.SetLocalPosition({500, 500});
    auto* view = v->AddComponent<ScrollView>();
    view->SetSize(400, 400);  // 300..700 down
    view->movement = ScrollView::Movement::Vertical;
    GameObject* content = GameObject::Create("content", v);
    content->transform.SetLocalPosition({0, -150});  // cells at 350, 500, 650, 800, ...
    auto* grid = content->AddComponent<Grid>();
    grid->cellHeight = 150;
    grid->maxPerLine = 1;
    std::vector<CountedWidget*> cells;
    for (int i = 0; i < 8; ++i) {
        auto* w = GameObject::Create("cell", content)->AddComponent<CountedWidget>();
        w->SetSize(100, 100);
        cells.push_back(w);
    }
    auto* unsized = GameObject::Create("text", content)->AddComponent<CountedWidget>();
    grid->Reposition();
    unsized->transform->SetLocalPosition({0, 2000});

    root->Render(*r);
    // Cells 0 to 2 show (the third from 600 to 700); cell 3 starts at 750.
    std::vector<int> drawn;
    for (CountedWidget* w : cells) drawn.push_back(w->draws);
    EXPECT_EQ(drawn, (std::vector<int>{1, 1, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(unsized->draws, 1);

    view->MoveContent({0, -460});  // cell 3 now at 290..390: in part
    root->Render(*r);
    EXPECT_EQ(cells[3]->draws, 1);
    EXPECT_EQ(cells[0]->draws, 1);  // gone above
}

}  // namespace
