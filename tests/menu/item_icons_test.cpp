/*
 * Checks that the catalogue's outfits, bows and jewels each get a distinct picture and that
 * drawing one again costs no new render. The fixture opens an offscreen renderer and publishes the
 * game data through its static instance; the tests register the icons from that data before
 * drawing them by name. Pictures are judged by the pixels read back, and reuse by the texture
 * cache's render counter. The rank frames are plain lookups and need no fixture.
 */
#include "menu/item_icons.h"

#include <set>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "data/game_data.h"
#include "engine/core/game_object.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_library.h"
#include "engine/render/sprite_texture_cache.h"
#include "support/test_host.h"

using namespace fw;
using engine::SpriteLibrary;

namespace {

class ItemIconsTest : public ::testing::Test {
protected:
    void SetUp() override {
        r = host.App().GetRenderer();
        ASSERT_NE(r, nullptr);
        engine::GameObject::Create("GameData")->AddComponent<GameData>();
        ASSERT_NE(GameData::instance, nullptr);
        data = GameData::instance;
    }

    // Draws `name` alone into a 220 × 220 tile and returns its pixels.
    std::vector<Uint32> Tile(const std::string& name) {
        // A leftover transform or earlier drawing would change the pixels and spoil the comparison
        // between items; black also gives unpainted pixels a known colour.
        r->ResetTransform();
        r->Clear(engine::Color::Black);
        EXPECT_TRUE(SpriteLibrary::Draw(*r, name, {0, 0, 220, 220}, engine::Color::White)) << name;
        std::vector<Uint32> pixels(220 * 220);
        SDL_Rect area{0, 0, 220, 220};
        // The last argument is the row length in bytes: 220 pixels of 4 bytes each.
        EXPECT_EQ(SDL_RenderReadPixels(r->Sdl(), &area, SDL_PIXELFORMAT_ARGB8888, pixels.data(), 220 * 4), 0);
        return pixels;
    }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& o : data->stickStorageBlue) names.push_back(ItemIcons::OutfitIcon(o.ID));
        for (const auto& b : data->bowStorage) names.push_back(ItemIcons::BowIcon(b.ID));
        for (const auto& j : data->jewelStorage) names.push_back(ItemIcons::JewelIcon(j.ID));
        return names;
    }

    fw::test::TestHost host{engine::App::Backend::Offscreen};
    engine::Renderer* r = nullptr;
    GameData* data = nullptr;
};

TEST_F(ItemIconsTest, EveryCatalogueItemHasItsOwnRecognisablePicture) {
    ItemIcons::EnsureRegistered(*data);
    // Holds whole images, so an insertion fails only when two items match pixel for pixel.
    std::set<std::vector<Uint32>> seen;
    for (const std::string& name : Names()) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(SpriteLibrary::Has(name));
        const std::vector<Uint32> pixels = Tile(name);
        int painted = 0;
        // The mask drops alpha, so the black background counts as unpainted whatever its opacity.
        for (Uint32 p : pixels) painted += (p & 0x00FFFFFF) != 0 ? 1 : 0;
        // Neither an empty tile nor a filled square: a shape of its own.
        EXPECT_GT(painted, 220 * 220 / 12);
        // Of 48400 pixels, more than 4033 and fewer than 43560 must be painted.
        EXPECT_LT(painted, 220 * 220 * 9 / 10);
        EXPECT_TRUE(seen.insert(pixels).second) << "looks like another item";
    }
    EXPECT_EQ(ItemIcons::IconName(ItemType::Outfit, 7), "char7");
    EXPECT_EQ(ItemIcons::IconName(ItemType::Bow, 12), "bow12");
    EXPECT_EQ(ItemIcons::IconName(ItemType::Jewel, 3), "3_item");
    // Gold has no catalogue picture, so its name is empty even with an ID given.
    EXPECT_EQ(ItemIcons::IconName(ItemType::Gold, 3), "");
}

TEST_F(ItemIconsTest, IconsAreDrawnOnceAndCopiedInEveryLaterFrame) {
    ItemIcons::RegisterAll(*data);
    const std::vector<std::string> names = Names();
    engine::SpriteTextureCache& cache = r->SpriteTextures();
    // The counter is compared as a difference, so renders made before this point do not matter.
    const std::uint64_t before = cache.Renders();
    for (int frame = 0; frame < 3; ++frame)
        for (const std::string& name : names) SpriteLibrary::Draw(*r, name, {10, 10, 220, 220}, engine::Color::White);
    // Three passes over the names make three draws each but only one render each. The names must
    // be distinct for this count to hold.
    EXPECT_EQ(cache.Renders() - before, names.size());
    // Registering what is there already changes nothing (and keeps the textures in use).
    ItemIcons::EnsureRegistered(*data);
    for (const std::string& name : names) SpriteLibrary::Draw(*r, name, {10, 10, 220, 220}, engine::Color::White);
    EXPECT_EQ(cache.Renders() - before, names.size());
}

// Ranks 1 to 5 have a frame; 0, 6 and negative ranks give an empty name.
TEST(ItemIconFrames, RanksPickTheirFrames) {
    const char* frames[] = {"",
                            "ui_armory_slot_gray",
                            "ui_armory_slot_green",
                            "ui_armory_slot_blue",
                            "ui_slot_purple",
                            "ui_armory_slot_yellow",
                            ""};
    for (int rank = 0; rank <= 6; ++rank) EXPECT_EQ(ItemIcons::RankFrame(rank), frames[rank]) << rank;
    EXPECT_EQ(ItemIcons::RankFrame(-1), "");
}

}  // namespace
