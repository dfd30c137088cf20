/*
 * Tests drawing, text, screenshots, input events and audio without a display or sound hardware.
 * Drawing goes through a Renderer to an SDL software renderer and ends in a 64 x 64 surface, whose
 * pixels are read back and compared. Input tests build SDL events by hand, feed them to the static
 * Input and read the resulting pointers and keys; BeginFrame has to come before each new frame's
 * events. Tones are checked sample by sample, then played through a silent mixer and through SDL's
 * dummy driver.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer.h"
#include "engine/audio/tone.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/color.h"
#include "engine/render/font.h"
#include "engine/render/renderer.h"
#include "engine/render/screenshot.h"
#include "engine/render/text.h"
#include "engine/render/text_cache.h"
#include "support/log_capture.h"

namespace fw::engine {
namespace {

using fw::test::LogCapture;

// A software renderer on a small surface: needs no video driver.
class Canvas : public ::testing::Test {
protected:
    static constexpr int kSize = 64;
    // A failed ASSERT here skips the test body, but TearDown still runs, which is why it checks
    // the SDL pointers for null.
    void SetUp() override {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface_, nullptr) << SDL_GetError();
        sdl_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(sdl_, nullptr) << SDL_GetError();
        renderer_ = std::make_unique<Renderer>(sdl_);
        renderer_->Clear(Color::Black);
    }
    void TearDown() override {
        // Released in the reverse order of creation: the Renderer uses sdl_, and sdl_ draws into
        // surface_.
        renderer_.reset();
        if (sdl_) SDL_DestroyRenderer(sdl_);
        if (surface_) SDL_FreeSurface(surface_);
    }
    // Reads one pixel as packed ARGB and reorders it for SDL_Color. For example, 0xFF132EA3 gives
    // r = 0x13, g = 0x2E, b = 0xA3 and a = 0xFF.
    SDL_Color Pixel(int x, int y) {
        SDL_Rect r{x, y, 1, 1};
        Uint32 p = 0;
        EXPECT_EQ(SDL_RenderReadPixels(sdl_, &r, SDL_PIXELFORMAT_ARGB8888, &p, 4), 0) << SDL_GetError();
        return {Uint8(p >> 16), Uint8(p >> 8), Uint8(p), Uint8(p >> 24)};
    }
    // Channels up to 40 still count as dark, so a faint smoothed edge doesn't make a pixel lit.
    bool Lit(int x, int y) {
        SDL_Color c = Pixel(x, y);
        return c.r > 40 || c.g > 40 || c.b > 40;
    }
    // Bounding box of every lit pixel: {minX, minY, maxX, maxY}; minX > maxX when none.
    SDL_Rect LitBounds() {
        // The box starts inside out, so the first lit pixel sets all four values. The fields w and
        // h hold the largest x and y here, not a width and height.
        SDL_Rect b{kSize, kSize, -1, -1};
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                if (Lit(x, y)) {
                    b.x = std::min(b.x, x), b.y = std::min(b.y, y);
                    b.w = std::max(b.w, x), b.h = std::max(b.h, y);
                }
        return b;
    }

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
};

// Sample points must lie clearly on one side of the edge: inside ones have to be fully red,
// outside ones dark. Pixels on the edge itself may be blended and are not sampled.
struct ShapeCase {
    const char* name;
    std::function<void(Renderer&)> draw;
    std::vector<SDL_Point> inside;
    std::vector<SDL_Point> outside;
};

// A C open to the right: the notch runs from x = 20 to the right side and from y = 20 to 44, so a
// fill that ignored the dent would light (40, 32).
const std::vector<Vec2> kCShape = {{10, 10}, {54, 10}, {54, 20}, {20, 20}, {20, 44}, {54, 44}, {54, 54}, {10, 54}};

// Alternates outer and inner corners, 180 / points degrees apart. Five points give ten corners at
// steps of 36 degrees, the first an outer one straight to the right of the centre.
std::vector<Vec2> Star(Vec2 c, float outer, float inner, int points) {
    std::vector<Vec2> v;
    for (int i = 0; i < points * 2; ++i)
        v.push_back(c + Vec2{i % 2 ? inner : outer, 0.0f}.Rotated(180.0f * float(i) / float(points)));
    return v;
}

TEST_F(Canvas, ShapesCoverTheirInsideAndNothingElse) {
    const Color red = Color::Red;
    const std::vector<ShapeCase> cases = {
        {"circle",
         [&](Renderer& r) {
             // (40, 32) is 8 from the centre and lit; (43, 32) is 11 away and dark, as is (24, 24)
             // at about 11.3, which a square of the same size would cover.
             r.FillCircle({32, 32}, 10, red);
         },
         {{32, 32}, {40, 32}, {32, 24}},
         {{43, 32}, {24, 24}, {40, 40}}},
        {"ring",
         [&](Renderer& r) {
             // (50, 32) is 18 from the centre and on the band, while 12 and 23 away are already in
             // the hole and beyond the rim.
             r.OutlineCircle({32, 32}, 20, red, 4);
         },
         {{50, 32}, {32, 14}},
         {{32, 32}, {44, 32}, {55, 32}}},
        {"butt line",
         [&](Renderer& r) {
             // A butt line ends at its end points: (5, 32) and (59, 32) are 3 beyond them and stay
             // dark.
             r.Line({8, 32}, {56, 32}, 6, red);
         },
         {{32, 32}, {9, 30}, {55, 34}},
         {{32, 36}, {32, 27}, {5, 32}, {59, 32}}},
        {"round-capped line",
         [&](Renderer& r) {
             // The cap has a radius of 5. (13, 32) is 3 beyond the end and lit; (11, 27) is 5 left
             // and 5 up, about 7.1 away, and so outside the round.
             r.Line({16, 32}, {48, 32}, 10, red, LineCap::Round);
         },
         {{13, 32}, {50, 32}, {32, 28}},
         {{9, 32}, {55, 32}, {11, 27}}},  // (11, 27) is inside a square cap
        {"rect outline",
         [&](Renderer& r) { r.OutlineRect(10, 10, 44, 44, red, 3); },
         {{11, 32}, {52, 32}, {32, 11}},
         {{32, 32}, {14, 32}, {5, 5}}},
        {"rotated rect at 45 degrees",
         [&](Renderer& r) {
             // With y pointing down, 45 degrees turns the long side towards the lower right, so
             // (42, 42) is lit and its mirror image (42, 22) is not.
             r.FillRotatedRect({32, 32}, 40, 8, 45, red);
         },
         {{32, 32}, {42, 42}, {22, 22}},
         {{42, 32}, {22, 42}, {42, 22}}},
        {"rounded rect",
         [&](Renderer& r) { r.FillRoundedRect(10, 10, 44, 30, 10, red); },
         {{32, 25}, {11, 25}, {32, 11}, {14, 14}},
         {{11, 11}, {52, 38}, {32, 45}}},
        {"concave polygon",
         [&](Renderer& r) { r.FillPolygon(kCShape, red); },
         {{15, 32}, {40, 15}, {40, 50}},
         {{40, 32}, {30, 30}, {58, 32}}},
        {"concave polygon, other winding",
         [&](Renderer& r) {
             // The same outline with its corners in reverse order has to fill the same pixels, so
             // callers need not care about the winding.
             std::vector<Vec2> rev(kCShape.rbegin(), kCShape.rend());
             r.FillPolygon(rev, red);
         },
         {{15, 32}, {40, 15}, {40, 50}},
         {{40, 32}, {30, 30}, {58, 32}}},
        {"star",
         [&](Renderer& r) {
             // (52, 32) lies in the tip that points right. (50, 20) is about as far from the
             // centre but falls in the gap between two tips.
             r.FillPolygon(Star({32, 32}, 28, 10, 5), red);
         },
         {{32, 32}, {52, 32}},
         {{50, 20}, {50, 44}, {4, 4}}},
        {"scaled and offset",
         [&](Renderer& r) {
             // Each coordinate becomes 16 + 0.5 * v, so the 64-wide square covers 16 to 48. The
             // reset keeps the transform from reaching whatever is drawn next.
             r.SetTransform({0.5f, {16, 16}});
             r.FillRect(0, 0, 64, 64, red);
             r.ResetTransform();
         },
         {{17, 17}, {32, 32}, {46, 46}},
         {{14, 14}, {50, 50}, {32, 49}}},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one canvas, so each has to start from black or it would see the shape
        // before it.
        renderer_->Clear(Color::Black);
        c.draw(*renderer_);
        for (SDL_Point p : c.inside) {
            SDL_Color px = Pixel(p.x, p.y);
            EXPECT_EQ(px.r, 255) << "inside (" << p.x << ", " << p.y << ")";
        }
        for (SDL_Point p : c.outside) EXPECT_FALSE(Lit(p.x, p.y)) << "outside (" << p.x << ", " << p.y << ")";
    }
}

TEST_F(Canvas, GradientAndTranslucency) {
    renderer_->FillVerticalGradient(0, 0, 64, 64, Color::Red, Color::Blue);
    // The first and last rows have to be almost pure colours, and the middle an even mix of both,
    // about 128 each.
    SDL_Color top = Pixel(32, 0), mid = Pixel(32, 32), bottom = Pixel(32, 63);
    EXPECT_GT(top.r, 240);
    EXPECT_LT(top.b, 15);
    EXPECT_GT(bottom.b, 240);
    EXPECT_LT(bottom.r, 15);
    EXPECT_NEAR(mid.r, 128, 12);
    EXPECT_NEAR(mid.b, 128, 12);

    // Half-transparent white over black blends to grey rather than replacing the pixel.
    renderer_->Clear(Color::Black);
    renderer_->FillCircle({32, 32}, 10, Color::White.WithAlpha(0.5f));
    EXPECT_NEAR(Pixel(32, 32).g, 128, 8);
}

TEST(ScreenTransformTest, FitCentresTheLayout) {
    struct Row {
        Vec2 output;
        float scale;
        Vec2 offset;
    };
    // The smaller ratio sets the scale and the other axis shares its spare room equally. For 1000
    // x 1000 the scale is 1000 / 1920, the layout becomes 562.5 high, and half of the remaining
    // 437.5 is 218.75.
    for (const Row& r : {Row{{1280, 720}, 2.0f / 3.0f, {0, 0}}, Row{{1000, 1000}, 1000.0f / 1920.0f, {0, 218.75f}},
                         Row{{1920, 1440}, 1.0f, {0, 180}}, Row{{2400, 1080}, 1.0f, {240, 0}}}) {
        ScreenTransform t = ScreenTransform::Fit({1920, 1080}, r.output);
        EXPECT_FLOAT_EQ(t.scale, r.scale);
        EXPECT_NEAR(t.offset.x, r.offset.x, 1e-3f);
        EXPECT_NEAR(t.offset.y, r.offset.y, 1e-3f);
        // Inverse has to undo Apply, as when a pointer position on the output is turned back into
        // a layout position.
        Vec2 back = t.Inverse(t.Apply({960, 540}));
        EXPECT_NEAR(back.x, 960, 1e-2f);
        EXPECT_NEAR(back.y, 540, 1e-2f);
    }
}

TEST(ColorTest, BytesRoundTripAndClamp) {
    for (int v = 0; v < 256; ++v) ASSERT_EQ(Color::FromBytes(v, v, v, v).ToSDL().r, v);
    // Values outside 0..1 are clamped and the rest rounded: 0.5 * 255 = 127.5 gives 128. In the
    // same way the 0.25 blend below comes to 63.75 and gives 64, where cutting off would give 63.
    SDL_Color c = Color{1.5f, -0.2f, 0.5f, 2.0f}.ToSDL();
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(c.g, 0);
    EXPECT_EQ(c.b, 128);
    EXPECT_EQ(c.a, 255);
    EXPECT_EQ(Color::Lerp(Color::Black, Color::White, 0.25f).ToSDL().g, 64);
}

TEST_F(Canvas, TextIsMeasuredAndDrawnWhereAligned) {
    ASSERT_TRUE(Font::Available()) << "DejaVu Sans is needed (fonts-dejavu-core)";
    Vec2 one = Text::MeasureText("Fletch War", 28);
    EXPECT_GT(one.x, 28.0f);
    EXPECT_GT(one.y, 20.0f);
    Vec2 two = Text::MeasureText("Fletch War\nFletch", 28);
    // A text is as wide as its widest line, so the shorter second line adds height only.
    EXPECT_FLOAT_EQ(two.x, one.x);
    EXPECT_GT(two.y, one.y * 1.6f);
    EXPECT_GT(Text::MeasureText("Fletch War", 28, true).x, one.x);  // bold is wider

    struct Row {
        TextAlignH h;
        TextAlignV v;
        std::function<void(const SDL_Rect&)> check;
    };
    // LitBounds gives {minX, minY, maxX, maxY}; the anchor is (32, 32).
    const std::vector<Row> rows = {
        {TextAlignH::Left, TextAlignV::Top,
         [](const SDL_Rect& b) {
             // One pixel of slack on the anchor's side allows for smoothed glyph edges.
             EXPECT_GE(b.x, 31);
             EXPECT_GE(b.y, 31);
         }},
        {TextAlignH::Right, TextAlignV::Bottom,
         [](const SDL_Rect& b) {
             EXPECT_LE(b.w, 33);
             EXPECT_LE(b.h, 33);
         }},
        {TextAlignH::Center, TextAlignV::Middle,
         [](const SDL_Rect& b) {
             // Centring is checked by the middle of the box across, but only by the anchor lying
             // within it down the page, since the glyphs need not fill the line's height evenly.
             EXPECT_NEAR((b.x + b.w) / 2.0, 32, 3);
             EXPECT_LT(b.y, 32);
             EXPECT_GT(b.h, 32);
         }},
    };
    for (const Row& r : rows) {
        renderer_->Clear(Color::Black);
        Vec2 size = Text::DrawText(*renderer_, "HW", 32, 32, 20, Color::Green, r.h, r.v, true);
        EXPECT_GT(size.x, 0.0f);
        SDL_Rect b = LitBounds();
        // Without any lit pixel the box would still be inside out, and the position checks would
        // say nothing useful.
        ASSERT_LE(b.x, b.w) << "nothing drawn";
        r.check(b);
    }
    // Colour comes from the tint: green text has no red in it.
    SDL_Rect b = LitBounds();
    bool sawGreen = false;
    for (int y = b.y; y <= b.h; ++y)
        for (int x = b.x; x <= b.w; ++x) {
            SDL_Color c = Pixel(x, y);
            EXPECT_LT(c.r, 10);
            sawGreen = sawGreen || c.g > 200;
        }
    EXPECT_TRUE(sawGreen);

    // Under a scale the glyphs are rendered larger but the size reported stays in layout pixels.
    renderer_->SetTransform({2.0f, {0, 0}});
    // The doubled text runs off the 64-pixel canvas, but the reported size doesn't depend on what
    // is visible. The 10% margin covers glyph widths that don't grow exactly in step with the font
    // size.
    Vec2 scaled = Text::DrawText(*renderer_, "Fletch War", 0, 0, 28, Color::White);
    EXPECT_NEAR(scaled.x, one.x, one.x * 0.1f);
    EXPECT_NEAR(scaled.y, one.y, one.y * 0.1f);
}

TEST_F(Canvas, TextCacheEvictsTheLeastRecentlyUsedLine) {
    ASSERT_TRUE(Font::Available());
    // Room for two lines. Asking for "a" again makes "b" the oldest, so adding "c" pushes out "b"
    // although "a" was made first.
    TextCache cache(sdl_, 2);
    ASSERT_NE(cache.Get("a", 20, false), nullptr);
    cache.Get("b", 20, false);
    cache.Get("a", 20, false);  // "a" is now the most recent
    cache.Get("c", 20, false);
    EXPECT_EQ(cache.Count(), 2u);
    EXPECT_TRUE(cache.Contains("a", 20, false));
    EXPECT_FALSE(cache.Contains("b", 20, false));
    EXPECT_TRUE(cache.Contains("c", 20, false));
    EXPECT_FALSE(cache.Contains("c", 20, true));  // size and weight are part of the key
    EXPECT_GT(cache.Bytes(), 0u);
}

TEST_F(Canvas, MissingFontLogsOnceAndDrawsNothing) {
    Font::SetFontFiles("/nonexistent/fletch/None.ttf");
    {
        LogCapture log;
        EXPECT_EQ(Text::MeasureText("Fletch", 28).x, 0.0f);
        EXPECT_EQ(Text::DrawText(*renderer_, "Fletch", 32, 32, 28, Color::White).x, 0.0f);
        Text::DrawText(*renderer_, "War", 32, 32, 28, Color::White);
        // One measurement and two draws all miss the font, yet only the first of them logs; text
        // drawn every frame would otherwise flood the log.
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("/nonexistent/fletch/None.ttf"), std::string::npos);
    }
    SDL_Rect b = LitBounds();
    // The box is still inside out, which means that no pixel was lit.
    EXPECT_GT(b.x, b.w) << "something was drawn";
    // The font setting is static and outlives this test, so it has to be changed back before other
    // tests measure text.
    Font::SetFontFiles("");
    EXPECT_TRUE(Font::Available());
}

TEST_F(Canvas, ScreenshotWritesAPngOfTheFrame) {
    renderer_->FillRect(0, 0, 32, 64, Color::FromBytes(19, 46, 163));
    // The process id in the name keeps test processes that run at the same time from overwriting
    // each other's file.
    std::string path = ::testing::TempDir() + "fw_media_shot_" + std::to_string(::getpid()) + ".png";
    ASSERT_TRUE(SaveScreenshot(sdl_, path));
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    EXPECT_EQ(loaded->w, kSize);
    EXPECT_EQ(loaded->h, kSize);
    // The loader picks the pixel format from the file, so the picture is converted before its
    // pixels are read as packed ARGB.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    ASSERT_NE(rgba, nullptr);
    // The pitch is in bytes, and a quarter of it is the row length in pixels; this reads column 10
    // of row 10. The fill colour 19, 46, 163 is 0x13, 0x2E, 0xA3. Column 50 below lies right of
    // the 32-wide rectangle and has kept the black background.
    Uint32 p = static_cast<Uint32*>(rgba->pixels)[10 * (rgba->pitch / 4) + 10];
    EXPECT_EQ(p, 0xFF132EA3u);  // opaque team blue
    Uint32 q = static_cast<Uint32*>(rgba->pixels)[10 * (rgba->pitch / 4) + 50];
    EXPECT_EQ(q, 0xFF000000u);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(loaded);
    std::filesystem::remove(path);

    LogCapture log;
    // The folder doesn't exist, so writing fails; the call has to return false and name the path
    // in the log.
    std::string bad = ::testing::TempDir() + "no_such_folder/shot.png";
    EXPECT_FALSE(SaveScreenshot(sdl_, bad));
    ASSERT_FALSE(log.lines.empty());
    EXPECT_NE(log.lines.back().find(bad), std::string::npos);
}

// These builders zero the event first, so fields a test doesn't set hold no leftovers. Mouse
// positions are in window pixels.
SDL_Event MouseButton(Uint32 type, Uint32 which, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}
SDL_Event MouseMotion(Uint32 which, int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}
// SDL gives finger positions as fractions of the window from 0 to 1, unlike the mouse's pixels.
SDL_Event Finger(Uint32 type, SDL_TouchID touch, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
SDL_Event Key(Uint32 type, SDL_Scancode sc, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = sc;
    e.key.repeat = repeat;
    return e;
}

class InputTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
    static void Feed(std::initializer_list<SDL_Event> events) {
        // The window size turns finger fractions into pixels: (0.5, 0.25) becomes (400, 150).
        for (const SDL_Event& e : events) Input::HandleEvent(e, 800, 600);
    }
    static void ExpectEvents(std::vector<PointerEvent> expected) {
        auto got = Input::PointerEvents();
        // The sizes are compared first and fatally, as the loop would otherwise read past the end
        // of the shorter list.
        ASSERT_EQ(got.size(), expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(got[i].id, expected[i].id);
            EXPECT_EQ(got[i].phase, expected[i].phase);
            EXPECT_EQ(got[i].position, expected[i].position);
        }
    }
};

TEST_F(InputTest, MouseAndFingersBecomeDistinctPointers) {
    constexpr SDL_TouchID kTouch = 7;
    Input::BeginFrame();
    // Eight events go in and five come out. SDL can mimic a mouse for touches and a finger for the
    // mouse, marked by the two special ids; these are dropped, or one press would count twice. The
    // right button makes no pointer either. The mouse is pointer 0, and fingers get the lowest
    // free id from 1.
    Feed({MouseButton(SDL_MOUSEBUTTONDOWN, 0, SDL_BUTTON_LEFT, 10, 20),
          MouseButton(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, SDL_BUTTON_LEFT, 99, 99), MouseMotion(0, 15, 25),
          Finger(SDL_FINGERDOWN, kTouch, 1001, 0.5f, 0.25f), Finger(SDL_FINGERDOWN, kTouch, 2002, 0.1f, 0.1f),
          Finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 0.9f, 0.9f), Finger(SDL_FINGERMOTION, kTouch, 1001, 0.75f, 0.5f),
          MouseButton(SDL_MOUSEBUTTONDOWN, 0, SDL_BUTTON_RIGHT, 1, 1)});
    ExpectEvents({{0, PointerPhase::Down, {10, 20}},
                  {0, PointerPhase::Move, {15, 25}},
                  {1, PointerPhase::Down, {400, 150}},
                  {2, PointerPhase::Down, {80, 60}},
                  {1, PointerPhase::Move, {600, 300}}});
    ASSERT_EQ(Input::ActivePointers().size(), 3u);
    EXPECT_EQ(Input::PointerPosition(1), Vec2(600, 300));

    Input::BeginFrame();
    // Lifting finger 1001 frees id 1 before 3003 comes down, so the order of these events decides
    // which id the new finger gets.
    Feed({Finger(SDL_FINGERUP, kTouch, 1001, 0.75f, 0.5f),
          MouseButton(SDL_MOUSEBUTTONUP, SDL_TOUCH_MOUSEID, SDL_BUTTON_LEFT, 99, 99),
          MouseButton(SDL_MOUSEBUTTONUP, 0, SDL_BUTTON_LEFT, 30, 40),
          MouseMotion(0, 50, 60),                               // hover: no pointer event
          Finger(SDL_FINGERMOTION, kTouch, 3003, 0.2f, 0.2f),   // never went down
          Finger(SDL_FINGERDOWN, kTouch, 3003, 0.25f, 0.5f)});  // takes the freed id 1
    ExpectEvents(
        {{1, PointerPhase::Up, {600, 300}}, {0, PointerPhase::Up, {30, 40}}, {1, PointerPhase::Down, {200, 300}}});
    // Hovering makes no pointer event but still moves the mouse position. Pointer 0 itself has no
    // position once its button is up.
    EXPECT_EQ(Input::MousePosition(), Vec2(50, 60));
    EXPECT_FALSE(Input::PointerPosition(0).has_value());
    ASSERT_EQ(Input::ActivePointers().size(), 2u);
    // Active pointers are listed in the order they went down, so the reused id 1 comes after 2.
    EXPECT_EQ(Input::ActivePointers()[0].id, 2);
    EXPECT_EQ(Input::ActivePointers()[1].id, 1);

    Input::BeginFrame();
    EXPECT_TRUE(Input::PointerEvents().empty());
    Input::Inject({5, PointerPhase::Move, {1, 1}});  // not down: dropped
    Input::Inject({5, PointerPhase::Down, {1, 1}});
    Input::Inject({5, PointerPhase::Down, {2, 2}});  // already down: a move
    ExpectEvents({{5, PointerPhase::Down, {1, 1}}, {5, PointerPhase::Move, {2, 2}}});
}

TEST_F(InputTest, KeysReportPressAndReleaseForOneFrame) {
    // For one frame, held is the state after its last event, while down and up tell whether the
    // key changed that way at all. That is how a quick tap can be down and up in one frame without
    // being held at its end.
    struct Frame {
        std::vector<SDL_Event> events;
        bool held, down, up;
    };
    const SDL_Scancode a = SDL_SCANCODE_A;
    const std::vector<Frame> frames = {
        {{Key(SDL_KEYDOWN, a), Key(SDL_KEYDOWN, a, 1)}, true, true, false},  // a repeat is no new press
        {{}, true, false, false},
        {{Key(SDL_KEYDOWN, a, 1)}, true, false, false},
        {{Key(SDL_KEYUP, a)}, false, false, true},
        {{}, false, false, false},
        {{Key(SDL_KEYDOWN, a), Key(SDL_KEYUP, a)}, false, true, true},  // tapped within one frame
    };
    for (std::size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(i);
        // Clears the down and up edges of the frame before; held keys carry over.
        Input::BeginFrame();
        for (const SDL_Event& e : frames[i].events) Input::HandleEvent(e, 800, 600);
        EXPECT_EQ(Input::GetKey(a), frames[i].held);
        EXPECT_EQ(Input::GetKeyDown(a), frames[i].down);
        EXPECT_EQ(Input::GetKeyUp(a), frames[i].up);
        EXPECT_FALSE(Input::GetKey(SDL_SCANCODE_B));
    }
    Input::InjectKeyDown(SDL_SCANCODE_ESCAPE);
    EXPECT_TRUE(Input::GetKeyDown(SDL_SCANCODE_ESCAPE));
    EXPECT_FALSE(Input::GetKey(static_cast<SDL_Scancode>(SDL_NUM_SCANCODES + 5)));  // out of range is safe
}

TEST(ToneTest, FadesInAndOutAndPeaksAtItsVolume) {
    AudioClip tone = MakeTone(440.0f, 0.5f, 0.8f);
    // 0.5 s at 44100 samples a second makes 22050.
    ASSERT_EQ(tone.Samples().size(), 22050u);
    EXPECT_FLOAT_EQ(tone.Length(), 0.5f);
    const auto& s = tone.Samples();
    EXPECT_EQ(s.front(), 0.0f);
    EXPECT_LT(std::fabs(s.back()), 1e-3f);
    float peak = 0.0f;
    float maxStep = 0.0f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        peak = std::max(peak, std::fabs(s[i]));
        if (i > 0) maxStep = std::max(maxStep, std::fabs(s[i] - s[i - 1]));
    }
    EXPECT_NEAR(peak, 0.8f, 0.01f);
    // No jump larger than a full-volume 440 Hz sine makes between samples: no click.
    EXPECT_LT(maxStep, 0.8f * 2.0f * 3.1416f * 440.0f / 44100.0f + 1e-3f);
    float loudest = 0.0f;
    AudioClip loud = MakeTone(440.0f, 0.05f, 5.0f);
    for (float v : loud.Samples()) loudest = std::max(loudest, std::fabs(v));
    EXPECT_NEAR(loudest, 1.0f, 0.01f);  // the volume is clamped to 1
}

TEST(ToneTest, BadParametersGiveAnEmptyClipAndAWarning) {
    struct Row {
        float hz, seconds;
    };
    // NAN needs a check of its own, as it is neither below nor above any limit. 30000 Hz is more
    // than half of the 44100 Hz sample rate, so samples can't represent it, and 1e9 seconds would
    // need about 4.4e13 of them.
    for (Row r : {Row{0, 1}, Row{-5, 1}, Row{NAN, 1}, Row{30000, 1}, Row{440, 0}, Row{440, -1}, Row{440, INFINITY},
                  Row{440, 1e9f}}) {
        // A new capture for each row, so the count of one warning applies to that row alone.
        LogCapture log;
        AudioClip clip = MakeTone(r.hz, r.seconds, 1.0f);
        EXPECT_TRUE(clip.Empty()) << r.hz << " Hz, " << r.seconds << " s";
        EXPECT_EQ(log.lines.size(), 1u);
    }
}

TEST(MixerTest, SilentMixerAcceptsClipsAndADeviceGetsThem) {
    AudioClip early = MakeTone(660.0f, 0.25f, 0.5f);  // made before any device

    EXPECT_FALSE(Mixer::Open(true));
    EXPECT_TRUE(Mixer::IsSilent());
    EXPECT_EQ(Mixer::PlayClip(early, 1.0f), -1);
    // The device's own copy of the sound is made when a clip is played with a device open, so
    // there is still none.
    EXPECT_EQ(early.Chunk(), nullptr);
    EXPECT_FALSE(Mixer::IsPlaying(0));
    // -1 is what a failed PlayClip returns, so a caller may pass it straight on to Stop.
    Mixer::Stop(-1);
    Mixer::Pause(true);
    Mixer::Pause(false);
    EXPECT_FLOAT_EQ(early.Length(), 0.25f);

    // The dummy driver opens without hardware, so the converting path runs here too.
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(Mixer::Open(false)) << Mix_GetError();
    EXPECT_FALSE(Mixer::IsSilent());
    int channel = Mixer::PlayClip(early, 0.7f);
    EXPECT_GE(channel, 0);
    EXPECT_LT(channel, Mixer::kChannels);
    ASSERT_NE(early.Chunk(), nullptr);
    // The length is in bytes: two for each sample and speaker. 0.25 s is 11025 samples, which
    // makes 44100 bytes for two speakers.
    EXPECT_EQ(early.Chunk()->alen, early.Samples().size() * 2 * static_cast<std::size_t>(Mixer::DeviceSpeakers()));
    // An empty clip gets no channel even with a device open.
    EXPECT_EQ(Mixer::PlayClip(AudioClip{}, 1.0f), -1);

    AudioClip moved = std::move(early);  // the chunk moves with its samples
    EXPECT_GE(Mixer::PlayClip(moved, 0.3f), 0);
    {
        AudioClip shortLived = MakeTone(880.0f, 2.0f, 0.5f);
        Mixer::PlayClip(shortLived, 1.0f);
    }  // destroyed while playing: the channel is stopped first
    // Closing returns the mixer to silence, and a clip that has already been played is then
    // refused with -1 like any other.
    Mixer::Close();
    EXPECT_TRUE(Mixer::IsSilent());
    EXPECT_EQ(Mixer::PlayClip(moved, 1.0f), -1);
}

}  // namespace
}  // namespace fw::engine
