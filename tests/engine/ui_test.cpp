/*
 * Tests the UI layer: colour markup and line breaking, pointer mapping and routing, buttons,
 * toggles, grids, a scrolling list and sprite drawing. The text and mapping tests call plain
 * functions, while the widget tests run on a fixture that steps the real frame loop. There a test
 * queues pointer events in layout coordinates, the next host step injects and routes them, and the
 * test then reads click counters and widget state. The event queue and the input classes are
 * static, so the fixture resets them before each test and puts the routing hook back afterwards.
 * The sprite tests use an offscreen host, and one of them reads pixels back.
 */
#include <map>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/frame_hooks.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_library.h"
#include "engine/ui/button.h"
#include "engine/ui/center_on_child.h"
#include "engine/ui/color_markup.h"
#include "engine/ui/grid.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_input.h"
#include "engine/ui/ui_root.h"
#include "support/test_host.h"

using namespace fw::engine;

namespace {

const Color kWhite = Color::White;
const Color kGreen = Color::FromBytes(0x3E, 0xBF, 0x00, 0xFF);
const Color kRed = Color::FromBytes(0xFF, 0x00, 0x00, 0xFF);
// The alpha is 0x80 and not FF, so the markup case with [0000FF80] matches only if the code's own
// alpha byte is kept.
const Color kBlue = Color::FromBytes(0x00, 0x00, 0xFF, 0x80);

// ---- Colour markup and line breaking ---------------------------------------------------------

TEST(ColorMarkupTest, SplitsTextIntoColouredRuns) {
    struct Case {
        const char* text;
        std::vector<TextRun> runs;
    };
    // Codes behave like a stack: in the "a[FF0000FF]b..." case the first [-] returns from blue to
    // red and the second to white. A [-] with nothing open is dropped, and as the colour does not
    // change there, the text on both sides joins into one run. Brackets that hold neither eight
    // hex digits nor a dash stay as text, and codes with no text between them give no run.
    const std::vector<Case> cases = {
        {"plain text", {{"plain text", kWhite}}},
        {"Sound: [3EBF00FF]ON", {{"Sound: ", kWhite}, {"ON", kGreen}}},
        {"Sound: [3ebf00ff]ON[-]!", {{"Sound: ", kWhite}, {"ON", kGreen}, {"!", kWhite}}},
        {"a[FF0000FF]b[0000FF80]c[-]d[-]e", {{"a", kWhite}, {"b", kRed}, {"c", kBlue}, {"d", kRed}, {"e", kWhite}}},
        {"[-]closed[-] twice", {{"closed twice", kWhite}}},
        {"[12345]x", {{"[12345]x", kWhite}}},
        {"[GGGGGGGG]x", {{"[GGGGGGGG]x", kWhite}}},
        {"[3EBF00FF", {{"[3EBF00FF", kWhite}}},
        {"[x] and [ ] stay", {{"[x] and [ ] stay", kWhite}}},
        {"[FF0000FF][-]", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseColorMarkup(c.text, kWhite), c.runs);
    }
}

// The code's FF is an alpha of 1.0, and 1.0 * 0.5 gives 0.5, so a faded label also fades its
// coloured words. Red stays at 1.0 because the base alpha scales only the alpha.
TEST(ColorMarkupTest, CodeAlphaIsScaledByTheBaseAlpha) {
    auto runs = ParseColorMarkup("[FF0000FF]r", Color{1, 1, 1, 0.5f});
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_FLOAT_EQ(runs[0].color.a, 0.5f);
    EXPECT_FLOAT_EQ(runs[0].color.r, 1.0f);
}

// Joins the segments of each line, so that the cases can compare where lines break without caring
// where colours change.
std::vector<std::string> LineTexts(const std::vector<TextLine>& lines) {
    std::vector<std::string> out;
    for (const auto& l : lines) {
        std::string s;
        for (const auto& seg : l.segments) s += seg.text;
        out.push_back(s);
    }
    return out;
}

TEST(ColorMarkupTest, BreaksLinesBetweenWordsWithinTheWidth) {
    // Every character is 10 units wide.
    const TextMeasure measure = [](std::string_view s) { return 10.0f * static_cast<float>(s.size()); };
    struct Case {
        const char* text;
        float maxWidth;
        std::vector<std::string> lines;
    };
    // At 10 units a character "aa bb" is 50 wide: it fits at 50 and breaks at 49, so the limit is
    // inclusive. The space at a break is dropped, while a double space inside a line is kept. A
    // width of 0 sets no limit, which leaves only newlines to break the text.
    const std::vector<Case> cases = {
        {"aa bb cc", 0.0f, {"aa bb cc"}},
        {"aa bb cc", 50.0f, {"aa bb", "cc"}},
        {"aa bb cc", 49.0f, {"aa", "bb", "cc"}},
        {"toolongword x", 50.0f, {"toolongword", "x"}},
        {"one\ntwo  three", 0.0f, {"one", "two  three"}},
        {"ab[FF0000FF]cd[-]ef gh", 60.0f, {"abcdef", "gh"}},  // a word changing colour stays whole
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto lines = LayoutTextLines(ParseColorMarkup(c.text, kWhite), c.maxWidth, measure);
        EXPECT_EQ(LineTexts(lines), c.lines);
        // A word wider than the limit is not cut but gets a line of its own, as "toolongword" does
        // with 110 units against 50. The single segment exception lets such a line pass.
        for (const auto& l : lines) EXPECT_TRUE(c.maxWidth <= 0 || l.width <= c.maxWidth || l.segments.size() == 1);
    }
    // A colour change splits the line into segments and not into lines; the width is their sum, 20
    // + 20 = 40.
    auto coloured = LayoutTextLines(ParseColorMarkup("ab[FF0000FF]cd", kWhite), 0.0f, measure);
    ASSERT_EQ(coloured.size(), 1u);
    ASSERT_EQ(coloured[0].segments.size(), 2u);
    EXPECT_EQ(coloured[0].segments[1].color, kRed);
    EXPECT_FLOAT_EQ(coloured[0].width, 40.0f);
    // No runs give no lines at all, not one empty line.
    EXPECT_TRUE(LayoutTextLines({}, 100.0f, measure).empty());
}

// ---- Fixture: a UI root in the real frame loop with injected pointers ------------------------

std::vector<PointerEvent> pending;

// Replaces the frame loop's routing hook. The hook is a plain function pointer and cannot carry a
// fixture, which is why the queue lives at namespace scope. Events are injected in the order they
// were queued and before routing, so they count in this same frame, and clearing the queue keeps
// them from being delivered again on the next step.
void InjectThenRoute(Vec2 windowSize) {
    for (const PointerEvent& e : pending) Input::Inject(e);
    pending.clear();
    UIInput::RouteFrame(windowSize);
}

// The host is a member, so it exists before SetUp creates objects and is destroyed only after
// TearDown has run. Widgets are kept as raw pointers that the fixture does not delete.
class UITest : public ::testing::Test {
protected:
    // Input state is reset first, so a pointer held by an earlier test cannot carry over.
    // InstallUI runs before the hook is saved and replaced, so nothing it sets up can overwrite
    // the test's hook.
    void SetUp() override {
        Input::Reset();
        UIInput::Reset();
        pending.clear();
        InstallUI();
        savedRoute_ = FrameHooks::routeInput;
        FrameHooks::routeInput = &InjectThenRoute;  // the test's pointers join each frame's input
        root = GameObject::Create("ui")->AddComponent<UIRoot>();
    }
    // The hook is static and outlives the fixture: left in place, it would also route the frames
    // of later tests that use another host.
    void TearDown() override {
        FrameHooks::routeInput = savedRoute_;
        Input::Reset();
        UIInput::Reset();
    }

    // Queues a pointer event at a layout position for the next frame.
    void Queue(int id, PointerPhase phase, Vec2 layout) {
        // Events carry window pixels, so the layout position is converted with the current output
        // size and routing maps it back. Tests can therefore use layout coordinates whatever the
        // window size.
        pending.push_back({id, phase, UIInput::LayoutToWindow(layout, App::OutputSize())});
    }
    // Spends two frames, one for the press and one for the release. The release frame is the last
    // one run on return, so a test can still ask who had the pointer in it.
    void Tap(int id, Vec2 layout) {
        Queue(id, PointerPhase::Down, layout);
        host.Step();
        Queue(id, PointerPhase::Up, layout);
        host.Step();
    }

    // A button under `parent` centred at `pos`, counting its clicks.
    Button* MakeButton(const char* name, Vec2 pos, GameObject* parent = nullptr, float size = 200.0f) {
        GameObject* go = GameObject::Create(name, parent ? parent : root->gameObject);
        go->transform.SetLocalPosition(pos);
        Button* b = go->AddComponent<Button>("ui_btn_green", size, size);
        // The zero entry is made up front, so a loop over the map also covers buttons that were
        // never clicked.
        clicks[b] = 0;
        b->onClick.Add([this, b] { ++clicks[b]; });
        return b;
    }

    fw::test::TestHost host;
    UIRoot* root = nullptr;
    std::map<Button*, int> clicks;

private:
    // The hook found in SetUp, kept for TearDown.
    void (*savedRoute_)(Vec2) = nullptr;
};

// Pointer positions are mapped with the window size the frame loop hands over: the layout is
// fitted whole and centred, with bars on the longer side.
TEST(UIInputTest, WindowPixelsMapToLayoutThroughTheGivenWindowSize) {
    struct Case {
        Vec2 window, at, layout;
    };
    // The layout is 1920 x 1080. A 2560 x 1080 window keeps scale 1 and has 640 pixels to spare,
    // 320 on each side, so window x 320 is layout x 0. A 1920 x 1440 window has 360 to spare in
    // height, so window y 180 is layout y 0.
    for (const Case c : {Case{{1920, 1080}, {960, 540}, {960, 540}}, Case{{1280, 720}, {640, 360}, {960, 540}},
                         Case{{1280, 720}, {0, 0}, {0, 0}}, Case{{2560, 1080}, {320, 0}, {0, 0}},
                         Case{{1920, 1440}, {960, 180}, {960, 0}},
                         Case{{0, 0}, {100, 200}, {100, 200}}}) {  // no size yet: the layout's own
        const Vec2 layout = UIInput::WindowToLayout(c.at, c.window);
        EXPECT_NEAR(layout.x, c.layout.x, 1e-3f) << c.window.x << " x " << c.window.y;
        EXPECT_NEAR(layout.y, c.layout.y, 1e-3f) << c.window.x << " x " << c.window.y;
        // The inverse must land on the starting pixel again, also with a zero window size, where
        // neither direction moves the point.
        const Vec2 back = UIInput::LayoutToWindow(layout, c.window);
        EXPECT_NEAR(back.x, c.at.x, 1e-3f);
        EXPECT_NEAR(back.y, c.at.y, 1e-3f);
    }
}

TEST_F(UITest, TopmostWidgetTakesThePointer) {
    // Three buttons stacked at one spot; what is on top depends on depth, then tree order.
    Button* low = MakeButton("low", {500, 500});
    Button* high = MakeButton("high", {500, 500});
    Button* deep = MakeButton("deep", {500, 500});
    deep->depth = 5;
    EXPECT_EQ(UIInput::WidgetAt({500, 500}), deep);
    Tap(1, {500, 500});
    EXPECT_EQ(clicks[deep], 1);

    // With the deepest button inactive, tree order decides between the other two: high was created
    // after low and lies above it.
    deep->gameObject->SetActive(false);
    EXPECT_EQ(UIInput::WidgetAt({500, 500}), high);
    high->alpha = 0.0f;  // invisible widgets take nothing
    EXPECT_EQ(UIInput::WidgetAt({500, 500}), low);
    Tap(1, {500, 500});
    EXPECT_EQ(clicks[low], 1);
    EXPECT_EQ(clicks[high], 0);

    // A plain sprite lets pointers through unless it blocks input.
    GameObject* veil = GameObject::Create("veil", root->gameObject);
    veil->transform.SetLocalPosition({500, 500});
    Sprite* s = veil->AddComponent<Sprite>("ui_panel", 400.0f, 400.0f);
    EXPECT_EQ(UIInput::WidgetAt({500, 500}), low);
    s->blocksInput = true;
    // The sprite has no click of its own but still takes the pointer, so low stays at the one
    // click from the earlier tap.
    Tap(1, {500, 500});
    EXPECT_EQ(clicks[low], 1);
    EXPECT_TRUE(UIInput::IsPointerCapturedByUI(1));  // taken this frame, even though it went up
    // The buttons span 400..600 and the veil 300..700, so nothing covers (100, 100) and the lookup
    // gives null.
    EXPECT_EQ(UIInput::WidgetAt({100, 100}), nullptr);
}

// Button a spans x 200..400 and b 800..1000, so a move to 900 leaves a and enters b.
TEST_F(UITest, ClickNeedsDownAndUpOnTheSameWidgetAndTheHolderKeepsThePointer) {
    Button* a = MakeButton("a", {300, 300});
    Button* b = MakeButton("b", {900, 300});
    Queue(0, PointerPhase::Down, {300, 300});
    host.Step();
    EXPECT_TRUE(a->Pressed());
    Queue(0, PointerPhase::Move, {900, 300});  // over b: a still holds the pointer
    host.Step();
    EXPECT_EQ(UIInput::CapturedBy(0), a);
    // Holding and being pressed are separate: a keeps the pointer until the release, but counts as
    // pressed only while the pointer is over it.
    EXPECT_FALSE(a->Pressed());
    Queue(0, PointerPhase::Up, {900, 300});
    host.Step();
    // The release came outside a, and b never got the press, so neither clicks.
    EXPECT_EQ(clicks[a], 0);
    EXPECT_EQ(clicks[b], 0);
    EXPECT_TRUE(UIInput::IsPointerCapturedByUI(0));  // for the rest of the frame it went up in
    host.Step();
    EXPECT_FALSE(UIInput::IsPointerCapturedByUI(0));

    // Leaving and coming back before the release still clicks.
    Queue(0, PointerPhase::Down, {300, 300});
    Queue(0, PointerPhase::Move, {900, 300});
    Queue(0, PointerPhase::Move, {310, 290});
    Queue(0, PointerPhase::Up, {310, 290});
    // All four events arrive in one frame and must be handled in order. Only the place of the
    // release counts, and (310, 290) is inside a.
    host.Step();
    EXPECT_EQ(clicks[a], 1);
}

// Captures are kept per pointer id: lifting finger 2 clicks b while finger 1 still holds a, whose
// click waits for finger 1's own release.
TEST_F(UITest, FingersAreRoutedIndependently) {
    Button* a = MakeButton("a", {300, 300});
    Button* b = MakeButton("b", {900, 300});
    Queue(1, PointerPhase::Down, {300, 300});
    Queue(2, PointerPhase::Down, {900, 300});
    host.Step();
    EXPECT_EQ(UIInput::CapturedBy(1), a);
    EXPECT_EQ(UIInput::CapturedBy(2), b);
    Queue(2, PointerPhase::Up, {900, 300});
    host.Step();
    EXPECT_EQ(clicks[b], 1);
    EXPECT_EQ(clicks[a], 0);
    EXPECT_TRUE(a->Pressed());
    Queue(1, PointerPhase::Up, {300, 300});
    host.Step();
    EXPECT_EQ(clicks[a], 1);
}

TEST_F(UITest, DisabledButtonSwallowsThePointerWithoutClicking) {
    Button* below = MakeButton("below", {500, 500});
    // Created after below, so it lies on top. Though disabled it still captures the pointer, which
    // keeps the press from falling through to the button underneath.
    Button* off = MakeButton("off", {500, 500});
    off->isEnabled = false;
    // Every enabled click of any button is announced once (the game's click sound).
    int anyClicks = 0;
    const ListenerId any = Button::onAnyClick.Add([&anyClicks] { ++anyClicks; });
    Queue(3, PointerPhase::Down, {500, 500});
    host.Step();
    EXPECT_FALSE(off->Pressed());
    EXPECT_TRUE(UIInput::IsPointerCapturedByUI(3));
    Queue(3, PointerPhase::Up, {500, 500});
    host.Step();
    EXPECT_EQ(clicks[off], 0);
    EXPECT_EQ(clicks[below], 0);
    EXPECT_EQ(anyClicks, 0);
    off->isEnabled = true;
    Tap(3, {500, 500});
    EXPECT_EQ(clicks[off], 1);
    EXPECT_EQ(anyClicks, 1);
    // The listener refers to the local counter while onAnyClick is static, so if it stayed
    // registered, a click in a later test would write to a variable that is gone.
    Button::onAnyClick.Remove(any);
}

TEST_F(UITest, ToggleGroupKeepsOneOn) {
    std::vector<Toggle*> toggles;
    std::vector<int> changes(3, 0);
    for (int i = 0; i < 3; ++i) {
        GameObject* go = GameObject::Create("t", root->gameObject);
        go->transform.SetLocalPosition({300.0f + 400.0f * i, 300});
        Toggle* t = go->AddComponent<Toggle>("ui_check", 100.0f, 100.0f);
        t->group = 1;
        t->onChange.Add([&changes, i](bool) { ++changes[i]; });
        toggles.push_back(t);
    }
    Tap(1, {300, 300});
    Tap(1, {700, 300});
    Tap(1, {700, 300});  // clicking the one that is on leaves it on
    EXPECT_FALSE(toggles[0]->Value());
    EXPECT_TRUE(toggles[1]->Value());
    EXPECT_FALSE(toggles[2]->Value());
    // Toggle 0 changes twice, on with the first tap and off when toggle 1 takes over. Toggle 1
    // changes once, as the repeated tap changes nothing and must not be announced.
    EXPECT_EQ(changes, (std::vector<int>{2, 1, 0}));
}

TEST_F(UITest, GridPacksVisibleChildrenWithoutGaps) {
    struct Case {
        Grid::Arrangement arrangement;
        int maxPerLine;
        std::vector<Vec2> cells;  // of the four visible children
    };
    // maxPerLine counts the cells before a wrap, along a row when horizontal and down a column
    // when vertical; 0 never wraps. With 3 per row the fourth cell drops to (0, 50), and with 2
    // per column the third opens a new column at (100, 0).
    const std::vector<Case> cases = {
        {Grid::Arrangement::Horizontal, 0, {{0, 0}, {100, 0}, {200, 0}, {300, 0}}},
        {Grid::Arrangement::Horizontal, 3, {{0, 0}, {100, 0}, {200, 0}, {0, 50}}},
        {Grid::Arrangement::Vertical, 2, {{0, 0}, {0, 50}, {100, 0}, {100, 50}}},
    };
    for (const Case& c : cases) {
        GameObject* g = GameObject::Create("grid", root->gameObject);
        Grid* grid = g->AddComponent<Grid>();
        grid->arrangement = c.arrangement;
        grid->maxPerLine = c.maxPerLine;
        grid->cellWidth = 100;
        grid->cellHeight = 50;
        std::vector<GameObject*> shown;
        for (int i = 0; i < 6; ++i) {
            GameObject* child = GameObject::Create("cell", g);
            if (i == 1) child->SetActive(false);
            // No frame runs between Destroy and Reposition, so a destroyed child must give up its
            // cell at once. Children 0, 2, 4 and 5 then fill the four cells.
            if (i == 3) Destroy(child);
            if (i != 1 && i != 3) shown.push_back(child);
        }
        grid->Reposition();
        for (std::size_t i = 0; i < shown.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(shown[i]->transform.LocalPosition(), c.cells[i]);
        }
    }
    // Centred: a row of three is centred on the origin.
    GameObject* g = GameObject::Create("stars", root->gameObject);
    Grid* grid = g->AddComponent<Grid>();
    grid->cellWidth = 60;
    // Uncentred, the three cells would sit at 0, 60 and 120; shifting the row by half of 120 gives
    // -60, 0 and 60.
    grid->centered = true;
    for (int i = 0; i < 3; ++i) GameObject::Create("star", g);
    grid->Reposition();
    EXPECT_EQ(g->transform.GetChild(0)->LocalPosition(), Vec2(-60, 0));
    EXPECT_EQ(g->transform.GetChild(2)->LocalPosition(), Vec2(60, 0));
}

// A horizontal list of five 200-wide tiles, 300 apart, in a 600-wide panel centred at (960, 540).
class ScrollTest : public UITest {
protected:
    // The content sits 200 left of the panel's centre, so the tiles are centred at x 760, 1060,
    // 1360, 1660 and 1960. The base SetUp must come first, because it creates the root used here.
    void SetUp() override {
        UITest::SetUp();
        GameObject* v = GameObject::Create("view", root->gameObject);
        v->transform.SetLocalPosition({960, 540});
        view = v->AddComponent<ScrollView>();
        view->SetSize(600, 300);
        centre = v->AddComponent<CenterOnChild>();
        centre->onCenter.Add([this](GameObject* o) { centred.push_back(o); });
        centre->onFinished.Add([this](GameObject* o) { finished.push_back(o); });
        content = GameObject::Create("content", v);
        content->transform.SetLocalPosition({-200, 0});
        Grid* grid = content->AddComponent<Grid>();
        grid->cellWidth = 300;
        for (int i = 0; i < 5; ++i) {
            Button* tile = MakeButton("tile", {}, content);
            // Lets a drag that starts on a tile move the list, since the tiles cover most of the
            // area a finger can land on.
            tile->dragScrollView = true;
            tiles.push_back(tile->gameObject);
        }
        // All tiles are created at the content's origin; this call spreads them out.
        grid->Reposition();
    }
    // Measured in layout coordinates, so it follows the scrolling, unlike the tile's local
    // position within the content.
    float TileX(int i) const { return tiles[i]->GetComponent<Button>()->LayoutRect().Center().x; }

    ScrollView* view = nullptr;
    CenterOnChild* centre = nullptr;
    GameObject* content = nullptr;
    std::vector<GameObject*> tiles;
    std::vector<GameObject*> centred, finished;
};

TEST_F(ScrollTest, DragThenReleaseCentresTheNearestChild) {
    // Tile 0 starts at x 760. Dragging 520 left puts tile 2 (at 1360 - 520 = 840) nearest the centre.
    Queue(1, PointerPhase::Down, {1000, 540});
    host.Step();
    for (int i = 1; i <= 4; ++i) {
        // Four moves of 130 make up the 520, each in its own frame, and end at x 480.
        Queue(1, PointerPhase::Move, {1000.0f - 130.0f * i, 540});
        host.Step();
    }
    EXPECT_NEAR(TileX(2), 840.0f, 1.0f);
    for (auto& [b, n] : clicks) EXPECT_EQ(n, 0);  // the drag went to the scroll view, not a tile
    // Released where the last move ended, so it adds no distance. Tile 2 is then 120 from the
    // centre and tile 3, at 1140, is 180 away.
    Queue(1, PointerPhase::Up, {480, 540});
    host.Step();
    ASSERT_EQ(centred, std::vector<GameObject*>{tiles[2]});
    // The target is chosen in the release frame, but the movement to it takes further frames, so
    // the two events must not arrive together.
    EXPECT_TRUE(finished.empty());
    EXPECT_TRUE(centre->Centering());
    host.Step(120);
    EXPECT_EQ(finished, std::vector<GameObject*>{tiles[2]});
    EXPECT_NEAR(TileX(2), 960.0f, 0.01f);
    EXPECT_EQ(centre->CenteredObject(), tiles[2]);
}

TEST_F(ScrollTest, ClippedChildrenOutsideThePanelTakeNoInput) {
    // Tile 3 sits at x 1660, outside the panel (660..1260): the pointer there finds nothing.
    EXPECT_EQ(UIInput::WidgetAt({1660, 540}), nullptr);
    // Tile 0 spans 660..860 and so lies just within the panel's left edge.
    EXPECT_EQ(UIInput::WidgetAt({760, 540}), tiles[0]->GetComponent<Button>());
    // With true the list jumps at once: position and finished event are checked without a frame in
    // between.
    centre->CenterOn(tiles[4], true);
    EXPECT_NEAR(TileX(4), 960.0f, 0.01f);
    EXPECT_EQ(finished, std::vector<GameObject*>{tiles[4]});
    // Tile 4 began at x 1960, so a click at the centre shows that input follows the scrolled
    // position.
    Tap(2, {960, 540});
    EXPECT_EQ(clicks[tiles[4]->GetComponent<Button>()], 1);
}

// ---- Sprite library ------------------------------------------------------------------------------

TEST(SpriteLibraryTest, UnknownNamesDrawNothingAndAreLoggedOnce) {
    fw::test::TestHost host(App::Backend::Offscreen);
    Renderer* r = host.App().GetRenderer();
    ASSERT_NE(r, nullptr);
    std::vector<std::string> lines;
    // The lambda captures nothing and reaches the local list through the user pointer.
    Log::SetSink([](std::string_view l, void* u) { static_cast<std::vector<std::string>*>(u)->emplace_back(l); },
                 &lines);
    EXPECT_FALSE(SpriteLibrary::Draw(*r, "no_such_sprite", {0, 0, 10, 10}, Color::White));
    EXPECT_FALSE(SpriteLibrary::Draw(*r, "no_such_sprite", {0, 0, 10, 10}, Color::White));
    EXPECT_FALSE(SpriteLibrary::Draw(*r, "", {0, 0, 10, 10}, Color::White));
    // The sink points at a local, so it is removed before the ASSERT below, which leaves the test
    // at once when it fails.
    Log::SetSink(nullptr, nullptr);
    // Three refused draws give one line: the repeated name is not reported again, and the empty
    // name is not reported at all.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("no_such_sprite"), std::string::npos);
    for (const char* name :
         {"ui_btn_green", "ui_btn_yellow", "ui_btn_normal", "ui_armory_slot_gray", "ui_armory_slot_green",
          "ui_armory_slot_blue", "ui_slot_purple", "ui_armory_slot_yellow", "ui_star_on", "ui_star_off", "ui_coin",
          "ui_diamond", "ui_energy", "ui_mana_potion", "ui_btn_close", "ui_lock", "ui_check"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(SpriteLibrary::Draw(*r, name, {10, 10, 120, 80}, Color::White));
    }
}

// Which of the four quadrants of a 200 × 200 rect at (100, 100) a fill or turn leaves painted.
TEST(SpriteLibraryTest, FillsAndTurnsKeepTheRightPart) {
    fw::test::TestHost host(App::Backend::Offscreen);
    Renderer* r = host.App().GetRenderer();
    ASSERT_NE(r, nullptr);
    // A plain white sprite looks the same after a quarter turn, so one painted in only one half is
    // needed to see which way it turns.
    SpriteLibrary::Register("test_top_bar", [](Renderer& g, const SDL_FRect& rc, Color t) {
        g.FillRect(rc.x, rc.y, rc.w, rc.h * 0.5f, t);  // paints the upper half only
    });
    struct Case {
        const char* name;
        SpriteFill fill;
        float rotation;
        bool tl, tr, bl, br;
    };
    // A horizontal fill keeps the left part, or the right with the flag set, and a vertical one
    // keeps the bottom. A radial fill runs clockwise from the top, so 0.25 leaves the top right
    // quadrant; with the flag it runs the other way, and 0.75 leaves all but that quadrant.
    const std::vector<Case> cases = {
        {"ui_white", {1.0f}, 0.0f, true, true, true, true},
        {"ui_white", {0.5f, FillDirection::Horizontal}, 0.0f, true, false, true, false},
        {"ui_white", {0.5f, FillDirection::Horizontal, true}, 0.0f, false, true, false, true},
        {"ui_white", {0.5f, FillDirection::Vertical}, 0.0f, false, false, true, true},
        {"ui_white", {0.25f, FillDirection::Radial360}, 0.0f, false, true, false, false},
        {"ui_white", {0.75f, FillDirection::Radial360, true}, 0.0f, true, false, true, true},
        {"ui_white", {0.0f}, 0.0f, false, false, false, false},
        {"test_top_bar", {1.0f}, 0.0f, true, true, false, false},
        {"test_top_bar", {1.0f}, 90.0f, false, true, false, true},  // clockwise: the top goes right
    };
    // The middle of each quadrant, 50 pixels from its edges, so edge pixels do not matter. The
    // order matches that of want below.
    const Vec2 probes[4] = {{150, 150}, {250, 150}, {150, 250}, {250, 250}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.fill.amount) + " " + std::to_string(c.rotation));
        // Neither paint nor a transform left by the previous case may count in this one.
        r->ResetTransform();
        r->Clear(Color::Black);
        SpriteLibrary::Draw(*r, c.name, {100, 100, 200, 200}, Color::White, c.fill, c.rotation);
        const bool want[4] = {c.tl, c.tr, c.bl, c.br};
        for (int q = 0; q < 4; ++q) {
            Uint32 pixel = 0;
            SDL_Rect at{static_cast<int>(probes[q].x), static_cast<int>(probes[q].y), 1, 1};
            ASSERT_EQ(SDL_RenderReadPixels(r->Sdl(), &at, SDL_PIXELFORMAT_ARGB8888, &pixel, 4), 0);
            // Only black and white are drawn, so the lowest byte, blue in this format, is enough
            // to tell painted from empty.
            EXPECT_EQ((pixel & 0xFF) > 128, want[q]) << "quadrant " << q;
        }
    }
}

}  // namespace
