#include "combat/sound_bank.h"

#include <gtest/gtest.h>

#include "engine/audio/mixer.h"
#include "engine/audio/synth.h"

namespace fw {
namespace {

using engine::Mixer;
using engine::Synth;

// A silent game (muted, headless, no device) must not spend time making sounds nobody hears.
TEST(SoundBank, SilentMixerMakesNoClips) {
    Mixer::Close();
    ASSERT_TRUE(Mixer::IsSilent());
    Synth::ClearCache();
    SoundBank::PrepareClips();
    for (int i = 0; i < 14; ++i) SoundBank::PlayFx(i, 1.0f);
    Synth::WaitPrepared();
    for (std::string_view effect : Synth::kEffectNames)
        EXPECT_FALSE(Synth::IsCached("effect:" + std::string(effect))) << effect;
    EXPECT_FALSE(Synth::IsCached("fx.bow_draw"));
}

TEST(SoundBank, BackgroundWarmUpFillsTheCacheTheMainThreadReads) {
    Synth::ClearCache();
    std::vector<std::function<void()>> makers;
    for (std::string_view effect : Synth::kEffectNames) makers.push_back([effect] { Synth::Effect(effect); });
    Synth::PrepareInBackground(std::move(makers));
    // The main thread may ask for a clip while the worker runs: it gets one, and only one is kept.
    const engine::AudioClip* click = Synth::Effect("click");
    Synth::WaitPrepared();
    for (std::string_view effect : Synth::kEffectNames)
        EXPECT_TRUE(Synth::IsCached("effect:" + std::string(effect))) << effect;
    EXPECT_EQ(Synth::Effect("click"), click);
    Synth::ClearCache();
}

}  // namespace
}  // namespace fw
