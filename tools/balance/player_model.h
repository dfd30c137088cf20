#pragma once

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace fw {

class Stickman;
class Game;

namespace balance {

/// How well a modelled player plays: the three players the balance runs follow.
struct PlayerSkill {
    std::string_view name;
    /// Standard deviation, in degrees, of the aim around the angle that hits the chest.
    float aimErrorDegrees = 0.0f;
    /// Seconds from a new enemy (or the last shot landing) to the start of the next drag.
    float reactionSeconds = 0.0f;
    /// Seconds the drag is held before the release.
    float drawSeconds = 0.0f;
    /// Chance that a shot goes for the head rather than the chest.
    float headAim = 0.0f;
    /// Chance per decision that the player remembers to use a skill it can pay for.
    float skillUse = 0.0f;
};

/// The three players: a newcomer, a regular and a practised one.
PlayerSkill SkillByName(std::string_view name, bool& ok);
inline constexpr std::string_view SkillNames[] = {"new", "average", "expert"};

/// Plays the player's fighter like a person with `skill` would: waits its reaction time, drags
/// toward the nearest living enemy with a normally distributed aim error, holds the draw and
/// lets go; heals when low, raises the shield when hurt and calls the arrow rain on a healthy
/// enemy when the mana allows and it thinks of it. Draws from engine::Random only, so a seeded
/// run repeats.
class ModelPlayer : public engine::Component {
public:
    PlayerSkill skill;
    engine::Ref<Stickman> archer;
    /// The match it plays in (a campaign or a survival match), for the list of fighters.
    engine::Ref<Game> mode;

    void Update() override;

private:
    Stickman* PickTarget() const;
    void UseSkills(Stickman& me, const Stickman& target);
    float AimAngle(const Stickman& me, const Stickman& target) const;

    enum class Phase { Waiting, Drawing };
    Phase phase_ = Phase::Waiting;
    float timer_ = 0.0f;
    float skillTimer_ = 0.0f;
    engine::Ref<Stickman> target_;
};

/// A normal draw with mean 0 and deviation 1, from engine::Random.
float Gaussian();

}  // namespace balance
}  // namespace fw
