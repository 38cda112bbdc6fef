#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "adventure/PlayerEconomy.h"

// The economy model alone, without an engine: the week's settlement, the debt walk and the rank and scroll counts.

namespace {

using adventure::PlayerEconomy;
using gamedata::Creature;
using gamedata::Squad;
using Slots = std::vector<Squad>;

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

Squad Peasants(int32_t n)
{
    return {Creature::Kind::Peasant, n};
}
Squad Archers(int32_t n)
{
    return {Creature::Kind::Archer, n};
}
Squad Sprites(int32_t n)
{
    return {Creature::Kind::Sprite, n};
}
const Squad kEmpty{};

struct WeekCase
{
    const char* name;
    int32_t income;
    int32_t expenses;
    bool owes;
    int32_t due;
    int32_t balance;
};

TEST(PlayerEconomyModelTest, AWeekAddsWhatTheIncomeLeavesOrAsksTheShortfallAndNeverWraps)
{
    const WeekCase cases[] = {
        {"surplus", 170, 100, false, -70, 70},
        // Even accounts still ask the money for nothing, so the report shows 0 and nothing is added.
        {"even", 100, 100, true, 0, 0},
        {"upkeep above income", 100, 150, true, 50, -50},
        {"the largest upkeep", 0, kMax, true, kMax, -kMax},
    };
    for (const WeekCase& c : cases) {
        SCOPED_TRACE(c.name);
        const PlayerEconomy::Week week{c.income, c.expenses};
        EXPECT_EQ(week.owes(), c.owes);
        EXPECT_EQ(week.due(), c.due);
        EXPECT_EQ(week.balance(), c.balance);
    }
}

struct DebtCase
{
    const char* name;
    Slots squads;
    std::vector<int32_t> fees;
    int32_t debts;
    int32_t start;
    Slots after;
};

TEST(PlayerEconomyModelTest, DebtsArePaidInCreaturesFromTheFirstSlotOnRoundTheSlotsOnce)
{
    const std::vector<DebtCase> cases = {
        // ceil(20 / 3) = 7 peasants, and the walk stops there.
        {"rounded up",
         {Peasants(10), Archers(60), kEmpty, kEmpty, kEmpty},
         {3, 2, 0, 0, 0},
         20,
         0,
         {Peasants(3), Archers(60), kEmpty, kEmpty, kEmpty}},
        // Exactly the squad's upkeep: it is emptied and the archers after it keep theirs.
        {"a debt equal to a squad's upkeep",
         {Peasants(4), Archers(60), kEmpty, kEmpty, kEmpty},
         {3, 2, 0, 0, 0},
         12,
         0,
         {Peasants(0), Archers(60), kEmpty, kEmpty, kEmpty}},
        // From slot 3: the archers there (10), then round to slot 0's peasants for the other 5.
        {"round past the last slot",
         {Peasants(10), kEmpty, kEmpty, Archers(5), kEmpty},
         {3, 0, 0, 2, 0},
         15,
         3,
         {Peasants(8), kEmpty, kEmpty, Archers(0), kEmpty}},
        // Sprites cost nothing and are passed over; so are the archers, whose fee is not known.
        {"free creatures stay",
         {Sprites(9), Peasants(40), Archers(5)},
         {0, 3},
         20,
         2,
         {Sprites(9), Peasants(33), Archers(5)}},
        // Everything with upkeep goes; the 960 left over are forgotten.
        {"more than the army is worth",
         {Sprites(9), Peasants(10), kEmpty, Archers(5), kEmpty},
         {0, 3, 0, 2, 0},
         1000,
         4,
         {Sprites(9), Peasants(0), kEmpty, Archers(0), kEmpty}},
        {"nothing due", {Peasants(10)}, {3}, 0, 0, {Peasants(10)}},
        // The upkeep of two at the largest fee saturates, and one of them pays the largest debt.
        {"at the top of the range", {{Creature::Kind::Vampire, 2}}, {kMax}, kMax, 0, {{Creature::Kind::Vampire, 1}}},
    };
    for (const DebtCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlayerEconomy::PayInCreatures(c.squads, c.fees, c.debts, c.start), c.after);
    }
}

TEST(PlayerEconomyModelTest, KnowledgeGivesAScrollPerLevelAndARankBearsTheTitleOfItsPlaceInTheList)
{
    EXPECT_EQ(PlayerEconomy::KnowledgeScrolls(-1), 0) << "not learnt";
    EXPECT_EQ(PlayerEconomy::KnowledgeScrolls(0), 1);
    EXPECT_EQ(PlayerEconomy::KnowledgeScrolls(2), 3);
    const std::pair<int32_t, std::string> titles[] = {{-1, "Novice"},   {0, "Novice"},    {1, "Squire"},
                                                      {7, "Landgrave"}, {10, "Archduke"}, {11, "Archduke"}};
    for (const auto& [level, title] : titles)
        EXPECT_EQ(PlayerEconomy::TitleTag(level), title) << level;
    EXPECT_EQ(PlayerEconomy::DaysLeft(100, 101), -1) << "past the limit";
    EXPECT_EQ(PlayerEconomy::ExperienceToNextLevel(kMax, -kMax), kMax);
}

} // namespace
