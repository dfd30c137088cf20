// The long-lived world background: which background shows, when its music starts and stops,
// its scale on wide screens, the camera shake, and that a silent game makes no music.
#include <climits>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "combat/stickman.h"
#include "data/game_data.h"
#include "data/player_data.h"
#include "engine/audio/mixer.h"
#include "engine/audio/music.h"
#include "engine/audio/synth.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/render/camera.h"
#include "modes/animated_background_controller.h"
#include "modes/camera_shake.h"
#include "modes/world_background.h"
#include "support/disk_audio.h"
#include "support/test_host.h"

namespace fw {
namespace {

using engine::GameObject;
using engine::MusicPlayer;
using engine::Vec2;

// The scene a mode builds: the game data, a camera and the controller.
class Background : public ::testing::Test {
protected:
    explicit Background(engine::AppOptions options = {.headless = true, .mute = true}) : host(std::move(options)) {
        GameObject::Create("GameData")->AddComponent<GameData>();
        camera = GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
        engine::Random::InitState(11);
    }
    AnimatedBackgroundController& Controller() { return *AnimatedBackgroundController::Ensure(); }
    // The index of the one background active, or −1 (none, or more than one).
    int ActiveBackground() {
        int active = -1, count = 0;
        const auto& all = Controller().BackgroundToShow;
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i] && all[i]->ActiveSelf()) active = static_cast<int>(i), ++count;
        return count == 1 ? active : -1;
    }

    test::TestHost host;
    engine::Camera* camera = nullptr;
};

TEST_F(Background, OneBackgroundAndTwoTracksPerWorldOfTheMap) {
    AnimatedBackgroundController& bg = Controller();
    const int worlds = GameData::instance->GetWorldCount();
    ASSERT_GT(worlds, 1);
    ASSERT_EQ(bg.BackgroundCount(), worlds);
    ASSERT_EQ(static_cast<int>(bg.MainBGAudio.size()), worlds);
    ASSERT_EQ(static_cast<int>(bg.SubBGAudio.size()), worlds);
    std::set<int> looks;
    std::set<std::string> tracks;
    for (int w = 0; w < worlds; ++w) {
        const auto* view = bg.BackgroundToShow[static_cast<std::size_t>(w)]->GetComponent<WorldBackground>();
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->Look(), nullptr);
        looks.insert(view->look);
        tracks.insert(bg.MainBGAudio[static_cast<std::size_t>(w)].Name());
        tracks.insert(bg.SubBGAudio[static_cast<std::size_t>(w)].Name());
        EXPECT_GT(bg.MainBGAudio[static_cast<std::size_t>(w)].Seconds(), 8.0f);
        EXPECT_EQ(bg.MainBGAudio[static_cast<std::size_t>(w)].Seconds(),
                  bg.SubBGAudio[static_cast<std::size_t>(w)].Seconds());
    }
    EXPECT_EQ(static_cast<int>(looks.size()), worlds) << "every world looks different";
    EXPECT_EQ(static_cast<int>(tracks.size()), 2 * worlds) << "and has music of its own";
    // Until the first frame nothing is shown; then exactly one background is.
    EXPECT_EQ(bg.showingBG, -1);
    host.Step();
    EXPECT_GE(bg.showingBG, 0);
    EXPECT_EQ(ActiveBackground(), bg.showingBG);
}

TEST_F(Background, IdsOutsideTheWorldsShowTheFirstBackground) {
    AnimatedBackgroundController& bg = Controller();
    const int count = bg.BackgroundCount();
    for (int id : {-1, -7, INT_MIN, count, count + 4, INT_MAX}) {
        SCOPED_TRACE(id);
        bg.ShowBackground(3);
        ASSERT_EQ(ActiveBackground(), 3);
        bg.ShowBackground(id);
        EXPECT_EQ(bg.showingBG, 0);
        EXPECT_EQ(ActiveBackground(), 0);
    }
}

TEST_F(Background, TheShownBackgroundKeepsItsMusicAnotherRestartsBothTracks) {
    AnimatedBackgroundController& bg = Controller();
    bg.ShowBackground(2);
    ASSERT_TRUE(bg.mainBG.isPlaying && bg.subBG.isPlaying);
    const int mainStarts = bg.mainBG.starts, subStarts = bg.subBG.starts;
    bg.ShowBackground(2);
    EXPECT_EQ(bg.mainBG.starts, mainStarts);
    EXPECT_EQ(bg.subBG.starts, subStarts);
    // Background 0 by an id past the end is still the one shown: no restart either.
    bg.ShowBackground(0);
    const int shownStarts = bg.mainBG.starts;
    bg.ShowBackground(bg.BackgroundCount());
    EXPECT_EQ(bg.mainBG.starts, shownStarts);

    bg.ShowBackground(4);
    EXPECT_EQ(bg.mainBG.starts, shownStarts + 1);
    EXPECT_EQ(bg.subBG.starts, subStarts + 2);
    EXPECT_EQ(bg.mainBG.clip.Name(), bg.MainBGAudio[4].Name());
    EXPECT_EQ(bg.subBG.clip.Name(), bg.SubBGAudio[4].Name());
    EXPECT_TRUE(bg.mainBG.isPlaying && bg.subBG.isPlaying);
}

TEST_F(Background, MusicOffStopsBothTracksAndOnStartsTheShownBackgrounds) {
    AnimatedBackgroundController& bg = Controller();
    host.Step();  // listening to the setting from Start
    bg.ShowBackground(1);
    PlayerData::SetMusic(0);
    EXPECT_FALSE(bg.mainBG.isPlaying);
    EXPECT_FALSE(bg.subBG.isPlaying);
    // A world shown while the music is off stays quiet.
    const int starts = bg.mainBG.starts;
    bg.ShowBackground(5);
    EXPECT_FALSE(bg.mainBG.isPlaying || bg.subBG.isPlaying);
    EXPECT_EQ(bg.mainBG.starts, starts);
    PlayerData::SetMusic(1);
    EXPECT_TRUE(bg.mainBG.isPlaying && bg.subBG.isPlaying);
    EXPECT_EQ(bg.mainBG.starts, starts + 1);
    EXPECT_EQ(bg.mainBG.clip.Name(), bg.MainBGAudio[5].Name());
    EXPECT_EQ(bg.subBG.clip.Name(), bg.SubBGAudio[5].Name());
}

TEST_F(Background, ASilentGameMakesNoMusic) {
    ASSERT_TRUE(engine::Mixer::IsSilent());
    engine::Synth::ClearCache();
    AnimatedBackgroundController& bg = Controller();
    for (int w = 0; w < bg.BackgroundCount(); ++w) bg.ShowBackground(w);
    host.Step(5);
    engine::Synth::WaitPrepared();
    for (int w = 0; w < bg.BackgroundCount(); ++w) {
        EXPECT_FALSE(bg.MainBGAudio[static_cast<std::size_t>(w)].Ready()) << w;
        EXPECT_FALSE(bg.SubBGAudio[static_cast<std::size_t>(w)].Ready()) << w;
    }
    EXPECT_FALSE(MusicPlayer::IsPlaying());
}

TEST_F(Background, AWorldAskedForBeforeTheFirstFrameIsKeptAndDrawsNoRandomNumber) {
    engine::Random::InitState(5);
    const int next = engine::Random::Range(0, 1000);
    engine::Random::InitState(5);
    Controller().ShowBackground(3);
    host.Step(2);
    EXPECT_EQ(Controller().showingBG, 3);
    // The seeded fights of a mode do not shift because a background was chosen.
    EXPECT_EQ(engine::Random::Range(0, 1000), next);
}

TEST_F(Background, ASecondControllerDestroysItself) {
    AnimatedBackgroundController* first = &Controller();
    engine::Ref<GameObject> copy = GameObject::Create("Another background");
    copy->AddComponent<AnimatedBackgroundController>();
    host.Step();
    EXPECT_EQ(AnimatedBackgroundController::instance, first);
    EXPECT_FALSE(copy) << "the copy is gone";
    EXPECT_EQ(ActiveBackground(), first->showingBG);
}

TEST_F(Background, ItOutlivesSceneLoadsWithItsBackgroundAndMusic) {
    engine::SceneManager::Register("next", [] { GameObject::Create("Main Camera")->AddComponent<engine::Camera>(); });
    AnimatedBackgroundController* bg = &Controller();
    bg->ShowBackground(4);
    host.Step();
    const int starts = bg->mainBG.starts;
    ASSERT_TRUE(engine::SceneManager::LoadScene("next"));
    host.Step();
    EXPECT_EQ(AnimatedBackgroundController::instance, bg);
    EXPECT_EQ(ActiveBackground(), 4);
    // The new scene asks for its world, the one already shown: the music plays on.
    AnimatedBackgroundController::Ensure()->ShowBackground(4);
    EXPECT_EQ(bg->mainBG.starts, starts);
    EXPECT_TRUE(bg->mainBG.isPlaying);
}

TEST(BackgroundScale, GrowsOnlyOnScreensWiderThanSixteenByNine) {
    struct Case {
        float width, height, scale;
    };
    for (const Case& c : {Case{2400, 1080, 1.25f}, Case{1920, 1080, 1.0f}, Case{1280, 720, 1.0f}, Case{1024, 768, 1.0f},
                          Case{2560, 1080, 1.3333334f}, Case{3440, 1440, 1.34375f}, Case{0, 0, 1.0f}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_FLOAT_EQ(AnimatedBackgroundController::ScaleForScreen(c.width, c.height), c.scale);
    }
}

class WideScreenBackground : public Background {
protected:
    WideScreenBackground() : Background({.headless = true, .width = 2400, .height = 1080, .mute = true}) {}
};

TEST_F(WideScreenBackground, ScalesItselfWhenItStarts) {
    AnimatedBackgroundController& bg = Controller();
    host.Step();
    EXPECT_FLOAT_EQ(bg.transform->LocalScale().x, 1.25f);
    EXPECT_FLOAT_EQ(bg.transform->LocalScale().y, 1.25f);
}

TEST_F(Background, AHeadshotKillJoltsTheCameraTowardTheAttackerAndItSettlesBack) {
    camera->transform->SetPosition({5.0f, -2.0f});
    Controller();
    host.Step();
    Stickman::OnShakeCamera.Invoke({30.0f, 40.0f});  // the attacker up and to the right
    float farthest = 0.0f;
    for (int f = 0; f < 30; ++f) {
        host.Step();
        const Vec2 off = camera->transform->Position() - Vec2{5.0f, -2.0f};
        // Along the line toward the attacker, never further than the shake's reach.
        EXPECT_NEAR(off.x * 0.8f - off.y * 0.6f, 0.0f, 1e-4f);
        EXPECT_LE(off.Length(), AnimatedBackgroundController::kShakeDistance + 1e-5f);
        farthest = std::max(farthest, off.Length());
    }
    EXPECT_GT(farthest, AnimatedBackgroundController::kShakeDistance * 0.6f);
    EXPECT_EQ(camera->transform->Position(), (Vec2{5.0f, -2.0f}));

    // No direction: no shake.
    Controller().ShakeCamera({0.0f, 0.0f});
    for (int f = 0; f < 10; ++f) {
        host.Step();
        EXPECT_EQ(camera->transform->Position(), (Vec2{5.0f, -2.0f}));
    }
}

TEST_F(Background, AdsSilenceBothTracksAndGiveTheirVolumesBack) {
    AnimatedBackgroundController& bg = Controller();
    bg.ShowBackground(0);
    bg.MuteAudioWhenPlayAds(true);
    EXPECT_EQ(bg.mainBG.volume, 0.0f);
    EXPECT_EQ(bg.subBG.volume, 0.0f);
    bg.MuteAudioWhenPlayAds(false);
    EXPECT_FLOAT_EQ(bg.mainBG.volume, 0.4f);
    EXPECT_FLOAT_EQ(bg.subBG.volume, 0.3f);
}

// With a device the tracks are really made and played: on a worker, as two layers of the music
// stream, kept playing when the same world is asked for, replaced when another is.
class HeardBackground : public Background {
protected:
    void SetUp() override {
        if (!test::HasAudioDriver("disk")) GTEST_SKIP() << "SDL has no disk audio driver here";
        ASSERT_TRUE(engine::Mixer::Open(false));
        engine::Synth::ClearCache();
        // Short songs, so the test does not wait on a full world's music.
        AnimatedBackgroundController& bg = Controller();
        for (std::size_t w = 0; w < bg.MainBGAudio.size(); ++w) {
            engine::MusicDef song{.tempo = 240.0f, .beats = 4.0f};
            song.tracks.push_back({engine::MusicVoice::Bass, 0.5f, engine::ParseNotes("C2 E2 G2 C3", 1.0f)});
            bg.MainBGAudio[w] = MusicClip("test.main" + std::to_string(w), song);
            bg.SubBGAudio[w] = MusicClip("test.sub" + std::to_string(w), song);
        }
    }
    void TearDown() override {
        MusicPlayer::Stop();
        engine::Mixer::Close();
        engine::Synth::ClearCache();
        std::error_code ec;
        std::filesystem::remove(file_, ec);
    }
    // Steps frames until the music stream plays `clip` (bounded).
    bool PlaysSoon(const std::string& clip) {
        for (int i = 0; i < 300 && MusicPlayer::ClipName() != clip; ++i) {
            engine::Synth::WaitPrepared();
            host.Step();
            SDL_Delay(2);
        }
        return MusicPlayer::ClipName() == clip;
    }

    std::string file_ = test::TempAudioFile("background");
    test::ScopedEnv driver_{"SDL_AUDIODRIVER", "disk"};
    test::ScopedEnv output_{"SDL_DISKAUDIOFILE", file_};
    test::ScopedEnv delay_{"SDL_DISKAUDIODELAY", "1"};
};

TEST_F(HeardBackground, TracksAreMadeWhenFirstShownAndPlayTogether) {
    AnimatedBackgroundController& bg = Controller();
    bg.ShowBackground(1);
    ASSERT_TRUE(PlaysSoon("test.main1"));
    EXPECT_TRUE(bg.MainBGAudio[1].Ready() && bg.SubBGAudio[1].Ready());
    EXPECT_FALSE(bg.MainBGAudio[2].Ready()) << "a world not shown is not made";
    ASSERT_EQ(MusicPlayer::LayerCount(), 2);
    EXPECT_EQ(MusicPlayer::LayerClipName(1), "test.sub1");
    EXPECT_FLOAT_EQ(MusicPlayer::LayerVolume(0), 0.4f);
    EXPECT_FLOAT_EQ(MusicPlayer::LayerVolume(1), 0.3f);

    // The same world again: the music plays on from where it was.
    const long long before = MusicPlayer::FramesPlayed();
    bg.ShowBackground(1);
    for (int i = 0; i < 10; ++i) host.Step(), SDL_Delay(5);
    EXPECT_GT(MusicPlayer::FramesPlayed(), before);

    bg.MuteAudioWhenPlayAds(true);
    EXPECT_EQ(MusicPlayer::LayerVolume(0), 0.0f);
    EXPECT_EQ(MusicPlayer::LayerVolume(1), 0.0f);
    bg.MuteAudioWhenPlayAds(false);

    // Another world: the old music fades and the new tracks take over from their beginnings.
    bg.ShowBackground(2);
    ASSERT_TRUE(PlaysSoon("test.main2"));
    EXPECT_EQ(MusicPlayer::LayerClipName(1), "test.sub2");

    PlayerData::SetMusic(0);
    for (int i = 0; i < 100 && MusicPlayer::IsPlaying(); ++i) host.Step(), SDL_Delay(5);
    EXPECT_FALSE(MusicPlayer::IsPlaying());
}

}  // namespace
}  // namespace fw
