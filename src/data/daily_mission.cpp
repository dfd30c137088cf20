/*
 * Holds the fixed table of mission kinds and the per-slot state of a mission in the preference
 * store. A mission is created either by storing fresh values for its slot or by reading back the
 * kind already stored there. Progress, target and collected mark are read from the store on every
 * call, so two objects for one slot see the same values. Texts, icons and rewards are computed
 * from the kind's table row and the stored target.
 */
#include "data/daily_mission.h"

#include <cmath>

#include "engine/core/random.h"
#include "engine/prefs/prefs.h"

namespace fw {

using engine::Prefs;

namespace {

// A kind is saved as its row number, so reordering rows would change what missions already stored
// mean. The factor is coins per unit of target: the damage row draws 2000 to 8000 and so pays 240
// to 960 coins.
struct KindRow {
    DailyMission::TargetRange target;
    float factor;
    const char* before;  // the text before the target
    const char* after;   // and after it
    const char* icon;
};

// Indexed by DailyMissionType.
constexpr KindRow kKinds[DailyMission::KindCount] = {
    {{18, 29, 1}, 50.0f, "Kill ", " enemies", "killlll"},
    {{4, 6, 30}, 1.5f, "Shoot ", " arrows", "arrwww"},
    {{5, 11, 1}, 150.0f, "Win ", " matchs", "winnnn"},
    {{2, 8, 1000}, 0.12f, "Deal ", " damage", "damageee"},
    {{4, 8, 1}, 50.0f, "Play Survival Mode ", " times", "surr"},
    {{3, 5, 1}, 50.0f, "Play Campaign Mode ", " times", "campp"},
    {{30, 59, 1}, 25.0f, "Perform ", " headshots", "headshotttt"},
};

// The kind may come straight from a stored integer, so values outside the table are expected here
// and give null, which each caller turns into an empty or zero result.
const KindRow* RowOf(DailyMissionType type) {
    const auto i = static_cast<std::int32_t>(type);
    return i >= 0 && i < DailyMission::KindCount ? &kKinds[i] : nullptr;
}

}  // namespace

std::int64_t RoundToEven(double x) {
    const double whole = std::floor(x);
    // Because floor rounds down, the fraction is never negative, and the tests below work for
    // negative x too: -2.5 splits into -3 and 0.5, and the odd -3 moves up to -2.
    const double frac = x - whole;
    const auto w = static_cast<std::int64_t>(whole);
    if (frac > 0.5) return w + 1;
    if (frac < 0.5) return w;
    return w % 2 == 0 ? w : w + 1;
}

DailyMission::DailyMission(std::int32_t order, DailyMissionType kind) : missionOrder(order), type(kind) {
    SetCurrentProgress(0.0f);
    SetIntType(static_cast<std::int32_t>(kind));
    if (auto range = TargetOf(kind))
        SetAmount(static_cast<float>(engine::Random::Range(range->low, range->high + 1) * range->step));
    SetCollected(false);
}

// Writes nothing, so a saved mission keeps its progress and target.
DailyMission::DailyMission(std::int32_t order) : missionOrder(order) {
    type = static_cast<DailyMissionType>(IntType());
}

std::string DailyMission::PrefKeyProgress() const { return "DailyMissionProgress" + std::to_string(missionOrder); }
std::string DailyMission::PrefKeyAmount() const { return "DailyMissionAmount" + std::to_string(missionOrder); }
std::string DailyMission::PrefKeyType() const { return "DailyMissionType" + std::to_string(missionOrder); }
std::string DailyMission::PrefKeyCollect() const { return "DailyMissionCollect" + std::to_string(missionOrder); }

float DailyMission::CurrentProgress() const { return Prefs::GetFloat(PrefKeyProgress(), 0.0f); }
void DailyMission::SetCurrentProgress(float v) { Prefs::SetFloat(PrefKeyProgress(), v); }
float DailyMission::Amount() const { return Prefs::GetFloat(PrefKeyAmount(), 0.0f); }
void DailyMission::SetAmount(float v) { Prefs::SetFloat(PrefKeyAmount(), v); }
std::int32_t DailyMission::IntType() const { return Prefs::GetInt(PrefKeyType(), 0); }
void DailyMission::SetIntType(std::int32_t v) { Prefs::SetInt(PrefKeyType(), v); }
// Any stored number other than 1 reads as not collected.
bool DailyMission::Collected() const { return Prefs::GetInt(PrefKeyCollect(), 0) == 1; }

void DailyMission::SetCollected(bool v) {
    if (!v) {
        Prefs::SetInt(PrefKeyCollect(), 0);
    } else if (IsDone()) {
        Prefs::SetInt(PrefKeyCollect(), 1);
    }
}

// A slot with no stored target has Amount 0 and so counts as done, with a reward of 0.
bool DailyMission::IsDone() const { return CurrentProgress() >= Amount(); }
std::int64_t DailyMission::Reward() const { return RewardOf(type, Amount()); }
std::string DailyMission::Description() const { return DescriptionOf(type, Amount()); }
std::string DailyMission::IconName() const { return IconOf(type); }

std::optional<DailyMission::TargetRange> DailyMission::TargetOf(DailyMissionType kind) {
    if (const KindRow* row = RowOf(kind)) return row->target;
    return std::nullopt;
}

float DailyMission::RewardFactor(DailyMissionType kind) {
    const KindRow* row = RowOf(kind);
    return row ? row->factor : 0.0f;
}

std::string DailyMission::DescriptionOf(DailyMissionType kind, float target) {
    const KindRow* row = RowOf(kind);
    if (!row) return "";
    // Rounding to an integer first keeps decimals out of the text: 150.0f reads "Shoot 150
    // arrows".
    return row->before + std::to_string(RoundToEven(target)) + row->after;
}

std::string DailyMission::IconOf(DailyMissionType kind) {
    const KindRow* row = RowOf(kind);
    return row ? row->icon : "";
}

std::int64_t DailyMission::RewardOf(DailyMissionType kind, float target) {
    // Single precision, as the rule is written: 5000 × 0.12f is 600 exactly this way.
    const float coins = target * RewardFactor(kind);
    return RoundToEven(static_cast<double>(coins));
}

}  // namespace fw
