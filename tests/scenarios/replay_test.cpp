// A practice round played with the mouse, recorded, and played back headless in a fresh world
// from another random seed: the replay ends in the very state the round ended in.
#include <filesystem>
#include <memory>
#include <string>

#include <SDL_scancode.h>
#include <gtest/gtest.h>

#include "combat/combat_record.h"
#include "combat/stickman.h"
#include "data/game_data.h"
#include "data/inventory_system.h"
#include "data/player_data.h"
#include "engine/core/application_events.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/input/gamepads.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/prefs/prefs.h"
#include "menu/fight_report.h"
#include "modes/campaign_mode.h"
#include "modes/campaign_scene.h"
#include "modes/practice_game.h"
#include "modes/replay_digest.h"
#include "modes/replay_file.h"
#include "modes/replay_player.h"
#include "modes/replay_session.h"
#include "support/test_host.h"

namespace fw {
namespace {

using engine::Input;
using engine::PointerPhase;

template <typename T>
T* Find() {
    for (engine::GameObject* obj : engine::World::Objects())
        if (T* c = obj->GetComponent<T>(); c && !obj->Destroying()) return c;
    return nullptr;
}

// A layout point (1920 × 1080) as a pixel of the tests' 1280 × 720 output.
engine::Vec2 Px(float x, float y) { return {x * 1280.0f / 1920.0f, y * 720.0f / 1080.0f}; }

void Click(test::TestHost& host, engine::Vec2 at) {
    Input::Inject({0, PointerPhase::Down, at});
    host.Step(1);
    Input::Inject({0, PointerPhase::Up, at});
    host.Step(1);
}

// Pulls from (700, 400) back by `pull` pixels, then lets go: the player shoots right.
void Shoot(test::TestHost& host, float pull, float lift) {
    Input::Inject({0, PointerPhase::Down, {700.0f, 400.0f}});
    host.Step(2);
    // Like a mouse: several moves a frame (the replay keeps the last of each frame).
    for (int i = 1; i <= 6; ++i) {
        const float x = 700.0f - pull * static_cast<float>(i) / 6.0f;
        Input::Inject({0, PointerPhase::Move, {x + 9.0f, 400.0f + lift * (i - 1)}});
        Input::Inject({0, PointerPhase::Move, {x, 400.0f + lift * i}});
        host.Step(1);
    }
    Input::Inject({0, PointerPhase::Up, {700.0f - pull, 400.0f + lift * 6.0f}});
    host.Step(20);
}

struct Outcome {
    std::shared_ptr<const ReplayData> replay;
    std::uint64_t digest = 0;
    float playerDealt = 0.0f;
    std::size_t entries = 0;
    float reportedLeft = 0.0f;
};

Outcome PlayRound() {
    test::TestHost host;
    engine::PhysicsWorld::Reset();
    engine::Random::InitState(11);
    ReplaySession::Reset();
    engine::Prefs::SetFloat(std::string(PlayerData::Key::ManaPotion), 2.0f);
    BuildPracticeScene({.aiLevel = 5, .autoplay = false});
    host.Step(30);
    for (int volley = 0; volley < 14; ++volley) {
        // A full pull, a little higher each time: some arrows land, some fall short or fly over.
        Shoot(host, 150.0f, -3.0f + static_cast<float>(volley));
        if (volley == 2) Click(host, Px(1620.0f, 980.0f));  // Rain
        if (volley == 4) Click(host, Px(1240.0f, 980.0f));  // Heal
        if (volley == 8) Click(host, Px(110.0f, 980.0f));   // the mana potion
        if (volley == 10) {
            // The window goes away between two frames and comes back: the match pauses, and
            // P takes it on again.
            engine::ApplicationEvents::OnApplicationPause.Invoke(true);
            engine::ApplicationEvents::OnApplicationPause.Invoke(false);
            host.Step(30);
            EXPECT_EQ(Find<PracticeGame>()->GameState(), Gameplay_State::Pause);
            Input::InjectKeyDown(SDL_SCANCODE_P);
            host.Step(1);
            Input::InjectKeyUp(SDL_SCANCODE_P);
            host.Step(1);
            EXPECT_EQ(Find<PracticeGame>()->GameState(), Gameplay_State::Ingame);
        }
    }
    host.StepSeconds(1.0f);
    Click(host, Px(960.0f - 230.0f, 58.0f));  // Finish
    host.Step(3);
    Outcome out;
    PracticeGame* game = Find<PracticeGame>();
    EXPECT_TRUE(game && game->GameState() == Gameplay_State::PostGame);
    out.replay = ReplaySession::Last();
    if (!game || !out.replay) return out;
    const auto record = game->Record();
    out.entries = record->Entries().size();
    out.reportedLeft = SumSides(*record)[0].totalDamage;
    out.playerDealt = game->player ? game->player->damage_dealt : -1.0f;
    out.digest = out.replay->digest;
    // The round was played by hand: its input is in the replay.
    EXPECT_GT(out.replay->inputs.size(), 100u);
    return out;
}

TEST(Replay, ARecordedRoundReplaysToTheSameState) {
    const Outcome original = PlayRound();
    ASSERT_TRUE(original.replay);
    ASSERT_GT(original.entries, 5u) << "the round had no fight in it";
    EXPECT_NEAR(original.reportedLeft, original.playerDealt, 1e-3f * std::max(1.0f, original.playerDealt));

    test::TestHost host;
    engine::PhysicsWorld::Reset();
    engine::Random::InitState(987654321);  // the replay brings its own random source
    engine::Prefs::SetFloat(std::string(PlayerData::Key::ManaPotion), 7.0f);
    engine::SceneManager::Register("practice", BuildPracticeSceneFromOptions);
    std::string error;
    ASSERT_TRUE(ReplaySession::Watch(original.replay, "", true, error)) << error;
    ReplayPlayer* player = Find<ReplayPlayer>();
    ASSERT_TRUE(player);
    const int frames = static_cast<int>(original.replay->frameSteps.size());
    for (int i = 0; i < frames + 5 && !player->Finished(); ++i) host.Step(1);
    ASSERT_TRUE(player->Finished());
    EXPECT_TRUE(player->Matched());
    EXPECT_EQ(player->FramesPlayed(), frames);
    EXPECT_EQ(player->Digest(), original.digest);
    PracticeGame* game = Find<PracticeGame>();
    ASSERT_TRUE(game);
    EXPECT_EQ(game->Record()->Entries().size(), original.entries);
    // The replay reads the save as the round began (2 potions), whatever it holds now; the
    // player's 7 are there again once the replay's scene goes.
    EXPECT_EQ(PlayerData::ManaPotion(), 2);
    engine::World::Clear();
    EXPECT_EQ(PlayerData::ManaPotion(), 7);
}

TEST(Replay, AnotherStartIsNotTheSameFight) {
    const Outcome original = PlayRound();
    ASSERT_TRUE(original.replay);
    auto changed = std::make_shared<ReplayData>(*original.replay);
    // The same input from another random state: the fight goes its own way and the replay
    // says so instead of passing it off as the recording.
    engine::Random::InitState(3);
    changed->randomState = engine::Random::SaveState();

    test::TestHost host;
    engine::PhysicsWorld::Reset();
    engine::SceneManager::Register("practice", BuildPracticeSceneFromOptions);
    std::string error;
    ASSERT_TRUE(ReplaySession::Watch(changed, "", true, error)) << error;
    ReplayPlayer* player = Find<ReplayPlayer>();
    ASSERT_TRUE(player);
    for (std::size_t i = 0; i < changed->frameSteps.size() + 5 && !player->Finished(); ++i) host.Step(1);
    ASSERT_TRUE(player->Finished());
    EXPECT_FALSE(player->Matched());
}

// A round played with a game controller is not kept: its replay would not follow the pad.
TEST(Replay, ARoundPlayedWithAControllerKeepsNoReplay) {
    test::TestHost host;
    engine::PhysicsWorld::Reset();
    engine::Random::InitState(11);
    ReplaySession::Reset();
    BuildPracticeScene({.aiLevel = 5, .autoplay = false});
    host.Step(30);
    const int pad = engine::Gamepads::InjectConnect();
    ASSERT_GE(pad, 0);
    engine::Gamepads::InjectAxis(pad, engine::GamepadAxis::LeftX, -0.9f);
    host.Step(20);
    engine::Gamepads::InjectAxis(pad, engine::GamepadAxis::LeftX, 0.0f);
    engine::Gamepads::InjectButton(pad, engine::GamepadButton::A, true);
    host.Step(1);
    engine::Gamepads::InjectButton(pad, engine::GamepadButton::A, false);
    host.Step(30);
    Find<PracticeGame>()->EndRound();
    host.Step(2);
    EXPECT_FALSE(ReplaySession::Last());
    EXPECT_FALSE(std::filesystem::exists(host.DataDir() / "replays")) << "nothing written";
    engine::Gamepads::Reset();
}

// A campaign level with the computer on the player's side, the developer's K key felling the
// player and the respawn offer asking for an ad (none is ready here): key, ad answer and the
// slowed end all come back in the replay.
TEST(Replay, ACampaignLevelReplaysToTheSameState) {
    std::shared_ptr<const ReplayData> recorded;
    {
        test::TestHost host;
        engine::PhysicsWorld::Reset();
        engine::Random::InitState(21);
        ReplaySession::Reset();
        PlayerData::SetLastPlayedCampaign(0);
        CampaignMode* mode = BuildCampaignScene({.autoplay = true, .devKeys = true});
        host.StepSeconds(4.0f);
        ASSERT_EQ(mode->GameState(), Gameplay_State::Ingame);
        Input::InjectKeyDown(SDL_SCANCODE_K);
        host.Step(1);
        Input::InjectKeyUp(SDL_SCANCODE_K);
        for (int i = 0; i < 60 * 40 && mode->GameState() != Gameplay_State::PostGame; ++i) host.Step(1);
        ASSERT_EQ(mode->GameState(), Gameplay_State::PostGame);
        recorded = ReplaySession::Last();
        ASSERT_TRUE(recorded);
        EXPECT_EQ(recorded->scene, "gameplay-campaign");
        EXPECT_FALSE(recorded->signals.empty()) << "the respawn offer asked for an ad";
    }
    test::TestHost host;
    engine::PhysicsWorld::Reset();
    engine::Random::InitState(5);
    PlayerData::SetLastPlayedCampaign(7);  // the replay plays the level it recorded
    // The game data is there from the start, as in the game; the player owns other things now.
    engine::GameObject::Create("GameData")->AddComponent<GameData>();
    const std::vector<InventoryItem> mine = {{0, ItemType::Bow, 2, 3}, {40, ItemType::Jewel, 1, 0}};
    InventorySystem::inventory = mine;
    engine::SceneManager::Register("gameplay-campaign", BuildCampaignSceneFromOptions);
    std::string error;
    ASSERT_TRUE(ReplaySession::Watch(recorded, "", true, error)) << error;
    ReplayPlayer* player = Find<ReplayPlayer>();
    ASSERT_TRUE(player);
    for (std::size_t i = 0; i < recorded->frameSteps.size() + 5 && !player->Finished(); ++i) host.Step(1);
    ASSERT_TRUE(player->Finished());
    EXPECT_TRUE(player->Matched());
    EXPECT_EQ(player->Digest(), recorded->digest);
    // Watched again from the replay's own end: the same fight, and what the replays put in
    // place goes back once, to the player's own.
    ASSERT_TRUE(ReplaySession::Watch(recorded, "", true, error)) << error;
    player = Find<ReplayPlayer>();
    ASSERT_TRUE(player);
    for (std::size_t i = 0; i < recorded->frameSteps.size() + 5 && !player->Finished(); ++i) host.Step(1);
    EXPECT_TRUE(player->Matched());
    engine::World::Clear();
    EXPECT_EQ(PlayerData::LastPlayedCampaign(), 7);
    EXPECT_EQ(InventorySystem::inventory, mine);
}

}  // namespace
}  // namespace fw
