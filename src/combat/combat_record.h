#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "data/equipment_effect.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace fw {

class Stickman;

/// What one entry of a fight's record tells.
enum class CombatEntryKind : std::uint8_t {
    /// An arrow hit: `a` shot `b`. value = the damage as the arrow brought it, value2 = the
    /// part's damage multiplier; flags Head, FromSkill. Its Step entries follow, then HitEnd.
    Hit,
    /// A step of the open hit that changed its damage: `sub` is an Equipment_Effect_Type, or
    /// ComputerStep / PartStep; `a` holds the effect's amount. value = damage before, value2 =
    /// after. Rolls that fired (Critical, Lethal, Dodge) have the Rolled flag. Damage_Reduce and
    /// the computer factor are written even when the damage was 0 already, so that every factor
    /// of the hit is known.
    Step,
    /// The open hit is over: value = the damage taken off the victim, value2 = its health after.
    HitEnd,
    /// A chance roll that fired outside the damage steps: `sub` Freeze (`a` freezes `b`).
    Roll,
    /// `a` set a burn or poison (`sub`) going on `b`; value = its base damage.
    DotStart,
    /// One burn or poison tick (`sub`): value = the damage taken off `b`, after resistance and
    /// the computer factor; value2 = the tick as it came, before them.
    DotTick,
    /// Damage without an arrow: value = taken off `b`; `sub` the damage type (0 plain). The
    /// Reflected flag marks a Damage_Attacker reflection (then `a` is the fighter who reflected).
    Plain,
    /// `a` healed itself by Life_Steal (value = health gained, after the clamp).
    LifeSteal,
    /// `a` gained mana by Mana_Steal (value = mana gained, after the clamp).
    ManaSteal,
    /// `a` came back through its Immortal effect; value = its health after.
    Revive,
    /// `a` used a skill (`sub` a CombatSkill); value = the mana it cost.
    Skill,
    /// `b` died, credited to `a` (-1: nobody). value, value2 = where (the hit part, or the
    /// chest); flags Head, ByArrow, FromSkill.
    Kill,
};

/// The four mana skills, as Skill entries name them.
enum class CombatSkill : std::uint8_t { Heal = 0, Shield = 1, ArrowRain = 2, Flash = 3 };

/// One entry: 20 bytes, appended in the order things happen.
struct CombatEntry {
    /// Game seconds since the match began (pauses do not count).
    float time = 0.0f;
    CombatEntryKind kind = CombatEntryKind::Hit;
    std::uint8_t sub = 0;
    std::uint8_t flags = 0;
    std::uint8_t spare = 0;
    /// Fighter indices into CombatRecord::Fighters(), -1 for none.
    std::int16_t a = -1;
    std::int16_t b = -1;
    float value = 0.0f;
    float value2 = 0.0f;

    static constexpr std::uint8_t Head = 1;
    static constexpr std::uint8_t FromSkill = 2;
    static constexpr std::uint8_t Rolled = 4;
    static constexpr std::uint8_t Reflected = 8;
    static constexpr std::uint8_t ByArrow = 16;

    /// Step `sub` values beside the effect kinds: the computer opponent's damage factor and the
    /// hit part's multiplier.
    static constexpr std::uint8_t ComputerStep = 100;
    static constexpr std::uint8_t PartStep = 101;

    bool Has(std::uint8_t flag) const { return (flags & flag) != 0; }
};

/// A fighter as the record knows it, from its spawn.
struct CombatFighter {
    std::string name;
    /// 0 is the left (blue) team.
    std::int32_t team = 0;
    float maxHealth = 0.0f;
    /// Game seconds since the match began at its spawn (0 for those there before).
    float spawnedAt = 0.0f;
};

/// The two sides' health at one moment: each side's living fighters' health over their
/// maximum (0 when nobody of the side stands).
struct HealthSample {
    float time = 0.0f;
    float left = 0.0f;
    float right = 0.0f;
};

/// The log of one match, filled by the hit pipeline, the damage over time and the skills:
/// who hit whom and where, each effect step that changed the damage with its before and after,
/// each roll that fired, damage-over-time ticks, revives, skill uses with their mana, and
/// kills; beside them a timeline of both sides' health. The match frame owns it and opens it
/// while the match runs (Ingame or Pause); closed, it takes nothing in, so nothing is recorded
/// before the match starts, after it ends, or for figures outside a match.
///
/// Appending is cheap (no allocation once the first few hundred entries are reserved) and
/// changes nothing in the fight: the record only reads what the pipeline hands it.
class CombatRecord {
public:
    CombatRecord();

    bool Open() const { return open_; }
    void SetOpen(bool open) { open_ = open; }
    /// Game seconds of the match so far (advanced by the recorder while open).
    float Time() const { return time_; }
    void Advance(float seconds) { time_ += seconds; }

    /// Adds a fighter (at its spawn) and returns its index.
    std::int16_t AddFighter(const Stickman& s);
    std::span<const CombatFighter> Fighters() const { return fighters_; }
    std::span<const CombatEntry> Entries() const { return entries_; }
    std::span<const HealthSample> Timeline() const { return timeline_; }
    /// The sides' health now, appended to the timeline.
    void Sample(float left, float right) { timeline_.push_back({time_, left, right}); }

    // --- the pipeline's calls (each does nothing while the record is closed) ----------------

    void BeginHit(const Stickman* attacker, const Stickman& victim, float damage, float partMultiplier, bool head,
                  bool fromSkill);
    /// A step of the open hit, with the effect's amount; ignored when it changed nothing, did
    /// not roll and is not `always` written.
    void HitStep(std::uint8_t step, float before, float after, bool rolled, std::int32_t amount = 0,
                 bool always = false);
    void EndHit(float dealt, float healthAfter);
    void Roll(Equipment_Effect_Type effect, const Stickman& by, const Stickman& on);
    void DotStart(Equipment_Effect_Type effect, const Stickman& by, const Stickman& on, float base);
    void DotTick(Equipment_Effect_Type effect, const Stickman* by, const Stickman& on, float dealt, float came);
    void Plain(const Stickman* by, const Stickman& on, int type, float dealt);
    void Steal(CombatEntryKind kind, const Stickman& who, float gained);
    void Revive(const Stickman& who, float health);
    void Skill(CombatSkill skill, const Stickman& who, float mana);
    void Kill(const Stickman* killer, const Stickman& victim, bool byArrow, bool head, bool fromSkill, float x,
              float y);
    /// While a Damage_Attacker reflection runs, plain damage is marked Reflected.
    void SetReflecting(bool on) { reflecting_ = on; }

private:
    std::int16_t IndexOf(const Stickman* s) const;
    void Push(CombatEntryKind kind, std::uint8_t sub, std::uint8_t flags, std::int16_t a, std::int16_t b, float value,
              float value2);

    std::vector<CombatFighter> fighters_;
    std::vector<CombatEntry> entries_;
    std::vector<HealthSample> timeline_;
    float time_ = 0.0f;
    bool open_ = false;
    bool reflecting_ = false;
};

/// The record `s` writes to, or null when it has none or the record is closed.
CombatRecord* RecordOf(const Stickman& s);

/// Keeps a match's record: advances its clock every physics step while it is open and samples
/// both sides' health every SampleSeconds. The match frame adds it to its own object.
class CombatRecorder : public engine::Component {
public:
    /// Game seconds between two health samples.
    static constexpr float SampleSeconds = 0.25f;

    std::shared_ptr<CombatRecord> record = std::make_shared<CombatRecord>();
    /// The fighters whose health the samples read (the match frame's list).
    const std::vector<engine::Ref<Stickman>>* fighters = nullptr;

    /// Opens or closes the record; opening takes the first sample at once.
    void SetOpen(bool open);
    void FixedUpdate() override;

private:
    void TakeSample();
    float sinceSample_ = 0.0f;
};

}  // namespace fw
