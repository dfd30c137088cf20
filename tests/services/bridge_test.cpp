/*
 * Drives the bridge through its banner, start-up ad, purchase, cross-promotion and consent paths
 * and checks what reaches the outside services. The ServicesTest cases run on the fakes, which
 * answer inside the call, so a few host steps are enough for the game to react. The consent case
 * uses the sandbox fixture instead, where a form stays on screen until the test closes it, and so
 * waits on conditions with Until.
 */
#include <gtest/gtest.h>

#include "data/player_data.h"
#include "services/banner_components.h"
#include "services/check_aoa.h"
#include "services/gdpr_script.h"
#include "services/promotion_manager.h"
#include "services/sandbox_fixture.h"
#include "services/services_fixture.h"
#include "support/log_capture.h"

using namespace fw;
using namespace fw::test;

TEST_F(ServicesTest, TheBannerScreenShowsTheFirstReadyBannerInOrder) {
    // Bit 3 High, bit 2 mediation, bit 1 Medium, bit 0 Low.
    for (int mask : {0b1111, 0b0111, 0b0011, 0b0001, 0b0000, 0b1010}) {
        SCOPED_TRACE(mask);
        // Objects and fakes from the previous mask would carry over their banners and counts, so
        // both are replaced before the fill rules are set and Start() loads anything.
        engine::World::Clear();
        fakes = FakePlatform();
        const bool high = mask & 8, mediation = mask & 4, medium = mask & 2, low = mask & 1;
        if (!high) fakes.ads->unfilled.insert(Unit(AdFormat::Banner, 2));
        if (!medium) fakes.ads->unfilled.insert(Unit(AdFormat::Banner, 1));
        if (!low) fakes.ads->unfilled.insert(Unit(AdFormat::Banner, 0));
        fakes.mediation->fillBanner = mediation;
        Start();
        // Taken after Start(), so the loads made at start-up do not satisfy the check for mask 0.
        const int mediationLoads = fakes.mediation->bannerLoads;
        engine::GameObject::Create("screen")->AddComponent<ShowBanner>();
        host.Step(3);
        auto visible = [&](int tier) {
            auto ad = fakes.ads->Latest(Unit(AdFormat::Banner, tier));
            // Latest() is null for a unit that never filled, and Destroy() leaves the fake's
            // visible flag as it was, so both need their own check.
            return ad && ad->visible && !ad->Destroyed();
        };
        EXPECT_EQ(visible(2), high);
        EXPECT_EQ(fakes.mediation->bannerVisible.load(), !high && mediation);
        EXPECT_EQ(visible(1), !high && !mediation && medium);
        EXPECT_EQ(visible(0), !high && !mediation && !medium && low);
        if (mask == 0) {
            EXPECT_GT(fakes.mediation->bannerLoads, mediationLoads) << "none ready: both networks load";
        }
    }
}

TEST_F(ServicesTest, HiddenBannerHidesEveryBannerWhenEnabled) {
    Start();
    Bridge().ShowBannerHigh();
    Mediation().ShowBanner();
    engine::GameObject* back = engine::GameObject::Create("bg");
    engine::GameObject* screen = engine::GameObject::Create("screen");
    // Inactive while the component is added, so that bg is assigned before the component is first
    // enabled; SetActive(true) below is then the moment under test.
    screen->SetActive(false);
    screen->AddComponent<HiddenBanner>()->bg = engine::Ref<engine::GameObject>(back);
    ASSERT_TRUE(fakes.ads->Latest(Unit(AdFormat::Banner, 2))->visible);
    screen->SetActive(true);
    EXPECT_FALSE(fakes.ads->Latest(Unit(AdFormat::Banner, 2))->visible);
    EXPECT_FALSE(fakes.mediation->bannerVisible);
    EXPECT_FALSE(back->ActiveSelf());
}

TEST_F(ServicesTest, CheckAOAAsksForTheStartUpAd) {
    Start();
    engine::GameObject::Create("scene")->AddComponent<CheckAOA>();
    host.Step();
    EXPECT_EQ(fakes.ads->ShowsOf(AdFormat::AppOpen), 1);
}

TEST_F(ServicesTest, DiamondProductsBoughtOutsideTheShopGrantTheirDiamonds) {
    Start();
    // Pairs a product with the diamonds it must add. A coin product adds none, and neither does
    // fletchwar_diamond_99, which is one digit short of fletchwar_diamond_099: close names must
    // not match.
    const std::pair<const char*, std::int64_t> cases[] = {
        {"fletchwar_diamond_099", 20},    {"fletchwar_diamond_499", 125},
        {"fletchwar_diamond_999", 300},   {"fletchwar_diamond_1999", 700},
        {"fletchwar_diamond_3999", 1600}, {"fletchwar_coin_1999", 0},
        {"fletchwar_diamond_99", 0},      {"", 0},
    };
    for (const auto& [sku, diamonds] : cases) {
        // Each case starts from 10 again, so grants do not add up: the 499 product must give 10 +
        // 125 = 135.
        PlayerData::SetDiamond(10);
        Bridge().CheckDiamondIap(sku);
        EXPECT_EQ(PlayerData::Diamond(), 10 + diamonds) << sku;
    }
    // Packs are the shop's: the bridge hands them over.
    std::vector<std::string> packs;
    Bridge().CheckPackIap("fletchwar_starterpack_499");  // no shop yet: nothing happens
    Bridge().packGranter = [&](const std::string& sku) {
        packs.push_back(sku);
        return true;
    };
    Bridge().CheckPackIap("fletchwar_starterpack_499");
    // A single entry also proves that the call made before the granter was set was not kept and
    // delivered later.
    EXPECT_EQ(packs, std::vector<std::string>{"fletchwar_starterpack_499"});
}

TEST_F(ServicesTest, TheCrossPromotionShowsItsPictureInItsCornerAndATapOpensItsPage) {
    Start();
    Bridge().SetupCrossPromotion("https://promo.example.com/game", "https://promo.example.com/a.png", 0.25f, 0.2f,
                                 static_cast<int>(CrossPromotionPosition::TopRight));
    PromotionManager& promo = *Bridge().promo;
    host.Step(2);
    // The picture is already fetched at this point, so the next check shows that loading alone
    // does not display it.
    ASSERT_TRUE(promo.texture);
    EXPECT_FALSE(promo.Showing()) << "not until asked";
    Bridge().ShowPromotion();
    host.Step();
    ASSERT_TRUE(promo.Showing());
    promo.Click();
    // The tap must open the page address, the first argument of the setup, and not the picture's.
    EXPECT_EQ(fakes.urls->opened, std::vector<std::string>{"https://promo.example.com/game"});
    EXPECT_EQ(fakes.analytics->Count("click_cross_promotion"), 1);
    Bridge().HidePromotion();
    host.Step();
    EXPECT_FALSE(promo.Showing());
}

TEST_F(SandboxTest, TheConsentFormShowsWhenRequiredAndTheRevenueServiceStartsAfterIt) {
    // Has to be set before Start(), which begins the consent flow.
    settings.consentRequired = true;
    LogCapture log;
    Start();
    // The screen object may not exist yet, hence the null check before its id is read; a non-zero
    // id means something is on screen.
    ASSERT_TRUE(Until([] { return TestAdScreen::instance && TestAdScreen::instance->FullScreenId() != 0; }));
    EXPECT_TRUE(log.Contains("GDPR require"));
    EXPECT_TRUE(Bridge().isHaveGDPR);
    // Gives the service several frames in which it could wrongly start while the form is still
    // open.
    host.Step(5);
    EXPECT_FALSE(log.Contains("Starting the revenue analytics service")) << "not while the form is up";
    TestAdScreen::instance->CloseFullScreen();
    ASSERT_TRUE(Until([&] { return log.Contains("Attribution succeed"); }));
    EXPECT_TRUE(log.Contains("Starting the revenue analytics service"));
    // The privacy options form, from the settings screen.
    Bridge().gdpr->LoadAndShowCmpFlow();
    EXPECT_NE(TestAdScreen::instance->FullScreenId(), 0);
}
