#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace fw::engine {
class GameObject;
class Label;
class Sprite;
}  // namespace fw::engine

namespace fw {

/// The scene loader: loads scenes over a few frames behind the loading panel (a progress bar,
/// the percentage and a tip), and loads "menu" when it is first created.
///
/// One instance, kept across scene loads with its panel; a later copy destroys its own object.
/// While it lives, GameData::LoadGame and LoadMenu load their scenes through it.
class GameLoader : public engine::Component {
public:
    /// Width of the full bar, layout pixels.
    static constexpr float BarFullWidth = 1585.0f;

    static inline GameLoader* instance = nullptr;

    /// The progress bar: its width is set in layout pixels (BarWidth).
    engine::Ref<engine::Sprite> sprLoad;
    /// The percentage (ProgressText).
    engine::Ref<engine::Label> lbLoad;
    /// "TIP: " and the tip.
    engine::Ref<engine::Label> lbTip;
    /// Shown while a scene loads.
    engine::Ref<engine::GameObject> LoadPanel;
    /// Entry 0 is shown only to the players ChooseTip picks for it; at least two entries.
    std::vector<std::string> tipPool;
    /// The scene loaded when the loader is created.
    std::string firstScene = "menu";

    /// Makes the loader's object with its panel under a UI root of its own, tips from
    /// SceneConfig, and starts loading `firstScene`. When a loader lives already, the new
    /// object destroys itself (and returns null) and nothing is loaded.
    static GameLoader* Create();

    /// Claims the single instance and routes GameData's scene loads through this loader.
    void Awake() override;
    void OnDestroy() override;

    /// Starts the loading routine for `sceneName`. A request while a load runs is refused with
    /// a warning (the first one goes on); an unknown scene is logged and nothing happens.
    void LoadScene(const std::string& sceneName);
    /// True while the loading routine runs.
    bool Loading() const { return loading_; }

    /// progress × BarFullWidth rounded to the nearest whole pixel, halves to even (0.5 gives
    /// 792: 792.5 rounds down to the even neighbour).
    static float BarWidth(float progress);
    /// progress × 100 with at least two integer digits and exactly two decimals, and "%"
    /// ("05.00%", "50.00%", "100.00%").
    static std::string ProgressText(float progress);
    /// The tip to show: entry 0 when `levelSurvival` is at most 4 and campaign level (0, 5) is
    /// unlocked, otherwise a uniform draw from 1 to poolSize − 1. Needs poolSize >= 2.
    static int ChooseTip(int poolSize, std::int32_t levelSurvival, bool level05Unlocked);

private:
    engine::Routine Loading(std::string sceneName);
    void ShowProgress(float progress);
    bool loading_ = false;
};

}  // namespace fw
