// The player's settings in a campaign match: the left-handed layout follows the switch at once
// and comes back exactly, text at 150 % stays inside its boxes, and three lost matches in a
// row offer aim assist without turning it on.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "combat/stickman.h"
#include "combat/stickman_ai.h"
#include "data/game_settings.h"
#include "data/player_data.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_root.h"
#include "modes/aim_assist_offer.h"
#include "modes/campaign_ingame_ui.h"
#include "modes/campaign_postgame_ui.h"
#include "modes/campaign_scene.h"
#include "modes/campaign_screens.h"
#include "modes/hud_widgets.h"
#include "modes/settings_applier.h"
#include "support/test_host.h"

namespace fw {
namespace {

using engine::GameObject;
using engine::UIRect;

// Plays a campaign match from the pregame screen to the postgame with the computer fighters' AI
// switched off, so that the test's own actions decide what changes. Open() has to run before the
// other helpers, because mode is null until then and they reach the scene through it. Settings and
// the run of losses outlive a scene, which lets one test chain several lost matches on the same
// host.
class SettingsMatch : public ::testing::Test {
protected:
    // A failed ASSERT here leaves only this helper, not the test that called it.
    void Open() {
        engine::PhysicsWorld::Reset();
        engine::Random::InitState(11);
        PlayerData::SetEnergy(60);
        SettingsApplier::Ensure();
        mode = BuildCampaignScene({});
        host.Step(2);
        mode->pregame->StartPlayGame();
        Step(2);
        ASSERT_EQ(mode->GameState(), Gameplay_State::Ingame);
    }
    // Goes frame by frame because fighters can join later: the AI is switched off again after each
    // frame, so a newcomer acts for one frame at most.
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            host.Step(1);
            for (const auto& r : mode->sticks)
                if (Stickman* s = r.Get(); s && s != mode->Player())
                    if (auto* ai = s->gameObject->GetComponent<StickmanAI>()) ai->SetEnabled(false);
        }
    }
    // Where each control of the screen is, in layout pixels.
    std::map<std::string, UIRect> Places() const {
        CampaignIngameUI& ui = *mode->ingame;
        // The rectangles are copied under fixed names, so two snapshots can be compared whole with
        // ==.
        std::map<std::string, UIRect> at;
        for (int i = 0; i < 4; ++i) at["skill" + std::to_string(i)] = ui.skillButtons[i]->GetButton()->LayoutRect();
        at["potion"] = ui.potionButton->GetButton()->LayoutRect();
        at["health"] = ui.playerHealth->LayoutRect();
        at["mana"] = ui.playerMana->LayoutRect();
        at["level"] = ui.levelText->LayoutRect();
        return at;
    }
    void LoseAMatch() {
        engine::World::Clear();  // the last match's scene goes, as a scene load does
        Open();
        // Damage far above any health fells the player in one blow; the respawn offer then gets 60
        // frames to come up before it is turned down.
        mode->Player()->TakeDamageFromOtherResources(1e6f, nullptr, 0);
        Step(60);
        mode->ingame->NoThanks();
        Step(330);
        ASSERT_EQ(mode->GameState(), Gameplay_State::PostGame);
    }
    // An object being destroyed can still be in the world's list, so it is skipped and a closing
    // offer counts as gone.
    AimAssistOffer* Offer() const {
        for (GameObject* obj : engine::World::Objects())
            if (auto* o = obj->GetComponent<AimAssistOffer>(); o && !obj->Destroying()) return o;
        return nullptr;
    }
    // Both are static and outlive the fixture: the next test would otherwise start with text at
    // 1.5 and with this scene's listeners.
    void TearDown() override {
        engine::Label::SetTextScale(1.0f);
        GameSettings::OnChange.Clear();
    }

    test::TestHost host;
    // Belongs to the scene, not to the fixture; each Open() points it at the new one.
    CampaignMode* mode = nullptr;
};

TEST_F(SettingsMatch, TheLeftHandedLayoutFollowsTheSwitchAtOnceAndComesBackExactly) {
    Open();
    const auto right = Places();
    const float playerX = mode->Player()->transform->Position().x;
    // 960 is the middle of the 1920-wide layout.
    for (int i = 0; i < 4; ++i) EXPECT_GT(right.at("skill" + std::to_string(i)).Center().x, 960.0f);
    EXPECT_LT(right.at("health").Center().x, 960.0f);

    GameSettings::SetLeftHanded(true);
    Step(1);
    const auto left = Places();
    for (int i = 0; i < 4; ++i) {
        // Mirroring keeps the height and reflects the centre: one at x = 1600 must land at 320.
        const UIRect r = right.at("skill" + std::to_string(i)), l = left.at("skill" + std::to_string(i));
        EXPECT_NEAR(l.Center().x, 1920.0f - r.Center().x, 0.01f) << "skill " << i << " mirrors to the left";
        EXPECT_EQ(l.y, r.y);
    }
    EXPECT_LT(left.at("potion").x, 60.0f) << "the potion is at the left edge";
    // y grows downward, so the potion's bottom edge must be less than the skill's top.
    EXPECT_LT(left.at("potion").y + left.at("potion").h, left.at("skill3").y) << "above the skills";
    // The bars move across and fill from the right end.
    EXPECT_NEAR(left.at("health").x + left.at("health").w, 1920.0f - right.at("health").x, 0.01f);
    mode->ingame->ShowPlayerHealth(0.5f);
    // A mirrored bar from 1500 to 1900 must run from 1700 to 1900 at half health: the right end
    // stays and the width halves.
    const UIRect half = mode->ingame->playerHealth->LayoutRect();
    EXPECT_NEAR(half.x + half.w, left.at("health").x + left.at("health").w, 0.01f);
    EXPECT_NEAR(half.w, left.at("health").w * 0.5f, 0.01f);
    mode->ingame->ShowPlayerHealth(1.0f);
    // The fighters keep their sides.
    EXPECT_EQ(mode->Player()->transform->Position().x, playerX);
    // A button that shook keeps its new place.
    HudActionButton& heal = *mode->ingame->skillButtons[0];
    const auto usable = heal.usable;
    heal.usable = [] { return false; };
    heal.Press();
    Step(30);
    EXPECT_EQ(heal.GetButton()->LayoutRect(), left.at("skill0"));
    heal.usable = usable;

    GameSettings::SetLeftHanded(false);
    Step(1);
    // Compared without a tolerance, so even a rounding drift from switching there and back fails.
    EXPECT_EQ(Places(), right);
}

TEST_F(SettingsMatch, LargerTextStaysInsideItsBoxes) {
    // Set before the scene is built, so the match has to come up with the stored size.
    GameSettings::SetTextSize(150);
    Open();
    EXPECT_FLOAT_EQ(engine::Label::TextScale(), 1.5f);
    CampaignIngameUI& ui = *mode->ingame;
    for (engine::Label* l : {ui.skillButtons[1]->Caption(), ui.skillButtons[1]->Detail()}) {
        ASSERT_NE(l, nullptr);
        // Only growth is required, not the full 1.5 times, since fitting the box may hold the text
        // back.
        EXPECT_GT(l->DrawnPixelSize(), l->fontSize) << l->text << " grows";
    }
    // The level's title has no room to grow on its plate: it keeps its size rather than spill.
    for (engine::Label* l : {ui.levelText.Get(), ui.skillButtons[1]->Caption(), ui.skillButtons[1]->Detail()})
        EXPECT_LE(l->TextSize().x, l->width + 0.5f) << l->text << " fits";
}

TEST_F(SettingsMatch, ThreeLostMatchesInARowOfferAimAssistAndOnlyAPressTurnsItOn) {
    LoseAMatch();
    EXPECT_EQ(Offer(), nullptr);
    LoseAMatch();
    EXPECT_EQ(Offer(), nullptr);
    LoseAMatch();
    AimAssistOffer* offer = Offer();
    ASSERT_NE(offer, nullptr);
    // Showing the offer must not change the setting by itself.
    EXPECT_FALSE(GameSettings::AimAssist());
    offer->Decline();
    Step(1);
    EXPECT_EQ(Offer(), nullptr);
    EXPECT_FALSE(GameSettings::AimAssist());

    for (int i = 0; i < 3; ++i) LoseAMatch();
    ASSERT_NE(Offer(), nullptr) << "a refused offer comes back after three more";
    // Looked up afresh, since the earlier offer went with its scene.
    Offer()->Accept();
    EXPECT_TRUE(GameSettings::AimAssist());
}

}  // namespace
}  // namespace fw
