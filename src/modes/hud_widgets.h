#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/vec2.h"
#include "engine/render/color.h"
#include "engine/render/text.h"
#include "engine/ui/widget.h"

namespace fw::engine {
class Button;
class GameObject;
class Label;
class Sprite;
}  // namespace fw::engine

namespace fw {

/// Pieces shared by the match screens (the campaign and the practice range), built so they read
/// over any sky: text with a dark rim, bars on an opaque trough, buttons that show when they
/// cannot be used.
namespace hud {

/// Rim width of HUD text, layout pixels.
inline constexpr float TextOutline = 3.0f;

/// A bold white label with a dark rim, at `pos` from `anchor`.
engine::Label* AddLabel(engine::GameObject& parent, const std::string& name, engine::Anchor anchor,
                        engine::Vec2 pos, int size, engine::TextAlignH align = engine::TextAlignH::Center);

/// A bar: an opaque trough of `size` (its centre at `pos`) and a fill inside it that grows from
/// the left edge. The fill's width is `size.x` − 8 at first and may be set (campaign bars) or
/// left whole and cut with `fillAmount` (practice bars). Returns the fill.
engine::Sprite* AddBar(engine::GameObject& parent, const std::string& name, engine::Anchor anchor,
                       engine::Vec2 pos, engine::Vec2 size, engine::Color fill);

/// An opaque plate (dark, light rim) of `size` centred at `pos`, for text over the world.
engine::Sprite* AddPlate(engine::GameObject& parent, const std::string& name, engine::Anchor anchor,
                         engine::Vec2 pos, engine::Vec2 size);

/// A plain button with a caption, centred at `pos`.
engine::Button* AddButton(engine::GameObject& parent, const std::string& name, const std::string& sprite,
                          engine::Anchor anchor, engine::Vec2 pos, engine::Vec2 size, const std::string& caption,
                          int captionSize = 40);

/// A full-screen dim of `alpha` on `screen` that takes every pointer, so nothing behind a
/// panel is pressed through it.
engine::Sprite* AddBackdrop(engine::GameObject& screen, float alpha);

/// A statistic of a result screen: its title over its value (the returned label).
engine::Label* AddStat(engine::GameObject& parent, const std::string& name, const std::string& title,
                       engine::Vec2 pos);

/// A result banner ("VICTORY", "DEFEAT") on `sprite` at `pos`, hidden.
engine::GameObject* AddBanner(engine::GameObject& parent, const std::string& name, const std::string& text,
                              const std::string& sprite, engine::Color textColor, engine::Vec2 pos);

}  // namespace hud

/// A HUD button for something that is not always possible (a skill without the mana for it,
/// the potion without a potion or the coins for one).
///
/// While `usable` says no, the button is drawn dimmed. A press runs `action` when `usable`
/// says yes; otherwise the button shakes for ShakeSeconds and a short low buzz plays (when the
/// Sound setting is on), and nothing else happens. Put it on the button's object.
class HudActionButton : public engine::Component {
public:
    /// Tint of the button and its texts while it cannot be used.
    static constexpr engine::Color DimTint{0.38f, 0.38f, 0.42f, 1.0f};
    static constexpr float ShakeSeconds = 0.3f;
    /// Widest sideways swing of the shake, layout pixels.
    static constexpr float ShakeAmplitude = 14.0f;

    /// Whether the action can be taken now (no function: always).
    std::function<bool()> usable;
    /// What a press does when it can be taken.
    std::function<void()> action;

    /// Builds a button with this component under `parent`: `caption` in the upper half and a
    /// second line (`Detail`, for a cost or a count) on a dark pill in the lower half.
    static HudActionButton* Create(engine::GameObject& parent, const std::string& name, const std::string& sprite,
                                   engine::Anchor anchor, engine::Vec2 pos, engine::Vec2 size,
                                   const std::string& caption);

    engine::Button* GetButton() const { return button_.Get(); }
    engine::Label* Caption() const { return caption_.Get(); }
    /// The lower line's label.
    engine::Label* Detail() const { return detail_.Get(); }
    /// The picture above the detail pill, when the button shows one instead of a caption.
    engine::Sprite* Icon() const { return icon_.Get(); }
    void SetIcon(const std::string& sprite, engine::Vec2 size);

    bool Dimmed() const { return dimmed_; }
    /// Real seconds of shake left (0 when still).
    float ShakeLeft() const { return shakeLeft_; }

    /// What a click does: the action, or the refusal.
    void Press();
    /// Moves the button's resting place, and the button, to `position` (local, layout pixels).
    void SetHome(engine::Vec2 position);

    void Awake() override;
    void Update() override;

private:
    void ApplyTint();
    engine::Ref<engine::Button> button_;
    engine::Ref<engine::Label> caption_, detail_;
    engine::Ref<engine::Sprite> icon_, pill_;
    engine::Vec2 home_{};
    bool homeKnown_ = false;
    bool dimmed_ = false;
    float shakeLeft_ = 0.0f;
};

}  // namespace fw
