/*
 * Turns the entry list of a combat record into totals per side, then into sentences and table
 * rows. SumSides walks the entries once, in order: it gathers each arrow hit between its Hit and
 * HitEnd entries, hands it to CloseHit, and adds other entries straight to the side that caused
 * them. BuildFightReport takes those totals and words them for the reader, with the helper types
 * choosing between "you" and side names. The results depend on the order of the record, because a
 * kill is credited by looking back at the victim's latest closed hit.
 */
#include "menu/fight_report.h"

#include <cmath>

namespace fw {

using T = Equipment_Effect_Type;

namespace {

// Numbers a player sees: the nearest integer, halves to the even neighbour.
std::string Num(float v) { return std::to_string(std::llrint(std::nearbyint(v))); }

// Gives -1 for an index outside the fighter list, which callers take as "nobody to credit". Team 0
// is side 0 and any other team is side 1, so the result can index the two-element arrays once it
// is known not to be negative.
int SideOf(const CombatRecord& r, std::int16_t index) {
    const auto fighters = r.Fighters();
    if (index < 0 || static_cast<std::size_t>(index) >= fighters.size()) return -1;
    return fighters[static_cast<std::size_t>(index)].team == 0 ? 0 : 1;
}

// One arrow hit, gathered from its Hit entry to its HitEnd.
struct OpenHit {
    // While this is false, Step and HitEnd entries are ignored.
    bool open = false;
    int attackerSide = -1, victimSide = -1;
    std::int16_t victim = -1;
    float base = 0.0f, multiplier = 1.0f;
    bool head = false;
    std::vector<CombatEntry> steps;
};

// Separates the steps that change the arrow's own damage from the victim's reductions and dodges,
// which are applied later as a factor.
bool IsAttackerStep(const CombatEntry& s) {
    return s.sub == static_cast<std::uint8_t>(T::Critical) || s.sub == static_cast<std::uint8_t>(T::Lethal);
}

// The damage after the attacker's steps, leaving out the step at `skip` (-1: none). Critical
// doubles, Lethal sets its value; they come in the order of the attacker's effects.
float AttackerValue(const OpenHit& h, int skip) {
    float v = h.base;
    for (int i = 0; i < static_cast<int>(h.steps.size()); ++i) {
        const CombatEntry& s = h.steps[static_cast<std::size_t>(i)];
        if (i == skip || !IsAttackerStep(s)) continue;
        // The order matters. From a base of 40, Critical followed by a Lethal of 100 gives 80 and
        // then 100, while Lethal followed by Critical gives 100 and then 200.
        v = s.sub == static_cast<std::uint8_t>(T::Critical) ? v * 2.0f : s.value2;
    }
    return v;
}

// The victim's factor (its Damage_Reduce entries and a dodge), leaving out reductions and/or
// the dodge.
float VictimFactor(const OpenHit& h, bool withReduce, bool withDodge) {
    // Reductions multiply rather than add: 20 and 10 percent leave 0.8 × 0.9 = 0.72 of the damage.
    // A dodge brings the factor to zero whatever else is there, which is why callers can leave it
    // out to learn what the arrow would have done.
    float f = 1.0f;
    for (const CombatEntry& s : h.steps) {
        if (s.sub == static_cast<std::uint8_t>(T::Damage_Reduce) && withReduce)
            f *= 1.0f - static_cast<float>(s.a) * 0.01f;
        if (s.sub == static_cast<std::uint8_t>(T::Dodge) && withDodge) f = 0.0f * f;
    }
    return f;
}

// The factors after the victim's steps: the computer's and the hit part's.
float LateFactor(const OpenHit& h) {
    // The step's `a` is a percentage: a hit multiplier of 1.5 with a computer step of 50 gives
    // 0.75.
    float f = h.multiplier;
    for (const CombatEntry& s : h.steps)
        if (s.sub == CombatEntry::ComputerStep) f *= static_cast<float>(s.a) * 0.01f;
    return f;
}

// Splits one finished hit between attacker and victim. `dealt` is the recorded damage; what a step
// added or kept off is found by recomputing the hit without that step and comparing. For base 40,
// one Critical, a 25 percent reduction and late factor 1, `dealt` is 60. Without the Critical the
// hit gives 40 × 0.75 = 30, so the Critical added 30. Without the reduction it gives 80, so the
// reduction kept off 20.
void CloseHit(const OpenHit& h, float dealt, std::array<SideTotals, 2>& sides, std::vector<bool>& lethalBlow) {
    const float late = LateFactor(h);
    const float full = AttackerValue(h, -1);
    const float victimAll = VictimFactor(h, true, true);
    if (h.attackerSide >= 0) {
        SideTotals& a = sides[static_cast<std::size_t>(h.attackerSide)];
        // Each closed hit of a known attacker counts, including one that carries a Dodge step.
        ++a.hits;
        if (h.head) ++a.headHits;
        a.arrowDamage += dealt;
    }
    bool lethal = false;
    for (int i = 0; i < static_cast<int>(h.steps.size()); ++i) {
        const CombatEntry& s = h.steps[static_cast<std::size_t>(i)];
        // Each step is left out on its own while the others stay. A Critical that a later Lethal
        // overwrites changes nothing and is credited with 0, though it is still counted as a crit.
        const float without = AttackerValue(h, i) * victimAll * late;
        if (s.sub == static_cast<std::uint8_t>(T::Critical) && h.attackerSide >= 0) {
            SideTotals& a = sides[static_cast<std::size_t>(h.attackerSide)];
            ++a.crits;
            // The clamp keeps the sum from falling when the hit would have been stronger without
            // the step.
            a.critExtra += std::max(0.0f, dealt - without);
        } else if (s.sub == static_cast<std::uint8_t>(T::Lethal) && h.attackerSide >= 0) {
            SideTotals& a = sides[static_cast<std::size_t>(h.attackerSide)];
            ++a.lethals;
            a.lethalExtra += std::max(0.0f, dealt - without);
            lethal = true;
        }
    }
    if (h.victimSide >= 0) {
        SideTotals& v = sides[static_cast<std::size_t>(h.victimSide)];
        bool reduce = false, dodge = false;
        // The flags are collected first so that a hit with several reductions counts as one
        // reduced hit.
        for (const CombatEntry& s : h.steps) {
            reduce = reduce || s.sub == static_cast<std::uint8_t>(T::Damage_Reduce);
            dodge = dodge || s.sub == static_cast<std::uint8_t>(T::Dodge);
        }
        if (dodge) {
            ++v.dodges;
            // Only the dodge is left out here and the reductions stay, so this is the damage that
            // would have reached the victim. In the example above that is 80 × 0.75 = 60.
            v.dodged += full * VictimFactor(h, true, false) * late;
        }
        if (reduce) {
            ++v.reducedHits;
            // The dodge stays in the factor here. For a dodged hit the first term is therefore
            // zero and the clamp gives 0, so damage already counted as dodged is not counted again
            // as reduced.
            v.reduced += std::max(0.0f, full * VictimFactor(h, false, true) * late - dealt);
        }
    }
    // Written for Lethal and ordinary hits alike, so a later ordinary arrow clears the mark of an
    // earlier Lethal one.
    if (h.victim >= 0 && static_cast<std::size_t>(h.victim) < lethalBlow.size())
        lethalBlow[static_cast<std::size_t>(h.victim)] = lethal;
}

}  // namespace

// Rounds down to whole seconds and pads them to two digits: 125.9 becomes "2:05". Negative times
// give "0:00".
std::string ClockText(float seconds) {
    const long total = std::max(0L, std::lround(std::floor(seconds)));
    const long s = total % 60;
    return std::to_string(total / 60) + (s < 10 ? ":0" : ":") + std::to_string(s);
}

// Makes a single pass with at most one hit open at a time. The totals per side are complete only
// after the last loop, which adds up the damage kinds.
std::array<SideTotals, 2> SumSides(const CombatRecord& record) {
    std::array<SideTotals, 2> sides{};
    // Whether each fighter's last arrow hit carried a Lethal, to credit the kill that follows.
    std::vector<bool> lethalBlow(record.Fighters().size(), false);
    OpenHit hit;
    for (const CombatEntry& e : record.Entries()) {
        const int sa = SideOf(record, e.a);
        // Null when the entry names no known fighter. The cases below must test it before use;
        // Kill still has the victim's side to count in that situation.
        SideTotals* by = sa >= 0 ? &sides[static_cast<std::size_t>(sa)] : nullptr;
        switch (e.kind) {
            case CombatEntryKind::Hit:
                // The same OpenHit is reused, so every field is set again and the old steps are
                // cleared. A Hit that arrives while another is open replaces it, and the earlier
                // one is never totalled.
                hit.open = true;
                hit.attackerSide = sa;
                hit.victimSide = SideOf(record, e.b);
                hit.victim = e.b;
                hit.base = e.value;
                hit.multiplier = e.value2;
                hit.head = e.Has(CombatEntry::Head);
                hit.steps.clear();
                break;
            case CombatEntryKind::Step:
                if (hit.open) hit.steps.push_back(e);
                break;
            case CombatEntryKind::HitEnd:
                if (hit.open) CloseHit(hit, e.value, sides, lethalBlow);
                // Closing here keeps later steps from joining a finished hit and a second HitEnd
                // from counting it twice.
                hit.open = false;
                break;
            case CombatEntryKind::Roll:
                if (by && e.sub == static_cast<std::uint8_t>(T::Freeze)) ++by->freezes;
                break;
            case CombatEntryKind::DotStart:
                if (!by) break;
                if (e.sub == static_cast<std::uint8_t>(T::Burn)) ++by->burnsStarted;
                if (e.sub == static_cast<std::uint8_t>(T::Poison)) ++by->poisonsStarted;
                break;
            case CombatEntryKind::DotTick:
                if (!by) break;
                // A tick is either burn or, for any other `sub`, poison. A new kind of damage over
                // time would be summed as poison unless it gets its own branch.
                if (e.sub == static_cast<std::uint8_t>(T::Burn)) {
                    by->burnDamage += e.value;
                    ++by->burnTicks;
                } else {
                    by->poisonDamage += e.value;
                    ++by->poisonTicks;
                }
                break;
            case CombatEntryKind::Plain:
                if (!by) break;
                if (e.Has(CombatEntry::Reflected)) {
                    by->reflectDamage += e.value;
                    ++by->reflections;
                } else {
                    by->otherDamage += e.value;
                }
                break;
            case CombatEntryKind::LifeSteal:
                if (!by) break;
                ++by->lifeSteals;
                by->lifeStolen += e.value;
                break;
            case CombatEntryKind::ManaSteal:
                if (!by) break;
                ++by->manaSteals;
                by->manaStolen += e.value;
                break;
            case CombatEntryKind::Revive:
                if (!by) break;
                // The test sees the count before it is raised, so only the first revive stores its
                // time.
                if (by->revives++ == 0) by->firstRevive = e.time;
                break;
            case CombatEntryKind::Skill:
                // `sub` indexes the four skill slots, so a larger value is dropped along with its
                // mana.
                if (!by || e.sub >= by->skills.size()) break;
                ++by->skills[e.sub];
                by->skillMana += e.value;
                break;
            case CombatEntryKind::Kill: {
                if (by) {
                    ++by->kills;
                    if (e.Has(CombatEntry::Head) && e.Has(CombatEntry::ByArrow)) ++by->headshotKills;
                    // The killing blow itself must be an arrow. A fighter hit by a Lethal arrow
                    // who then dies of burning does not count as a Lethal kill. The victim's
                    // HitEnd has to come before this entry, since that is what sets the mark.
                    if (e.Has(CombatEntry::ByArrow) && e.b >= 0 && static_cast<std::size_t>(e.b) < lethalBlow.size() &&
                        lethalBlow[static_cast<std::size_t>(e.b)]) {
                        ++by->lethalKills;
                        by->lastLethalKill = e.time;
                    }
                }
                // Counted apart from the killer, so a death with no known cause still appears.
                if (const int sv = SideOf(record, e.b); sv >= 0) ++sides[static_cast<std::size_t>(sv)].deaths;
                break;
            }
        }
    }
    for (SideTotals& s : sides)
        s.totalDamage = s.arrowDamage + s.burnDamage + s.poisonDamage + s.reflectDamage + s.otherDamage;
    return sides;
}

namespace {

// The words for one side, from the reader's point of view.
struct Words {
    // Held by reference: the ReportSides must outlive this object, as it does inside
    // BuildFightReport.
    const ReportSides& who;
    bool Yours(int side) const { return who.yours == side; }
    // A negative `yours` selects the side names. The word functions test this first, because Yours
    // is false for both sides in that case and would make each of them "They".
    bool Named() const { return who.yours < 0; }
    // "You" / "They" / "Blue"
    std::string Subject(int side) const {
        if (Named()) return who.names[static_cast<std::size_t>(side)];
        return Yours(side) ? "You" : "They";
    }
    // "Your" / "Their" / "Blue's"
    std::string Possessive(int side) const {
        if (Named()) return who.names[static_cast<std::size_t>(side)] + "'s";
        return Yours(side) ? "Your" : "Their";
    }
    // "your" / "their" / "Blue's", inside a sentence
    std::string possessive(int side) const {
        // Names keep their capital inside a sentence, so only the pronouns differ from Possessive.
        if (Named()) return Possessive(side);
        return Yours(side) ? "your" : "their";
    }
};

std::string Times(int n) {
    if (n == 1) return "once";
    if (n == 2) return "twice";
    return std::to_string(n) + " times";
}

std::string Plural(int n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

// The side order of the sentences: the reader's own first.
std::array<int, 2> Order(const ReportSides& who) {
    // Both 0 and -1 fall through to left first.
    if (who.yours == 1) return {1, 0};
    return {0, 1};
}

// The time of the last death of the match, and the side of its killer (-1 when none).
struct LastKill {
    float time = -1.0f;
    int killerSide = -1;
};

// The last Kill entry in record order wins. Its killer side can be -1 even though a time is set,
// so the two fields are to be read together.
LastKill FindLastKill(const CombatRecord& record) {
    LastKill k;
    for (const CombatEntry& e : record.Entries())
        if (e.kind == CombatEntryKind::Kill) k = {e.time, SideOf(record, e.a)};
    return k;
}

}  // namespace

// Sums first, then words. `who.yours` must be -1, 0 or 1, since it and `1 - yours` are used as
// array indexes.
FightReport BuildFightReport(const CombatRecord& record, const ReportSides& who) {
    FightReport report;
    report.sides = SumSides(record);
    // Samples are copied, so the report can be kept after the record is gone.
    report.timeline.assign(record.Timeline().begin(), record.Timeline().end());
    report.duration = record.Time();
    const Words w{who};
    const auto& sides = report.sides;
    const std::array<int, 2> order = Order(who);
    const LastKill last = FindLastKill(record);

    // The exchange first: who dealt what.
    if (who.yours >= 0) {
        // Damage taken is not stored anywhere; it is the other side's total.
        const int y = who.yours, o = 1 - who.yours;
        report.lines.push_back("You dealt " + Num(sides[static_cast<std::size_t>(y)].totalDamage) +
                               " damage and took " + Num(sides[static_cast<std::size_t>(o)].totalDamage));
    } else {
        report.lines.push_back(who.names[0] + " dealt " + Num(sides[0].totalDamage) + ", " + who.names[1] + " dealt " +
                               Num(sides[1].totalDamage));
    }
    for (int side : order) {
        const SideTotals& s = sides[static_cast<std::size_t>(side)];
        const int other = 1 - side;
        if (s.crits > 0)
            report.lines.push_back(w.Possessive(side) + " crits: " + std::to_string(s.crits) + " (+" +
                                   Num(s.critExtra) + " damage)");
        if (s.dodges > 0) {
            // The count belongs to the dodging side but the arrows to the other: "Dodged: 3 of
            // their arrows" for the reader, "They dodged 3 of your arrows" for the opponent.
            report.lines.push_back(w.Yours(side) ? "Dodged: " + std::to_string(s.dodges) + " of " +
                                                       w.possessive(other) + " arrows"
                                                 : w.Subject(side) + " dodged " + std::to_string(s.dodges) + " of " +
                                                       w.possessive(other) + " arrows");
        }
        // Tests ticks rather than starts, so a burn that never ticked gets no sentence, although
        // the table still lists it.
        if (s.burnTicks > 0) {
            const std::string burn = w.Yours(side) ? "Burn" : w.Possessive(side) + " burn";
            report.lines.push_back(burn + " dealt " + Num(s.burnDamage) + " over " +
                                   Plural(s.burnTicks, "tick", "ticks"));
        }
        if (s.poisonTicks > 0) {
            const std::string poison = w.Yours(side) ? "Poison" : w.Possessive(side) + " poison";
            report.lines.push_back(poison + " dealt " + Num(s.poisonDamage) + " over " +
                                   Plural(s.poisonTicks, "tick", "ticks"));
        }
        // With a "you" the opponent's headshots are left out; with named sides both get the line.
        if (s.hits > 0 && (w.Yours(side) || w.Named()))
            report.lines.push_back((w.Named() ? w.Subject(side) + " headshots " : std::string("Headshots ")) +
                                   std::to_string(s.headHits) + " of " + Plural(s.hits, "hit", "hits"));
        if (s.lethals > 0) {
            std::string line = (w.Yours(side) ? std::string("Lethal") : w.Possessive(side) + " lethal") + ": " +
                               std::to_string(s.lethals);
            // Comparing floats for equality works here because both times are copies of the `time`
            // of a Kill entry, with no arithmetic in between. When the match's last kill was not
            // this Lethal one, the line falls back to the number of kills.
            if (s.lethalKills > 0 && last.killerSide == side && last.time == s.lastLethalKill)
                line += " \xE2\x80\x94 the fight ended at " + ClockText(last.time);
            else if (s.lethalKills > 0)
                line += " (" + Plural(s.lethalKills, "kill", "kills") + ")";
            report.lines.push_back(line);
        }
        if (s.revives > 0)
            report.lines.push_back(w.Subject(side) + " came back " + Times(s.revives) + " (first at " +
                                   ClockText(s.firstRevive) + ")");
        if (s.reflections > 0)
            report.lines.push_back(w.Possessive(side) + " armour threw back " + Num(s.reflectDamage) + " damage");
        // Below half a point the amount would be printed as 0.
        if (s.lifeSteals > 0 && s.lifeStolen >= 0.5f)
            report.lines.push_back(w.Possessive(side) + " life steal healed " + Num(s.lifeStolen));
    }

    // Headings stay in left, right order to match the table's columns, unlike the sentences, which
    // start with the reader's side.
    report.headings = who.yours < 0    ? who.names
                      : who.yours == 0 ? std::array<std::string, 2>{"You", "Them"}
                                       : std::array<std::string, 2>{"Them", "You"};
    // Adds one table row from two functions of a side's totals. The amount is worded only for a
    // side whose count is above zero, and the row is dropped when both counts are zero. The order
    // of the calls below is the order of the table.
    auto row = [&](const char* effect, auto count, auto amount) {
        FightReport::Row r;
        r.effect = effect;
        for (std::size_t i = 0; i < 2; ++i) {
            r.count[i] = count(sides[i]);
            r.amount[i] = r.count[i] > 0 ? amount(sides[i]) : std::string();
        }
        if (r.count[0] > 0 || r.count[1] > 0) report.table.push_back(std::move(r));
    };
    row(
        "Critical", [](const SideTotals& s) { return s.crits; },
        [](const SideTotals& s) { return "+" + Num(s.critExtra) + " damage"; });
    row(
        "Lethal", [](const SideTotals& s) { return s.lethals; },
        [](const SideTotals& s) { return "+" + Num(s.lethalExtra) + " damage"; });
    row(
        "Dodge", [](const SideTotals& s) { return s.dodges; },
        [](const SideTotals& s) { return Num(s.dodged) + " kept off"; });
    row(
        "Damage Reduce", [](const SideTotals& s) { return s.reducedHits; },
        [](const SideTotals& s) { return Num(s.reduced) + " kept off"; });
    row(
        "Damage Attacker", [](const SideTotals& s) { return s.reflections; },
        [](const SideTotals& s) { return Num(s.reflectDamage) + " thrown back"; });
    // The count is how many burns were started and the amount is what their ticks did, so 2 burns
    // may read "96 over 20 ticks". Poison works the same way.
    row(
        "Burn", [](const SideTotals& s) { return s.burnsStarted; },
        [](const SideTotals& s) { return Num(s.burnDamage) + " over " + std::to_string(s.burnTicks) + " ticks"; });
    row(
        "Poison", [](const SideTotals& s) { return s.poisonsStarted; },
        [](const SideTotals& s) { return Num(s.poisonDamage) + " over " + std::to_string(s.poisonTicks) + " ticks"; });
    // Has no quantity to show, so the amount stays empty and the count stands alone.
    row(
        "Freeze", [](const SideTotals& s) { return s.freezes; }, [](const SideTotals&) { return std::string(); });
    row(
        "Life Steal", [](const SideTotals& s) { return s.lifeSteals; },
        [](const SideTotals& s) { return "healed " + Num(s.lifeStolen); });
    row(
        "Mana Steal", [](const SideTotals& s) { return s.manaSteals; },
        [](const SideTotals& s) { return "+" + Num(s.manaStolen) + " mana"; });
    row(
        "Immortal", [](const SideTotals& s) { return s.revives; }, [](const SideTotals&) { return std::string(); });
    row(
        "Headshots", [](const SideTotals& s) { return s.headHits; },
        [](const SideTotals& s) { return "of " + std::to_string(s.hits) + " hits"; });
    row(
        "Skills", [](const SideTotals& s) { return s.skills[0] + s.skills[1] + s.skills[2] + s.skills[3]; },
        [](const SideTotals& s) { return Num(s.skillMana) + " mana"; });
    return report;
}

}  // namespace fw
