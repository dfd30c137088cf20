// The small presentation pieces screens use: a panel's tweens in turn, a dialog's entrance,
// blinking lights and the music box.
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "data/player_data.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/sprite.h"
#include "engine/ui/tween_kinds.h"
#include "engine/ui/ui_root.h"
#include "modes/dialog_animations.h"
#include "modes/light_animation.h"
#include "modes/music_box.h"
#include "modes/panel_animations.h"
#include "support/test_host.h"

namespace fw {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

// Slides an object in from 300 units to the left. At 0.2 s it is shorter than the panel's 0.25 s
// delay, so one line arrives before the next sets off.
engine::TweenPosition* SlideIn(GameObject* obj) {
    auto* t = obj->AddComponent<engine::TweenPosition>();
    t->from = {-300.0f, 0.0f};
    t->to = {0.0f, 0.0f};
    t->duration = 0.2f;
    return t;
}

// Seconds, from now, at which each object first leaves `from` (−1: not within `seconds`).
std::vector<float> StartTimes(test::TestHost& host, const std::vector<GameObject*>& objs, Vec2 from, float seconds) {
    // The -1 doubles as the mark for an object that has not moved yet, so later movement cannot
    // overwrite the first time.
    std::vector<float> at(objs.size(), -1.0f);
    // One step is a sixtieth of a second, so 1.5 s makes 90 frames. Counting starts at 1 because
    // positions are read after the step.
    for (int f = 1; f <= static_cast<int>(seconds * 60.0f); ++f) {
        host.Step();
        for (std::size_t i = 0; i < objs.size(); ++i)
            if (at[i] < 0.0f && objs[i]->transform.LocalPosition() != from) at[i] = static_cast<float>(f) / 60.0f;
    }
    return at;
}

TEST(PanelAnimations, EachShowRewindsTheTweensAndPlaysThemInTurn) {
    test::TestHost host;
    GameObject* panel = GameObject::Create("Panel");
    // The panel stays hidden while it is built, so the first show finds all three tweens in the
    // list.
    panel->SetActive(false);
    auto* anim = panel->AddComponent<PanelAnimations>();
    anim->delayTime = 0.25f;
    std::vector<GameObject*> lines;
    for (int i = 0; i < 3; ++i) {
        lines.push_back(GameObject::Create("line", panel));
        anim->tweener.emplace_back(SlideIn(lines.back()));
    }
    for (int show = 0; show < 2; ++show) {
        SCOPED_TRACE(show);
        panel->SetActive(true);
        // No frame has run since the show, so the rewind has to happen within SetActive itself. On
        // the second round the lines come from 0, where the first round left them.
        for (GameObject* l : lines) EXPECT_EQ(l->transform.LocalPosition(), (Vec2{-300.0f, 0.0f}));
        const std::vector<float> at = StartTimes(host, lines, {-300.0f, 0.0f}, 1.5f);
        // Start times fall on whole frames, so a gap may be off by a frame. 0.25 s is 15 frames,
        // and the tolerance is one and a half.
        EXPECT_NEAR(at[1] - at[0], 0.25f, 1.5f / 60.0f);
        EXPECT_NEAR(at[2] - at[1], 0.25f, 1.5f / 60.0f);
        // The last line starts about 0.5 s after the first and needs 0.2 s, well within the 1.5 s.
        for (GameObject* l : lines) EXPECT_EQ(l->transform.LocalPosition(), (Vec2{0.0f, 0.0f}));
        // Without hiding it, the next SetActive(true) would change nothing and replay nothing.
        panel->SetActive(false);
    }
}

TEST(DialogAnimations, EachShowReplaysTheTweensThatAreSet) {
    test::TestHost host;
    GameObject* ui = GameObject::Create("UI");
    ui->AddComponent<engine::UIRoot>();
    GameObject* dialog = GameObject::Create("Dialog", ui);
    dialog->SetActive(false);
    auto* sprite = dialog->AddComponent<engine::Sprite>("ui_panel", 400.0f, 300.0f);
    auto* anim = dialog->AddComponent<DialogAnimations>();
    auto* fade = dialog->AddComponent<engine::TweenAlpha>();
    fade->from = 0.0f;
    fade->to = 1.0f;
    fade->duration = 0.2f;
    anim->tapl = fade;
    auto* grow = dialog->AddComponent<engine::TweenScale>();
    grow->from = {0.5f, 0.5f};
    // `to` is left at its default, which the check below expects to be full size, 1.
    grow->duration = 0.2f;
    anim->tscl = grow;  // no position tween: it is left out
    for (int show = 0; show < 2; ++show) {
        SCOPED_TRACE(show);
        dialog->SetActive(true);
        // The starting values have to be there before the first frame, or the dialog would flash
        // at full size and opacity.
        EXPECT_FLOAT_EQ(sprite->alpha, 0.0f);
        EXPECT_FLOAT_EQ(dialog->transform.LocalScale().x, 0.5f);
        // Longer than both 0.2 s tweens, so both have to rest at their end values.
        host.StepSeconds(0.5f);
        EXPECT_FLOAT_EQ(sprite->alpha, 1.0f);
        EXPECT_FLOAT_EQ(dialog->transform.LocalScale().x, 1.0f);
        dialog->SetActive(false);
    }
}

TEST(LightAnimation, LightsTakeTheirOwnColoursFromTheListEveryHalfSecond) {
    test::TestHost host;
    // The counts below are lower bounds on random draws; a fixed seed keeps them from varying
    // between runs.
    engine::Random::InitState(4);
    GameObject* sign = GameObject::Create("Sign");
    // Hidden until the bulbs are listed, so the first colours are handed out to all six.
    sign->SetActive(false);
    auto* lights = sign->AddComponent<LightAnimation>();
    const std::vector<Color> palette{Color::Red, Color::Green, Color::Blue, Color::Yellow};
    lights->lightColor = palette;
    std::vector<engine::SpriteRenderer*> bulbs;
    for (int i = 0; i < 6; ++i) {
        bulbs.push_back(GameObject::Create("bulb", sign)->AddComponent<engine::SpriteRenderer>());
        lights->sprRends.emplace_back(bulbs.back());
    }
    sign->SetActive(true);
    auto inPalette = [&](Color c) { return std::find(palette.begin(), palette.end(), c) != palette.end(); };
    std::vector<Color> last;
    int changes = 0, mixed = 0;
    for (int tick = 0; tick < 12; ++tick) {
        std::vector<Color> now;
        std::set<int> distinct;
        for (auto* b : bulbs) {
            EXPECT_TRUE(inPalette(b->tint));
            now.push_back(b->tint);
            // Colours go into the set as their place in the palette, a plain number that a
            // std::set can order.
            distinct.insert(static_cast<int>(std::find(palette.begin(), palette.end(), b->tint) - palette.begin()));
        }
        // The first round has nothing to compare with, so twelve rounds give at most eleven
        // changes.
        if (!last.empty() && now != last) ++changes;
        if (distinct.size() > 1) ++mixed;
        last = now;
        // Nothing changes within a half second.
        host.StepSeconds(0.25f);
        for (std::size_t i = 0; i < bulbs.size(); ++i) EXPECT_EQ(bulbs[i]->tint, now[i]);
        // The second quarter completes the half second, so the next round reads freshly drawn
        // colours.
        host.StepSeconds(0.25f);
    }
    // Nine of eleven leaves room for a draw that happens to repeat the colours before it.
    EXPECT_GE(changes, 9);
    EXPECT_GE(mixed, 9) << "each light draws its own colour";

    // Hidden and shown again, it blinks on.
    sign->SetActive(false);
    sign->SetActive(true);
    const std::vector<Color> before = last;
    bool changed = false;
    for (int tick = 0; tick < 6 && !changed; ++tick) {
        host.StepSeconds(0.5f);
        for (std::size_t i = 0; i < bulbs.size(); ++i) changed = changed || bulbs[i]->tint != before[i];
    }
    EXPECT_TRUE(changed);
}

// Three short clips, told apart by their names, played by a music box on a silent mixer (the
// source follows each clip's length in game time).
class MusicBoxTest : public ::testing::Test {
protected:
    MusicBoxTest() {
        engine::Random::InitState(9);
        for (int i = 0; i < 3; ++i)
            clips.emplace_back(std::vector<float>(22050, 0.1f), "clip" + std::to_string(i));  // 0.5 s each
    }
    // The box starts playing when a frame runs, not when it is added, which leaves time to fill
    // its list here.
    MusicBox* Make() {
        GameObject* obj = GameObject::Create("Music");
        auto* box = obj->AddComponent<MusicBox>();
        // The box gets pointers into the fixture's vector, so `clips` must not grow after this. It
        // also lets the tests compare clips by address.
        for (const auto& c : clips) box->clips.push_back(&c);
        return box;
    }
    // Gives null both when there is no source yet and when the source is stopped, so null means
    // silence.
    const engine::AudioClip* Playing(MusicBox* box) {
        engine::AudioSource* s = box->musicSource.Get();
        return s && s->isPlaying() ? s->clip : nullptr;
    }

    test::TestHost host;
    std::vector<engine::AudioClip> clips;
};

TEST_F(MusicBoxTest, PlaysARandomClipThenTheNextOnesInTurn) {
    MusicBox* box = Make();
    host.Step();
    ASSERT_NE(Playing(box), nullptr);
    EXPECT_FLOAT_EQ(box->musicSource->volume, MusicBox::kVolume);
    EXPECT_FALSE(box->musicSource->loop);
    // The first clip is random, so the test takes the box's own index as its start and predicts
    // from there.
    int expected = box->currentIndex;
    EXPECT_EQ(Playing(box), &clips[static_cast<std::size_t>(expected)]);
    for (int n = 0; n < 5; ++n) {
        // A clip lasts 0.5 s, so each of these steps ends one and starts the next.
        host.StepSeconds(0.5f);
        // After index 2 comes 0 again. Five moves over three clips pass that wrap whichever clip
        // came first.
        expected = (expected + 1) % 3;
        EXPECT_EQ(box->currentIndex, expected);
        EXPECT_EQ(Playing(box), &clips[static_cast<std::size_t>(expected)]);
    }
}

TEST_F(MusicBoxTest, MusicOffStopsItAndOnPlaysAgain) {
    MusicBox* box = Make();
    host.Step();
    PlayerData::SetMusic(0);
    // Checked without a frame in between: the setting stops the source at once, and below it
    // starts it at once too.
    EXPECT_EQ(Playing(box), nullptr);
    // Four clip lengths, long enough for a box that merely waits for the end of a clip to start
    // another.
    host.StepSeconds(2.0f);
    EXPECT_EQ(Playing(box), nullptr) << "nothing starts while the music is off";
    PlayerData::SetMusic(1);
    EXPECT_NE(Playing(box), nullptr);
}

TEST_F(MusicBoxTest, SilentFromTheStartWhenTheMusicIsOff) {
    // Set before the box exists, so the box has to read the setting itself and not wait for a
    // change.
    PlayerData::SetMusic(0);
    MusicBox* box = Make();
    host.StepSeconds(1.0f);
    EXPECT_EQ(Playing(box), nullptr);
    box->PlayMusic(7);  // no such clip: nothing
    EXPECT_EQ(Playing(box), nullptr);
}

}  // namespace
}  // namespace fw
