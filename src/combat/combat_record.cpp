/*
 * Appends the events of a fight to flat arrays and keeps the clock that stamps them. The fight's
 * calls turn fighters into indices through IndexOf and end in Push; while the record is closed
 * they return first. A hit is a run of entries, so BeginHit, its HitStep calls and EndHit must
 * come in that order: no entry names the hit it belongs to. CombatRecorder moves the clock in
 * physics steps and adds the health samples.
 */
#include "combat/combat_record.h"

#include <algorithm>
#include <limits>

#include "combat/stickman.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace fw {

namespace {
// Enough for a long match without growing: about 20 KB.
constexpr std::size_t kReservedEntries = 1024;
// At one sample every 0.25 s this covers 128 seconds of open play before the vector has to grow.
constexpr std::size_t kReservedSamples = 512;
}  // namespace

CombatRecord::CombatRecord() {
    entries_.reserve(kReservedEntries);
    timeline_.reserve(kReservedSamples);
    fighters_.reserve(8);
}

// Works on a closed record too, so fighters spawned before the match get time 0. The fighter
// itself is not changed: its combatRecord and combatIndex must be set by the caller, or IndexOf
// answers -1 for it. A full list also gives -1.
std::int16_t CombatRecord::AddFighter(const Stickman& s) {
    if (fighters_.size() >= static_cast<std::size_t>(std::numeric_limits<std::int16_t>::max())) return -1;
    fighters_.push_back({s.gameObject ? s.gameObject->name : std::string(), s.teamID, s.PlayerMaxHealth, time_});
    return static_cast<std::int16_t>(fighters_.size() - 1);
}

// A fighter tied to another record counts as nobody, since its index would point at the wrong
// element here.
std::int16_t CombatRecord::IndexOf(const Stickman* s) const {
    return s && s->combatRecord.get() == this ? s->combatIndex : static_cast<std::int16_t>(-1);
}

void CombatRecord::Push(CombatEntryKind kind, std::uint8_t sub, std::uint8_t flags, std::int16_t a, std::int16_t b,
                        float value, float value2) {
    entries_.push_back(CombatEntry{time_, kind, sub, flags, 0, a, b, value, value2});
}

void CombatRecord::BeginHit(const Stickman* attacker, const Stickman& victim, float damage, float partMultiplier,
                            bool head, bool fromSkill) {
    if (!open_) return;
    const std::uint8_t flags = (head ? CombatEntry::Head : 0) | (fromSkill ? CombatEntry::FromSkill : 0);
    Push(CombatEntryKind::Hit, 0, flags, IndexOf(attacker), IndexOf(&victim), damage, partMultiplier);
}

void CombatRecord::HitStep(std::uint8_t step, float before, float after, bool rolled, std::int32_t amount,
                           bool always) {
    // A roll that fired is kept even when the damage stayed the same, for example 0 before and 0
    // after.
    if (!open_ || (before == after && !rolled && !always)) return;
    // The amount travels in the 16-bit fighter field, so 40000 is stored as 32767 instead of
    // wrapping to a negative number.
    const auto a = static_cast<std::int16_t>(std::clamp<std::int32_t>(amount, -32768, 32767));
    Push(CombatEntryKind::Step, step, rolled ? CombatEntry::Rolled : 0, a, -1, before, after);
}

void CombatRecord::EndHit(float dealt, float healthAfter) {
    if (!open_) return;
    Push(CombatEntryKind::HitEnd, 0, 0, -1, -1, dealt, healthAfter);
}

void CombatRecord::Roll(Equipment_Effect_Type effect, const Stickman& by, const Stickman& on) {
    if (!open_) return;
    Push(CombatEntryKind::Roll, static_cast<std::uint8_t>(effect), CombatEntry::Rolled, IndexOf(&by), IndexOf(&on),
         0.0f, 0.0f);
}

void CombatRecord::DotStart(Equipment_Effect_Type effect, const Stickman& by, const Stickman& on, float base) {
    if (!open_) return;
    Push(CombatEntryKind::DotStart, static_cast<std::uint8_t>(effect), 0, IndexOf(&by), IndexOf(&on), base, 0.0f);
}

void CombatRecord::DotTick(Equipment_Effect_Type effect, const Stickman* by, const Stickman& on, float dealt,
                           float came) {
    if (!open_) return;
    Push(CombatEntryKind::DotTick, static_cast<std::uint8_t>(effect), 0, IndexOf(by), IndexOf(&on), dealt, came);
}

void CombatRecord::Plain(const Stickman* by, const Stickman& on, int type, float dealt) {
    if (!open_) return;
    // The type must fit the 8-bit sub: -1 becomes 0 and 300 becomes 255.
    Push(CombatEntryKind::Plain, static_cast<std::uint8_t>(std::clamp(type, 0, 255)),
         reflecting_ ? CombatEntry::Reflected : 0, IndexOf(by), IndexOf(&on), dealt, 0.0f);
}

void CombatRecord::Steal(CombatEntryKind kind, const Stickman& who, float gained) {
    if (!open_) return;
    Push(kind, 0, 0, IndexOf(&who), -1, gained, 0.0f);
}

void CombatRecord::Revive(const Stickman& who, float health) {
    if (!open_) return;
    Push(CombatEntryKind::Revive, 0, 0, IndexOf(&who), -1, health, 0.0f);
}

void CombatRecord::Skill(CombatSkill skill, const Stickman& who, float mana) {
    if (!open_) return;
    Push(CombatEntryKind::Skill, static_cast<std::uint8_t>(skill), 0, IndexOf(&who), -1, mana, 0.0f);
}

void CombatRecord::Kill(const Stickman* killer, const Stickman& victim, bool byArrow, bool head, bool fromSkill,
                        float x, float y) {
    if (!open_) return;
    const std::uint8_t flags = (byArrow ? CombatEntry::ByArrow : 0) | (head ? CombatEntry::Head : 0) |
                               (fromSkill ? CombatEntry::FromSkill : 0);
    Push(CombatEntryKind::Kill, 0, flags, IndexOf(killer), IndexOf(&victim), x, y);
}

CombatRecord* RecordOf(const Stickman& s) {
    CombatRecord* r = s.combatRecord.get();
    return r && r->Open() ? r : nullptr;
}

// --- the recorder ------------------------------------------------------------------------------

void CombatRecorder::SetOpen(bool open) {
    // Setting the same state again must not add a second opening sample.
    if (!record || record->Open() == open) return;
    record->SetOpen(open);
    if (open) TakeSample();
}

void CombatRecorder::FixedUpdate() {
    if (!record || !record->Open()) return;
    const float dt = engine::Time::fixedDeltaTime;
    record->Advance(dt);
    sinceSample_ += dt;
    // The small tolerance accepts a sum of float steps that lands just short of the interval. The
    // overshoot is dropped, so steps of 0.02 s give samples 0.26 s apart.
    if (sinceSample_ + 1e-4f < SampleSeconds) return;
    sinceSample_ = 0.0f;
    TakeSample();
}

void CombatRecorder::TakeSample() {
    float health[2] = {0.0f, 0.0f}, most[2] = {0.0f, 0.0f};
    if (fighters)
        for (const engine::Ref<Stickman>& r : *fighters) {
            const Stickman* s = r.Get();
            // The dead leave both sums: one fighter at 50 of 100 beside a dead one reads 0.5, not
            // 0.25.
            if (!s || !s->IsAlive() || s->IsDead()) continue;
            const int side = s->teamID == 0 ? 0 : 1;
            health[side] += s->PlayerCurrentHealth;
            most[side] += s->PlayerMaxHealth;
        }
    // A side with nobody standing has a maximum of 0 and must not be divided by it.
    record->Sample(most[0] > 0.0f ? health[0] / most[0] : 0.0f, most[1] > 0.0f ? health[1] / most[1] : 0.0f);
}

}  // namespace fw
