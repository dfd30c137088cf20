#pragma once

#include <vector>

#include "data/chest_reward.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/vec2.h"

namespace fw::engine {
class GameObject;
class Label;
class Sprite;
class TweenAlpha;
}  // namespace fw::engine

namespace fw {

/// One reward on a tile of the victory spin or the holiday box: a frame by the item's rank (grey
/// for currencies), the reward's icon, its name or "+amount", up to five rank stars, and a check
/// mark once won. Its alpha tween fades it in.
class RewardTile : public engine::Component {
public:
    engine::Ref<engine::Sprite> sprBG, sprIcon, sprTick;
    engine::Ref<engine::Label> lbName;
    std::vector<engine::Ref<engine::Sprite>> stars;
    engine::Ref<engine::TweenAlpha> taph;
    /// The reward shown.
    ChestReward reward;

    /// A tile of `size` centred at `pos` under `parent`.
    static RewardTile* Create(engine::GameObject& parent, const std::string& name, engine::Vec2 pos, engine::Vec2 size);

    /// Shows `r`: currencies with their icon and "+" and the amount on a grey frame; items with
    /// their picture, name (outfits from the blue set), stars for their rank and the rank's frame.
    /// The tile is left at zero opacity with its fade reset, until Reveal.
    void SetItem(const ChestReward& r);
    /// Plays the fade in from the start.
    void Reveal();
    /// Marks the tile won: the frame white at half opacity and a check mark.
    void TickIt();
    bool Ticked() const;
};

}  // namespace fw
