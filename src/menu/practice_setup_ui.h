#pragma once

#include <array>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "modes/practice_game.h"

namespace fw::engine {
class GameObject;
class Label;
class Sprite;
}  // namespace fw::engine

namespace fw {

class PanelsController;

/// The practice range's setup (panel 6 of the menu): before a fight the player picks any outfit,
/// bow and jewel of the whole catalogue at any level, owned or not, and the computer archer's
/// level, then starts the range. Practice pays nothing and changes no save; the panel says so.
///
/// It opens on the equipped items at their levels. The choice is kept while the menu lives.
class PracticeSetupUI : public engine::Component {
public:
    /// The highest upgrade level offered (shown as level + 1).
    static constexpr int MaxItemLevel = 49;
    /// The strongest computer archer offered.
    static constexpr int MaxAILevel = 60;

    enum Kind { Outfit = 0, Bow = 1, Jewel = 2, KindCount = 3 };

    engine::Ref<PanelsController> controller;
    /// Per kind: the chosen entry of its storage (blue outfits, bows, jewels) and its level.
    std::array<int, KindCount> index{};
    std::array<int, KindCount> level{};
    int aiLevel = 5;

    /// Builds the panel under `parent` (hidden).
    static PracticeSetupUI* Create(engine::GameObject& parent, PanelsController& controller);

    /// The first time: the equipped items. Every time: the labels.
    void OnEnable() override;

    /// Steps the choice of `kind` by `delta` entries (wrapping round the storage).
    void StepItem(int kind, int delta);
    /// Steps the level of `kind` by `delta`, within 0 and MaxItemLevel.
    void StepLevel(int kind, int delta);
    /// Steps the computer archer's level within 0 and MaxAILevel.
    void StepAI(int delta);
    /// Back to the equipped items at their levels.
    void UseEquipped();
    /// The range's settings for the choice made.
    PracticeSettings Settings() const;
    /// Starts the range with Settings().
    void StartPractice();
    void Close();
    void Refresh();

    /// How many entries the storage of `kind` has.
    static int StorageSize(int kind);

private:
    struct Row {
        engine::Ref<engine::Label> name, details, levelText;
        engine::Ref<engine::Sprite> slot, icon;
    };
    std::array<Row, KindCount> rows_;
    engine::Ref<engine::Label> aiText_;
    bool chosen_ = false;
};

}  // namespace fw
