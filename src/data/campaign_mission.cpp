/*
 * Turns a mission's kind and goal into its display text and decides whether a counter value meets
 * the goal. Both methods switch on the kind and have a fallback after the switch, because the kind
 * comes from stored data and may match no enumerator. A new kind therefore needs a case in both.
 */
#include "data/campaign_mission.h"

namespace fw {

std::string CampaignMission::Description() const {
    const std::string n = std::to_string(mAmount);
    switch (cType) {
        case Campaign_Mission_Type::Kill:
            return "Kill " + n + " enemies";
        case Campaign_Mission_Type::Headshot:
            return "Headshot " + n + " enemies";
        case Campaign_Mission_Type::Arrow:
            return "Shoot less than " + n + " arrows";
        case Campaign_Mission_Type::Time:
            return "Completed level in " + n + " seconds";
        case Campaign_Mission_Type::KillStreak:
            return "Make " + n + "-emeies killstreak";
        case Campaign_Mission_Type::Skill_Use:
            return "Use skills " + n + " times";
        case Campaign_Mission_Type::Skill_Kill:
            return "Use skills to kill " + n + " enemies";
    }
    return "";
}

// The bound itself counts as met: with a goal of 5, Kill passes at 5 and 6 but not at 4, while
// Time passes at 4 and 5 but not at 6.
bool CampaignMission::IsMissionCompleted(std::int64_t played) const {
    switch (cType) {
        case Campaign_Mission_Type::Kill:
        case Campaign_Mission_Type::Headshot:
        case Campaign_Mission_Type::KillStreak:
        case Campaign_Mission_Type::Skill_Use:
        case Campaign_Mission_Type::Skill_Kill:
            return played >= mAmount;
        case Campaign_Mission_Type::Arrow:
        case Campaign_Mission_Type::Time:
            return played <= mAmount;
    }
    return mAmount >= played;
}

}  // namespace fw
