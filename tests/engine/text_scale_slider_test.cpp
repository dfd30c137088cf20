// Larger interface text (labels grow, titles keep their size, boxed labels shrink back to fit)
// and the slider, driven by pointers through the real frame loop.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/frame_hooks.h"
#include "engine/core/game_object.h"
#include "engine/render/font.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_input.h"
#include "engine/ui/ui_root.h"
#include "support/test_host.h"

using namespace fw::engine;

namespace {

class TextScaleTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Font::Available()) GTEST_SKIP() << "no font to measure text with";
    }
    void TearDown() override { Label::SetTextScale(1.0f); }
    static Label Make(const char* text, int size, float width = 0.0f, float maxWidth = 0.0f, float height = 0.0f) {
        Label l;
        l.text = text;
        l.fontSize = size;
        l.width = width;
        l.maxWidth = maxWidth;
        l.height = height;
        return l;
    }
};

TEST_F(TextScaleTest, BodyTextGrowsAndTitlesKeepTheirSize) {
    const struct {
        float scale;
        int size, drawn;
    } cases[] = {{1.0f, 36, 36}, {1.25f, 36, 45}, {1.5f, 36, 54}, {1.5f, 40, 60}, {1.5f, 48, 64},
                 {1.5f, 64, 64}, {1.5f, 120, 120}, {0.5f, 36, 36}, {5.0f, 20, 40}};
    for (const auto& c : cases) {
        Label::SetTextScale(c.scale);
        const Label l = Make("Shield", c.size);
        EXPECT_EQ(l.DrawnPixelSize(), c.drawn) << c.size << " at " << c.scale;
        // The widget's own scale applies on top, as always.
        EXPECT_EQ(l.DrawnPixelSize(2.0f, 2.0f), 2 * c.drawn) << c.size << " at " << c.scale;
    }
}

TEST_F(TextScaleTest, ALabelWithABoxShrinksBackToFitButNeverBelowItsOwnSize) {
    Label loose = Make("Completed level in 60 seconds", 36);
    const float ownWidth = loose.TextSize().x;
    Label::SetTextScale(1.5f);
    EXPECT_GT(loose.TextSize().x, ownWidth * 1.4f);  // no box: it grows

    Label boxed = Make("Completed level in 60 seconds", 36, ownWidth * 1.2f);
    EXPECT_LT(boxed.DrawnPixelSize(), 54);
    EXPECT_GT(boxed.DrawnPixelSize(), 36);
    EXPECT_LE(boxed.TextSize().x, boxed.width);

    // Too long for its box even at its own size: it stays at its own size, as it was.
    Label tight = Make("Completed level in 60 seconds", 36, ownWidth * 0.5f);
    EXPECT_EQ(tight.DrawnPixelSize(), 36);

    // A wrapping label with a height shrinks until its lines fit the height.
    Label wrapped = Make("Three hard matches in a row. Aim assist draws the whole flight of your arrow.", 34,
                         600.0f, 600.0f, 130.0f);
    EXPECT_LE(wrapped.TextSize().y, 130.0f);
    EXPECT_GE(wrapped.DrawnPixelSize(), 34);

    Label::SetTextScale(1.0f);
    EXPECT_EQ(boxed.DrawnPixelSize(), 36);
    EXPECT_FLOAT_EQ(loose.TextSize().x, ownWidth);
}

// ---- the slider -----------------------------------------------------------------------------

std::vector<PointerEvent> pending;

void InjectThenRoute(Vec2 windowSize) {
    for (const PointerEvent& e : pending) Input::Inject(e);
    pending.clear();
    UIInput::RouteFrame(windowSize);
}

class SliderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        UIInput::Reset();
        pending.clear();
        InstallUI();
        savedRoute_ = FrameHooks::routeInput;
        FrameHooks::routeInput = &InjectThenRoute;
        GameObject* root = GameObject::Create("ui");
        root->AddComponent<UIRoot>();
        GameObject* obj = GameObject::Create("slider", root);
        obj->transform.SetLocalPosition({960, 540});
        slider = obj->AddComponent<Slider>();
        slider->SetSize(864.0f, 64.0f);  // the value runs over the 800 pixels between the knob's ends
        slider->steps = 20;
        slider->onChange.Add([this](float v) { changes.push_back(v); });
        slider->onRelease.Add([this](float v) { released.push_back(v); });
    }
    void TearDown() override {
        FrameHooks::routeInput = savedRoute_;
        Input::Reset();
        UIInput::Reset();
    }
    void Pointer(PointerPhase phase, Vec2 layout) {
        pending.push_back({1, phase, UIInput::LayoutToWindow(layout, App::OutputSize())});
        host.Step();
    }

    fw::test::TestHost host;
    Slider* slider = nullptr;
    std::vector<float> changes, released;

private:
    void (*savedRoute_)(Vec2) = nullptr;
};

TEST_F(SliderTest, APointerSetsTheValueWhereItGoesDownAndDragsIt) {
    Pointer(PointerPhase::Down, {960, 540});  // the middle
    EXPECT_FLOAT_EQ(slider->Value(), 0.5f);
    EXPECT_TRUE(slider->Dragging());
    Pointer(PointerPhase::Move, {560 + 0.3f * 800 + 7, 900});  // off the track: only x counts; snaps
    EXPECT_FLOAT_EQ(slider->Value(), 0.3f);
    Pointer(PointerPhase::Move, {100, 540});  // past the left end
    EXPECT_FLOAT_EQ(slider->Value(), 0.0f);
    Pointer(PointerPhase::Move, {103, 540});  // no change, no event
    Pointer(PointerPhase::Up, {1900, 540});
    EXPECT_FALSE(slider->Dragging());
    EXPECT_EQ(changes, (std::vector<float>{0.5f, 0.3f, 0.0f}));
    EXPECT_EQ(released, (std::vector<float>{0.0f}));

    // Set from code: clamped and snapped, and quiet unless asked.
    slider->SetValue(0.777f);
    EXPECT_FLOAT_EQ(slider->Value(), 0.8f);
    slider->SetValue(3.0f, true);
    EXPECT_FLOAT_EQ(slider->Value(), 1.0f);
    EXPECT_EQ(changes.back(), 1.0f);
    EXPECT_EQ(changes.size(), 4u);
}

}  // namespace
