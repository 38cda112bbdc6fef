/*
 * Checks how armies are bought, upgraded, priced and compared, and what happens with levels, kinds
 * and amounts outside their range. The fixture builds an ArmySystem on an inactive node, and each
 * test fills its public creatures, tiers and levels by hand. PinnedRandom then scripts the draws
 * in the order the code must ask for them: first the level's resources, then an index into the
 * creatures still available. A PushInt(0, n, i) therefore pins both the number of candidates left
 * and the one chosen, and a changed order of draws breaks the expected armies.
 */
#include <gtest/gtest.h>

#include "gamedata/ArmySystem.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SettingsStore.h"
#include "tests/gamedata/GameDataFixtures.h"
#include "tests/support/EngineFixture.h"

using namespace gamedata;
using gamedata_test::CreatureSpec;
using gamedata_test::MakeCreature;
using gamedata_test::PinnedRandom;
using Kind = Creature::Kind;
using Faction = Creature::Faction;

namespace {

// Gives a braced list a type, which EXPECT_EQ can't deduce by itself.
std::vector<Squad> Army(std::initializer_list<Squad> squads)
{
    return squads;
}

class ArmySystemTest : public testing_support::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        platform::Node* node = platform::Node::Create("Army");
        // Switched off before the component is added, so that its start-up doesn't run on an empty
        // catalogue. Only the last test switches the node on.
        node->SetActive(false);
        army = node->AddComponent<ArmySystem>();
    }

    // Kinds 0..19 with the given factions; the listed kinds go to tier 0 and tier 1.
    void UseCatalogue(std::vector<Kind> tier0, std::vector<Kind> tier1 = {})
    {
        army->creatures = gamedata_test::MakeCatalogue();
        army->tiers.clear();
        // There are two tiers even when the second list is left out; that one is then empty.
        for (auto* list : {&tier0, &tier1}) {
            ArmySystem::Tier tier;
            for (Kind k : *list)
                tier.creatures.push_back(army->creatures[static_cast<int>(k)]);
            army->tiers.push_back(tier);
        }
    }

    // Level i buys with exactly (i + 1) x 100 at every difficulty (one draw).
    void UseFixedLevels(int32_t maxTier, int32_t squads)
    {
        // Levels 0 to 9, worth 100 to 1000. With both ends equal there is only one possible
        // outcome, and the worth of an army shows which level was used.
        army->levels.clear();
        for (int i = 0; i < 10; ++i)
            army->levels.push_back({100 * (i + 1), 100 * (i + 1), maxTier, squads});
    }

    ArmySystem* army = nullptr;
};

TEST_F(ArmySystemTest, LevelResourcesDrawFromTheDifficultysShareOfTheRange)
{
    struct Case
    {
        int32_t min, max, difficulty, lowest, highest;
    };
    // Difficulty 0 draws from the lower half of the range, 1 from the middle third and 2 from the
    // upper half; -1 counts as 0 and 5 as 2. The upper end itself is not reached unless the range
    // is a single number.
    const Case cases[] = {
        {100, 200, 0, 100, 149}, {100, 200, -1, 100, 149}, {100, 200, 1, 133, 166},
        {100, 200, 2, 150, 199}, {100, 200, 5, 150, 199},  {100, 100, 0, 100, 100},
        {100, 100, 1, 100, 100}, {100, 100, 2, 100, 100},  {100, 102, 1, 100, 101},
    };
    for (const auto& tc : cases) {
        const ArmySystem::Level level{tc.min, tc.max, 1, 1};
        PinnedRandom random;
        // Each GetResources call takes one draw, so the first call below gets the lowest and the
        // second the highest.
        random.PushLowest();
        random.PushHighest();
        EXPECT_EQ(level.GetResources(tc.difficulty), tc.lowest) << tc.min << ".." << tc.max << " d" << tc.difficulty;
        EXPECT_EQ(level.GetResources(tc.difficulty), tc.highest) << tc.min << ".." << tc.max << " d" << tc.difficulty;
    }
}

TEST_F(ArmySystemTest, PlainArmyBuysEverySquadWithTheWholeDrawInDrawOrder)
{
    // Prices: Peasant 10, Archer 20, Sprite 60.
    UseCatalogue({Kind::Peasant, Kind::Archer}, {Kind::Sprite});
    army->levels = {{100, 200, 2, 2}};
    PinnedRandom random;
    random.PushHighest();     // R = 149
    // Tier 1 follows tier 0 in the candidates, which puts Sprite at index 2. The third argument of
    // GenerateArmy is added to the draw, 149 + 1 = 150, and each squad spends all of it: 2 Sprites
    // at 60 and 15 Peasants at 10.
    random->PushInt(0, 3, 2); // Sprite
    random->PushInt(0, 2, 0); // Peasant
    const auto squads = army->GenerateArmy(0, 0, 1);
    EXPECT_EQ(squads, Army({{Kind::Sprite, 150 / 60}, {Kind::Peasant, 150 / 10}}));
    // Nothing left over shows that no draw was skipped.
    EXPECT_EQ(random.left(), 0u);
}

TEST_F(ArmySystemTest, ArmyStopsWhenTheCandidatesRunOutAndNeverRepeatsACreature)
{
    UseCatalogue({Kind::Peasant, Kind::Archer, Kind::Pikeman});
    // Five squads are allowed but only three creatures exist. Index 0 is drawn each time, and as
    // the chosen one leaves the list the next moves up: 100 / 10, 100 / 20 and 100 / 30 give 10, 5
    // and 3.
    army->levels = {{100, 100, 1, 5}};
    PinnedRandom random;
    random.PushLowest();
    for (int n = 3; n > 0; --n)
        random->PushInt(0, n, 0);
    const auto squads = army->GenerateArmy(0, 1, 0);
    EXPECT_EQ(squads, Army({{Kind::Peasant, 10}, {Kind::Archer, 5}, {Kind::Pikeman, 3}}));
}

TEST_F(ArmySystemTest, ResourcesBelowThePriceGiveAnEmptySquad)
{
    UseCatalogue({Kind::Vampire}); // price 200
    army->levels = {{100, 100, 1, 1}};
    PinnedRandom random;
    random.PushLowest();
    random->PushInt(0, 1, 0);
    const auto squads = army->GenerateArmy(0, 0, 0);
    // 100 / 200 is 0, and the squad keeps its place in the army with no units in it.
    ASSERT_EQ(squads.size(), 1u);
    EXPECT_TRUE(squads[0].isEmpty());
}

TEST_F(ArmySystemTest, VillageDungeonAndCastleArmiesUseTheirOffsetsAndVillainFactions)
{
    // Tier 0: Peasant (Human), Rouge (Mercenaries), Skeleton (Undead); only the last two may be drawn.
    UseCatalogue({Kind::Peasant, Kind::Rouge, Kind::Skeleton});
    UseFixedLevels(1, 5);
    struct Case
    {
        const char* name;
        std::vector<Squad> (ArmySystem::*generate)(int32_t, int32_t, int32_t) const;
        int32_t worth;
    };
    // All three are asked for level 0, so the worths show the offsets: 200 is level 1, 400 level 3
    // and 600 level 5. The dungeon, for instance, gets 400 / 160 = 2 Skeletons and 400 / 110 = 3
    // Rouges.
    const Case cases[] = {
        {"village", &ArmySystem::GenerateVillageArmy, 200},
        {"dungeon", &ArmySystem::GenerateDungeonArmy, 400},
        {"villain castle", &ArmySystem::GenerateCastleUndeadArmy, 600},
    };
    for (const auto& tc : cases) {
        PinnedRandom random;
        random.PushLowest();
        // With Peasant filtered out, two candidates remain and Skeleton is the second.
        random->PushInt(0, 2, 1); // Skeleton (price 160)
        random->PushInt(0, 1, 0); // Rouge (price 110)
        const auto squads = (army->*tc.generate)(0, 1, 0);
        EXPECT_EQ(squads, Army({{Kind::Skeleton, tc.worth / 160}, {Kind::Rouge, tc.worth / 110}})) << tc.name;
    }
    PinnedRandom random;
    random.PushLowest();
    // Three candidates at the first draw instead of two: Peasant is among them.
    for (int n = 3; n > 0; --n)
        random->PushInt(0, n, 0);
    EXPECT_EQ(army->GenerateCastleArmy(0, 1, 0).size(), 3u) << "a castle of the hero's side draws every faction";
}

TEST_F(ArmySystemTest, TierListsACreatureOncePerMatchingFactionEntry)
{
    UseCatalogue({Kind::Peasant, Kind::Skeleton});
    // Undead is named twice, so Skeleton comes twice; Nature matches nothing and adds nothing.
    const auto list = army->tiers[0].GetCreatures({Faction::Undead, Faction::Undead, Faction::Nature});
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->kind, Kind::Skeleton);
    EXPECT_EQ(list[1]->kind, Kind::Skeleton);
}

TEST_F(ArmySystemTest, BarbarianSquadsEachGetTheirOwnRoundedShare)
{
    UseCatalogue({Kind::Peasant}); // price 10
    // The 10 passed to GenerateBarbarianArmy is added to these, which gives the 100 and 105 worked
    // out below.
    army->levels = {{90, 90, 1, 1}, {95, 95, 1, 1}};
    struct Case
    {
        int32_t level;
        bool highestFactor;
        int32_t amount;
    };
    // 100 x 0.75 = 75 -> 7; 100 x 1.5 = 150 -> 15; 105 x 0.75 = 78.75 -> 79 -> 7.
    const Case cases[] = {{0, false, 7}, {0, true, 15}, {1, false, 7}};
    for (const auto& tc : cases) {
        PinnedRandom random;
        random.PushLowest();      // R
        random->PushInt(0, 1, 0); // the creature, then its factor
        tc.highestFactor ? random.PushHighest() : random.PushLowest();
        const auto squads = army->GenerateBarbarianArmy(tc.level, 0, 10);
        ASSERT_EQ(squads.size(), 1u);
        EXPECT_EQ(squads[0].amount, tc.amount) << tc.level << " " << tc.highestFactor;
    }
}

TEST_F(ArmySystemTest, BarbarianShareRoundsHalfToEven)
{
    CreatureSpec one;
    // At a price of 1 the amount equals the rounded share, so the rounding can be read off
    // directly.
    one.price = 1;
    army->creatures = {MakeCreature(one)};
    army->tiers = {{"", {army->creatures[0]}}};
    army->levels = {{10, 10, 1, 1}, {14, 14, 1, 1}};
    // Rounding half up would pass the first case but give 11 in the second.
    for (auto [level, expected] : {std::pair{0, 8}, std::pair{1, 10}}) { // 7.5 -> 8, 10.5 -> 10
        PinnedRandom random;
        random.PushLowest();
        random->PushInt(0, 1, 0);
        random.PushLowest(); // factor 0.75
        EXPECT_EQ(army->GenerateBarbarianArmy(level, 0, 0)[0].amount, expected);
    }
}

TEST_F(ArmySystemTest, RangedArmyPrefersShootersBelowTheChanceAndDrawsNoChanceForOneList)
{
    CreatureSpec shooter{Kind::Archer, Faction::Human, 10, 10, Creature::AttackType::Range};
    CreatureSpec melee1{Kind::Peasant, Faction::Human, 10};
    CreatureSpec melee2{Kind::Pikeman, Faction::Human, 10};
    army->creatures = {MakeCreature(melee1), MakeCreature(shooter), MakeCreature(melee2)};
    army->tiers = {{"", army->creatures}};
    army->levels = {{100, 100, 1, 3}};

    PinnedRandom random;
    random.PushLowest();     // R
    // The chance picks the list, shooters or melee, and the next draw picks within it. There is
    // one shooter, hence the range of one.
    random->PushValue(0.5f); // below 0.7: the shooter
    random->PushInt(0, 1, 0);
    // Index 1 of Peasant and Pikeman, so Pikeman comes before Peasant in the result.
    random->PushInt(0, 2, 1); // only melee left: no chance drawn
    random->PushInt(0, 1, 0);
    EXPECT_EQ(army->GenerateRangedArmy(0, 0, 0), Army({{Kind::Archer, 10}, {Kind::Pikeman, 10}, {Kind::Peasant, 10}}));
    EXPECT_EQ(random.left(), 0u);

    PinnedRandom again;
    again.PushLowest();
    // Exactly 0.7 already means melee. The next value, 0.0, takes the shooter, and Pikeman then
    // follows without a chance draw because one list is empty.
    again->PushValue(0.7f); // not below the chance: melee
    again->PushInt(0, 2, 0);
    again->PushValue(0.0f);
    again->PushInt(0, 1, 0);
    again->PushInt(0, 1, 0);
    EXPECT_EQ(army->GenerateRangedArmy(0, 0, 0), Army({{Kind::Peasant, 10}, {Kind::Archer, 10}, {Kind::Pikeman, 10}}));
}

TEST_F(ArmySystemTest, PersonArmyDrawsFromItsTroopsAndSkipsUnknownKinds)
{
    // The tiers are empty, so the candidates can only come from the troops passed in.
    UseCatalogue({});
    PinnedRandom random;
    // The range is 2 although three kinds are passed: 42 is dropped before the first draw. In this
    // overload 5 limits the squads and 100 is what each may spend, with no draw for a level.
    random->PushInt(0, 2, 1);
    random->PushInt(0, 1, 0);
    const auto squads = army->GenerateArmy({Kind::Peasant, static_cast<Kind>(42), Kind::Archer}, 5, 100);
    EXPECT_EQ(squads, Army({{Kind::Archer, 5}, {Kind::Peasant, 10}}));
}

TEST_F(ArmySystemTest, UpgradeGivesEveryLivingSquadTheWholeResourcesRoundedHalfToEven)
{
    CreatureSpec hundred;
    hundred.price = 100;
    army->creatures = {MakeCreature(hundred)};
    // In hundreds these are 1.5, 2.5, 3.5 and 0.49, which round to 2, 2, 4 and 0.
    for (auto [resources, gain] : {std::pair{150, 2}, std::pair{250, 2}, std::pair{350, 4}, std::pair{49, 0}}) {
        // An empty squad is not revived and a kind outside the catalogue is left as it is; the two
        // living squads each gain the full number.
        auto squads = Army({{Kind::Peasant, 3}, {Kind::Peasant, 0}, {Kind::Peasant, 1}, {static_cast<Kind>(9), 1}});
        army->UpgradeArmy(squads, resources);
        EXPECT_EQ(
            squads,
            Army({{Kind::Peasant, 3 + gain}, {Kind::Peasant, 0}, {Kind::Peasant, 1 + gain}, {static_cast<Kind>(9), 1}}))
            << resources;
    }
}

TEST_F(ArmySystemTest, PricesAndUpkeepCountLivingSquadsAtTheirFees)
{
    UseCatalogue({});
    platform::Settings().SetInt("scenario.0.difficulty", 2);
    const auto squads = Army({{Kind::Peasant, 3}, {Kind::Archer, 0}, {Kind::Pikeman, 2}});
    EXPECT_EQ(army->GetArmyPrice(squads), 3 * 10 + 2 * 30);
    EXPECT_EQ(army->GetArmyExpenses(squads), 3 * 3 + 2 * 3);

    army->levels = {{100, 200, 1, 4}};
    PinnedRandom random;
    random.PushHighest(); // Hard: 199
    // The price of an army not yet made is its number of squads times the draw plus the third
    // argument: 4 * (199 + 1) = 800.
    EXPECT_EQ(army->GetArmyPrice(0, 2, 1), 4 * 200);
    // There is no level 3 here, so the price is 0 and no further draw is needed.
    EXPECT_EQ(army->GetArmyPrice(3, 2, 1), 0);
}

TEST_F(ArmySystemTest, HostileAmountsNeitherOverflowNorGoBelowZero)
{
    UseCatalogue({});
    // One of these squads alone, at a price of 200, is far past the 32-bit range; the sum stops at
    // the top instead of wrapping to a negative price.
    const auto huge = Army({{Kind::Vampire, 2147483647}, {Kind::Vampire, 2147483647}});
    EXPECT_EQ(army->GetArmyPrice(huge), 2147483647);
    EXPECT_EQ(army->GetArmyExpenses(huge), 2147483647);
    // Only the two Archers count, at 20 each.
    const auto negative = Army({{Kind::Vampire, -2147483647 - 1}, {Kind::Peasant, -5}, {Kind::Archer, 2}});
    EXPECT_EQ(army->GetArmyPrice(negative), 2 * 20);
    EXPECT_EQ(army->GetArmyExpenses(negative), 2 * 2) << "a negative amount is an empty slot, not a refund";
}

TEST_F(ArmySystemTest, ABuildingLevelAtTheTopOfTheRangeGivesNoArmyInsteadOfWrappingAround)
{
    UseCatalogue({Kind::Rouge, Kind::Skeleton});
    UseFixedLevels(1, 5);
    for (auto generate : {&ArmySystem::GenerateVillageArmy, &ArmySystem::GenerateDungeonArmy,
                          &ArmySystem::GenerateCastleUndeadArmy, &ArmySystem::GenerateCastleArmy}) {
        platform::LogCapture log;
        // Adding a building's offset to this level would overflow a signed int, which is
        // undefined. The log must name the level as it was asked for, not the sum.
        EXPECT_TRUE((army->*generate)(2147483647, 1, 0).empty());
        EXPECT_TRUE(log.Contains("no army level 2147483647")) << testing::PrintToString(log.Lines());
    }
}

TEST_F(ArmySystemTest, SimulateBattleComparesHitPointsAndIsZeroForTwoEmptyArmies)
{
    UseCatalogue({}); // every creature has 10 hit points
    // Two armies without hit points give 0 rather than a division by zero.
    EXPECT_FLOAT_EQ(army->SimulateBattle(Army({{Kind::Peasant, 0}}), {}), 0.0f);
    EXPECT_FLOAT_EQ(army->SimulateBattle(Army({{Kind::Peasant, 6}}), Army({{Kind::Archer, 3}})), 2.0f);
    // The result is the stronger side's hit points over the weaker's, negative when the second
    // army is stronger: 60 / 30 becomes -2.
    EXPECT_FLOAT_EQ(army->SimulateBattle(Army({{Kind::Peasant, 3}}), Army({{Kind::Archer, 6}})), -2.0f);
}

TEST_F(ArmySystemTest, MoraleFollowsTheFactionTable)
{
    UseCatalogue({}); // 0..4 Human, 5..9 Nature, 10..14 Mercenaries, 15..19 Undead
    const Kind human = Kind::Peasant, human2 = Kind::Archer, nature = Kind::Sprite, merc = Kind::Rouge,
               undead = Kind::Skeleton;
    struct Case
    {
        const char* name;
        Kind asked;
        std::vector<Squad> squads;
        Creature::Morale expected;
    };
    // Morale depends on the factions beside the asked kind, not on their numbers: a single undead
    // unit brings a human down to Low among ten living allies. A squad with no units has no say.
    const Case cases[] = {
        {"one kind only", human, {{human, 5}, {human, 3}}, Creature::Morale::Med},
        {"human with nature", human, {{human, 5}, {nature, 3}}, Creature::Morale::Med},
        {"human with one undead", human, {{human, 5}, {nature, 3}, {human2, 2}, {undead, 1}}, Creature::Morale::Low},
        {"empty slots never count", human, {{human, 5}, {undead, 0}}, Creature::Morale::Med},
        {"nature beside mercenaries", nature, {{nature, 5}, {merc, 3}}, Creature::Morale::Low},
        {"mercenaries get on with human and undead", merc, {{merc, 5}, {human, 3}, {undead, 3}}, Creature::Morale::Med},
        {"never high", undead, {{undead, 1}, {merc, 1}}, Creature::Morale::Med},
    };
    for (const auto& tc : cases)
        EXPECT_EQ(army->CalculateMorale(tc.asked, tc.squads), tc.expected) << tc.name;
    // A kind outside the table gives 0 instead of reading past its end.
    EXPECT_FLOAT_EQ(army->GetMoraleByKinds(static_cast<Kind>(30), human), 0.0f);
}

TEST_F(ArmySystemTest, AmountWordsFollowTheThresholds)
{
    // The pairs 5 and 6, 10 and 11, and 250 and 251 stand on either side of a threshold; above 250
    // the word no longer changes.
    const std::pair<int32_t, const char*> cases[] = {{0, "Few"},      {5, "Few"},      {6, "Pack"},
                                                     {10, "Pack"},    {11, "Lots"},    {250, "Swarm"},
                                                     {251, "Zounds"}, {500, "Zounds"}, {501, "Zounds"}};
    for (auto [amount, word] : cases)
        EXPECT_EQ(Squad(Kind::Peasant, amount).GetAmountDescription(), word) << amount;
}

TEST_F(ArmySystemTest, LookupsOutsideTheCatalogueGiveNone)
{
    UseCatalogue({});
    // The catalogue holds kinds 0 to 19, so -1 and 20 are the nearest misses on each side.
    for (int k : {-1, 20, 99, 2147483647})
        EXPECT_EQ(army->GetCreatureByKind(static_cast<Kind>(k)), nullptr) << k;
    EXPECT_EQ(army->GetLevel(10), nullptr);
    EXPECT_EQ(army->GetLevel(-1), nullptr);
    platform::LogCapture log;
    EXPECT_TRUE(army->GenerateArmy(12, 0, 0).empty());
    // The village offset lifts -5 only to -4, which is still no level.
    EXPECT_TRUE(army->GenerateVillageArmy(-5, 0, 0).empty());
    EXPECT_EQ(log.Count("no army level"), 2);
}

TEST_F(ArmySystemTest, CreaturesWithoutAPriceLeaveTheCatalogueWhenItStarts)
{
    UseCatalogue({Kind::Peasant, Kind::Archer});
    auto free = std::make_shared<Creature>(*army->creatures[0]);
    free->price = 0;
    // The free copy has to replace the creature in the catalogue and in the tier, since each holds
    // its own pointer.
    army->creatures[0] = free;
    army->tiers[0].creatures[0] = free;
    army->levels = {{100, 100, 1, 2}};

    platform::LogCapture log;
    // Runs the start-up that SetUp held back, which takes out creatures without a price. Dividing
    // resources by a price of 0 would otherwise be possible in every purchase.
    army->node()->SetActive(true);
    EXPECT_EQ(log.Count("left out of the catalogue"), 1);
    EXPECT_EQ(army->GetCreatureByKind(Kind::Peasant), nullptr);

    PinnedRandom random;
    random.PushLowest();
    // Peasant has left the tier too: one candidate remains and the army has one squad, though the
    // level allows two.
    random->PushInt(0, 1, 0);
    EXPECT_EQ(army->GenerateArmy(0, 0, 0), Army({{Kind::Archer, 5}}));
    auto squads = Army({{Kind::Peasant, 4}});
    // The kind is no longer in the catalogue, so even 1000 buys it nothing and its four units
    // stay.
    army->UpgradeArmy(squads, 1000);
    EXPECT_EQ(squads[0].amount, 4);
}

} // namespace
