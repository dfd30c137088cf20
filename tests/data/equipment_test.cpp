/*
 * Pins down the arithmetic and texts of equipment: stats that grow with level, the stat lines
 * shown for effects, the mana cost rule and the copying of one item's values onto another. Stats
 * are computed on demand from base values, level and multiplier, so the tests set plain fields and
 * read the results. Tables of cases feed the parameterized tests, with expected numbers worked out
 * for single-precision floats. Out-of-range input is expected to clamp or saturate, and a refused
 * copy to leave its targets as they were.
 */
#include "data/equipment.h"

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/equipment_copier.h"
#include "data/equipment_effect.h"
#include "data/item_level.h"

namespace fw {
namespace {

using T = Equipment_Effect_Type;

// The level is stored as given, with no range check, so tests can pass values outside the item
// range. The base damage of 100 makes expected damage read as a percentage of the base.
Equipment MakeItem(int level) {
    Equipment e;
    e.basePrice = 100;
    e.baseDamage = 100;
    e.baseHealth = 200;
    e.baseMana = 30;
    e.Level = level;
    return e;
}

// Expected results for the item built by MakeItem: the price is a whole number, cut off and not
// rounded, while damage keeps its fraction. At level 5 the product is about 127.628, so the price
// is 127.
struct LevelCase {
    int level;
    std::int64_t price;  // truncated single-precision product
    float damage;
};

class EquipmentLevelTest : public ::testing::TestWithParam<LevelCase> {};

TEST_P(EquipmentLevelTest, StatsScaleWithLevelInSinglePrecision) {
    const auto& c = GetParam();
    const Equipment e = MakeItem(c.level);
    EXPECT_EQ(e.Price(), c.price);
    EXPECT_NEAR(e.Damage(), c.damage, 1e-3f);
    // Base health is twice base damage, so the expected value and the tolerance are both doubled.
    EXPECT_NEAR(e.Health(), 2.0f * c.damage, 2e-3f);
    // Mana stays at its base value whatever the level.
    EXPECT_EQ(e.Mana(), 30.0f);
}

// 1.05f is slightly below 1.05, so 100 × 1.05f truncates to 104, not 105.
INSTANTIATE_TEST_SUITE_P(Levels, EquipmentLevelTest,
                         ::testing::Values(LevelCase{0, 100, 100.0f}, LevelCase{1, 104, 105.0f},
                                           LevelCase{5, 127, 127.628f}, LevelCase{10, 162, 162.889f},
                                           LevelCase{20, 265, 265.330f}));

TEST(EquipmentTest, DefaultsAndCopies) {
    Equipment e;
    EXPECT_TRUE(e.AvailableInChest);
    EXPECT_EQ(e.Level, 0);
    EXPECT_FLOAT_EQ(e.levelMultiple, 1.05f);
    EXPECT_FLOAT_EQ(e.rankMultiple, 1.1f);

    // Changing the copy's list must not reach the original, which would happen if the two shared
    // one list.
    e.eEffects = {{T::Critical, 10}};
    Equipment copy = e;
    copy.eEffects[0].Effect_Amount = 50;
    EXPECT_EQ(e.eEffects[0].Effect_Amount, 10) << "a copy owns its own effect list";
}

TEST(EquipmentTest, LevelsOutsideTheItemRangeCountAsItsEnds) {
    // Without the clamp the growth would run away: 1.05 to the power 1819 is already above the
    // largest float, so damage would be infinite. Comparing with the top level shows that the
    // excess is ignored.
    for (const int level : {MaxItemLevel + 1, 1100, 1819, 100000, INT_MAX}) {
        SCOPED_TRACE(level);
        const Equipment e = MakeItem(level);
        const Equipment top = MakeItem(MaxItemLevel);
        EXPECT_EQ(e.Damage(), top.Damage());
        EXPECT_EQ(e.Health(), top.Health());
        EXPECT_EQ(e.Price(), top.Price());
        EXPECT_TRUE(std::isfinite(e.Damage()) && std::isfinite(e.Health()));
    }
    // Negative levels count as level 0, so the base values come back unchanged.
    EXPECT_EQ(MakeItem(INT_MIN).Damage(), 100.0f);
    EXPECT_EQ(MakeItem(-3).Health(), 200.0f);
}

TEST(EquipmentTest, PriceSaturatesInsteadOfOverflowing) {
    Equipment e = MakeItem(MaxItemLevel);
    e.levelMultiple = 1e30f;  // no catalogue holds this; the product is infinite
    EXPECT_EQ(e.Price(), std::numeric_limits<std::int64_t>::max());
    // A negative base turns the product into minus infinity, which must land on the smallest
    // 64-bit value. Converting an infinite float straight to an integer is undefined in C++, so
    // the limits have to be applied before the cast.
    e.basePrice = -100;
    EXPECT_EQ(e.Price(), std::numeric_limits<std::int64_t>::min());
    e.basePrice = 0;
    EXPECT_EQ(e.Price(), 0) << "inf × 0 is NaN";
}

TEST(EquipmentTest, CanDamageAttackerLooksAtOwnEffects) {
    Equipment e;
    EXPECT_FALSE(e.CanDamageAttacker());
    e.eEffects = {{T::Critical, 10}, {T::Damage_Reduce, 5}};
    EXPECT_FALSE(e.CanDamageAttacker());
    // An amount of 0 still counts: the presence of the effect decides, not its size.
    e.eEffects.push_back({T::Damage_Attacker, 0});
    EXPECT_TRUE(e.CanDamageAttacker());
}

// One effect kind with the exact text expected for it, colour tags and spelling included.
struct StatLineCase {
    T type;
    std::string line;  // for amount 12
};

class StatLineTest : public ::testing::TestWithParam<StatLineCase> {};

TEST_P(StatLineTest, ToStringFillsTheAmount) {
    EXPECT_EQ((Equipment_Effect{GetParam().type, 12}.ToString()), GetParam().line);
}

// Mana_Steal is the one line that shows an amount without a percent sign, and three kinds show no
// amount at all. The last two cases cast numbers outside the named kinds, 19 and -1, which must
// give an empty line.
INSTANTIATE_TEST_SUITE_P(AllKinds, StatLineTest,
                         ::testing::Values(StatLineCase{T::Life_Steal, "Life Steal: [C22727FF]12[-]%"},
                                           StatLineCase{T::Mana_Steal, "Mana Steal: [1F7BD1FF]12[-]"},
                                           StatLineCase{T::Critical, "Critical Chance: [E51111FF]12[-]%"},
                                           StatLineCase{T::Lethal, "Lethal: [000000FF]12[-]%"},
                                           StatLineCase{T::Freeze, "Freeze On Hit: [81B8ECFF]12[-]%"},
                                           StatLineCase{T::Burn, "Burn target for [FF7F27FF]12[-]% weapon damage"},
                                           StatLineCase{T::Poison, "Poison target for [00FF00FF]12[-]% weapon damage"},
                                           StatLineCase{T::Damage_Reduce, "Damage Reduce: [E3AA7FFF]12[-]%"},
                                           StatLineCase{T::Dodge, "Dodge: [BCE37FFF]12[-]%"},
                                           StatLineCase{T::Life_Regen, "Life Regenerate: [C22727FF]12[-]%"},
                                           StatLineCase{T::Mana_Regen, "Mana Regenerate: [1F7BD1FF]12[-]%"},
                                           StatLineCase{T::Mana_Cost_Reduce, "Reduce Mana Cost: [1F7BD1FF]12[-]%"},
                                           StatLineCase{T::Damage_Attacker, "Attacker takes [4D3B1CFF]12[-]% damage"},
                                           StatLineCase{T::Resist_Fire, "Resist Fire: [FF7F27FF]12[-]%"},
                                           StatLineCase{T::Resist_Poison, "Resist Poison: [00FF00FF]12[-]%"},
                                           StatLineCase{T::Cant_Be_Frozen, "Can't be frozen"},
                                           StatLineCase{T::Immunue_Lethal, "Immunue to Lethal"},
                                           StatLineCase{T::Immortal, "Respawn once each game"},
                                           StatLineCase{T::Bonus_Gold, "Bonus Gold On Kill: [FFFF00FF]12[-]%"},
                                           StatLineCase{static_cast<T>(19), ""}, StatLineCase{static_cast<T>(-1), ""}));

TEST(StatLineFormatTest, AmountIsPlainDecimal) {
    // The sign is kept for negative amounts, and zero is written out, not dropped.
    EXPECT_EQ((Equipment_Effect{T::Dodge, -7}.ToString()), "Dodge: [BCE37FFF]-7[-]%");
    EXPECT_EQ((Equipment_Effect{T::Dodge, 0}.ToString()), "Dodge: [BCE37FFF]0[-]%");
    EXPECT_EQ((Equipment_Effect{T::Immortal, 999}.ToString()), "Respawn once each game");
}

// The amount is the percentage of the cost that remains, not the part taken off: 40 at 80 gives
// 32, and 20 at 0 gives 0.
struct ManaCostCase {
    int cost;
    int amount;
    int expected;
};

class ReduceManaCostTest : public ::testing::TestWithParam<ManaCostCase> {};

TEST_P(ReduceManaCostTest, RoundsHalvesToEven) {
    const auto& c = GetParam();
    EXPECT_EQ(ReduceManaCost(c.cost, c.amount), c.expected) << c.cost << " at " << c.amount << "%";
}

// Halves go to the even neighbour: 25 at 50 is 12.5 and gives 12, while 35 at 50 is 17.5 and gives
// 18. The last two cases overflow an int and must stop at its limits, with the sign of the cost
// kept.
INSTANTIATE_TEST_SUITE_P(Cases, ReduceManaCostTest,
                         ::testing::Values(ManaCostCase{25, 100, 25}, ManaCostCase{25, 50, 12},
                                           ManaCostCase{35, 50, 18}, ManaCostCase{5, 50, 2}, ManaCostCase{7, 50, 4},
                                           ManaCostCase{40, 80, 32}, ManaCostCase{33, 80, 26}, ManaCostCase{0, 50, 0},
                                           ManaCostCase{20, 0, 0}, ManaCostCase{INT_MAX, INT_MAX, INT_MAX},
                                           ManaCostCase{INT_MIN, INT_MAX, INT_MIN}));

class EquipmentCopierTest : public ::testing::Test {
protected:
    void SetUp() override {
        source.EquipmentName = "Longbow";
        source.eEffects = {{T::Burn, 30}, {T::Critical, 5}};
        source.basePrice = 500;
        source.baseDamage = 40;
        source.baseHealth = 7;
        source.baseMana = 3;
        source.ID = 9;
        source.Level = 4;

        // These fields differ from the source or from the defaults, so an unwanted copy or reset
        // of them would show.
        target.EquipmentName = "Old";
        target.ID = 2;
        target.Rank = 3;
        target.Level = 1;
        target.AvailableInChest = false;
        target.levelMultiple = 1.2f;
    }
    Equipment source;
    Equipment target;
};

TEST_F(EquipmentCopierTest, CopiesNameEffectsAndBaseValuesOnly) {
    // The copier works through pointers, so the fixture's own target changes in place.
    EquipmentCopier copier{{&source}, {&target}};
    ASSERT_TRUE(copier.Copy());
    EXPECT_EQ(target.EquipmentName, "Longbow");
    EXPECT_EQ(target.eEffects, source.eEffects);
    EXPECT_EQ(target.basePrice, 500);
    EXPECT_EQ(target.baseDamage, 40);
    EXPECT_EQ(target.baseHealth, 7);
    EXPECT_EQ(target.baseMana, 3);
    EXPECT_EQ(target.ID, 2);
    EXPECT_EQ(target.Rank, 3);
    EXPECT_EQ(target.Level, 1);
    EXPECT_FALSE(target.AvailableInChest);
    EXPECT_FLOAT_EQ(target.levelMultiple, 1.2f);
}

// Sources pair with targets by position, and a surplus at the end of the source list is no error.
TEST_F(EquipmentCopierTest, ExtraSourcesAreIgnored) {
    Equipment unused;
    EquipmentCopier copier{{&source, &unused}, {&target}};
    EXPECT_TRUE(copier.Copy());
    EXPECT_EQ(target.EquipmentName, "Longbow");
}

TEST_F(EquipmentCopierTest, BadListsChangeNothing) {
    Equipment second;
    second.EquipmentName = "Second";
    // In the last two lists a bad pointer sits in the second pair while the first pair is good.
    // The first target must still be untouched, so the lists have to be checked in full before
    // anything is written.
    const std::vector<EquipmentCopier> bad = {
        {{&source}, {&target, &second}},  // from shorter than to
        {{&source, nullptr}, {&target, &second}},
        {{&source, &source}, {&target, nullptr}},
    };
    for (const auto& copier : bad) {
        EXPECT_FALSE(copier.Copy());
        EXPECT_EQ(target.EquipmentName, "Old");
        EXPECT_EQ(second.EquipmentName, "Second");
    }
}

}  // namespace
}  // namespace fw
