/*
 * Checks the combat and upkeep numbers a Creature derives from its fields: drawn damage, the
 * damage bounds for display, resistances and the fee. Random draws are pinned to the lowest or
 * highest end of their range, so each expected damage is an exact number. The fee test instead
 * goes through the settings store, where the current scenario and its difficulty are kept.
 */
#include <gtest/gtest.h>

#include "gamedata/Creature.h"
#include "platform/SettingsStore.h"
#include "tests/gamedata/GameDataFixtures.h"
#include "tests/support/EngineFixture.h"

using namespace gamedata;
using gamedata_test::PinnedRandom;

namespace {

class CreatureTest : public testing_support::EngineTest
{
protected:
    Creature Make(float min, float max, Creature::Ability ability = Creature::Ability::NoAbility)
    {
        Creature c;
        c.minDamage = min;
        c.maxDamage = max;
        c.ability = ability;
        return c;
    }
};

// One row of the damage table; highestDraw chooses which end of the morale's range the pinned
// random source returns.
struct DamageCase
{
    const char* name;
    Creature::Morale morale;
    bool highestDraw;
    int32_t amount;
    float bonus;
    float expected;
};

// The mean of 2 and 6 is 4, which is the floor for High and the ceiling for Low. The lowest High
// draw for 10 creatures gives 4 x 10 = 40, and a bonus of 0.5 on the lowest Med draw gives 2 x 10
// x 1.5 = 30.
TEST_F(CreatureTest, DamageDrawsFromTheMoraleRangeTimesAmountAndBonus)
{
    // minDamage 2, maxDamage 6: High draws from [4, 6], Low from [2, 4], Med from [2, 6].
    const DamageCase cases[] = {
        {"med lowest", Creature::Morale::Med, false, 10, 0.0f, 20.0f},
        {"med highest", Creature::Morale::Med, true, 10, 0.0f, 60.0f},
        {"high never below the mean", Creature::Morale::High, false, 10, 0.0f, 40.0f},
        {"high highest", Creature::Morale::High, true, 10, 0.0f, 60.0f},
        {"low never above the mean", Creature::Morale::Low, true, 10, 0.0f, 40.0f},
        {"low lowest", Creature::Morale::Low, false, 10, 0.0f, 20.0f},
        {"bonus raises the product", Creature::Morale::Med, false, 10, 0.5f, 30.0f},
        {"no creatures no damage", Creature::Morale::High, true, 0, 0.3f, 0.0f},
    };
    const Creature c = Make(2.0f, 6.0f);
    for (const auto& tc : cases) {
        // A fresh source per case keeps a draw left over from one case out of the next.
        PinnedRandom random;
        tc.highestDraw ? random.PushHighest() : random.PushLowest();
        EXPECT_FLOAT_EQ(c.GetDamage(nullptr, tc.bonus, tc.amount, tc.morale), tc.expected) << tc.name;
        // The pinned draw must have been used up, even for zero creatures, where the damage is 0
        // whatever was drawn.
        EXPECT_EQ(random.left(), 0u) << tc.name;
    }
}

TEST_F(CreatureTest, EqualBoundsGiveTheSameDamageAtEveryMorale)
{
    // With both bounds at 3 the mean is 3 as well, so each morale's range shrinks to one value and
    // 7 creatures deal 21.
    const Creature c = Make(3.0f, 3.0f);
    for (auto morale : {Creature::Morale::Low, Creature::Morale::Med, Creature::Morale::High}) {
        PinnedRandom random;
        random.PushHighest();
        EXPECT_FLOAT_EQ(c.GetDamage(nullptr, 0.0f, 7, morale), 21.0f);
    }
}

// The 30 percent multiplies the finished product: 30 x 1.3 = 39. Adding it to the bonus instead
// would give 10 x 2 x 1.8 = 36, so the table tells the two apart. A null target counts as not
// undead.
TEST_F(CreatureTest, HolyAttackAddsThirtyPercentAfterTheBonusAgainstUndeadOnly)
{
    Creature undead;
    undead.faction = Creature::Faction::Undead;
    Creature human;
    human.faction = Creature::Faction::Human;
    const Creature holy = Make(2.0f, 2.0f, Creature::Ability::HolyAttack);
    const Creature plain = Make(2.0f, 2.0f);

    struct Case
    {
        const char* name;
        const Creature* attacker;
        const Creature* target;
        float expected;
    };
    // 10 creatures x 2 x (1 + 0.5) = 30.
    const Case cases[] = {
        {"holy against undead", &holy, &undead, 39.0f},
        {"holy against human", &holy, &human, 30.0f},
        {"plain against undead", &plain, &undead, 30.0f},
        {"holy without a target", &holy, nullptr, 30.0f},
    };
    for (const auto& tc : cases) {
        PinnedRandom random;
        random.PushLowest();
        EXPECT_FLOAT_EQ(tc.attacker->GetDamage(tc.target, 0.5f, 10, Creature::Morale::Med), tc.expected) << tc.name;
    }
}

TEST_F(CreatureTest, DisplayBoundsFollowMoraleAndBonus)
{
    const Creature c = Make(2.0f, 6.0f);
    EXPECT_FLOAT_EQ(c.GetMinDamage(Creature::Morale::High), 4.0f);
    EXPECT_FLOAT_EQ(c.GetMinDamage(Creature::Morale::Low), 2.0f);
    EXPECT_FLOAT_EQ(c.GetMaxDamage(Creature::Morale::Low), 4.0f);
    EXPECT_FLOAT_EQ(c.GetMaxDamage(Creature::Morale::High), 6.0f);
    // The bonus scales the bound after morale has chosen it: 2 x 1.5 = 3 here, and the Low maximum
    // of 4 becomes 6 below.
    EXPECT_FLOAT_EQ(c.GetMinDamage(Creature::Morale::Med, 0.5f), 3.0f);
    EXPECT_FLOAT_EQ(c.GetMaxDamage(Creature::Morale::Low, 0.5f), 6.0f);
}

TEST_F(CreatureTest, ResistancesComeFromTheAbility)
{
    EXPECT_FLOAT_EQ(Make(1, 1, Creature::Ability::MagicResistance).magicResistance(), 0.3f);
    EXPECT_FLOAT_EQ(Make(1, 1, Creature::Ability::Retaliation).magicResistance(), 0.0f);
    EXPECT_FLOAT_EQ(Make(1, 1, Creature::Ability::MagicResistance).physicalResistance(), 0.0f);
    EXPECT_FLOAT_EQ(Make(1, 1).rangeAttackPenalty(), 0.5f);
    EXPECT_FLOAT_EQ(Make(1, 1).attackBonus(), 0.3f);
}

TEST_F(CreatureTest, FeeFollowsTheStoredDifficultyClampedToTheEntries)
{
    Creature c;
    c.fees = {1, 2, 3};
    // The scenario id decides which difficulty key is read, so the cases below write to
    // scenario.4.difficulty.
    platform::Settings().SetInt("scenario.id", 4);
    struct Case
    {
        bool stored;
        int32_t difficulty;
        int32_t expected;
    };
    // With no stored difficulty the second fee applies. Stored values index the list and are
    // clamped to it: 7 picks the last entry, 3, and -3 picks the first, 1.
    const Case cases[] = {{false, 0, 2}, {true, 0, 1}, {true, 2, 3}, {true, 7, 3}, {true, -3, 1}};
    for (const auto& tc : cases) {
        if (tc.stored)
            platform::Settings().SetInt("scenario.4.difficulty", tc.difficulty);
        else
            platform::Settings().DeleteKey("scenario.4.difficulty");
        EXPECT_EQ(c.fee(), tc.expected) << tc.difficulty;
    }
    // An empty list has no entry to clamp to, so the fee is 0. The difficulty of -3 from the last
    // case is still stored at this point.
    c.fees.clear();
    EXPECT_EQ(c.fee(), 0);
}

} // namespace
