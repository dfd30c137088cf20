#pragma once

#include "data/chest_reward.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/vec2.h"

namespace fw::engine {
class GameObject;
class Grid;
class Label;
class Sprite;
class TweenAlpha;
class TweenPosition;
class TweenScale;
}  // namespace fw::engine

namespace fw {

/// One reward as the chest reveal, the victory spin and the holiday box show it: a frame in
/// the item's rank colour, the item's or currency's icon, the rank stars and a name.
class ChestRewardItem : public engine::Component {
public:
    /// The frame: "ui_armory_slot_gray" (rank 1 and currencies), "_green", "_blue",
    /// "ui_slot_purple", "ui_armory_slot_yellow" (rank 5).
    engine::Ref<engine::Sprite> sprBG;
    engine::Ref<engine::Sprite> sprIconBow, sprIconChar, sprIconJewel, sprGold, sprDiamond, sprMana;
    /// The halo behind rank-4 (purple) and rank-5 (gold) items.
    engine::Ref<engine::Sprite> sprGlow;
    /// Five stars; star i shows when i is below the item's rank.
    engine::Ref<engine::Grid> gridStar;
    engine::Ref<engine::GameObject> starObject[5];
    engine::Ref<engine::Label> lbName;
    /// The flight out of the chest, and the fade in with it.
    engine::Ref<engine::TweenPosition> tpos;
    engine::Ref<engine::TweenAlpha> taph;
    /// The pop at the end of the flight.
    engine::Ref<engine::TweenScale> tpop;

    /// Builds a tile under `parent` at `position` (its frame `size` layout pixels wide).
    static ChestRewardItem* Create(engine::GameObject& parent, engine::Vec2 position, float size = 190.0f);

    /// Shows `reward`: hides every icon, shows the one it needs ("char<id>", "bow<id>",
    /// "<id>_item" for items; the coin, diamond or potion for currencies), names it ("+amount"
    /// for a currency, the item's EquipmentName from the blue set), shows its stars and picks
    /// the frame by rank; then sets the fade to its start, so the tile is invisible until Run.
    void SetItem(const ChestReward& reward);
    /// Flies from `start` (local position) to where the tile stands, fading and popping in.
    void Run(engine::Vec2 start);
    /// Shows the tile where it stands at once (no flight).
    void ShowNow();
    /// Tints the frame white at half opacity (the victory spin's tick).
    void TickIt();

    /// The rank of `reward` (1 to 5 for items the catalogue knows; 0 for currencies).
    static std::int32_t RankOf(const ChestReward& reward);
    const ChestReward& Reward() const { return reward_; }

private:
    ChestReward reward_{};
    engine::Vec2 home_{};
};

}  // namespace fw
