#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "combat/combat_record.h"

namespace fw {

/// Whom the report speaks to. In the campaign, survival and the practice range the player is
/// the left (blue) side, "you"; in the two-player duel nobody is, and the sides go by colour.
struct ReportSides {
    /// The side called "you": 0 left, 1 right, -1 for none (two players).
    int yours = 0;
    /// The sides' names when nobody is "you".
    std::array<std::string, 2> names{"Blue", "Red"};
};

/// What one side did in a fight, summed from its record. Damage figures are health points
/// taken off the other side (overkill included, as the fighters' own damage counters count it).
struct SideTotals {
    /// Arrow hits landed, and those on a head.
    std::int32_t hits = 0, headHits = 0;
    /// Damage by arrows, burn, poison, reflection and other plain damage, and all together.
    float arrowDamage = 0.0f, burnDamage = 0.0f, poisonDamage = 0.0f, reflectDamage = 0.0f, otherDamage = 0.0f;
    float totalDamage = 0.0f;
    std::int32_t burnTicks = 0, poisonTicks = 0, burnsStarted = 0, poisonsStarted = 0;
    /// Critical hits and the damage they added to what those arrows dealt.
    std::int32_t crits = 0;
    float critExtra = 0.0f;
    /// Lethal rolls that fired, those that killed, and the damage they added.
    std::int32_t lethals = 0, lethalKills = 0;
    float lethalExtra = 0.0f;
    /// Game seconds of the last kill by a Lethal blow (-1: none).
    float lastLethalKill = -1.0f;
    /// The other side's arrows this side dodged, and the damage those arrows would have dealt.
    std::int32_t dodges = 0;
    float dodged = 0.0f;
    /// Damage_Reduce: hits it softened and the damage it kept off.
    std::int32_t reducedHits = 0;
    float reduced = 0.0f;
    /// Reflections (Damage_Attacker) made.
    std::int32_t reflections = 0;
    /// Health and mana won back by Life_Steal and Mana_Steal, and how often.
    std::int32_t lifeSteals = 0, manaSteals = 0;
    float lifeStolen = 0.0f, manaStolen = 0.0f;
    /// Freezes put on the other side.
    std::int32_t freezes = 0;
    /// Immortal revives, and when the first came (game seconds).
    std::int32_t revives = 0;
    float firstRevive = 0.0f;
    /// Skills used (by CombatSkill) and the mana they cost.
    std::array<std::int32_t, 4> skills{};
    float skillMana = 0.0f;
    std::int32_t kills = 0, headshotKills = 0, deaths = 0;
};

/// A fight's report: a few sentences a player understands, a table of every effect for the
/// curious, and the two sides' health over the match.
struct FightReport {
    /// One row of the effect table: how often the effect fired for each side and what it did
    /// ("+212 damage", "96 over 20 ticks", "healed 30"), "" where it did nothing.
    struct Row {
        std::string effect;
        std::array<std::int32_t, 2> count{};
        std::array<std::string, 2> amount;
    };

    /// The headline sentences, most telling first, e.g. "Your crits: 4 (+212 damage)".
    std::vector<std::string> lines;
    std::vector<Row> table;
    /// The headings of the table's two sides ("You", "Them" or the side names).
    std::array<std::string, 2> headings;
    std::vector<HealthSample> timeline;
    /// Game seconds the match ran.
    float duration = 0.0f;
    /// Per side: 0 left, 1 right.
    std::array<SideTotals, 2> sides;
};

/// Sums a record up per side (0 left, 1 right; a fighter's side is its team).
std::array<SideTotals, 2> SumSides(const CombatRecord& record);
/// The report of a record, worded for `who`.
FightReport BuildFightReport(const CombatRecord& record, const ReportSides& who = {});
/// Game seconds as "m:ss" (41 s is "0:41").
std::string ClockText(float seconds);

}  // namespace fw
