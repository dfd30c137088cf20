/*
 * Tests the cache that draws a sprite into a texture once and copies it afterwards. The fixture
 * registers a picture whose callback counts its calls, so a test can tell a fresh drawing from a
 * copy, and pixels read back from an offscreen renderer show that the copy looks right. The tests
 * cover reuse by size, tint, registering a name again, restoring renderer state, and preparing a
 * list's pictures ahead of time. The last one checks the size rounding alone.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_library.h"
#include "engine/render/sprite_texture_cache.h"
#include "engine/ui/sprite.h"
#include "engine/ui/sprite_warmup.h"
#include "engine/ui/ui_root.h"
#include "support/test_host.h"

using namespace fw::engine;

namespace {

SDL_Color PixelAt(Renderer& r, int x, int y) {
    Uint32 p = 0;
    SDL_Rect at{x, y, 1, 1};
    EXPECT_EQ(SDL_RenderReadPixels(r.Sdl(), &at, SDL_PIXELFORMAT_ARGB8888, &p, 4), 0) << SDL_GetError();
    // ARGB8888 keeps alpha in the top byte, while SDL_Color lists it last. A pixel of 0xFF800000
    // comes back as red 128, green 0, blue 0, alpha 255.
    return {static_cast<Uint8>(p >> 16), static_cast<Uint8>(p >> 8), static_cast<Uint8>(p),
            static_cast<Uint8>(p >> 24)};
}

class SpriteCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        r = host.App().GetRenderer();
        ASSERT_NE(r, nullptr);
        // With no transform, sprite coordinates are output pixels, and the black clear makes an
        // unpainted pixel read as 0.
        r->ResetTransform();
        r->Clear(Color::Black);
    }

    // A cached picture that paints its left half red and counts its drawings.
    void RegisterHalf(const char* name) {
        // The callback captures this fixture, so the name may be drawn only while the test that
        // registered it is alive.
        SpriteLibrary::RegisterCached(name, [this](Renderer& g, const SDL_FRect& rc, Color t) {
            ++draws;
            g.FillRect(rc.x, rc.y, rc.w * 0.5f, rc.h, MultiplyTint(Color::Red, t));
        });
    }

    fw::test::TestHost host{App::Backend::Offscreen};
    Renderer* r = nullptr;
    int draws = 0;
};

TEST_F(SpriteCacheTest, APictureIsDrawnOncePerSizeAndCopiedAfterwards) {
    RegisterHalf("test_cached_half");
    // The renderer's counter is compared as a difference, so textures made earlier do not matter.
    const std::uint64_t before = r->SpriteTextures().Renders();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(SpriteLibrary::Draw(*r, "test_cached_half", {100, 100, 100, 100}, Color::White));
    EXPECT_EQ(draws, 1);
    // The copy looks as drawn: red on the left, nothing on the right, nothing outside.
    EXPECT_GT(PixelAt(*r, 120, 150).r, 200);
    EXPECT_LT(PixelAt(*r, 180, 150).r, 30);
    EXPECT_LT(PixelAt(*r, 90, 150).r, 30);

    // Within one size bucket the texture serves again; a size past it is drawn anew once.
    SpriteLibrary::Draw(*r, "test_cached_half", {300, 100, 120, 120}, Color::White);
    // Sizes 100 and 120 both round up to 128, so they share one texture.
    EXPECT_EQ(draws, 1);
    // 300 rounds up to 512, a new bucket, so the first of these two calls draws and the second
    // copies.
    SpriteLibrary::Draw(*r, "test_cached_half", {300, 300, 300, 300}, Color::White);
    SpriteLibrary::Draw(*r, "test_cached_half", {300, 300, 300, 300}, Color::White);
    EXPECT_EQ(draws, 2);
    EXPECT_EQ(r->SpriteTextures().Renders() - before, 2u);

    // The tint multiplies the copy.
    r->Clear(Color::Black);
    SpriteLibrary::Draw(*r, "test_cached_half", {100, 100, 100, 100}, Color{0.5f, 1.0f, 1.0f, 1.0f});
    const SDL_Color tinted = PixelAt(*r, 120, 150);
    // Half of 255 is 127.5; the margin leaves room for rounding in the blend.
    EXPECT_NEAR(tinted.r, 128, 3);

    // Registered again, the name draws its new picture.
    RegisterHalf("test_cached_half");
    SpriteLibrary::Draw(*r, "test_cached_half", {100, 100, 100, 100}, Color::White);
    // Size 100 was already cached, so a third drawing proves that registering again discards the
    // old texture.
    EXPECT_EQ(draws, 3);
}

TEST_F(SpriteCacheTest, MakingATextureKeepsTheTransformAndTheClip) {
    RegisterHalf("test_cached_clip");
    // With this layout a 400 unit square starts at x 10 and y 20 and covers 200 pixels each way.
    // Its red half ends at 10 + 200 * 0.5 = 110.
    const ScreenTransform layout{0.5f, {10.0f, 20.0f}};
    r->SetTransform(layout);
    SDL_Rect clip{0, 0, 100, 100};
    SDL_RenderSetClipRect(r->Sdl(), &clip);
    SpriteLibrary::Draw(*r, "test_cached_clip", {0, 0, 400, 400}, Color::White);
    EXPECT_EQ(draws, 1);
    // Making the texture redirects drawing in the middle of a frame. If the transform or clip were
    // not put back, this copy and everything drawn after it would land in the wrong place.
    EXPECT_EQ(r->Transform2D().scale, layout.scale);
    EXPECT_EQ(r->Transform2D().offset, layout.offset);
    SDL_Rect now{};
    SDL_RenderGetClipRect(r->Sdl(), &now);
    EXPECT_TRUE(SDL_RenderIsClipEnabled(r->Sdl()));
    EXPECT_EQ(now.w, 100);
    EXPECT_EQ(now.h, 100);
    // The copy landed through both: painted inside the clip, not beyond it.
    EXPECT_GT(PixelAt(*r, 50, 60).r, 200);
    EXPECT_LT(PixelAt(*r, 105, 60).r, 30);  // the red half reaches 110, the clip 100
    SDL_RenderSetClipRect(r->Sdl(), nullptr);
}

TEST_F(SpriteCacheTest, AWarmupReadiesAListsPicturesAFewAFrameThenRests) {
    RegisterHalf("test_cached_warm_a");
    RegisterHalf("test_cached_warm_b");
    RegisterHalf("test_cached_warm_c");
    UIRoot* root = GameObject::Create("ui")->AddComponent<UIRoot>();
    GameObject* list = GameObject::Create("list", root->gameObject);
    // The last name is not registered by this test, so readying it never raises draws: four
    // pictures, but a count of at most three.
    for (const char* name : {"test_cached_warm_a", "test_cached_warm_b", "test_cached_warm_c", "ui_star_on"}) {
        // Far out of view: readied all the same.
        GameObject* item = GameObject::Create("item", list);
        item->transform.SetLocalPosition({300.0f, 5000.0f});
        item->AddComponent<Sprite>(name, 150.0f, 150.0f);
    }
    auto* warmup = list->AddComponent<SpriteWarmup>();
    // Two pictures a frame: the first call readies a and b, and the second leaves the count at 3.
    // The third finds nothing left to do and rests.
    warmup->perFrame = 2;
    warmup->Render(*r);
    EXPECT_EQ(draws, 2);
    warmup->Render(*r);
    EXPECT_EQ(draws, 3);
    warmup->Render(*r);
    EXPECT_TRUE(warmup->Resting());
    // Shown now at that size, the pictures are copied, not drawn again.
    r->ResetTransform();
    // The textures were readied for the size the sprites have under the UI layout. Drawing 150
    // units at another scale could fall into another bucket and draw anew.
    r->SetTransform(UIRoot::LayoutToScreen(r->OutputSize()));
    for (const char* name : {"test_cached_warm_a", "test_cached_warm_b", "test_cached_warm_c"})
        SpriteLibrary::Draw(*r, name, {100, 100, 150, 150}, Color::White);
    EXPECT_EQ(draws, 3);
}

TEST(SpriteCacheBuckets, SizesRoundUpToPowersOfTwoWithinTheLimits) {
    struct Case {
        float pixels;
        int bucket;
    };
    // Exact powers stay as they are, so 16 gives 16 while 17 goes up to 32. Results are held
    // between 16 and 1024: 1 is raised to 16 and 5000 is cut to 1024.
    for (const Case& c : {Case{1.0f, 16}, Case{16.0f, 16}, Case{17.0f, 32}, Case{147.0f, 256}, Case{220.0f, 256},
                          Case{300.0f, 512}, Case{5000.0f, 1024}}) {
        SCOPED_TRACE(c.pixels);
        EXPECT_EQ(SpriteTextureCache::Bucket(c.pixels), c.bucket);
    }
}

}  // namespace
