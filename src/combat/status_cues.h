#pragma once

#include <string>

#include "engine/core/ref.h"
#include "engine/render/render_component.h"

namespace fw {

class Stickman;

/// What is on a fighter now, as the colour-blind cues show it.
struct FighterStatus {
    bool burning = false;
    bool poisoned = false;
    bool frozen = false;
    bool shielded = false;

    /// Burn and poison: a ticking DamageOverTime whose victim is the fighter (under its
    /// platform); freeze: `isFreeze`; shield: an active "Shield" trigger under the fighter.
    static FighterStatus Of(const Stickman& fighter);
    bool operator==(const FighterStatus&) const = default;
};

/// The colour-blind cues of one fighter, drawn while GameSettings::ColourBlindCues is on: a
/// small icon over its floating health bar for each of burn (a flame), poison (a drop), freeze
/// (a snowflake) and shield (a shield), each with its own shape and a dark rim, so no effect is
/// told by colour alone; and, over the head of a fighter a human aims (a PlayerController's
/// archer), a marker with "YOU" ("P1" or "P2" when two players share the screen), so the
/// player's side is not told by the team colour alone.
///
/// The match frame puts one on every fighter's health bar object (Game::SpawnStickman), drawn
/// over the effects' particles.
class StatusCueView : public engine::RenderComponent {
public:
    engine::Ref<Stickman> fighter;
    /// Icon size in world units (before the bar's scale, which the icons do not take).
    static constexpr float IconSize = 2.6f;

    /// The marker's text for the fighter: "YOU", "P1", "P2", or "" when no human aims it.
    static std::string MarkerText(const Stickman& fighter);

    void Render(engine::Renderer& renderer) override;
    void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace fw
